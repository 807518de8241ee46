#include "app/lazyicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace kal::app {
namespace {

// Every question goes to the made icon, which is made on the first one.
// Copies of the icon share it.
class LazyIconEngine : public QIconEngine {
public:
    LazyIconEngine(std::function<QIcon()> make, QSize size)
        : m_make(std::move(make)), m_size(size), m_icon(std::make_shared<QIcon>())
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, made().pixmap(rect.size(), ratio, mode, state));
    }

    // One picture of a known size is shrunk to fit as a pixmap icon shrinks
    // it: nothing is made to answer this.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (!m_size.isValid())
            return made().actualSize(size, mode, state);
        QSize own = m_size;
        if (own.width() > size.width() || own.height() > size.height())
            own.scale(size, Qt::KeepAspectRatio);
        return own;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return made().pixmap(size / scale, scale, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return made().availableSizes(mode, state);
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("KalLazyIcon"); }
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }

private:
    const QIcon& made()
    {
        if (m_icon->isNull())
            *m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    QSize m_size;
    std::shared_ptr<QIcon> m_icon;
};

} // namespace

QIcon LazyIcon(std::function<QIcon()> make, QSize size)
{
    return QIcon(new LazyIconEngine(std::move(make), size));
}

} // namespace kal::app

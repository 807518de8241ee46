#include "app/pictureicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>

namespace kal::app {
namespace {

// Every question goes to the pixmap icon, which is drawn on the first one.
// Copies of the icon share that drawing.
class LazyIconEngine : public QIconEngine {
public:
    LazyIconEngine(QString file, QSize size) : m_file(std::move(file)), m_size(size), m_icon(std::make_shared<QIcon>()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, drawn().pixmap(rect.size(), ratio, mode, state));
    }

    // The size of the one picture, shrunk to fit as a pixmap icon shrinks it:
    // nothing is drawn to answer this.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        QSize own = m_size;
        if (own.width() > size.width() || own.height() > size.height())
            own.scale(size, Qt::KeepAspectRatio);
        return own;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return drawn().pixmap(size / scale, scale, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().availableSizes(mode, state);
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("KalPictureIcon"); }
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }

private:
    const QIcon& drawn()
    {
        if (m_icon->isNull())
            *m_icon = RenderedPictureIcon(m_file, m_size);
        return *m_icon;
    }

    QString m_file;
    QSize m_size;
    std::shared_ptr<QIcon> m_icon;
};

} // namespace

QIcon PictureIcon(const QString& file, QSize size)
{
    return QIcon(new LazyIconEngine(file, size));
}

QIcon RenderedPictureIcon(const QString& file, QSize size)
{
    QSvgRenderer renderer(file);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter p(&pm);
        renderer.render(&p);
    }
    return QIcon(pm);
}

} // namespace kal::app

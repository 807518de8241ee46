#include "app/iconpicturecache.h"

#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace {

struct Picture {
    QString file;
    QSize size; // device pixels
    bool operator==(const Picture& o) const { return size == o.size && file == o.file; }
};

size_t qHash(const Picture& p, size_t seed = 0) { return qHashMulti(seed, p.file, p.size.width(), p.size.height()); }

// The pictures' own sizes, and the rendered pictures; an invalid size marks a
// file that is no picture.
QHash<QString, QSize>& ownSizes()
{
    static QHash<QString, QSize> sizes;
    return sizes;
}

QHash<Picture, QImage>& rendered()
{
    static QHash<Picture, QImage> images;
    return images;
}

QSize ownSize(const QString& file)
{
    auto it = ownSizes().constFind(file);
    if (it == ownSizes().constEnd()) {
        const QSvgRenderer renderer(file);
        it = ownSizes().insert(file, renderer.isValid() ? renderer.defaultSize() : QSize());
    }
    return *it;
}

bool drawVectors(QPainter* painter, const QString& file, QPoint pos)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return false;
    renderer.render(painter, QRectF(pos, renderer.defaultSize()));
    return true;
}

} // namespace

bool CZNTIconPictureCache::mfb_Draw(QPainter* painter, const QString& file, QPoint pos)
{
    const QPaintEngine* engine = painter ? painter->paintEngine() : nullptr;
    const QTransform transform = painter ? painter->transform() : QTransform();
    if (!engine || engine->type() != QPaintEngine::Raster || transform.type() > QTransform::TxScale)
        return painter && drawVectors(painter, file, pos);
    const QSize size = ownSize(file);
    if (!size.isValid())
        return false;
    const QRectF target = transform.mapRect(QRectF(pos, size));
    const Picture key{file, target.size().toSize()};
    if (key.size.isEmpty())
        return true;
    auto it = rendered().constFind(key);
    if (it == rendered().constEnd()) {
        QImage image(key.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        QSvgRenderer(file).render(&p, QRectF(QPointF(0, 0), QSizeF(key.size)));
        p.end();
        it = rendered().insert(key, image);
    }
    // Only the transform changes; a whole saved state would cost more than
    // the copy. Resetting it also drops a window and viewport, which only the
    // saved state brings back.
    if (painter->viewTransformEnabled()) {
        painter->save();
        painter->resetTransform();
        painter->drawImage(target.topLeft().toPoint(), *it);
        painter->restore();
        return true;
    }
    painter->resetTransform();
    painter->drawImage(target.topLeft().toPoint(), *it);
    painter->setTransform(transform);
    return true;
}

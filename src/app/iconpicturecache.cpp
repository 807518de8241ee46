#include "app/iconpicturecache.h"

#include "app/svgpicture.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

struct Picture {
    QString file;
    QSize size; // device pixels
    bool operator==(const Picture& o) const { return size == o.size && file == o.file; }
};

size_t qHash(const Picture& p, size_t seed = 0) { return qHashMulti(seed, p.file, p.size.width(), p.size.height()); }

// The pictures' own sizes; an invalid size marks a file that is no picture.
QHash<QString, QSize>& ownSizes()
{
    static QHash<QString, QSize> sizes;
    return sizes;
}

QSize ownSize(const QString& file)
{
    auto it = ownSizes().constFind(file);
    if (it == ownSizes().constEnd())
        it = ownSizes().insert(file, kal::app::SvgPictureSize(file));
    return *it;
}

// The rendered pictures, by the bytes they take. A screen needs a few small
// ones per zoom; a printer's are large, and a print job draws each one many
// times: kept, one image serves every block, also in a PDF file.
constexpr qsizetype kKeptBytes = qsizetype(96) << 20;

QImage rendered(const QString& file, QSize size)
{
    static QCache<Picture, QImage> images(kKeptBytes);
    const Picture key{file, size};
    if (const QImage* kept = images.object(key))
        return *kept;
    QImage image = kal::app::ReadSvgPicture(file, size);
    if (image.isNull()) { // drawn as nothing, as an empty drawing would be
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    images.insert(key, new QImage(image), image.sizeInBytes());
    return image;
}

// Under a rotation or shear the picture goes through the painter's
// transform, rendered at the size the transform stretches it to.
void drawTransformed(QPainter* painter, const QString& file, QPoint pos, QSize size)
{
    const QTransform t = painter->transform();
    const QSize stretched(int(std::ceil(size.width() * std::hypot(t.m11(), t.m12()))),
                          int(std::ceil(size.height() * std::hypot(t.m21(), t.m22()))));
    if (stretched.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(pos, size), rendered(file, stretched));
    painter->restore();
}

} // namespace

bool CZNTIconPictureCache::mfb_Draw(QPainter* painter, const QString& file, QPoint pos, QSize shown)
{
    if (!painter || !painter->isActive())
        return false;
    const QSize own = ownSize(file);
    if (!own.isValid())
        return false;
    const QSize size = shown.isEmpty() ? own : shown;
    const QTransform transform = painter->transform();
    if (transform.type() > QTransform::TxScale) {
        drawTransformed(painter, file, pos, size);
        return true;
    }
    // Rendered for the device pixels it covers, so it is sharp at every
    // zoom and at a printer's resolution, and copied without scaling.
    const QRectF target = transform.mapRect(QRectF(pos, size));
    const QSize device = target.size().toSize();
    if (device.isEmpty())
        return true;
    const QImage image = rendered(file, device);
    // Only the transform changes; a whole saved state would cost more than
    // the copy. Resetting it also drops a window and viewport, which only the
    // saved state brings back.
    if (painter->viewTransformEnabled()) {
        painter->save();
        painter->resetTransform();
        painter->drawImage(target.topLeft().toPoint(), image);
        painter->restore();
        return true;
    }
    painter->resetTransform();
    painter->drawImage(target.topLeft().toPoint(), image);
    painter->setTransform(transform);
    return true;
}

#include "model/junctiondisc.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

constexpr int kDiameter = 10;

void drawDirectly(QPainter* painter, const QRect& disc, const QColor& color)
{
    painter->save();
    painter->setBrush(color);
    painter->setPen(Qt::NoPen);
    painter->drawEllipse(disc);
    painter->restore();
}

bool whole(double value, int& pixels)
{
    const double rounded = std::round(value);
    pixels = int(rounded);
    return std::abs(value - rounded) < 1e-9;
}

// The disc drawn once at device offset (1, 1) of a transparent picture, with
// the same scale as the painter: an integer shift of the same drawing.
const QImage& discPicture(qreal sx, qreal sy, const QColor& color)
{
    struct Cache {
        QImage image;
        qreal sx = 0;
        qreal sy = 0;
        QColor color;
    };
    static thread_local Cache cache;
    if (cache.image.isNull() || cache.sx != sx || cache.sy != sy || cache.color != color) {
        const int w = int(std::ceil(kDiameter * sx)) + 2, h = int(std::ceil(kDiameter * sy)) + 2;
        cache.image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        cache.image.fill(Qt::transparent);
        {
            QPainter p(&cache.image);
            p.setTransform(QTransform(sx, 0, 0, sy, 1, 1));
            drawDirectly(&p, QRect(0, 0, kDiameter, kDiameter), color);
        }
        cache.sx = sx;
        cache.sy = sy;
        cache.color = color;
    }
    return cache.image;
}

} // namespace

void DrawJunctionDisc(QPainter* painter, QPoint centre, const QColor& color)
{
    const QRect disc(centre.x() - kDiameter / 2, centre.y() - kDiameter / 2, kDiameter, kDiameter);
    const QTransform t = painter->transform();
    int x = 0, y = 0;
    const QPointF origin = t.map(QPointF(disc.topLeft()));
    const bool copyable = t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0 && color.alpha() == 255
        && painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster
        && !painter->testRenderHint(QPainter::Antialiasing) && whole(origin.x(), x) && whole(origin.y(), y);
    if (!copyable) {
        drawDirectly(painter, disc, color);
        return;
    }
    const QImage& picture = discPicture(t.m11(), t.m22(), color);
    // Only the transform changes here; a whole saved state would cost more
    // than the copy. Resetting it also drops a window and viewport, which
    // only the saved state brings back.
    if (painter->viewTransformEnabled()) {
        painter->save();
        painter->resetTransform();
        painter->drawImage(QPoint(x - 1, y - 1), picture);
        painter->restore();
        return;
    }
    painter->resetTransform();
    painter->drawImage(QPoint(x - 1, y - 1), picture);
    painter->setTransform(t);
}

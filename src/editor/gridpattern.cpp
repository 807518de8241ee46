/*
 * Paints evenly spaced dots inside a sheet's frame, limited to the area being repainted. Drawing
 * first reduces frame, spacing and clip to one lattice of dots, then offers that lattice to the
 * tiled method. That method checks the painter and the zoom before it paints anything, so when it
 * returns FALSE the same lattice can be drawn point by point without doubling a dot. The tile
 * stays in the object between calls and is made anew when the pixel spacing or the colour changes.
 */
#include "editor/gridpattern.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// A device coordinate or length that is a whole number of pixels.
bool whole(double value, int& pixels)
{
    // Scaling leaves tiny rounding errors, so 15.0000000001 still counts as 15, while 15.5 is
    // refused. `pixels` is written either way and is meaningful only on TRUE.
    const double rounded = std::round(value);
    pixels = int(rounded);
    return std::abs(value - rounded) < 1e-9;
}

} // namespace

void CZNTGridPattern::mf_Draw(QPainter& painter, const DocRect& base, int horzSpace, int vertSpace,
                              const QColor& color, const DocRect& docClip)
{
    // Both spacings are divisors below.
    if (horzSpace <= 0 || vertSpace <= 0)
        return;
    // The dots stand at first + (i * horzSpace, j * vertSpace) up to last.
    const QPoint first(base.left + 12 + horzSpace, base.top + vertSpace);
    if (first.x() > base.right - 12 || first.y() >= base.bottom)
        return;
    // Integer division drops the part step: with a frame from 0 to 100 and a spacing of 10, the
    // first column is 22, the limit 88 and the last column 82.
    const QPoint last(first.x() + (base.right - 12 - first.x()) / horzSpace * horzSpace,
                      first.y() + (base.bottom - 1 - first.y()) / vertSpace * vertSpace);
    // Only the rows and columns inside the damaged area.
    auto firstFrom = [](int start, int step, int edge) { return edge <= start ? start : start + (edge - start + step - 1) / step * step; };
    // Rounds up to the lattice: start 22, step 10 and a clip edge at 45 give 52, so the dots keep
    // their places whichever part is repainted.
    const QPoint from(firstFrom(first.x(), horzSpace, docClip.left), firstFrom(first.y(), vertSpace, docClip.top));
    const QPoint to(std::min(last.x(), docClip.right - 1), std::min(last.y(), docClip.bottom - 1));
    if (from.x() > to.x() || from.y() > to.y())
        return;
    const QPoint lastInClip(from.x() + (to.x() - from.x()) / horzSpace * horzSpace,
                            from.y() + (to.y() - from.y()) / vertSpace * vertSpace);
    if (mfb_DrawTiled(painter, from, lastInClip, horzSpace, vertSpace, color))
        return;
    QPolygon dots;
    for (int y = from.y(); y <= lastInClip.y(); y += vertSpace)
        for (int x = from.x(); x <= lastInClip.x(); x += horzSpace)
            dots << QPoint(x, y);
    painter.save();
    painter.setPen(QPen(color, 0));
    painter.drawPoints(dots);
    painter.restore();
}

bool CZNTGridPattern::mfb_DrawTiled(QPainter& painter, QPoint first, QPoint last, int horzSpace, int vertSpace,
                                    const QColor& color)
{
    const QTransform t = painter.transform();
    // A tile is laid in whole device pixels, which rules out rotation, unequal scales and engines
    // other than raster.
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || painter.paintEngine() == nullptr
        || painter.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const QPointF origin = t.map(QPointF(first));
    const QPointF end = t.map(QPointF(last));
    int stepX = 0, stepY = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!whole(horzSpace * t.m11(), stepX) || !whole(vertSpace * t.m22(), stepY) || stepX <= 0 || stepY <= 0
        || !whole(origin.x(), x0) || !whole(origin.y(), y0) || !whole(end.x(), x1) || !whole(end.y(), y1))
        return false;
    const QSize step(stepX, stepY);
    const QBrush tile(mfC_Tile(step, color));
    painter.save();
    painter.resetTransform();
    // The tile has a dot at its own corner, so its origin must sit on the first dot; otherwise the
    // pattern would shift with the damaged area.
    painter.setBrushOrigin(x0, y0);
    // Only the rows that hold dots: the tile is clear between them, and
    // blending its clear rows over the whole sheet would read every pixel.
    for (int y = y0; y <= y1; y += stepY)
        painter.fillRect(QRect(x0, y, x1 - x0 + 1, 1), tile);
    painter.restore();
    return true;
}

const QPixmap& CZNTGridPattern::mfC_Tile(QSize step, const QColor& color)
{
    if (mC_Tile.isNull() || step != mC_TileStep || color != mC_TileColor) {
        // A few dots each way, so a tile covers at least 64 pixels.
        const int across = std::max(1, 64 / step.width());
        const int down = std::max(1, 64 / step.height());
        QImage tile(step.width() * across, step.height() * down, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        for (int j = 0; j < down; ++j)
            for (int i = 0; i < across; ++i)
                tile.setPixelColor(i * step.width(), j * step.height(), color);
        mC_Tile = QPixmap::fromImage(tile);
        mC_TileStep = step;
        mC_TileColor = color;
    }
    return mC_Tile;
}

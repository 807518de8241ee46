#pragma once
// Renders an FBD view into an image and looks for drawn (dark) pixels, for
// tests that check what a sheet shows where.
#include "editor/fbdview.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

// The view at a zoom, scrolled to the origin, painted into an image of the
// given size.
inline QImage renderView(CFBDView& view, int zoomIndex, QSize size)
{
    view.mf_SetZoom(zoomIndex);
    view.mf_SetScrollPos({0, 0});
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    view.mf_Render(p, image.rect());
    return image;
}

inline bool anyDark(const QImage& image, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

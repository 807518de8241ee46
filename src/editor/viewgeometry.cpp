/*
 * Computes view geometry from plain numbers, with no widgets and no state beyond a mapping's
 * percent and scroll. Conversions scale through mfi_MulDiv, so points, rectangles and sizes round
 * alike. The fitted scroll sizes and the repaint area go through the mapping, while grid dots and
 * snapping stay in document units.
 */
#include "editor/viewgeometry.h"
#include "kinds/typecodes.h"
#include "kinds/fbdorigin.h"

#include <cstdlib>

namespace kal::editor {

// Because 0..6 are read as indexes, 3 gives 75 and 75 gives 75, but a percent of 5 cannot be
// passed: it gives 25.
int mfi_ZoomPercent(int index)
{
    if (index >= 0 && index < int(kZoomPercents.size()))
        return kZoomPercents[size_t(index)];
    return index;
}

int mfi_MulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long long num = (long long)a * b;
    const long long den = c;
    // Works on magnitudes and restores the sign afterwards, so halves round away from zero: -5 *
    // 150 / 100 becomes (1500 + 100) / 200 = 8, then -8.
    const long long q = (std::llabs(num) * 2 + std::llabs(den)) / (std::llabs(den) * 2);
    return int(((num < 0) != (den < 0)) ? -q : q);
}

QPoint ZNTViewMapping::mfC_DocToDevice(QPoint doc) const
{
    const int p = percent > 0 ? percent : 100;
    return {mfi_MulDiv(doc.x(), p, 100) - scroll.x(), mfi_MulDiv(doc.y(), p, 100) - scroll.y()};
}

QPoint ZNTViewMapping::mfC_DeviceToDoc(QPoint device) const
{
    // The fallback to 100 also keeps the divisor below from being zero.
    const int p = percent > 0 ? percent : 100;
    // Scroll is in device pixels, so it is added before scaling. Rounding makes the round trip
    // inexact: at 10 %, document 14 is drawn at 1 and comes back as 10.
    return {mfi_MulDiv(device.x() + scroll.x(), 100, p), mfi_MulDiv(device.y() + scroll.y(), 100, p)};
}

DocRect ZNTViewMapping::mfC_DocToDevice(const DocRect& doc) const
{
    return DocRect(mfC_DocToDevice(doc.TopLeft()), mfC_DocToDevice(doc.BottomRight())).Normalized();
}

DocRect ZNTViewMapping::mfC_DeviceToDoc(const DocRect& device) const
{
    return DocRect(mfC_DeviceToDoc(device.TopLeft()), mfC_DeviceToDoc(device.BottomRight())).Normalized();
}

QSize ZNTViewMapping::mfC_DocSizeToDevice(QSize doc) const
{
    const int p = percent > 0 ? percent : 100;
    return {mfi_MulDiv(doc.width(), p, 100), mfi_MulDiv(doc.height(), p, 100)};
}

bool mfb_DrawsTextOnRight(unsigned typeCode)
{
    return (typeCode >= TypeCode::BlockItem && typeCode <= 399) || typeCode == TypeCode::Comment;
}

DocRect mfC_InvalidationRect(const DocRect& docRect, bool textOnRight, const ZNTViewMapping& mapping)
{
    // Converting first keeps the margins in pixels at every zoom.
    DocRect r = mapping.mfC_DocToDevice(docRect);
    r.InflateRect(5, 5);
    if (textOnRight)
        r.right += 60;
    return r;
}

QSize mfC_FbdInitialScrollSize(const DocRect& base)
{
    if (base.Height() < 246)
        return {534, 318};
    return {base.right + 92, base.bottom + 42};
}

QSize mfC_FbdFitScrollSize(const DocRect& base, int percent)
{
    // `percent` is a real percent, not a zoom index. At 50 %, a base with right 908 and bottom 658
    // gives 500 x 350.
    ZNTViewMapping m{percent, {}};
    return m.mfC_DocSizeToDevice({base.right + 92, base.bottom + 42});
}

int mfi_TitleRightEdge(const DocRect& base, int series, int wndId)
{
    return (series == 1 && wndId == 0) ? base.right - 80 : base.right;
}

DocRect mfC_DispMgrButtonRect(const DocRect& base, int titleTop)
{
    // Starts 70 left of the base's edge, leaving a gap of 10 after a title block that ends 80
    // short of it.
    return {base.right - 70, titleTop, base.right, titleTop + 31};
}

std::vector<QPoint> mfC_FbdGridDots(const DocRect& base, int horzSpace, int vertSpace)
{
    std::vector<QPoint> dots;
    // A spacing of zero or less would keep the loops below from ever reaching their end.
    if (horzSpace <= 0 || vertSpace <= 0)
        return dots;
    // For a base of (0, 0, 100, 50) with spacings 20 and 10, columns fall at 32, 52 and 72, rows
    // at 10 to 40.
    for (int y = base.top + vertSpace; y < base.bottom; y += vertSpace)
        for (int x = base.left + 12 + horzSpace; x <= base.right - 12; x += horzSpace)
            dots.emplace_back(x, y);
    return dots;
}

QSize mfC_HmiInitialScrollSize(const DocRect& base)
{
    // A height of exactly 308 still takes the fixed size, whose 323 equals 308 + 15, so the height
    // does not jump at the threshold.
    if (base.Height() > 308)
        return {base.Width() + 15, base.Height() + 15};
    return {477, 323};
}

QSize mfC_HmiFitScrollSize(const DocRect& base, int percent)
{
    ZNTViewMapping m{percent, {}};
    return m.mfC_DocSizeToDevice({base.right + 15, base.bottom + 15});
}

std::vector<QPoint> mfC_HmiGridDots(const DocRect& base, int horzSpace, int vertSpace)
{
    std::vector<QPoint> dots;
    if (horzSpace <= 0 || vertSpace <= 0)
        return dots;
    // Unlike the FBD grid there is no side inset, and a column may lie on the right edge itself.
    for (int y = base.top + vertSpace; y < base.bottom; y += vertSpace)
        for (int x = base.left + horzSpace; x <= base.right; x += horzSpace)
            dots.emplace_back(x, y);
    return dots;
}

bool mfb_ScrollBarNeeded(int clientExtent, int scrollExtent)
{
    return clientExtent < scrollExtent;
}

QPoint mfC_FbdSnapPoint(QPoint p, const DocRect& base, int horzSpace, int vertSpace)
{
    int x = p.x() - kFbdOriginX, y = p.y() - kFbdOriginY;
    // `x` is relative to the grid's origin here. With spacing 10 and a base right of 100, 78 still
    // snaps (to 80) while 79 stays; `y` then stays too.
    if (horzSpace > 0 && vertSpace > 0 && x > 0 && x <= base.right - 12 - horzSpace) {
        x = horzSpace * int(double(x) / horzSpace + 0.5);
        y = vertSpace * int(double(y) / vertSpace + 0.5);
    }
    return {x + kFbdOriginX, y + kFbdOriginY};
}

} // namespace kal::editor

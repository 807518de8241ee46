/*
 * Converts between a printed page's logical units and device pixels, and finds the extent at which
 * a drawing fits the page. Nothing is kept between calls: margins, printable rectangle and
 * automatic fit all build on mfC_DeviceAreaInUnits. That function and the painter transform use
 * the same viewport, so layout and painting agree on the size of a unit. A larger extent puts more
 * units on the page and so draws smaller.
 */
#include "editor/printmapping.h"

#include <algorithm>
#include <cmath>

namespace kal::editor {

namespace {

int viewportX(const ZNTPrintDevice& d)
{
    // Integer division drops the fraction: 300 dpi gives 220 pixels, 203 dpi gives 148. The floor
    // of 1 keeps later divisions by the viewport from dividing by zero.
    return std::max(1, d.dpiX * 220 / 300);
}

int viewportY(const ZNTPrintDevice& d)
{
    return std::max(1, d.dpiY * 220 / 300);
}

// Device pixels to logical units, rounded to the nearest unit.
int toUnits(int device, int extent, int viewport)
{
    return int(std::lround(double(device) * extent / viewport));
}

} // namespace

ZNTPrintDevice ZNTPrintDevice::mfs_Paper(double widthMm, double heightMm, int dpi)
{
    ZNTPrintDevice d;
    d.dpiX = d.dpiY = dpi;
    d.horzRes = int(std::lround(widthMm / 25.4 * dpi));
    d.vertRes = int(std::lround(heightMm / 25.4 * dpi));
    d.horzSizeMm = widthMm;
    return d;
}

int mfi_FixedZoomExtent(int percent)
{
    percent = std::clamp(percent, 1, 1000);
    // Integer form of rounding up: 75 % gives 5374 / 75 = 71, and the clamp bounds the result to
    // 6..5300.
    return (5300 + percent - 1) / percent;
}

QTransform mfC_PageTransform(const ZNTPrintDevice& device, int extent)
{
    extent = std::max(1, extent);
    return QTransform::fromScale(double(viewportX(device)) / extent, double(viewportY(device)) / extent);
}

DocRect mfC_DeviceAreaInUnits(const ZNTPrintDevice& device, int extent)
{
    return {0, 0, toUnits(device.horzRes, extent, viewportX(device)), toUnits(device.vertRes, extent, viewportY(device))};
}

ZNTPrintMargins mfC_PrintMargins(const ZNTPrintDevice& device, int extent)
{
    const DocRect area = mfC_DeviceAreaInUnits(device, extent);
    // The horizontal scale serves the top and bottom margins too. At 300 dpi, 210 mm and extent 53
    // the area is 597 units wide, giving margins of 39 and 26; a width of 0 mm gives no margins.
    const double perMm = device.horzSizeMm > 0 ? area.Width() / device.horzSizeMm : 0.0;
    const int side = int(std::ceil(13.5 * perMm));
    const int edge = int(std::ceil(9.0 * perMm));
    return {side, edge, side, edge};
}

DocRect mf_GetPrintableRect(const ZNTPrintDevice& device, int extent)
{
    DocRect r = mfC_DeviceAreaInUnits(device, extent);
    const ZNTPrintMargins m = mfC_PrintMargins(device, extent);
    r.left += m.left;
    r.right -= m.right;
    r.top += m.top;
    r.bottom -= m.bottom;
    return r;
}

int mfi_AutoFitExtent(const ZNTPrintDevice& device, const DocRect& base, bool schematic)
{
    // The first guess from the page at 100 % and the frame's far corner.
    DocRect page = mf_GetPrintableRect(device, kUnitsAt100);
    // The floor of 11 keeps the divisors w - 10 and h - 10 below at 1 or more.
    const int w = std::max(11, page.Width());
    const int h = std::max(11, page.Height());
    int a = 0, b = 0;
    if (h > w) {
        a = kUnitsAt100 * w / 482;
        b = kUnitsAt100 * h / 760;
    } else {
        a = kUnitsAt100 * w / 736;
        b = kUnitsAt100 * h / 517;
    }
    const int s = std::max(a, b);
    const int byHeight = base.bottom * s / (h - 10);
    const int byWidth = (schematic ? base.right : base.right + 92) * s / (w - 10);
    int k = std::max({byWidth, byHeight, 1});
    // Half of the first guess stays the threshold while k shrinks. On A4 at 300 dpi a frame with
    // right 600 and bottom 700 starts at k = 77, so half is 38, and the width loop stops at 69
    // with 35 units free.
    const int half = k / 2;
    page = mf_GetPrintableRect(device, k);
    // Then shrink the extent (enlarge the picture) while more than half a
    // 220/300 inch stays free on the deciding side.
    if (byHeight > byWidth) {
        while (k > 1 && page.bottom - base.bottom - 42 > half) {
            page = mf_GetPrintableRect(device, k);
            --k;
        }
    } else {
        auto freeRoom = [&] { return schematic ? page.right - base.right - page.left + 1 : page.right - base.right - 92; };
        while (k > 1 && freeRoom() > half) {
            --k;
            page = mf_GetPrintableRect(device, k);
        }
    }
    return k;
}

} // namespace kal::editor

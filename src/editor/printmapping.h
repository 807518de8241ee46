#pragma once
// The printed page's coordinates: 53 logical units span 220/300 inch at
// 100 %, y downwards. A page is described by its printer's resolution and
// printable area; the logical extent k says how many units the 220/300 inch
// span (53 at 100 %, 106 at 50 %). Free of widgets: the printer side fills
// in a ZNTPrintDevice from its page layout.
#include "model/docrect.h"

#include <QTransform>

namespace kal::editor {

struct ZNTPrintDevice {
    int dpiX = 300;
    int dpiY = 300;
    int horzRes = 2480;        // printable width in device pixels
    int vertRes = 3508;        // printable height in device pixels
    double horzSizeMm = 210.0; // printable width in millimetres

    // A paper of the given size in millimetres at one resolution.
    static ZNTPrintDevice mfs_Paper(double widthMm, double heightMm, int dpi);
};

struct ZNTPrintMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

inline constexpr int kUnitsAt100 = 53;

// The extent of a fixed scale in percent: ceil(5300 / percent).
int mfi_FixedZoomExtent(int percent);

// The painter transform of a page at extent k (logical units to device
// pixels).
QTransform mfC_PageTransform(const ZNTPrintDevice& device, int extent);

// The device area (0, 0, horzRes, vertRes) in logical units at extent k.
DocRect mfC_DeviceAreaInUnits(const ZNTPrintDevice& device, int extent);

// Margins of 13.5 mm left and right and 9 mm top and bottom, in logical
// units at extent k (rounded up).
ZNTPrintMargins mfC_PrintMargins(const ZNTPrintDevice& device, int extent);

// The printable rectangle: the device area less the margins.
DocRect mf_GetPrintableRect(const ZNTPrintDevice& device, int extent);

// The extent at which one frame (base rectangle) fits the page: the
// automatic scale. `schematic` fits the schematic picture, whose frame
// needs no room for the output column on the right.
int mfi_AutoFitExtent(const ZNTPrintDevice& device, const DocRect& base, bool schematic);

} // namespace kal::editor

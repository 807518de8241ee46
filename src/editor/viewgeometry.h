#pragma once
// Geometry of the editing views, free of widgets: the seven zoom steps, the
// conversion between document units and device (window) pixels, the areas
// repainted for an object, the scroll sizes of the FBD and schematic views
// and the grid dots of a sheet.
#include "model/docrect.h"

#include <QPoint>
#include <QSize>

#include <array>
#include <vector>

namespace kal::editor {

// Zoom index 0..6 of the zoom box and the View menu.
inline constexpr std::array<int, 7> kZoomPercents{200, 150, 100, 75, 50, 25, 10};
inline constexpr int kDefaultZoomIndex = 2;

// The percent of a zoom index; an index outside 0..6 is taken as the percent
// itself, as callers that pass a percent expect.
int mfi_ZoomPercent(int index);

// a * b / c rounded to the nearest whole number, halves away from zero.
int mfi_MulDiv(int a, int b, int c);

// A view's mapping: document point d is drawn at device d * p / 100 minus
// the scroll position (device pixels).
struct ZNTViewMapping {
    int percent = 100;
    QPoint scroll; // device pixels

    QPoint mfC_DocToDevice(QPoint doc) const;
    QPoint mfC_DeviceToDoc(QPoint device) const;
    // Rectangle forms: both corners converted, the result normalised.
    DocRect mfC_DocToDevice(const DocRect& doc) const;
    DocRect mfC_DeviceToDoc(const DocRect& device) const;
    // A size in document units as device pixels (no scroll).
    QSize mfC_DocSizeToDevice(QSize doc) const;
};

// The device area repainted for an object: its rectangle in device units,
// 5 pixels around it and, for blocks, signals and comments, 60 pixels more
// on the right where their texts are drawn. The margins do not scale.
DocRect mfC_InvalidationRect(const DocRect& docRect, bool textOnRight, const ZNTViewMapping& mapping);
// Blocks and signals (type codes 300..399) and comments (508) draw text to
// the right of their rectangle.
bool mfb_DrawsTextOnRight(unsigned typeCode);

// ---- FBD view
// Scroll size when a sheet's window first opens (100 %): 534 x 318 for a
// base rectangle lower than 246, else the base's right and bottom + (92, 42).
QSize mfC_FbdInitialScrollSize(const DocRect& base);
// The scroll size fitted to a sheet's base rectangle at a zoom, in pixels.
QSize mfC_FbdFitScrollSize(const DocRect& base, int percent);
// Right edge of a sheet's title block: 80 short of the base's right edge on
// the main sheet of a second-series program (room for the display-manager
// button), else the base's right edge.
int mfi_TitleRightEdge(const DocRect& base, int series, int wndId);
// The display-manager button right of the main sheet's title block.
DocRect mfC_DispMgrButtonRect(const DocRect& base, int titleTop);
// Grid dots of an FBD sheet: rows from top + V while below the bottom,
// columns from left + 12 + H while at most right - 12.
std::vector<QPoint> mfC_FbdGridDots(const DocRect& base, int horzSpace, int vertSpace);
// A document point put on an FBD sheet's grid, which is anchored at
// CZNTGrid's origin. Points at or left of the anchor column, or too near the right
// edge of the frame, stay where they are (both coordinates).
QPoint mfC_FbdSnapPoint(QPoint p, const DocRect& base, int horzSpace, int vertSpace);

// ---- schematic view
// Scroll size when the schematic window first opens: (width + 15, height +
// 15) when the base rectangle is more than 308 high, else 477 x 323.
QSize mfC_HmiInitialScrollSize(const DocRect& base);
QSize mfC_HmiFitScrollSize(const DocRect& base, int percent);
// Grid dots of the schematic: left + k * H (up to right), top + m * V (below
// bottom), k, m >= 1.
std::vector<QPoint> mfC_HmiGridDots(const DocRect& base, int horzSpace, int vertSpace);

// A scroll bar is hidden when the client area already shows the whole
// extent in its direction.
bool mfb_ScrollBarNeeded(int clientExtent, int scrollExtent);

} // namespace kal::editor

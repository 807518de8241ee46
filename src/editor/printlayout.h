#pragma once
// How a printout is cut into pages: the six sections in their fixed order
// and the grid of pages a sheet is cut into, read left to right, then top to
// bottom. All positions are logical units of the printed page.
#include "model/docrect.h"

#include <QList>
#include <QPoint>

namespace kal::editor {

enum class ZNTPrintSection { None, Fbd, UserFunc, Hmi, IconInfo, ConnectInfo, Title };

// Page counts of the sections, in printing order.
struct ZNTPrintSections {
    int fbd = 0;
    int userFunc = 0;
    int hmi = 0;
    int icon = 0;
    int connect = 0;
    int title = 0;

    int mfi_Total() const { return fbd + userFunc + hmi + icon + connect + title; }
    // The section of absolute page `page` (1-based) and the page's number
    // within it (1-based) in `index`.
    ZNTPrintSection mfe_SectionOf(int page, int& index) const;
    // Number of pages before a section's first page.
    int mfi_FirstPageOf(ZNTPrintSection section) const;
};

// The page a sheet point falls on counting in steps of `size`: 1 up to
// `size`, then one more per further `size` (ceil(v / size), at least 1).
int mfi_PageStep(int value, int size);

// Columns of a sheet: the frame with 42 units before it, and every wire
// point of the sheet.
int mfi_SheetColumns(const DocRect& frame, const QList<QPoint>& wirePoints, int pageWidth);
int mfi_SheetRows(const DocRect& frame, int pageHeight);

// Column and row (1-based) of page index `index` (1-based within a sheet).
QPoint mfC_PagePosition(int index, int columns);

// Page index of a sheet point.
int mfi_PageIndexOfPoint(QPoint p, int columns, int pageWidth, int pageHeight);

// TRUE when a corner of `rect` lies on page `index`.
bool mfb_CornerOnPage(const DocRect& rect, int index, int columns, int pageWidth, int pageHeight);

// The frame drawn on page (column, row) of a sheet of `columns` x `rows`
// pages: `draw` is the drawing rectangle of the page. An empty rectangle
// means no frame on this page.
DocRect mfC_SheetFrameOnPage(const DocRect& frame, const DocRect& draw, int column, int row, int columns, int rows);

} // namespace kal::editor

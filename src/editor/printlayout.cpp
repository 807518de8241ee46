/*
 * Does the arithmetic that maps absolute pages to sections and sheet points to pages. Pages,
 * columns and rows count from 1, and a point exactly on a page's far edge still belongs to that
 * page.
 */
#include "editor/printlayout.h"

#include <algorithm>

namespace kal::editor {

// Each section covers the pages after `before` up to `before + count`, so an empty one never
// matches. With fbd 3, userFunc 0 and hmi 2, page 4 is Hmi with index 1. The order must match
// mfi_FirstPageOf.
ZNTPrintSection ZNTPrintSections::mfe_SectionOf(int page, int& index) const
{
    const std::pair<ZNTPrintSection, int> order[] = {
        {ZNTPrintSection::Fbd, fbd},         {ZNTPrintSection::UserFunc, userFunc},
        {ZNTPrintSection::Hmi, hmi},         {ZNTPrintSection::IconInfo, icon},
        {ZNTPrintSection::ConnectInfo, connect}, {ZNTPrintSection::Title, title},
    };
    int before = 0;
    for (const auto& [section, count] : order) {
        if (page > before && page <= before + count) {
            index = page - before;
            return section;
        }
        before += count;
    }
    index = 0;
    return ZNTPrintSection::None;
}

int ZNTPrintSections::mfi_FirstPageOf(ZNTPrintSection section) const
{
    switch (section) {
    case ZNTPrintSection::Fbd: return 0;
    case ZNTPrintSection::UserFunc: return fbd;
    case ZNTPrintSection::Hmi: return fbd + userFunc;
    case ZNTPrintSection::IconInfo: return fbd + userFunc + hmi;
    case ZNTPrintSection::ConnectInfo: return fbd + userFunc + hmi + icon;
    case ZNTPrintSection::Title: return fbd + userFunc + hmi + icon + connect;
    case ZNTPrintSection::None: break;
    }
    return mfi_Total();
}

int mfi_PageStep(int value, int size)
{
    // Keeps the division below from dividing by zero.
    size = std::max(1, size);
    if (value <= size)
        return 1;
    return (value + size - 1) / size;
}

int mfi_SheetColumns(const DocRect& frame, const QList<QPoint>& wirePoints, int pageWidth)
{
    // The first page draws the frame 42 units in: a right edge of 960 on pages 1000 wide gives
    // 1002, so two columns.
    int columns = mfi_PageStep(frame.right + 42, pageWidth);
    for (QPoint p : wirePoints)
        columns = std::max(columns, mfi_PageStep(p.x(), pageWidth));
    return columns;
}

int mfi_SheetRows(const DocRect& frame, int pageHeight)
{
    return mfi_PageStep(frame.bottom, pageHeight);
}

// With 3 columns, index 5 gives column 2, row 2.
QPoint mfC_PagePosition(int index, int columns)
{
    columns = std::max(1, columns);
    const int column = (index - 1) % columns + 1;
    const int row = (index - 1) / columns + 1;
    return {column, row};
}

int mfi_PageIndexOfPoint(QPoint p, int columns, int pageWidth, int pageHeight)
{
    return mfi_PageStep(p.x(), pageWidth) + columns * (mfi_PageStep(p.y(), pageHeight) - 1);
}

// Tests corners only: a page that the rectangle merely crosses does not count.
bool mfb_CornerOnPage(const DocRect& rect, int index, int columns, int pageWidth, int pageHeight)
{
    const DocRect r = rect.Normalized();
    for (QPoint corner : {QPoint(r.left, r.top), QPoint(r.right, r.top), QPoint(r.left, r.bottom), QPoint(r.right, r.bottom)})
        if (mfi_PageIndexOfPoint(corner, columns, pageWidth, pageHeight) == index)
            return true;
    return false;
}

DocRect mfC_SheetFrameOnPage(const DocRect& frame, const DocRect& draw, int column, int row, int columns, int rows)
{
    const int w = draw.Width();
    const int h = draw.Height();
    int x0 = draw.left, y0 = draw.top, x1 = draw.right, y1 = draw.bottom;
    if (column == 1)
        x0 += 42;
    if (row == 1)
        y0 += 42;
    if (column == columns) {
        if (columns == 1) {
            x1 = frame.right - frame.left + x0;
        } else {
            // What is left of the frame: for 0 to 1500 on two pages 1000 wide, 1500 - 1000 + 42 =
            // 542. Below 1, wire points alone needed this column.
            const int v = frame.right - w * (columns - 1) - frame.left + 42;
            if (v < 1)
                return {};
            x1 = x0 + v;
        }
    } else if (column == columns - 1) {
        // The frame may already end here when the last column exists only for wires.
        const int u = frame.right - w * (columns - 2) - frame.left + (column == 1 ? 0 : 42);
        if (u < w)
            x1 = std::min(x0 + u, draw.right);
    }
    if (row == rows)
        y1 = rows == 1 ? frame.bottom - frame.top + y0 : frame.bottom - h * (rows - 1) + y0;
    return {x0, y0, x1, y1};
}

} // namespace kal::editor

// Diagram pages of a printout: the main sheet, the sub-sheets and the
// schematic picture, each cut into a grid of pages. Objects are drawn where
// the page shows them through a painter translation; the model is not moved.
#include "editor/fbdprinter.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/draworder.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/shape.h"
#include "platform/strings.h"

#include <QPainter>

#include <algorithm>
#include <map>

using namespace kal::editor;

namespace {

// Collects the points of all wires on one sheet into a single list, for the column count, which
// has to take in the wires as well as the frame.
QList<QPoint> wirePointsOf(CFBDDoc* doc, int wndId)
{
    QList<QPoint> points;
    for (CZNTConnect* wire : doc->mf_GetConnectObjs())
        if (wire && wire->mfi_GetWndId() == wndId)
            points += wire->mfp_GetPoints();
    return points;
}

// The translation and whatever the object does to the pen or brush stay inside save and restore,
// so the next object starts from the same painter state.
void drawAt(QPainter& painter, CZNTDrawObj* obj, QPoint offset, bool baseColor)
{
    painter.save();
    painter.translate(offset);
    ZNTPaintContext dc{&painter, true};
    dc.printBaseColor = baseColor;
    obj->mf_Draw(dc);
    painter.restore();
}

// Draws either a filled area without an outline or a black outline without a fill. An empty
// rectangle draws nothing.
void drawFrame(QPainter& painter, const DocRect& frame, bool filled, unsigned color)
{
    if (frame.IsRectEmpty())
        return;
    painter.save();
    if (filled) {
        painter.fillRect(frame.toQRect(), mfC_ColorFromRef(color));
    } else {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame.toQRect());
    }
    painter.restore();
}

// Title band rectangle of the title block for as long as the band is printed.
class TitleRectSwap {
public:
    // Lends the title another rectangle for one scope; the destructor puts the old one back
    // however the scope ends. The title must not be null and must outlive this object.
    TitleRectSwap(CZNTFbdTitleRect* title, const DocRect& band) : mp_Title(title), mC_Saved(title->mfC_GetRect())
    {
        title->mf_SetRect(band);
    }
    ~TitleRectSwap() { mp_Title->mf_SetRect(mC_Saved); }

private:
    CZNTFbdTitleRect* mp_Title;
    DocRect mC_Saved;
};

} // namespace

// The leading :: is needed because this member hides the free function of the same name. A missing
// sheet counts as one column here but as no pages in mfi_SheetPages.
int CZNTFBDPrinter::mfi_SheetColumns(CFBDWnd* sheet, const Page& page) const
{
    if (!sheet)
        return 1;
    return ::kal::editor::mfi_SheetColumns(mpC_Doc->mfC_GetBaseRect(sheet->mfi_GetWndId()),
                                           wirePointsOf(mpC_Doc, sheet->mfi_GetWndId()), page.draw.Width());
}

int CZNTFBDPrinter::mfi_SheetPages(CFBDWnd* sheet, const Page& page) const
{
    if (!sheet)
        return 0;
    return mfi_SheetColumns(sheet, page) * mfi_SheetRows(mpC_Doc->mfC_GetBaseRect(sheet->mfi_GetWndId()), page.draw.Height());
}

// The std::map puts the sheets in order of their id, whatever order the document's map gives. Key
// 0, the main sheet, is left out.
QList<CFBDWnd*> CZNTFBDPrinter::mfC_SubSheets() const
{
    // Deleted sheets are kept only for undo and are never printed.
    std::map<int, CFBDWnd*> sheets;
    for (const auto& entry : mpC_Doc->mf_GetFbdWndMap())
        if (entry.value && entry.key != 0 && !entry.value->mfb_IsDeleted())
            sheets[entry.key] = entry.value;
    QList<CFBDWnd*> out;
    for (const auto& [id, sheet] : sheets)
        out.append(sheet);
    return out;
}

// Uses the same column and row steps as mf_PrintHmiPage, so the count matches the pages printed
// there without auto zoom. Without a schematic or its frame the count is 0.
int CZNTFBDPrinter::mfi_CountHmiPages(const Page& page) const
{
    if (!mpC_HmiDoc || !mpC_HmiDoc->mfpC_GetBaseRect())
        return 0;
    const DocRect frame = mpC_HmiDoc->mfpC_GetBaseRect()->mfC_GetRect().Normalized();
    return mfi_PageStep(frame.Width(), page.draw.Width()) * mfi_PageStep(frame.Height(), page.draw.Height());
}

// The order of the drawing matters, since later parts cover earlier ones: white ground,
// display-manager box, frame, title band, objects, wires, footer. A filled frame drawn after the
// objects would hide them.
void CZNTFBDPrinter::mf_PrintSheetPage(QPainter& painter, CFBDWnd* sheet, int index)
{
    if (!sheet || !sheet->mfpC_GetBaseRect())
        return;
    const int wndId = sheet->mfi_GetWndId();
    const Page page = mf_PageAt(mfi_SheetExtent());
    mf_BeginPage(painter, page);
    const DocRect frame = sheet->mfpC_GetBaseRect()->mfC_GetRect();
    const int columns = mfi_SheetColumns(sheet, page);
    const int rows = mfi_SheetRows(frame, page.draw.Height());
    // With auto zoom the whole sheet goes on one page, so the number of columns and rows no longer
    // counts.
    const int pages = mb_AutoZoom ? 1 : columns * rows;
    const QPoint pos = mfC_PagePosition(index, columns);
    painter.fillRect(page.draw.toQRect(), Qt::white);
    const DocRect onPage = mfC_SheetFrameOnPage(frame, page.draw, pos.x(), pos.y(), columns, rows);

    // The title band's right edge; on the second series the display-manager
    // box takes the last quarter of a one-column frame.
    const bool dmBox = wndId == 0 && mfb_SecondSeries() && mC_Options.mb_PrintIconInfo;
    CZNTFbdTitleRect* title = sheet->mfpC_GetTitleRect();
    int titleRight = onPage.right;
    // Off the main sheet the band runs to the frame's right edge. With the box it stops at three
    // quarters of the right coordinate, for example 250 + 500 = 750 for 1000, on a one-column
    // sheet or on the last page of the top row. Otherwise the second series keeps the title's own
    // right edge.
    if (wndId == 0) {
        if (dmBox && (columns == 1 || index == columns))
            titleRight = onPage.right / 4 + onPage.right / 2;
        else if (mfb_SecondSeries() && title)
            titleRight = title->mfC_GetRect().right;
    }
    if (dmBox) {
        const DocRect box(titleRight + 10, onPage.top - 33, onPage.right, onPage.top - 2);
        painter.drawRect(box.toQRect());
        // The program's "no control display" flag decides the picture, as on
        // the screen, not the rows the table happens to hold.
        const bool empty = mpC_Doc->mf_GetDispManagerTable().mfb_IsEmpty();
        // As on the sheet's button: the square picture, 3 inside the box's
        // height, in the middle of the box.
        const int side = std::max(0, box.Height() - 6);
        const QPoint at(box.left + (box.Width() - side) / 2, box.top + 3);
        CZNTDoc::mfb_DrawUserOrSystemIcon(mpC_Doc, &painter, "DISPLAY MANAGER FBD", at, empty ? 0 : 1, QSize(side, side));
    }
    // Set before mf_DrawTitleBand prints the title. It is a width, not a coordinate: a right edge
    // of 750 on a frame starting at 50 gives 700.
    if (title && (index == 1 || index == 2))
        title->mf_SetPrintWidth(index, titleRight - onPage.left);
    drawFrame(painter, onPage, mC_Options.mb_PrintBaseColor, sheet->mfui_GetBaseRectColor());
    // The band belongs to the top row of pages only: with three columns, pages 1 to 3 have it and
    // page 4 does not.
    if (title && index <= columns && !onPage.IsRectEmpty())
        mf_DrawTitleBand(painter, sheet, onPage, titleRight, index, pages);

    mf_DrawSheetObjects(painter, sheet, page, index, columns);
    mf_DrawSheetWires(painter, sheet, page, index, columns);
    mf_DrawFooter(painter, page, mfC_SheetFooter(wndId, index, pages));
}

// The sheet must have a title, which the caller has tested. The band lies in the strip just above
// the frame, from 33 to 3 above its top.
void CZNTFBDPrinter::mf_DrawTitleBand(QPainter& painter, CFBDWnd* sheet, const DocRect& frame, int titleRight, int index,
                                      int pages)
{
    CZNTFbdTitleRect* title = sheet->mfpC_GetTitleRect();
    const DocRect band(frame.left, frame.top - 33, titleRight, frame.top - 3);
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band.toQRect());
    {
        // The inner block ends the swap right after printing, so the title has its own rectangle
        // back before anything else reads it.
        TitleRectSwap swap(title, band);
        title->mf_PrintTitle(&painter, index, pages, band.Width(), band.left, band.top);
    }
    painter.restore();
}

// Comments go first, then slots, then blocks, so blocks lie on top and a signal is painted over
// its slot.
void CZNTFBDPrinter::mf_DrawSheetObjects(QPainter& painter, CFBDWnd* sheet, const Page& page, int index, int columns)
{
    const int w = page.draw.Width(), h = page.draw.Height();
    const QPoint pos = mfC_PagePosition(index, columns);
    // Maps sheet coordinates to this page. With a width of 700 and a left edge of 50, column 2 has
    // the offset 50 - 700 = -650, so sheet x 800 is printed at 150.
    const QPoint offset(page.draw.left - w * (pos.x() - 1), page.draw.top - h * (pos.y() - 1));
    // An object lying over a page break passes this test on each page that holds one of its
    // corners, and so is printed on each of them.
    auto onPage = [&](const DocRect& r) { return mb_AutoZoom || mfb_CornerOnPage(r, index, columns, w, h); };
    auto place = [&](CZNTDrawObj* obj) {
        if (obj && onPage(obj->mfC_GetRect()))
            drawAt(painter, obj, offset, mC_Options.mb_PrintBaseColor != 0);
    };
    for (CZNTComment* comment : kal::model::DrawingOrder(sheet->mf_GetCommentMap()))
        place(comment);
    // A signal standing in a slot is printed in the slot's place.
    std::map<int, DocRect> slotPlaces;
    // Filled before the block loop, which looks up each item by its id: a slot with an icon
    // carries the id of the signal standing in it.
    for (CZNTFbdIoRect* slot : sheet->mf_GetIoRectList()) {
        place(slot);
        if (slot->mfb_IsIconPresent())
            slotPlaces[slot->mfi_GetId()] = slot->mfC_GetRect().Normalized().Inflated(CZNTFbdIoRect::kItemMargin, CZNTFbdIoRect::kItemMargin);
    }
    const int wndId = sheet->mfi_GetWndId();
    if (CZNTBlockMap* items = mpC_Doc->mf_GetBlockItemsMap())
        for (CZNTBlockItem* item : kal::model::DrawingOrder(*items)) {
            // The document keeps the blocks of all sheets in one map, so those of other sheets are
            // passed over.
            if (item->mfi_GetWndId() != wndId)
                continue;
            const auto slot = slotPlaces.find(item->mfi_GetId());
            if (slot == slotPlaces.end()) {
                place(item);
                continue;
            }
            // The page test uses the slot's place, not the item's own rectangle. If the place is
            // at (10, 200) and the item at (30, 260), (-20, -60) is added to the offset, and the
            // item itself keeps its position.
            const DocRect at = slot->second;
            if (onPage(at))
                drawAt(painter, item, offset + at.TopLeft() - item->mfC_GetRect().Normalized().TopLeft(),
                       mC_Options.mb_PrintBaseColor != 0);
        }
}

// Draws the wires from their points in the document's edit colour instead of through mf_Draw. The
// points stay in sheet coordinates; one translation serves them all.
void CZNTFBDPrinter::mf_DrawSheetWires(QPainter& painter, CFBDWnd* sheet, const Page& page, int index, int columns)
{
    const int w = page.draw.Width(), h = page.draw.Height();
    const QPoint pos = mfC_PagePosition(index, columns);
    const int c = pos.x(), r = pos.y();
    const QPoint offset(page.draw.left - w * (c - 1), page.draw.top - h * (r - 1));
    unsigned on = 0, off = 0, edit = 0;
    mpC_Doc->mf_GetWireClrInfo(on, off, edit);
    const QColor color = mfC_ColorFromRef(edit);
    // With auto zoom every point counts as lying on this page, so every segment and dot is drawn.
    auto pageOf = [&](QPoint p) { return mb_AutoZoom ? index : mfi_PageIndexOfPoint(p, columns, w, h); };
    painter.save();
    painter.translate(offset);
    for (CZNTConnect* wire : kal::model::DrawingOrder(mpC_Doc->mf_GetConnectObjs())) {
        if (wire->mfi_GetWndId() != sheet->mfi_GetWndId())
            continue;
        const QList<QPoint>& pts = wire->mfp_GetPoints();
        // At least 1, because Qt treats a pen of width 0 as cosmetic and would not scale it with
        // the page.
        painter.setPen(QPen(color, std::max(1, wire->mfi_GetWireThickness()), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        for (qsizetype k = 1; k < pts.size(); ++k) {
            const QPoint a = pts[k - 1], b = pts[k];
            const int xmin = std::min(a.x(), b.x()), xmax = std::max(a.x(), b.x());
            const int ymin = std::min(a.y(), b.y()), ymax = std::max(a.y(), b.y());
            // A segment is printed where one of its ends is, and on the pages
            // it crosses from side to side or from top to bottom.
            const bool across = (xmin <= w * (c - 1) + 1 && xmax >= w * c && h * (r - 1) + 1 < ymin && ymax < h * r) ||
                                (ymin < h * (r - 1) + 1 && ymax > h * r && xmin <= w * c && xmax > w * (c - 1));
            // For a page 700 wide and 1000 high, a segment from x 600 to 1500 at y 300 has its
            // ends in columns 1 and 3. On page 2, 600 <= 701 and 1500 >= 1400 make it across, so
            // the wire has no gap there.
            if (pageOf(a) == index || pageOf(b) == index || across)
                painter.drawLine(a, b);
        }
        // A wire with a parent, whose id is not -1, gets a dot of radius 5 at its first point, and
        // only on the page that holds this point.
        if (!pts.isEmpty() && wire->mi_GetParentWireId() != -1 && pageOf(pts.first()) == index) {
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(pts.first(), 5, 5);
            painter.restore();
        }
    }
    painter.restore();
}

// Without a schematic or its frame it returns before a page is begun, matching the count of 0 in
// mfi_CountHmiPages.
void CZNTFBDPrinter::mf_PrintHmiPage(QPainter& painter, int index)
{
    if (!mpC_HmiDoc || !mpC_HmiDoc->mfpC_GetBaseRect())
        return;
    const Page page = mf_PageAt(mfi_HmiExtent());
    mf_BeginPage(painter, page);
    const DocRect frame = mpC_HmiDoc->mfpC_GetBaseRect()->mfC_GetRect().Normalized();
    const int w = page.draw.Width(), h = page.draw.Height();
    const int columns = mfi_PageStep(frame.Width(), w);
    const int rows = mfi_PageStep(frame.Height(), h);
    const QPoint pos = mb_AutoZoom ? QPoint(1, 1) : mfC_PagePosition(index, columns);
    painter.fillRect(page.draw.toQRect(), Qt::white);
    DocRect onPage = page.draw;
    // The last column ends where the frame ends, not at the page's edge. For a frame from 0 to
    // 1500, three columns of 700 and a left edge of 50, the right edge is 1500 + 50 - 1400 = 150.
    // The last row is cut in the same way below.
    if (pos.x() == columns)
        onPage.right = frame.right + onPage.left - w * (columns - 1) - frame.left;
    if (pos.y() == rows)
        onPage.bottom = frame.bottom + onPage.top - h * (rows - 1) - frame.top;
    drawFrame(painter, onPage, mC_Options.mb_PrintBaseColor, mpC_HmiDoc->mfui_GetBaseColor());

    // With auto zoom the drawing starts at the page margins; otherwise it is shifted by whole
    // pages, as on the sheets.
    const QPoint offset = mb_AutoZoom ? QPoint(page.margins.left, page.margins.top)
                                      : QPoint(page.draw.left - w * (pos.x() - 1), page.draw.top - h * (pos.y() - 1));
    // The cell of this page in sheet coordinates: objects with a corner in
    // it, or reaching across it, are printed; the clip cuts the rest.
    const DocRect cell(w * (pos.x() - 1), h * (pos.y() - 1), w * pos.x(), h * pos.y());
    auto place = [&](CZNTDrawObj* obj) {
        if (!obj)
            return;
        const DocRect r = obj->mfC_GetRect().Normalized();
        // Catches an object that covers the cell from side to side or from top to bottom and so
        // may have no corner in it. The strict comparisons in the other direction leave out one
        // that merely touches the cell's edge.
        const bool across = (r.left <= cell.left && r.right >= cell.right && r.bottom > cell.top && r.top < cell.bottom) ||
                            (r.top <= cell.top && r.bottom >= cell.bottom && r.right > cell.left && r.left < cell.right);
        // A slanting line can pass through a cell without a corner in it or reaching across it.
        // The rectangle of a level or upright line may have no height or width, so it is widened
        // by 1 before the test.
        const bool line = obj->IsA() == TypeCode::Line && r.Inflated(1, 1).Intersects(cell);
        if (mb_AutoZoom || mfb_CornerOnPage(r, index, columns, w, h) || across || line)
            drawAt(painter, obj, offset, mC_Options.mb_PrintBaseColor != 0);
    };
    for (CZNTDrawObj* obj : mpC_HmiDoc->mfC_DrawingOrder())
        place(obj);
    // The footer's total follows the same rule as the layout: one page with auto zoom, otherwise
    // columns times rows.
    const int pages = mb_AutoZoom ? 1 : columns * rows;
    mf_DrawFooter(painter, page, kal::platform::LoadString(13133) + kal::platform::LoadString(61794).arg(index).arg(pages));
}

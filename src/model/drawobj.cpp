/*
 * Gives sheet objects their shared behaviour: the stored record, handle geometry, hit testing,
 * resizing, cancelling and redrawing. A handle drag is clamped to the sheet by mf_MoveHandleTo and
 * ends in mf_MoveTo, which enforces the minimum size, repaints and marks the document modified;
 * mf_CancelMove goes back along the same path. The state of a drag lives in a ZNTObjectDrag
 * obtained through the view, not in the object. The document pointer is borrowed and may be null,
 * in which case queries fall back to fixed defaults.
 */
#include "model/drawobj.h"

#include "appstate/zntapp.h"
#include "kinds/typecodes.h"
#include "model/archivedoc.h"
#include "model/doc.h"
#include "model/grid.h"
#include "model/objectdrag.h"
#include "model/viewservices.h"

#include <QPainter>
#include <cmath>

using kal::platform::Archive;
using kal::platform::ArchiveError;

KAL_IMPLEMENT_SERIAL(CZNTDrawObj, kal::platform::Object, 0)

int mfi_SnapToGrid(int value, int spacing)
{
    // Guards the division; a spacing of zero or less means no snapping.
    if (spacing <= 0)
        return value;
    // Adding a half before truncating rounds to the nearer multiple: with spacing 10, 14 gives 1.9
    // and so 10, while 15 gives 2.0 and so 20.
    return int(std::trunc(double(value) / spacing + 0.5)) * spacing;
}

CZNTDrawObj::CZNTDrawObj() = default;

CZNTDrawObj::CZNTDrawObj(const DocRect& rect, CZNTDoc* doc) : mC_Rect(rect), mp_Doc(doc) {}

CZNTDrawObj::~CZNTDrawObj() = default;

// Without a document the object counts as being edited, and the two queries below answer false.
bool CZNTDrawObj::mfb_IsEditMode() const { return !mp_Doc || mp_Doc->mfb_IsEditMode(); }
bool CZNTDrawObj::mfb_IsSimulating() const { return mp_Doc && mp_Doc->mfb_IsSimulating(); }
bool CZNTDrawObj::mfb_IsMonitoring() const { return mp_Doc && mp_Doc->mfb_IsMonitoring(); }

// Reading must take the fields in exactly the order they are written: id, rectangle, then sheet
// number and image group where the archive has them. The document is not part of the record; it is
// taken from the archive being read.
void CZNTDrawObj::Serialize(Archive& ar)
{
    const bool withSheet = ar.hasVersion200Fields();
    if (ar.IsStoring()) {
        ar << qint32(mi_ObjectId) << mC_Rect.toArchiveRect();
        if (withSheet)
            ar << qint32(mi_WndId) << qint32(mi_ImageGroup);
        return;
    }
    qint32 id = 0;
    QRect rect;
    ar >> id >> rect;
    mi_ObjectId = id;
    mC_Rect = DocRect::fromArchiveRect(rect);
    // Refuses a damaged record before its coordinates reach any drawing or scrolling arithmetic.
    if (!mC_Rect.IsWithinLimits())
        throw ArchiveError(ArchiveError::BadIndex);
    // An archive without these fields leaves both members as they were, which is 0 and -1 in a
    // newly constructed object.
    if (withSheet) {
        qint32 wnd = 0, group = -1;
        ar >> wnd >> group;
        mi_WndId = wnd;
        mi_ImageGroup = group;
    }
    mp_Doc = mfpC_ArchiveDoc(ar);
}

QPoint CZNTDrawObj::mfC_HandleOfRect(const DocRect& rect, int n)
{
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // Halving the difference truncates towards the stored left or top corner: 10 to 15 gives 12,
    // but the reversed 15 to 10 gives 13. Handles follow the stored corners, so on a reversed
    // rectangle handle 1 is not the visual top-left.
    const int cx = l + (r - l) / 2;
    const int cy = t + (b - t) / 2;
    switch (n) {
    case 1: return {l, t};
    case 2: return {cx, t};
    case 3: return {r, t};
    case 4: return {r, cy};
    case 5: return {r, b};
    case 6: return {cx, b};
    case 7: return {l, b};
    case 8: return {l, cy};
    default: return {l, t};
    }
}

QPoint CZNTDrawObj::mfC_GetHandle(int n) const { return mfC_HandleOfRect(mC_Rect, n); }

void CZNTDrawObj::mf_Draw(ZNTPaintContext&) {}

// Rectangles that merely share an edge do not intersect, since the comparison is strict.
bool CZNTDrawObj::mfb_Intersects(const DocRect& rect)
{
    return mC_Rect.Normalized().Intersects(rect.Normalized());
}

int CZNTDrawObj::mfi_Series() const
{
    return mp_Doc ? mp_Doc->mfi_Series() : 0;
}

DocRect CZNTDrawObj::mfC_GetSheetBaseRect() const
{
    // The empty rectangle holds no point, so mfb_IsOutOfBaseRect reports true for an object
    // without a document.
    if (!mp_Doc)
        return {};
    return mp_Doc->mfC_GetBaseRect(mi_WndId);
}

const CZNTGrid& CZNTDrawObj::mfr_Grid() const
{
    // Static, so the returned reference stays valid after the call.
    static const CZNTGrid fresh;
    return mp_Doc ? std::as_const(*mp_Doc).mfr_Grid() : fresh;
}

void CZNTDrawObj::mf_MoveHandleTo(int n, QPoint point, CZNTViewServices* view)
{
    // The point is kept at least one unit inside the sheet. With the empty base of an object
    // without a document, both coordinates come out as 1.
    const DocRect base = mfC_GetSheetBaseRect();
    // Upper bound first, then the lower one: a degenerate base lets the lower win.
    const int x = std::max(std::min(point.x(), base.right - 1), base.left + 1);
    const int y = std::max(std::min(point.y(), base.bottom - 1), base.top + 1);
    DocRect r = mC_Rect;
    switch (n) {
    case 1: r.left = x; r.top = y; break;
    case 2: r.top = y; break;
    case 3: r.right = x; r.top = y; break;
    case 4: r.right = x; break;
    case 5: r.right = x; r.bottom = y; break;
    case 6: r.bottom = y; break;
    case 7: r.left = x; r.bottom = y; break;
    case 8: r.left = x; break;
    default: return;
    }
    mf_MoveTo(r, view);
}

void CZNTDrawObj::OnLButtonDown(CZNTViewServices* view, unsigned, const QPoint&)
{
    if (!view)
        return;
    // The scroll position is kept only if a drag of this object already exists, so a press that
    // begins one must do so before calling this. mf_RestoreScrollPos later puts it back.
    if (ZNTObjectDrag* drag = view->mfp_DragOf(this))
        drag->savedScroll = view->mfC_GetScrollPos();
    view->mf_SetCapture();
}

void CZNTDrawObj::OnLButtonUp(CZNTViewServices* view, unsigned, const QPoint&)
{
    if (view)
        view->mf_ReleaseCapture();
}

void CZNTDrawObj::OnMouseMove(CZNTViewServices* view, unsigned, const QPoint&)
{
    if (view)
        view->mf_SetCursor(ZNTCursor::Arrow);
}

void CZNTDrawObj::mf_CancelMove(CZNTViewServices* view, ZNTObjectDrag& drag)
{
    if (!drag.mfb_HasMoved() && !drag.handleMoved)
        return;
    // A resize is undone by dragging the same handle back to the press point.
    if (drag.handle != 0) {
        mf_MoveHandleTo(drag.handle, drag.down, view);
    } else {
        // On the grid the object does not follow the pointer exactly, so its remembered corner is
        // restored. Otherwise the pointer's travel is reversed: pressed at (100,100) and last at
        // (130,110), the object shifts by (-30,-10).
        DocRect r = mC_Rect;
        if (mfr_Grid().mfb_Snap())
            r.OffsetRect(drag.downCorner - r.TopLeft());
        else
            r.OffsetRect(drag.down - drag.last);
        mf_MoveTo(r, view);
    }
    // With last equal to down, cancelling again would shift by nothing; clearing dragging lets the
    // handles be drawn again.
    drag.last = drag.down;
    drag.handleMoved = false;
    drag.dragging = false;
}

ZNTObjectDrag* CZNTDrawObj::mfp_BeginDragIn(CZNTViewServices* view) const
{
    return view ? view->mfp_BeginDrag(this) : nullptr;
}

ZNTObjectDrag* CZNTDrawObj::mfp_DragIn(CZNTViewServices* view) const
{
    return view ? view->mfp_DragOf(this) : nullptr;
}

// The caller supplies the fallback and must keep it alive as long as the returned reference is
// used.
ZNTObjectDrag& CZNTDrawObj::mfr_DragIn(CZNTViewServices* view, ZNTObjectDrag& untaken) const
{
    ZNTObjectDrag* drag = mfp_DragIn(view);
    return drag ? *drag : untaken;
}

bool CZNTDrawObj::mfb_IsDraggedIn(const ZNTPaintContext& dc) const
{
    const ZNTObjectDrag* drag = dc.drags ? dc.drags->mfpC_Find(this) : nullptr;
    return drag && drag->dragging;
}

// Takes ownership and keeps nothing for undo; the caller must not use the object afterwards.
void CZNTViewServices::mf_SaveDeletedForUndo(CZNTDrawObj* obj)
{
    delete obj;
}

// The object must have been created with new, and nothing may touch it after this returns.
void CZNTDrawObj::mf_Remove()
{
    delete this;
}

int CZNTDrawObj::mfi_HitTest(QPoint point, CZNTViewServices* view)
{
    // With snapping on the view has already moved the point to the grid; the
    // handles are tested against where the pointer really is.
    if (mfr_Grid().mfb_Snap() && mp_Doc)
        point = mp_Doc->mfC_GetRawPointer();
    // The lowest-numbered handle wins where handles overlap; 0 means none was hit.
    for (int n = 1; n <= mfi_GetHandleCount(); ++n)
        if (mfC_GetHandleRect(n, view).PtInRect(point))
            return n;
    return 0;
}

ZNTCursor CZNTDrawObj::mfps_GetHandleCursor(int n) const
{
    switch (n) {
    case 2: case 6: return ZNTCursor::SizeNS;
    case 3: case 7: return ZNTCursor::SizeNESW;
    case 4: case 8: return ZNTCursor::SizeWE;
    default: return ZNTCursor::SizeNWSE;
    }
}

DocRect CZNTDrawObj::mfC_GetHandleRect(int n, CZNTViewServices* view) const
{
    const QPoint handle = mfC_GetHandle(n);
    if (!view)
        return {handle.x() - 3, handle.y() - 3, handle.x() + 3, handle.y() + 3};
    // Measuring the margin in device units keeps the grab area the same size on screen at any
    // zoom.
    const QPoint d = view->mfC_DocToDevice(handle);
    return DocRect(view->mfC_DeviceToDoc(d - QPoint(3, 3)), view->mfC_DeviceToDoc(d + QPoint(3, 3)));
}

bool CZNTDrawObj::mfb_IsOutOfBaseRect() const
{
    return !mfC_GetSheetBaseRect().HoldsCornersOf(mC_Rect);
}

// The rectangle comparison uses the stored corners, so the same area with reversed corners counts
// as different.
bool CZNTDrawObj::mfb_IsSameObj(const CZNTDrawObj* other, bool withRect) const
{
    if (!other || other->mi_ObjectId != mi_ObjectId)
        return false;
    return !withRect || other->mC_Rect == mC_Rect;
}

void CZNTDrawObj::mf_InvalidateIn(CZNTViewServices* view) const
{
    if (view) {
        view->mf_InvalidateDocRect(mC_Rect.Normalized());
        return;
    }
    if (mp_Doc)
        for (CZNTViewServices* v : mp_Doc->mf_GetViews())
            v->mf_InvalidateDocRect(mC_Rect.Normalized());
}

void CZNTDrawObj::mf_MoveTo(const DocRect& rect, CZNTViewServices* view)
{
    // An unchanged rectangle neither repaints nor marks the document modified.
    if (rect == mC_Rect)
        return;
    // The old area must be invalidated before the rectangle changes, or the object's former image
    // would remain; the second call covers the new area.
    mf_InvalidateIn(view);
    mC_Rect = rect;
    // A line runs from its start to its end point either way; other
    // objects are at least 5 wide and high.
    const bool line = IsA() == TypeCode::Line;
    // The left and top corner stays and the opposite one gives way. An extent of 3 becomes 5; -2
    // becomes -5 for a line but 5 for anything else.
    auto least = [line](int extent) { return line && extent < 0 ? std::min(extent, -5) : std::max(extent, 5); };
    mC_Rect.right = mC_Rect.left + least(mC_Rect.right - mC_Rect.left);
    mC_Rect.bottom = mC_Rect.top + least(mC_Rect.bottom - mC_Rect.top);
    mf_InvalidateIn(view);
    if (mp_Doc)
        mp_Doc->SetModifiedFlag();
}

void CZNTDrawObj::mf_InvalidateAllViews()
{
    if (mp_Doc)
        for (CZNTViewServices* v : mp_Doc->mf_GetViews())
            v->mf_InvalidateAll();
}

void CZNTDrawObj::mf_DrawHandles(const ZNTPaintContext& dc) const
{
    QPainter* painter = dc.painter;
    if (mfb_IsDraggedIn(dc) || !painter)
        return;
    painter->save();
    // XOR with white inverts what lies beneath, so handles show on light and dark backgrounds
    // alike.
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (int n = 1; n <= mfi_GetHandleCount(); ++n) {
        const QPoint h = mfC_GetHandle(n);
        painter->fillRect(QRect(h.x() - 2, h.y() - 2, 5, 5), Qt::white);
    }
    painter->restore();
}

void CZNTDrawObj::mf_RestoreScrollPos(CZNTViewServices* view, const ZNTObjectDrag& drag)
{
    if (view)
        view->mf_SetScrollPos(drag.savedScroll);
}

void CZNTDrawObj::mf_ScrollIntoView(CZNTViewServices* view)
{
    if (!view || !mp_Doc)
        return;
    const bool fbd = mp_Doc->IsA() == TypeCode::FbdDoc;
    const DocRect base = mp_Doc->mfC_GetBaseRect(mi_WndId);
    const QSize extentDoc = fbd ? QSize(base.right + 92, base.bottom + 42) : QSize(base.right + 15, base.bottom + 15);
    const QSize size = view->mfC_DocSizeToDevice(extentDoc);
    const QPoint extent(size.width(), size.height());
    // Set before the client area and position are read, so both are read with the new extent in
    // force.
    view->mf_SetScrollSizes(size);
    const QSize client = view->mfC_GetClientDeviceSize();
    const DocRect clientDoc = view->mfC_GetClientDocRect();
    QPoint pos = view->mfC_GetScrollPos();
    // An axis is adjusted only when the sheet exceeds the window. Overshoot at the bottom is
    // tested first, so an object sticking out at both ends scrolls towards its bottom; the
    // horizontal axis favours the right likewise.
    if (client.height() < extent.y()) {
        if (pos.y() >= 0 && mC_Rect.bottom > clientDoc.bottom)
            pos.ry() += mC_Rect.bottom - clientDoc.bottom;
        else if (mC_Rect.top < clientDoc.top)
            pos.ry() -= clientDoc.top - mC_Rect.top;
    }
    if (client.width() < extent.x()) {
        if (pos.x() >= 0 && mC_Rect.right > clientDoc.right)
            pos.rx() += mC_Rect.right - clientDoc.right;
        else if (mC_Rect.left < clientDoc.left)
            pos.rx() -= clientDoc.left - mC_Rect.left;
    }
    if (pos != view->mfC_GetScrollPos())
        view->mf_SetScrollPos(pos);
}

// Edges are 0 left, 1 right, 2 top and 3 bottom as seen on the sheet, whichever way the corners
// are stored.
int CZNTDrawObj::mfi_GetEdge(int edge) const
{
    switch (edge) {
    case 0: return std::min(mC_Rect.left, mC_Rect.right);
    case 1: return std::max(mC_Rect.left, mC_Rect.right);
    case 2: return std::min(mC_Rect.top, mC_Rect.bottom);
    case 3: return std::max(mC_Rect.top, mC_Rect.bottom);
    default: return mC_Rect.left;
    }
}

// Puts the visible edge on the coordinate while keeping size and direction; the object itself is
// not moved. A line stored from 50 to 20, with its left edge aligned to 10, becomes 40 to 10. An
// unknown edge returns the rectangle unchanged.
DocRect CZNTDrawObj::mfC_GetAlignedRect(int edge, int c) const
{
    const DocRect n = mC_Rect.Normalized();
    const int w = n.Width(), h = n.Height();
    DocRect r = mC_Rect;
    switch (edge) {
    case 0:
        if (r.left < r.right) { r.left = c; r.right = c + w; } else { r.left = c + w; r.right = c; }
        break;
    case 1:
        if (r.right < r.left) { r.left = c; r.right = c - w; } else { r.left = c - w; r.right = c; }
        break;
    case 2:
        if (r.top < r.bottom) { r.top = c; r.bottom = c + h; } else { r.top = c + h; r.bottom = c; }
        break;
    case 3:
        if (r.bottom < r.top) { r.top = c; r.bottom = c - h; } else { r.top = c - h; r.bottom = c; }
        break;
    default:
        break;
    }
    return r;
}

/*
 * Resizes a sheet's frame by its edges and takes the slots, their items and the wires along. A
 * press captures the mouse and, on a handle, begins a drag; moves under the capture are filtered
 * by direction and handed to mf_MoveHandleTo. That method holds the rectangle to what the sheet
 * contains, moves it, aligns the title, scrolls, and lets mf_MoveIoRects work out from the old and
 * new rectangles how far the slots go. The slots' items and wires then follow through
 * mf_MoveSlotItem.
 */
#include "model/fbdbaserect.h"

#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/fbdhost.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/messages.h"
#include "model/objectdrag.h"
#include "model/pin.h"
#include "model/resizezone.h"
#include "model/viewservices.h"

#include <QPainter>

KAL_IMPLEMENT_SERIAL(CZNTFbdBaseRect, CZNTRect, 0)

CZNTFbdBaseRect::CZNTFbdBaseRect()
{
    mC_Brush.color = 0x80FFFF;
}

CZNTFbdBaseRect::CZNTFbdBaseRect(const DocRect& rect, CZNTDoc* doc) : CZNTRect(rect, doc)
{
    mC_Brush.color = 0x80FFFF;
}

// Null when the document has no host or the host has no sheet for mi_WndId; each caller has to
// check.
CFBDWnd* CZNTFbdBaseRect::mfpC_Sheet() const
{
    CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc);
    return host ? host->mfpC_GetFbdWnd(mi_WndId) : nullptr;
}

void CZNTFbdBaseRect::mf_Draw(ZNTPaintContext& dc)
{
    mf_DrawSheetBase(dc);
}

int CZNTFbdBaseRect::mfi_GetFrameHandle(QPoint p, CZNTViewServices* view)
{
    mi_FrameHandle = mfi_ShowResizeZoneAt(mC_Rect, p, view);
    return mi_FrameHandle;
}

void CZNTFbdBaseRect::OnLButtonDown(CZNTViewServices* view, unsigned, const QPoint& point)
{
    if (view)
        view->mf_SetCapture();
    const int handle = mfi_GetFrameHandle(point, view);
    if (ZNTObjectDrag* drag = handle ? mfp_BeginDragIn(view) : nullptr) {
        drag->handle = handle;
        drag->pressOrigin = view->mfC_ScrollOrigin();
        // Kept in device coordinates, because OnMouseMove compares it with the pointer's device
        // position to tell the direction of a step.
        drag->anchor = view->mfC_DocToDevice(point);
    }
}

void CZNTFbdBaseRect::OnLButtonUp(CZNTViewServices* view, unsigned, const QPoint&)
{
    if (view)
        view->mf_ReleaseCapture();
}

void CZNTFbdBaseRect::OnMouseMove(CZNTViewServices* view, unsigned, const QPoint& point)
{
    if (!view)
        return;
    if (!view->mfb_HasCapture()) {
        // The handle under the pointer is kept: while there is one, the view
        // leaves the cursor to the frame, whatever is selected.
        if (!mfi_GetFrameHandle(point, view))
            view->mf_SetCursor(ZNTCursor::Arrow);
        return;
    }
    ZNTObjectDrag* drag = mfp_DragIn(view);
    if (!drag || drag->handle == 0)
        return;
    const QPoint q = view->mfC_DocToDevice(point);
    const QPoint p = mfC_HandPoint(*view, point, drag->pressOrigin);
    const QPoint a = drag->anchor;
    bool apply = false;
    // `a` is the pointer's place at the previous move, or at the press. Beyond the edge only a
    // step outward or none applies, otherwise only a step inward or none. With the right edge at
    // 400 and the hand point at 420, a pointer going from 500 to 498 changes nothing, while one
    // going to 503 resizes the frame.
    switch (drag->handle) {
    case 4:
        apply = p.x() > mC_Rect.right ? q.x() >= a.x() : q.x() <= a.x();
        break;
    case 6:
        apply = p.y() > mC_Rect.bottom ? q.y() >= a.y() : q.y() <= a.y();
        break;
    case 5:
        // The corner is held back only when the point lies beyond both edges; beyond one of them
        // or neither, it follows any step.
        apply = (p.x() > mC_Rect.right && p.y() > mC_Rect.bottom) ? (q.x() >= a.x() && q.y() >= a.y()) : true;
        break;
    default:
        break;
    }
    if (apply)
        mf_MoveHandleTo(drag->handle, p, view);
    // The undo stores are left to the end of the drag: one finished
    // empties them as any change they cannot take back does, one given up
    // leaves them as the press found them.
    drag->anchor = q;
}

void CZNTFbdBaseRect::mf_MoveHandleTo(int n, QPoint point, CZNTViewServices* view)
{
    const DocRect old = mC_Rect;
    DocRect r = mC_Rect;
    if (!mfb_MoveResizeZone(r, n, point))
        return;
    int minRight = kMinRight;
    int inputs = 0, outputs = 0;
    CFBDWnd* sheet = mfpC_Sheet();
    if (sheet)
        sheet->mf_GetIoCounts(inputs, outputs);
    // Three inputs put the lower limit at 3 * 54 + 72 = 234, before the sheet's objects can raise
    // it.
    int minBottom = inputs * 54 + 72;
    mf_GetMinFrameSize(minBottom, minRight);
    // An edge that would pass its limit goes back to where it was, not to the limit: with minRight
    // 342 and the old edge at 400, a drag to 330 gives 400. The other edge may still move, so a
    // corner drag goes on along one axis; with both below their limits nothing changes.
    if (r.right < minRight) {
        if (r.bottom < minBottom)
            return;
        r.right = old.right;
    }
    if (r.bottom < minBottom)
        r.bottom = old.bottom;
    mf_MoveTo(r, view);
    if (sheet && sheet->mfpC_GetTitleRect())
        sheet->mfpC_GetTitleRect()->mf_AlignWithBaseRect(mC_Rect);
    mf_ScrollToFrame(view, n);
    // Must come after mf_MoveTo, since the slots' shift is the difference between mC_Rect and
    // `old`.
    mf_MoveIoRects(view, old, n);
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
}

// The limits passed in are starting values that are only ever raised. Without a sheet or a
// document they stay as they came.
void CZNTFbdBaseRect::mf_GetMinFrameSize(int& minBottom, int& minRight) const
{
    CFBDWnd* sheet = mfpC_Sheet();
    if (!sheet || !mp_Doc)
        return;
    for (auto it = sheet->mf_GetCommentMap().begin(); it != sheet->mf_GetCommentMap().end(); ++it) {
        const DocRect c = it->value->mfC_GetRect().Normalized();
        // A comment's margin counts in this test: one ending at 335 raises 342 to 349.
        if (minRight < c.right + 15)
            minRight = c.right + 14;
        if (minBottom < c.bottom)
            minBottom = c.bottom + 14;
    }
    if (const CZNTBlockMap* map = mp_Doc->mf_GetBlockItemsMap()) {
        for (auto it = map->begin(); it != map->end(); ++it) {
            const CZNTBlockItem* item = it->value;
            if (item->mfi_GetWndId() != mi_WndId)
                continue;
            const DocRect r = item->mfC_GetRect().Normalized();
            const unsigned letter = item->mfui_GetDeviceLetter();
            // Items lettered O or P do not hold back the right edge, because the output column
            // moves with it; they still count for the bottom. The margin is added only once an
            // item passes the limit: a right side at 340 leaves 342 as it is, one at 350 makes it
            // 365.
            if (letter != 'O' && letter != 'P' && minRight < r.right)
                minRight = r.right + 15;
            if (minBottom < r.bottom)
                minBottom = r.bottom + 15;
        }
    }
    auto slotLetter = [](unsigned l) { return l == 'I' || l == 'J' || l == 'O' || l == 'P'; };
    if (CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc)) {
        for (CZNTConnect* wire : host->mf_GetConnectObjs()) {
            // Wires with an end on a slot letter are adjusted when the slot's item follows the
            // frame; counted here, their present course would keep the frame from shrinking.
            if (wire->mfi_GetWndId() != mi_WndId || slotLetter(wire->mfC_GetFrom().letter) || slotLetter(wire->mfC_GetTo().letter))
                continue;
            const DocRect r = wire->mfC_GetRect().Normalized();
            if (minRight < r.right)
                minRight = r.right + 15;
            if (minBottom < r.bottom)
                minBottom = r.bottom + 15;
        }
    }
}

void CZNTFbdBaseRect::mf_ScrollToFrame(CZNTViewServices* view, int handle)
{
    if (!view)
        return;
    // The frame and its margin at the view's zoom; the scroll position is
    // in the same pixels.
    const QSize need = view->mfC_DocSizeToDevice(QSize(mC_Rect.right + 92, mC_Rect.bottom + 42));
    view->mf_SetScrollSizes(need);
    const QSize client = view->mfC_GetClientDeviceSize();
    QPoint scroll = view->mfC_GetScrollPos();
    if (handle == 4 || handle == 5) {
        if (client.width() < need.width()) {
            // A needed width of 1200 in a client area of 800 scrolls to 400, which brings the
            // frame's right margin into view.
            const int pos = need.width() - client.width();
            if (pos <= kScrollLimit) {
                scroll.rx() = pos;
            } else {
                kal::model::ShowError(13088);
                // A corner drag stops here with the scroll position untouched and the height not
                // looked at; a right edge drag goes on and sets the horizontal position it already
                // had.
                if (handle == 5)
                    return;
            }
        }
    }
    if (handle == 5 || handle == 6) {
        if (client.height() < need.height()) {
            const int pos = need.height() - client.height();
            if (pos <= kScrollLimit)
                scroll.ry() = pos;
            else
                kal::model::ShowError(13089);
        }
    }
    view->mf_SetScrollPos(scroll);
}

int CZNTFbdBaseRect::mfi_GetPackedSlotTop(const CZNTFbdIoRect* previous)
{
    return previous ? previous->mfC_GetRect().bottom + CZNTFbdIoRect::kGap : kPackedFirstTop;
}

void CZNTFbdBaseRect::mf_MoveIoRects(CZNTViewServices* view, const DocRect& old, int handle)
{
    CFBDWnd* sheet = mfpC_Sheet();
    if (!sheet)
        return;
    const int dw = mC_Rect.Width() - old.Width();
    const int shrink = old.Height() - mC_Rect.Height();
    const bool shorter = mC_Rect.bottom < old.bottom;
    // Each slot rises by the frame's loss of height, but no higher than its packed place. With a
    // shrink of 30 and a packed top of 72, a slot at 120 goes to 90 and one at 90 only to 72. The
    // packed place comes from the previous slot after its own move, so the column has to be walked
    // from the top down.
    auto pullUp = [&](const QList<CZNTFbdIoRect*>& column) {
        const CZNTFbdIoRect* previous = nullptr;
        for (CZNTFbdIoRect* slot : column) {
            const int packed = mfi_GetPackedSlotTop(previous);
            const int up = std::max(0, std::min(slot->mfC_GetRect().top - packed, shrink));
            if (up > 0) {
                DocRect r = slot->mfC_GetRect();
                r.OffsetRect(0, -up);
                slot->mf_MoveTo(r, view);
            }
            // Called even for a slot that stayed, because wires near the frame's new bottom may
            // need another route.
            mf_MoveSlotItem(slot, view);
            previous = slot;
        }
    };
    if ((handle == 5 || handle == 6) && shorter)
        pullUp(sheet->mf_GetColumn(true));
    const QList<CZNTFbdIoRect*> outputs = sheet->mf_GetColumn(false);
    if (handle == 4 || handle == 5) {
        for (CZNTFbdIoRect* slot : outputs) {
            DocRect r = slot->mfC_GetRect();
            r.OffsetRect(dw, 0);
            slot->mf_MoveTo(r, view);
            // In a corner drag the items wait: their slots may still be pulled up below, and each
            // item then follows once, after both shifts.
            if (handle == 4)
                mf_MoveSlotItem(slot, view);
        }
    }
    if ((handle == 5 || handle == 6) && shorter)
        pullUp(outputs);
    else if (handle == 5)
        for (CZNTFbdIoRect* slot : outputs)
            mf_MoveSlotItem(slot, view);
}

// The general rule for a wire on a moved item: branches and wires that ask
// for it are re-routed, the others only have their end moved.
static void followItem(CZNTConnect* wire, CZNTBlockItem* item, int pin)
{
    if (wire->mfi_GetParentWireId() != -1 || wire->mfb_IsWireToRedraw(item->mfi_GetId(), pin))
        wire->mf_Redraw();
    else
        wire->mf_ModifyWire(item->mfi_GetId(), pin);
}

void CZNTFbdBaseRect::mf_MoveSlotItem(CZNTFbdIoRect* slot, CZNTViewServices* view)
{
    if (!slot || !slot->mfb_IsIconPresent() || !mp_Doc)
        return;
    CZNTBlockItem* item = slot->mfpC_GetItem();
    if (!item)
        return;
    const DocRect before = item->mfC_GetRect();
    item->mf_SetRect(slot->mfC_GetItemRect());
    // Compared after the rectangle is set, so an item already in place around its slot does not
    // count as moved.
    const bool moved = !(before == item->mfC_GetRect());
    const unsigned letter = item->mfui_GetDeviceLetter();
    for (int i = 0; i < item->mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = item->mfpC_GetPinObj(i);
        if (!pin)
            continue;
        CZNTConnect* wire = mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId());
        if (!wire)
            continue;
        if (!pin->mfb_IsInputPin() && (letter == 'I' || letter == 'J')) {
            if (mC_Rect.bottom < wire->mfC_GetRect().Normalized().bottom + 15 || moved)
                wire->mf_Redraw();
        } else if (!pin->mfb_IsInputPin() && (letter == 'O' || letter == 'P')) {
            wire->mf_Redraw();
        } else {
            followItem(wire, item, i);
        }
    }
    (void)view;
}

// Unlike mf_MoveSlotItem, this treats every wired pin by the general rule, whatever the item's
// letter, and takes no account of the frame's bottom.
void CZNTFbdBaseRect::mf_MoveDraggedSlotItem(CZNTFbdIoRect* slot)
{
    if (!slot || !slot->mfb_IsIconPresent() || !mp_Doc)
        return;
    CZNTBlockItem* item = slot->mfpC_GetItem();
    if (!item)
        return;
    item->mf_SetRect(slot->mfC_GetItemRect());
    for (int i = 0; i < item->mfi_GetNoOfPins(); ++i)
        if (CZNTPin* pin = item->mfpC_GetPinObj(i))
            if (CZNTConnect* wire = mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId()))
                followItem(wire, item, i);
}

// Moves no slot and no item: the wires are fitted to where the output items stand now, so the
// items must be in place before the call. The views are updated once, after the whole column.
void CZNTFbdBaseRect::mf_RedrawOutputWires()
{
    CFBDWnd* sheet = mfpC_Sheet();
    if (!sheet || !mp_Doc)
        return;
    for (CZNTFbdIoRect* slot : sheet->mf_GetColumn(false)) {
        if (!slot->mfb_IsIconPresent())
            continue;
        CZNTBlockItem* item = slot->mfpC_GetItem();
        if (!item)
            continue;
        for (int i = 0; i < item->mfi_GetNoOfPins(); ++i)
            if (CZNTPin* pin = item->mfpC_GetPinObj(i))
                if (CZNTConnect* wire = mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId()))
                    followItem(wire, item, i);
    }
    mp_Doc->UpdateAllViews();
}

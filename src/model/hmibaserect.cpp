/*
 * Lets the user resize the schematic's base rectangle with the mouse. A press takes the capture
 * and notes the edge it hit in the view's drag; each captured move then goes through
 * mf_MoveHandleTo, which holds the rectangle to the extent of the objects on it and makes the
 * scrolling follow. Without the capture, moves only track the edge under the pointer.
 */
#include "model/hmibaserect.h"

#include "model/blockitem.h"
#include "model/cntritem.h"
#include "model/comment.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "model/objectdrag.h"
#include "model/resizezone.h"
#include "model/viewservices.h"

KAL_IMPLEMENT_SERIAL(CZNTHmiBaseRect, CZNTRect, 0)

CZNTHmiBaseRect::CZNTHmiBaseRect()
{
    mC_Brush.color = kDefaultFill;
}

CZNTHmiBaseRect::CZNTHmiBaseRect(const DocRect& rect, CZNTDoc* doc) : CZNTRect(rect, doc)
{
    mC_Brush.color = kDefaultFill;
}

void CZNTHmiBaseRect::mf_Draw(ZNTPaintContext& dc)
{
    mf_DrawSheetBase(dc);
}

int CZNTHmiBaseRect::mfi_HitTestEdge(CZNTViewServices* view, QPoint point)
{
    const int handle = mfi_ShowResizeZoneAt(mC_Rect, point, view);
    mb_OnEdge = handle != 0 ? 1 : 0;
    return handle;
}

void CZNTHmiBaseRect::OnLButtonDown(CZNTViewServices* view, unsigned, const QPoint& point)
{
    if (view)
        view->mf_SetCapture();
    mi_FrameHandle = mfi_HitTestEdge(view, point);
    // A press away from the edges starts no drag here. The scroll origin of the press is kept
    // because a resize can scroll the view while the button is still down, and each later point is
    // worked out with it.
    if (ZNTObjectDrag* drag = mi_FrameHandle ? mfp_BeginDragIn(view) : nullptr) {
        drag->handle = mi_FrameHandle;
        drag->pressOrigin = view->mfC_ScrollOrigin();
    }
}

void CZNTHmiBaseRect::OnLButtonUp(CZNTViewServices* view, unsigned, const QPoint&)
{
    if (view)
        view->mf_ReleaseCapture();
    mi_FrameHandle = 0;
}

void CZNTHmiBaseRect::OnMouseMove(CZNTViewServices* view, unsigned, const QPoint& point)
{
    if (!view)
        return;
    // No capture means no resize is running, so only the handle and cursor are refreshed. The hit
    // test shows the cursor of an edge itself; the arrow is set just where it found none.
    if (!view->mfb_HasCapture()) {
        mi_FrameHandle = mfi_HitTestEdge(view, point);
        if (mi_FrameHandle == 0)
            view->mf_SetCursor(ZNTCursor::Arrow);
        return;
    }
    ZNTObjectDrag* drag = mfp_DragIn(view);
    if (!drag || drag->handle == 0)
        return;
    // The undo stores are left to the end of the drag, as on a sheet.
    mf_MoveHandleTo(drag->handle, mfC_HandPoint(*view, point, drag->pressOrigin), view);
}

void CZNTHmiBaseRect::mf_GetMinSize(int& minRight, int& minBottom) const
{
    minRight = 0;
    minBottom = 0;
    const auto* doc = dynamic_cast<const CHMIDoc*>(mp_Doc);
    if (doc) {
        for (const auto& e : doc->mC_Comments) {
            const DocRect c = e.value->mfC_GetRect().Normalized();
            if (minRight < c.right)
                minRight = c.right + 14;
            if (minBottom < c.bottom)
                minBottom = c.bottom + 14;
        }
        // The margin differs by kind: a signal whose right edge is 400 asks for 415, a shape with
        // the same edge for 401.
        for (const auto& e : doc->mC_SignalItems) {
            const DocRect r = e.value->mfC_GetRect().Normalized();
            minRight = std::max(minRight, r.right + 15);
            minBottom = std::max(minBottom, r.bottom + 15);
        }
        for (const auto& e : doc->mC_Shapes) {
            // A line's edges are its end points, whichever way it runs.
            const int right = e.value->mfi_GetEdge(1), bottom = e.value->mfi_GetEdge(3);
            if (minRight < right)
                minRight = right + 1;
            if (minBottom < bottom)
                minBottom = bottom + 1;
        }
        for (const auto& e : doc->mC_OleItems) {
            // The schematic keeps its embedded objects as drawing objects.
            DocRect r;
            if (const auto* obj = dynamic_cast<const CZNTDrawObj*>(e.value))
                r = obj->mfC_GetRect().Normalized();
            else if (const auto* item = dynamic_cast<const CZntCntrItem*>(e.value); item && item->mfpC_GetOwner())
                r = item->mfpC_GetOwner()->mfC_GetOwnerRect().Normalized();
            else
                continue;
            if (minRight < r.right)
                minRight = r.right + 1;
            if (minBottom < r.bottom)
                minBottom = r.bottom + 1;
        }
    }
    // The floor of 301 by 251 holds for an empty schematic too, and when the document is not a
    // CHMIDoc.
    minRight = std::max(minRight, kMinRight);
    minBottom = std::max(minBottom, kMinBottom);
}

void CZNTHmiBaseRect::mf_MoveHandleTo(int n, QPoint point, CZNTViewServices* view)
{
    // Works on a copy, so a refused move leaves the rectangle untouched.
    DocRect r = mC_Rect;
    if (!mfb_MoveResizeZone(r, n, point))
        return;
    int minRight = 0, minBottom = 0;
    mf_GetMinSize(minRight, minBottom);
    // Too small both ways drops the move; too small one way is only held at the limit. With minima
    // of 301 and 251, a corner pulled to 280, 200 changes nothing, while 400, 200 gives 400, 251.
    if (r.bottom < minBottom) {
        if (r.right < minRight)
            return;
        r.bottom = minBottom;
    }
    if (r.right < minRight)
        r.right = minRight;
    mf_MoveTo(r, view);
    // Has to follow the move, since the scroll sizes are taken from the new rectangle.
    mf_AdjustScrollToBase(view, n);
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
}

void CZNTHmiBaseRect::mf_AdjustScrollToBase(CZNTViewServices* view, int handle)
{
    if (!view || handle < 4 || handle > 6)
        return;
    const DocRect n = mC_Rect.Normalized();
    const QSize size = view->mfC_DocSizeToDevice(QSize(n.Width() + 15, n.Height() + 15));
    const QPoint extent(size.width(), size.height());
    view->mf_SetScrollSizes(size);
    const QSize client = view->mfC_GetClientDeviceSize();
    QPoint scroll = view->mfC_GetScrollPos();
    // The right edge scrolls only sideways, the bottom edge only up and down, the corner both
    // ways. The far end is brought into view: an extent of 1000 in a client 800 wide scrolls to
    // 200.
    if (handle != 6 && client.width() < extent.x()) {
        const int dx = extent.x() - client.width();
        if (handle == 4 && dx > kScrollLimit)
            kal::model::ShowError(13088);
        scroll.setX(dx);
    }
    if (handle != 4 && client.height() < extent.y()) {
        const int dy = extent.y() - client.height();
        if (handle == 6 && dy > kScrollLimit)
            kal::model::ShowError(13089);
        scroll.setY(dy);
    }
    view->mf_SetScrollPos(scroll);
}

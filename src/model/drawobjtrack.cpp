// Dragging a schematic shape or embedded object with the mouse: its handles
// resize it, elsewhere it moves, on the grid its first step only puts its
// corner on the grid, and a release outside the base rectangle sends it
// back. What the drag keeps from the press to the release is the gesture's
// (`ZNTObjectDrag`).
#include "model/drawobj.h"

#include "model/doc.h"
#include "model/grid.h"
#include "model/hmidoc.h"
#include "model/objectdrag.h"
#include "model/viewservices.h"

ZNTObjectDrag* CZNTDrawObj::mfp_TrackPress(CZNTViewServices* view, QPoint point)
{
    ZNTObjectDrag* drag = mfp_BeginDragIn(view);
    if (!drag)
        return nullptr;
    if (view->mfi_GetSelectedCount() <= 1)
        drag->handle = mfi_HitTest(point, view);
    if (drag->handle != 0)
        view->mf_SetCursor(mfps_GetHandleCursor(drag->handle));
    else
        view->mf_SetMovingFlag(true);
    drag->mf_NotePress(point);
    if (drag->handle != 0)
        drag->pressRect = mC_Rect;
    if (mfr_Grid().mfb_Snap()) {
        drag->downCorner = mC_Rect.TopLeft();
        drag->snapPending = true;
    }
    return drag;
}

ZNTObjectDrag* CZNTDrawObj::mfp_StartMouseDrag(CZNTViewServices* view, const QPoint& point)
{
    if (!view->mfb_HasCapture()) {
        int handle = 0;
        if (view->mfi_GetSelectedCount() <= 1)
            handle = mfi_HitTest(point, view);
        view->mf_SetCursor(handle ? mfps_GetHandleCursor(handle) : ZNTCursor::Arrow);
        return nullptr;
    }
    ZNTObjectDrag* drag = view->mfp_DragOf(this);
    if (!drag || !drag->mfb_PointerLeftPress(point))
        return nullptr;
    drag->dragging = true;
    return drag;
}

void CZNTDrawObj::mf_TrackMove(CZNTViewServices* view, ZNTObjectDrag& drag, QPoint point)
{
    bool handleMoved = false;
    bool snapStep = false;
    if (drag.handle != 0) {
        mf_MoveHandleTo(drag.handle, point, view);
        drag.handleMoved = true;
        handleMoved = true;
    } else {
        const int h = mfr_Grid().mi_HorzSpace, v = mfr_Grid().mi_VertSpace;
        DocRect r = mC_Rect;
        snapStep = mfr_Grid().mfb_Snap() && drag.snapPending && (r.left % h != 0 || r.top % v != 0);
        if (snapStep) {
            // The first step only puts the object on the grid.
            r.OffsetRect(mfi_SnapToGrid(r.left, h) - r.left, mfi_SnapToGrid(r.top, v) - r.top);
        } else {
            r.OffsetRect(point - drag.last);
        }
        drag.snapPending = false;
        const QPoint from = mC_Rect.TopLeft();
        mf_MoveTo(r, view);
        if (snapStep)
            drag.mf_NoteOwnStep(drag.last, mC_Rect.TopLeft() - from);
    }
    if (view->mfpC_GetViewDocument())
        mp_Doc = view->mfpC_GetViewDocument();
    // The program is modified only where the move changed the rectangle.
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
    if (!snapStep)
        drag.last = point; // a snapping step leaves the pointer's step to the next move
    if (!handleMoved)
        mf_ScrollIntoView(view);
}

bool CZNTDrawObj::mfb_TrackSendBack(CZNTViewServices* view, ZNTObjectDrag& drag)
{
    if (!mfb_IsOutOfBaseRect())
        return false;
    // What is sent back leaves the program as the press found it, which the
    // guard would not see as a change; the store goes all the same.
    if (view)
        view->mf_ClearUndoBuffer();
    // A member of an image waits for the view, which puts the whole image back.
    const auto* hmi = dynamic_cast<const CHMIDoc*>(mp_Doc);
    if (!hmi || !hmi->mfb_IsImageMember(this)) {
        DocRect back = mC_Rect;
        if (mfr_Grid().mfb_Snap())
            back = DocRect(drag.downCorner.x(), drag.downCorner.y(), drag.downCorner.x() + mC_Rect.Width(),
                           drag.downCorner.y() + mC_Rect.Height());
        else
            back.OffsetRect(drag.down - drag.last);
        mC_Rect = back;
        drag.last = drag.down;
        mf_RestoreScrollPos(view, drag);
    }
    return true;
}

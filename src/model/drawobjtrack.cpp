// Dragging a schematic shape or embedded object with the mouse: its handles
// resize it, elsewhere it moves, on the grid its first step only puts its
// corner on the grid, and a release outside the base rectangle sends it
// back.
#include "model/drawobj.h"

#include "model/doc.h"
#include "model/grid.h"
#include "model/hmidoc.h"
#include "model/viewservices.h"

void CZNTDrawObj::mf_TrackPress(CZNTViewServices* view, QPoint point)
{
    mb_HandleMoved = 0;
    if (view && view->mfi_GetSelectedCount() > 1)
        mi_TrackHandle = 0;
    else
        mi_TrackHandle = mfi_HitTest(point, view);
    if (view) {
        if (mi_TrackHandle != 0)
            view->mf_SetCursor(mfps_GetHandleCursor(mi_TrackHandle));
        else
            view->mf_SetMovingFlag(true);
    }
    mf_NotePress(point);
    if (mi_TrackHandle != 0)
        mC_PressRect = mC_Rect;
    if (mfr_Grid().mfb_Snap()) {
        mC_DownCorner = mC_Rect.TopLeft();
        mb_SnapPending = 1;
    }
}

bool CZNTDrawObj::mfb_StartMouseDrag(CZNTViewServices* view, const QPoint& point)
{
    if (!view->mfb_HasCapture()) {
        int handle = 0;
        if (view->mfi_GetSelectedCount() <= 1)
            handle = mfi_HitTest(point, view);
        view->mf_SetCursor(handle ? mfps_GetHandleCursor(handle) : ZNTCursor::Arrow);
        return false;
    }
    if (!mfb_PointerLeftPress(point))
        return false;
    mb_Dragging = 1;
    return true;
}

bool CZNTDrawObj::mfb_TrackMove(CZNTViewServices* view, QPoint point)
{
    bool handleMoved = false;
    bool snapStep = false;
    if (mi_TrackHandle != 0) {
        mf_MoveHandleTo(mi_TrackHandle, point, view);
        mb_HandleMoved = 1;
        handleMoved = true;
    } else {
        const int h = mfr_Grid().mi_HorzSpace, v = mfr_Grid().mi_VertSpace;
        DocRect r = mC_Rect;
        snapStep = mfr_Grid().mfb_Snap() && mb_SnapPending && (r.left % h != 0 || r.top % v != 0);
        if (snapStep) {
            // The first step only puts the object on the grid.
            r.OffsetRect(mfi_SnapToGrid(r.left, h) - r.left, mfi_SnapToGrid(r.top, v) - r.top);
        } else {
            r.OffsetRect(point - mC_LastPoint);
        }
        mb_SnapPending = 0;
        const QPoint from = mC_Rect.TopLeft();
        mf_MoveTo(r, view);
        if (snapStep)
            mf_NoteOwnStep(mC_LastPoint, mC_Rect.TopLeft() - from);
    }
    if (view->mfpC_GetViewDocument())
        mp_Doc = view->mfpC_GetViewDocument();
    // The program is modified only where the move changed the rectangle.
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
    if (!snapStep)
        mC_LastPoint = point; // a snapping step leaves the pointer's step to the next move
    if (!handleMoved)
        mf_ScrollIntoView(view);
    return true;
}

bool CZNTDrawObj::mfb_TrackSendBack(CZNTViewServices* view)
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
            back = DocRect(mC_DownCorner.x(), mC_DownCorner.y(), mC_DownCorner.x() + mC_Rect.Width(),
                           mC_DownCorner.y() + mC_Rect.Height());
        else
            back.OffsetRect(mC_DownPoint - mC_LastPoint);
        mC_Rect = back;
        mC_LastPoint = mC_DownPoint;
        mf_RestoreScrollPos(view);
    }
    return true;
}

#include "model/comment.h"

#include "model/services.h"
#include "kinds/typecodes.h"
#include "model/doc.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "kinds/fbdorigin.h"
#include "model/grid.h"
#include "model/objectdrag.h"
#include "model/messages.h"
#include "model/viewservices.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZNTComment, CZNTRect, 0)

namespace {

int nearestStep(int offset, int spacing)
{
    return int(std::trunc(double(offset) / spacing + 0.5)) * spacing;
}
} // namespace


CZNTComment::CZNTComment() = default;

CZNTComment::CZNTComment(const DocRect& rect, CZNTDoc* doc) : CZNTRect(rect, doc) {}

void CZNTComment::Serialize(Archive& ar)
{
    CZNTShape::Serialize(ar);
    if (ar.IsStoring())
        ar << mC_Text;
    else
        ar >> mC_Text;
}

QList<QByteArray> CZNTComment::mfC_Rows(const ZNTCharWidth& width, int fontHeight, int lineStep) const
{
    const DocRect r = mC_Rect.Normalized();
    return mfC_ScreenRows(mC_Text, r.Width() - 13, r.Height(), fontHeight, lineStep, width);
}

void CZNTComment::mf_Draw(ZNTPaintContext& dc)
{
    CZNTRect::mf_Draw(dc);
    QPainter* p = dc.painter;
    const DocRect r = mC_Rect.Normalized();
    if (!p)
        return;
    p->save();
    if (!mfb_IsDraggedIn(dc)) {
        // A comment is shown on white whatever fill it keeps: painting
        // changes nothing its file holds.
        p->fillRect(r.toQRect(), Qt::white);
        QPen pen(mfC_ColorFromRef(mC_Pen.color), std::max(1, mC_Pen.widthX));
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    } else {
        p->setPen(QPen(Qt::black, 1, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    }
    const QFont font = mfC_DisplayFont(CZNTDoc::mfr_FontOf(mp_Doc));
    p->setFont(font);
    p->setPen(Qt::black);
    const QFontMetrics metrics(font);
    const int step = metrics.height() + metrics.leading();
    const ZNTCharWidth width = [&metrics](quint8 c) {
        return metrics.horizontalAdvance(QChar(kal::platform::cp1251ToUnicode(c)));
    };
    mf_DrawRows(p, mfC_Rows(width, metrics.height(), step), r.left, r.top, step);
    p->restore();
}

void CZNTComment::OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    CZNTShape::OnLButtonDown(view, flags, point);
}

void CZNTComment::OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    ZNTObjectDrag* drag = view ? mfp_StartMouseDrag(view, point) : nullptr;
    if (!drag)
        return;
    bool snapped = false;
    if (drag->handle != 0) {
        mf_MoveHandleTo(drag->handle, point, view);
        drag->handleMoved = true;
    } else {
        mb_Moved = 1;
        if (mfr_Grid().mfb_Snap() && drag->snapPending && mp_Doc) {
            const int sx = mfr_Grid().mi_HorzSpace, sy = mfr_Grid().mi_VertSpace;
            DocRect r = mC_Rect;
            if (mp_Doc->IsA() == TypeCode::FbdDoc) {
                const DocRect frame = mfC_GetSheetBaseRect();
                const int x = r.left - kFbdOriginX, y = r.top - kFbdOriginY;
                if ((x % sx != 0 || y % sy != 0) && x > 0 && x <= frame.right - sx - 12) {
                    r.OffsetRect(nearestStep(x, sx) + kFbdOriginX - r.left,
                                 nearestStep(y, sy) + kFbdOriginY - r.top);
                    snapped = true;
                }
            } else {
                const DocRect frame = mp_Doc->mfC_GetBaseRect(mi_WndId);
                if ((r.left % sx != 0 || r.top % sy != 0) && r.left > frame.left && r.left <= frame.right) {
                    r.OffsetRect(nearestStep(r.left, sx) - r.left, nearestStep(r.top, sy) - r.top);
                    snapped = true;
                }
            }
            if (snapped) {
                const QPoint from = mC_Rect.TopLeft();
                mf_MoveTo(r, view);
                drag->mf_NoteOwnStep(drag->last, mC_Rect.TopLeft() - from);
            }
            drag->snapPending = false;
        }
        if (!snapped) {
            DocRect r = mC_Rect;
            r.OffsetRect(point - drag->last);
            mf_MoveTo(r, view);
        }
    }
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
    if (!snapped)
        drag->last = point; // a snapping step leaves the pointer's step to the next move
    if (CZNTDoc* doc = view->mfpC_GetViewDocument())
        mp_Doc = doc;
    if (mp_Doc)
        mp_Doc->SetModifiedFlag();
    if (!drag->handleMoved)
        mf_ScrollIntoView(view);
    if (!view->mfb_GetMovingFlag())
        view->mf_SetCursor(ZNTCursor::Arrow);
}

void CZNTComment::OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    ZNTObjectDrag untaken;
    ZNTObjectDrag& drag = mfr_DragIn(view, untaken);
    if (drag.handleMoved)
        drag.last = mfC_GetHandle(drag.handle);
    mC_Rect.NormalizeRect();
    drag.dragging = false;
    if (view && view->mfpC_GetViewDocument())
        mp_Doc = view->mfpC_GetViewDocument();
    const unsigned kind = mp_Doc ? mp_Doc->IsA() : 0;
    const bool out = (kind == 101 || kind == 102) && mfb_IsOutOfBaseRect();
    if (!out) {
        if (view)
            view->mfi_InvalidateObj(this);
        if (mp_Doc)
            mp_Doc->UpdateAllViews();
        CZNTDrawObj::OnLButtonUp(view, flags, point);
        if (view)
            view->mf_SetCursor(ZNTCursor::Arrow);
        return;
    }
    auto* placing = dynamic_cast<CZNTPlacingView*>(view);
    const bool placingNew = placing && placing->mfb_IsPlacingNewObject();
    const bool shown = placing && placing->mfb_IsPlacementMessageShown();
    // A drop into another window has already answered for this move (a
    // copy was made, or the target said why not): the comment only goes back.
    const bool dropAnswered = view && view->mfb_DropRejected();
    if (!placingNew && !shown && !dropAnswered)
        kal::model::ShowError(kind == 102 ? 13082 : 13292);
    if (placing)
        placing->mf_SetPlacementMessageShown(false);
    if (placingNew) {
        // A new comment is not kept outside the frame. (The schematic
        // picture keeps its comments in the schematic document's own map.)
        if (CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc))
            if (CFBDWnd* sheet = host->mfpC_GetFbdWnd(mi_WndId))
                sheet->mf_RemoveComment(mi_ObjectId);
    }
    // A new comment refused takes its just-recorded step with it (the guard
    // would keep it); a move sent back is no change it would see.
    if (view)
        view->mf_ClearUndoBuffer();
    if (mfr_Grid().mfb_Snap()) {
        const int w = mC_Rect.Width(), h = mC_Rect.Height();
        mC_Rect = DocRect(drag.downCorner.x(), drag.downCorner.y(), drag.downCorner.x() + w, drag.downCorner.y() + h);
    } else {
        mC_Rect.OffsetRect(drag.down - drag.last);
    }
    // Back where it was: there is no move to record for Undo.
    drag.last = drag.down;
    mf_RestoreScrollPos(view, drag);
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
    CZNTDrawObj::OnLButtonUp(view, flags, point);
    if (view)
        view->mf_SetCursor(ZNTCursor::Arrow);
}

void CZNTComment::mf_CancelMove(CZNTViewServices* view, ZNTObjectDrag& drag)
{
    CZNTShape::mf_CancelMove(view, drag);
    // A move given up is no move: the next release must not hold the box
    // to the margins of a moved one, or a box placed near the frame's edge
    // is refused where it lies.
    mb_Moved = 0;
}

bool CZNTComment::mfb_IsOutOfBaseRect() const
{
    DocRect frame = mfC_GetSheetBaseRect();
    if (mb_Moved && mp_Doc && mp_Doc->IsA() == TypeCode::FbdDoc) {
        // A box moved on a sheet keeps clear of the slots along its edges;
        // the schematic has none, its frame holds whatever is drawn inside.
        frame.left += 14;
        frame.top += 14;
        frame.bottom -= 14;
        frame.right -= 24;
    }
    mb_Moved = 0;
    return !frame.HoldsCornersOf(mC_Rect);
}

void CZNTComment::OnLButtonDblClk(unsigned)
{
    CZNTCommentDialog* dialog = mp_Doc ? mp_Doc->mfr_Services().mp_CommentDialog : nullptr;
    if (!dialog)
        return;
    QByteArray text = mC_Text;
    if (!dialog->mfb_EditComment(text))
        return;
    const bool changed = text != mC_Text;
    mC_Text = text;
    if (!changed || !mp_Doc)
        return;
    // A new text is an edit of the program: closing asks to save it.
    mp_Doc->SetModifiedFlag();
    mp_Doc->UpdateAllViews();
}

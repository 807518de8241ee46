/*
 * Ties a view to one sheet of its document, lets go of it again, and paints it. The shared state
 * is mpC_CurFbdWnd with the flag mb_FbdWndDetached: the code here reaches the sheet through
 * mfpC_GetCurFbdWnd, which yields null once the flag is set, so fitting the scroll size and
 * drawing then do nothing. mfpC_SetFbdWnd clears the flag and binds anew. OnDraw paints from back
 * to front and on the way updates the title rectangle and the button rectangle.
 */
#include "editor/fbdview.h"

#include "editor/editstate.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/doc.h"
#include "model/draworder.h"
#include "model/fbddoc.h"
#include "model/fbdhost.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/shape.h"

#include <QPainter>

#include <vector>

using namespace kal::editor;

namespace {

// How far a block's pins, name, comment and monitor text reach past its icon.
constexpr int kLabelReachX = 400;
constexpr int kLabelReachY = 200;

} // namespace

CFBDView::CFBDView(CZNTDoc* doc, int wndId, QWidget* parent) : CZNTView(doc, parent), mi_CurWndId(wndId)
{
    setObjectName(QStringLiteral("ZNTFbdView%1").arg(wndId));
    mr_Edit.mf_PutDownTool();
    mfpC_SetFbdWnd(wndId);
}

CFBDView::~CFBDView()
{
    // The sheet's link back is cleared only while it names this view; a view that has since taken
    // the sheet over keeps its link.
    if (CFBDWnd* sheet = mfpC_GetCurFbdWnd(); sheet && sheet->mfpC_GetView() == this)
        sheet->mf_SetView(nullptr, nullptr);
}

CZNTFbdHost* CFBDView::mfpC_GetFbdHost() const
{
    return mfpC_FbdHostOf(mp_Doc);
}

void CFBDView::OnActivateView(bool activate)
{
    if (mfb_IsPinWireMode())
        mf_GiveUpInFlight();
    CZNTView::OnActivateView(activate);
}

CFBDWnd* CFBDView::mfpC_SetFbdWnd(int wndId)
{
    // Clearing the flag makes the getter return the sheet again after an earlier detach. Without a
    // host the sheet is null.
    mb_FbdWndDetached = false;
    mi_CurWndId = wndId;
    CZNTFbdHost* host = mfpC_GetFbdHost();
    mpC_CurFbdWnd = host ? host->mfpC_GetFbdWnd(wndId) : nullptr;
    return mpC_CurFbdWnd;
}

void CFBDView::mf_DetachFbdWnd()
{
    // The pointer keeps its old value and is only hidden by the flag, so read it through the
    // getter.
    mb_FbdWndDetached = true;
    // What the undo store kept belongs to the sheet that goes (a lifetime,
    // not an edit a guard watches).
    mf_ClearUndoBuffer();
    mC_SelectionList.clear();
}

void CFBDView::mf_DetachDocument()
{
    // This has to come before mf_DetachFbdWnd, after which the getter returns null and the sheet
    // would keep a link to this view.
    if (CFBDWnd* sheet = mfpC_GetCurFbdWnd(); sheet && sheet->mfpC_GetView() == this)
        sheet->mf_SetView(nullptr, nullptr);
    mf_DetachFbdWnd();
    CZNTView::mf_DetachDocument();
}

void CFBDView::OnInitialUpdate()
{
    CZNTView::OnInitialUpdate();
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    if (sheet && sheet->mfpC_GetBaseRect())
        mf_SetScrollSizes(mfC_FbdInitialScrollSize(sheet->mfpC_GetBaseRect()->mfC_GetRect()));
}

void CFBDView::mf_FitScrollToBase()
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    if (!sheet || !sheet->mfpC_GetBaseRect())
        return;
    mf_SetScrollSizes(mfC_FbdFitScrollSize(sheet->mfpC_GetBaseRect()->mfC_GetRect(), mfi_GetZoomPercent()));
}

void CFBDView::mf_DrawDispMgrPicture(QPainter& painter) const
{
    // The picture is scaled to sit inside its button, 3 below its top.
    constexpr int kSide = 25;
    painter.save();
    // The move precedes the scaling, so the offset of 23 and 3 stays in document units while a
    // picture side of 36 shrinks to 25.
    painter.translate(mC_DispMgrButton.TopLeft() + QPoint(23, 3));
    painter.scale(kSide / 36.0, kSide / 36.0);
    // Lit while the program has screens in its display manager.
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    // A document that is not a CFBDDoc makes the cast null and gives the unlit state.
    const int state = fbd && !fbd->mf_GetDispManagerTable().mfb_IsEmpty() ? 1 : 0;
    CZNTDoc::mfb_DrawUserOrSystemIcon(mp_Doc, &painter, "DISPLAY MANAGER FBD", QPoint(0, 0), state);
    painter.restore();
}

// The sheet's frame fills its whole rectangle with its brush colour.
QRect CFBDView::mfC_OpaqueDeviceRect() const
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    CZNTFbdBaseRect* base = sheet ? sheet->mfpC_GetBaseRect() : nullptr;
    // An empty result claims no opaque area. The tests include the conditions under which OnDraw
    // returns without painting, and a fill colour that is not fully opaque claims nothing either.
    if (!base || !mp_Doc || !mfpC_GetFbdHost() || mfC_ColorFromRef(base->mfui_GetFillColor()).alpha() != 255)
        return {};
    return mfC_Mapping().mfC_DocToDevice(base->mfC_GetRect().Normalized()).toQRect();
}

void CFBDView::OnDraw(QPainter& painter, const DocRect& docClip)
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    CZNTDoc* doc = mp_Doc;
    CZNTFbdHost* host = mfpC_GetFbdHost();
    if (!sheet || !doc || !host || !sheet->mfpC_GetBaseRect())
        return;
    ZNTPaintContext dc{&painter, false, docClip};
    dc.drags = mfp_InFlightDrags();
    // Handles are drawn right after their object, so objects drawn later can cover them.
    auto drawWithHandles = [&](CZNTDrawObj* obj) {
        obj->mf_Draw(dc);
        if (IsSelected(obj))
            obj->mf_DrawHandles(dc);
    };

    CZNTFbdBaseRect* base = sheet->mfpC_GetBaseRect();
    const DocRect baseRect = base->mfC_GetRect();
    base->mf_Draw(dc);

    const int series = mp_Doc ? mp_Doc->mfi_Series() : 0;
    if (CZNTFbdTitleRect* title = sheet->mfpC_GetTitleRect()) {
        DocRect r = title->mfC_GetRect();
        // The right edge is derived from the frame at every paint and written back, so the title
        // follows a frame whose size has changed.
        r.right = mfi_TitleRightEdge(baseRect, series, mi_CurWndId);
        title->mf_SetRect(r);
        title->mf_Draw(dc);
        if (series == 1 && mi_CurWndId == 0) {
            // Stored before the picture is drawn, since mf_DrawDispMgrPicture places itself by
            // this member. Until the first paint of the main sheet the member holds no button
            // position.
            mC_DispMgrButton = mfC_DispMgrButtonRect(baseRect, r.top);
            painter.save();
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(Qt::white);
            painter.drawRect(mC_DispMgrButton.toQRect());
            painter.restore();
            mf_DrawDispMgrPicture(painter);
        }
    }

    for (CZNTFbdIoRect* slot : sheet->mf_GetIoRectList())
        drawWithHandles(slot);

    // The dots come after the slots and before the comments, so comments, blocks and wires lie
    // over them.
    if (mfr_Grid().mb_GridChecked && mfr_Grid().mb_ShowGrid) {
        unsigned on = 0, off = 0, edit = 0;
        doc->mf_GetWireClrInfo(on, off, edit);
        mC_GridPattern.mf_Draw(painter, baseRect, mfr_Grid().mi_HorzSpace, mfr_Grid().mi_VertSpace,
                               mfC_ColorFromRef(edit), docClip);
    }

    for (CZNTComment* comment : kal::model::DrawingOrder(sheet->mf_GetCommentMap()))
        drawWithHandles(comment);
    // Blocks and wires that cannot reach into the damaged area are left out
    // while editing; a running program's objects note what is visible as
    // they draw, so then all of them draw.
    const bool editing = mfb_IsEditMode();
    // The clip is widened rather than each block measured. A block whose icon ends 300 units left
    // of the damaged area is still drawn, as its label may reach in; one 500 units away is
    // skipped.
    const DocRect labelReach = docClip.Inflated(kLabelReachX, kLabelReachY);
    const DocRect wireReach = docClip.Inflated(8, 8);
    const int wnd = mi_CurWndId;
    if (CZNTBlockMap* blocks = doc->mf_GetBlockItemsMap())
        for (CZNTBlockItem* block : kal::model::DrawingOrder(*blocks))
            if (block->mfi_GetWndId() == wnd && (!editing || block->mfC_GetIconRect().Normalized().Intersects(labelReach)))
                drawWithHandles(block);
    for (CZNTConnect* wire : kal::model::DrawingOrder(host->mf_GetConnectObjs()))
        if (wire->mfi_GetWndId() == wnd && (!editing || wire->mfb_Intersects(wireReach)))
            drawWithHandles(wire);
    // What a gesture draws is none of the sheet's yet.
    mf_DrawInFlight(dc);
}

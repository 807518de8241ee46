// Mouse editing of the schematic picture: the select tool (select, Shift
// toggle, moves, the rubber band), the rectangle, oval and line tools, the
// comment tool and clicks on the running program.
#include "editor/hmiview.h"
#include "editor/editstate.h"
#include "editor/toolcursor.h"

#include "appstate/commandids.h"
#include "editor/dragstart.h"
#include "editor/editorhost.h"
#include "editor/imagelibrary.h"
#include "editor/undobuffer.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/grid.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "model/oval.h"
#include "model/shape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>

#include <memory>
#include <variant>

namespace {

constexpr unsigned kShift = 0x4;

// Bit 1 stands for the left button and is set here without asking; the move handler takes it out
// again when the button is up. A press with Shift gives 1 + 4 = 5.
unsigned hmiMouseFlags(Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 1;
    if (modifiers & Qt::ShiftModifier)
        flags |= kShift;
    return flags;
}

// The modified state of a document as found, put back when it goes: a new
// shape's pen and its own tracking mark the document it is drawn on, of
// which it is none until its release.
class ModifiedStateKept {
public:
    // The state is taken at construction and written back at the end of the scope, so whatever
    // marks the document in between leaves no trace. The document must outlive this object.
    explicit ModifiedStateKept(CZNTDoc* doc) : mp_Doc(doc), mC_State(doc->mfC_GetModifiedState()) {}
    ~ModifiedStateKept() { mp_Doc->mf_RestoreModifiedState(mC_State); }
    ModifiedStateKept(const ModifiedStateKept&) = delete;
    ModifiedStateKept& operator=(const ModifiedStateKept&) = delete;

private:
    CZNTDoc* mp_Doc;
    CZNTDoc::ModifiedState mC_State;
};

} // namespace

// What a drag on the schematic holds: the selection and the frame, whose
// edges a press may take.
std::vector<CZNTDrawObj*> CHMIView::mfC_DragHeld() const
{
    std::vector<CZNTDrawObj*> held = mC_SelectionList;
    if (CHMIDoc* hmi = mfpC_GetHmiDoc())
        held.push_back(hmi->mfpC_GetBaseRect());
    return held;
}

ZNTCursor CHMIView::mfe_ToolCursor() const
{
    switch (mr_Edit.mfe_Tool()) {
    case ZNTEditTool::Place:
        return mr_Edit.mfi_PaletteId() == kal::app::cmd::UserFuncPalette ? ZNTCursor::Arrow : ZNTCursor::Cross;
    case ZNTEditTool::Rectangle: case ZNTEditTool::Oval: case ZNTEditTool::Line: case ZNTEditTool::Comment:
        return ZNTCursor::Cross;
    default: return ZNTCursor::Arrow;
    }
}

// ---------------------------------------------------------------- Qt events

void CHMIView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(hmiMouseFlags(event->modifiers()), event->position().toPoint());
    else
        CZNTView::mousePressEvent(event);
}

void CHMIView::mouseMoveEvent(QMouseEvent* event)
{
    unsigned flags = hmiMouseFlags(event->modifiers());
    // A move without the left button carries no button bit: with Shift held the flags are 4, not
    // 5.
    if (!(event->buttons() & Qt::LeftButton))
        flags &= ~1u;
    OnMouseMove(flags, event->position().toPoint());
}

void CHMIView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(hmiMouseFlags(event->modifiers()), event->position().toPoint());
    else
        CZNTView::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- press

void CHMIView::OnLButtonDown(unsigned flags, QPoint client)
{
    // The old value comes back on each way out of the handler, the early returns included.
    const QScopedValueRollback<int> inHandler(mb_InMouseHandler, 1);
    mfb_PressBegins();
    setFocus(Qt::MouseFocusReason);
    // What the press records is undone to the frame as it lies now.
    mpC_UndoBuffer->mf_NoteFrames(CZNTSheetFrames::mfC_Take(mp_Doc));
    QPoint doc = client;
    mf_ClientToDoc(doc);
    // The press point is kept in sheet units, unsnapped; the release compares against it to tell a
    // drag that came back to where it began.
    mC_ClickPoint = mC_PressPoint = doc;
    mr_Edit.mfr_Drag().handled = false;
    if (!mfpC_GetHmiDoc() || !mfpC_GetHmiDoc()->mfpC_GetBaseRect())
        return;
    if (!mfb_IsEditMode()) {
        mf_RunningPress(doc);
        return;
    }
    // Taken before the tool sees the press. The shape and comment tools let go of it themselves
    // when they refuse the point.
    mf_SetCapture();
    const QPoint snapped = mfC_SnapPoint(doc);
    switch (mr_Edit.mfe_Tool()) {
    case ZNTEditTool::Select:
        mf_SelectPress(flags, doc, snapped);
        // Recorded after the press has been handled, because the objects held are read from the
        // selection, which the press may just have changed.
        if (ZNTDragStart* record = mfp_PressRecord())
            record->mf_Take(mp_Doc, mfC_DragHeld(), CZNTWireCourses::mfC_Take(mp_Doc));
        break;
    case ZNTEditTool::Place:
        mf_PlacePress(flags, snapped);
        mf_PlacingPressed();
        break;
    case ZNTEditTool::Rectangle: case ZNTEditTool::Oval: case ZNTEditTool::Line: mf_ShapePress(snapped); break;
    case ZNTEditTool::Comment: mf_CommentPress(doc); break;
    default: break;
    }
}

// The frame is offered the press first. If it takes an edge, the frame drag wins and an object
// under the pointer is neither selected nor dragged. Otherwise an empty spot starts a rubber band,
// Shift toggles the object hit, and a plain press selects it and starts its drag.
void CHMIView::mf_SelectPress(unsigned flags, QPoint doc, QPoint snapped)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    CZNTHmiBaseRect* base = hmi->mfpC_GetBaseRect();
    CZNTDrawObj* hit = hmi->mfpC_HitTest(doc);
    base->OnLButtonDown(this, flags, doc);
    const bool resizing = base->mfi_GetTrackHandle() != 0;
    if (resizing)
        mf_HandOverInFlight(ZNTFrameDrag{});
    if (!hit) {
        mfi_SelectObj(nullptr, false);
        if (!resizing) {
            mf_SetCursor(ZNTCursor::Arrow);
            // The band is kept in window coordinates, as its painting and repainting need them; it
            // begins with both corners on the press point.
            QPoint anchor = doc;
            mf_DocToClient(anchor);
            mf_BeginInFlight(ZNTRubberBand{anchor, anchor, {}});
            viewport()->update();
        }
        return;
    }
    if (resizing)
        return;
    // A press on an object starts tracking: what it drags keeps its cursor
    // (a handle's resize cursor) through the moves.
    mf_SetMovingFlag(true);
    if (flags & kShift) {
        if (IsSelected(hit)) {
            mf_DeselectObj(hit);
            mfi_InvalidateObj(hit);
        } else {
            mfi_SelectObj(hit, true);
            mpC_ImageLibrary->mf_SelectGroupMembers();
        }
        // Leaves before the objects are handed the press, so a Shift click changes the selection
        // without starting a drag.
        return;
    }
    // A press on one of several selected objects keeps them all, so that they can be dragged
    // together; a press on any other object replaces the selection.
    if (!(mC_SelectionList.size() > 1 && IsSelected(hit)))
        mfi_SelectObj(hit, false);
    mpC_ImageLibrary->mf_SelectGroupMembers();
    // With snapping on, the objects work with the grid point while the document is told the true
    // pointer position beside it.
    const QPoint handed = mfr_Grid().mfb_Snap() ? snapped : doc;
    if (mfr_Grid().mfb_Snap())
        hmi->mf_SetRawPointer(doc);
    // A copy, since an object's handler is given the view and could change the selection during
    // the loop.
    const std::vector<CZNTDrawObj*> selection = mC_SelectionList;
    for (CZNTDrawObj* obj : selection)
        obj->OnLButtonDown(this, flags, handed);
    if (ZNTSelectionMove* move = mfp_InFlight<ZNTSelectionMove>()) {
        // Marks that this press reached the objects. The release asks for it before it ends a
        // block's move or saves the move for Undo. The image members' places are noted now, to lay
        // them out again at the release.
        move->selectionPressed = true;
        mf_RecordGroupPress(*move);
    }
}

void CHMIView::mf_ShapePress(QPoint snapped)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    const DocRect base = hmi->mfpC_GetBaseRect()->mfC_GetRect();
    // The snapped point is what counts: a click just inside the edge can snap to a grid point
    // outside the sheet and is then refused. The tool and the capture are given back here, so no
    // drawing is left in flight.
    if (!base.PtInRect(snapped)) {
        kal::model::ShowError(13082);
        mr_Edit.mf_PutDownTool();
        kal::editor::ShowToolCursor(*this);
        mf_ReleaseCapture();
        return;
    }
    const DocRect r(snapped.x(), snapped.y(), snapped.x(), snapped.y());
    std::unique_ptr<CZNTShape> shape;
    switch (mr_Edit.mfe_Tool()) {
    case ZNTEditTool::Rectangle: shape = std::make_unique<CZNTRect>(r, hmi); break;
    case ZNTEditTool::Oval: shape = std::make_unique<CZNTOval>(r, hmi); break;
    default: shape = std::make_unique<CZNTLine>(r, hmi); break;
    }
    {
        const ModifiedStateKept kept(hmi);
        shape->mf_SetPenWidth(mi_PenWidth);
        shape->mf_SetLineColor(mui_LineColor);
        shape->mf_SetFillColor(mui_FillColor);
    }
    shape->mf_SetWndId(-1);
    // The shape is drawn out by its end handle from the press point; the
    // view paints it until its release adds it to the schematic.
    mfi_SelectObj(nullptr, false);
    // The drawing owns the shape until the release. It also keeps the snapped press point, against
    // which the release tells a mere click from a drawn shape.
    ZNTShapeDrawing drawing{std::move(shape), snapped};
    ZNTObjectDrag& end = drawing.drags.mfr_Begin(drawing.shape.get());
    end.handle = 5;
    end.mf_NotePress(snapped);
    mf_BeginInFlight(std::move(drawing));
}

void CHMIView::mf_ShapeMove(unsigned flags, QPoint snapped)
{
    ZNTShapeDrawing* drawing = mfp_InFlight<ZNTShapeDrawing>();
    if (!drawing || !mp_Doc)
        return;
    // The shape's own move handler may mark the document as modified; the mark is taken back after
    // each move, so a drawing given up leaves the document as it was.
    const ModifiedStateKept kept(mp_Doc);
    drawing->shape->OnMouseMove(this, flags, snapped);
}

void CHMIView::mf_CommentPress(QPoint doc)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    const DocRect base = hmi->mfpC_GetBaseRect()->mfC_GetRect();
    const DocRect r(doc.x(), doc.y(), doc.x() + 100, doc.y() + 50);
    // The new comment is 100 by 50 with its top left on the click, and must lie more than 15
    // inside each edge. On a sheet from 0 to 500 across, x may run from 16 to 384: 384 + 100 = 484
    // is still below 485.
    if (!(r.bottom < base.bottom - 15 && r.right < base.right - 15 && base.left + 15 < r.left && base.top + 15 < r.top)) {
        kal::platform::ShowMessage(13296, kal::platform::MessageIcon::None);
        mr_Edit.mf_PutDownTool();
        kal::editor::ShowToolCursor(*this);
        mf_ReleaseCapture();
        return;
    }
    // Shown where it goes; the release adds it to the schematic.
    mfi_SelectObj(nullptr, false);
    mf_BeginInFlight(ZNTNewComment{mfpC_NewComment(r)});
    mr_Edit.mf_SetPaletteId(0);
    mf_SetCursor(ZNTCursor::Arrow);
    mf_InvalidateDocRect(r.Inflated(4, 4));
}

void CHMIView::mf_CommentRelease()
{
    // Taking the gesture out of flight also takes over the comment. If the press was refused,
    // there is no new comment in it and nothing is added.
    ZNTViewGesture put = mfC_FinishInFlight();
    if (auto* comment = std::get_if<ZNTNewComment>(&put))
        mfi_SelectObj(mfpC_AddNewComment(mfpC_GetHmiDoc(), std::move(comment->comment)), false);
}

// ---------------------------------------------------------------- move

void CHMIView::OnMouseMove(unsigned flags, QPoint client)
{
    const QScopedValueRollback<int> inHandler(mb_InMouseHandler, 1);
    // After a press was given up, for example with Escape, the moves that follow with the button
    // still down must not take it up again.
    if (!mfpC_GetHmiDoc() || !mfpC_GetHmiDoc()->mfpC_GetBaseRect() || mb_PressGivenUp)
        return;
    if (!mfb_IsEditMode()) {
        mf_SetCursor(ZNTCursor::Arrow);
        return;
    }
    QPoint doc = client;
    mf_ClientToDoc(doc);
    const QPoint snapped = mfC_SnapPoint(doc);
    switch (mr_Edit.mfe_Tool()) {
    case ZNTEditTool::Select: mf_SelectMove(flags, doc, snapped); break;
    case ZNTEditTool::Rectangle: case ZNTEditTool::Oval: case ZNTEditTool::Line:
        kal::editor::ShowToolCursor(*this);
        mf_ShapeMove(flags, snapped);
        break;
    case ZNTEditTool::Place:
        if (mr_Edit.mfi_PaletteId() != 20380)
            kal::editor::ShowToolCursor(*this);
        break;
    case ZNTEditTool::Comment: kal::editor::ShowToolCursor(*this); break;
    default: break;
    }
}

void CHMIView::mf_SelectMove(unsigned flags, QPoint doc, QPoint snapped)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    CZNTHmiBaseRect* base = hmi->mfpC_GetBaseRect();
    base->OnMouseMove(this, flags, doc);
    // The objects get no move while Shift is held, while the frame's edge is dragged, or while the
    // pointer merely hovers over that edge without a press under way.
    if ((flags & kShift) || base->mfi_GetTrackHandle() != 0 || (base->mfb_IsOnResizeEdge() && !mfb_HasCapture()))
        return;
    if (ZNTRubberBand* band = mfp_InFlight<ZNTRubberBand>()) {
        if (mfb_HasCapture()) {
            const QRect old = band->mfC_Rect();
            QPoint corner = doc;
            mf_DocToClient(corner);
            band->corner = corner;
            // The old and the new band are repainted together, 2 pixels wider on each side, so
            // that the outline drawn last is wiped out when the band shrinks.
            viewport()->update(old.united(band->mfC_Rect()).adjusted(-2, -2, 2, 2));
        }
        return;
    }
    const QPoint handed = mfr_Grid().mfb_Snap() ? snapped : doc;
    if (mfr_Grid().mfb_Snap())
        hmi->mf_SetRawPointer(doc);
    const std::vector<CZNTDrawObj*> selection = mC_SelectionList;
    // Both positions are read before the objects move, because the steps after the loop need to
    // know where the view stood if a move scrolled it.
    const QPoint scroll = mfC_GetScrollPos();
    const QPoint origin = mfC_ScrollOrigin();
    for (CZNTDrawObj* obj : selection) {
        obj->OnMouseMove(this, flags, handed);
        if (mfb_PulledOut(obj)) {
            mfi_DragObject(obj, flags, doc);
            // Once an object is handed over to mfi_DragObject, this move is finished: the
            // remaining objects do not get it and the scrolling steps are left out.
            return;
        }
    }
    mf_ScrollToPointedObject(scroll, doc);
    mf_SelectionFollowsScroll(origin);
}

// ---------------------------------------------------------------- release

void CHMIView::OnLButtonUp(unsigned flags, QPoint client)
{
    const QScopedValueRollback<int> inHandler(mb_InMouseHandler, 1);
    // Runs on each way out. Declared after the handler flag, it is destroyed before it, so the
    // settling still happens with the flag set.
    const auto settle = qScopeGuard([this] { mf_ReleaseSettles(); });
    if (mfb_PressEnds())
        return;
    QPoint doc = client;
    mf_ClientToDoc(doc);
    mf_ReleaseAt(flags, doc);
}

void CHMIView::mf_ReleaseAt(unsigned flags, QPoint doc)
{
    if (!mfpC_GetHmiDoc() || !mfpC_GetHmiDoc()->mfpC_GetBaseRect())
        return;
    if (!mfb_IsEditMode()) {
        mf_ReleaseCapture();
        mf_RunningRelease(doc);
        return;
    }
    // Asked before the tool is put down below, since afterwards the tool in use can no longer be
    // told.
    const bool toolUsed = mr_Edit.mfe_Tool() != ZNTEditTool::Select;
    switch (mr_Edit.mfe_Tool()) {
    case ZNTEditTool::Select: mf_SelectRelease(flags, doc); break;
    case ZNTEditTool::Place: mf_PlaceRelease(flags, doc); break;
    case ZNTEditTool::Rectangle: case ZNTEditTool::Oval: case ZNTEditTool::Line:
        mf_ShapeRelease(mfC_SnapPoint(doc));
        break;
    case ZNTEditTool::Comment: mf_CommentRelease(); break;
    default: break;
    }
    // The capture is held until the tool's own release is done, and only then let go.
    mf_ReleaseCapture();
    mr_Edit.mf_PutDownTool();
    // A tool used once goes down: the arrow shows before the pointer moves.
    if (toolUsed)
        kal::editor::ShowToolCursor(*this);
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_RefreshCommandStates();
}

// The order matters: drags let go on their press are cancelled first, then the objects end their
// moves, images are sent back or laid out again, and the frame grows to where things finally lie.
// The rubber band selects after that, and the move is saved for Undo last.
void CHMIView::mf_SelectRelease(unsigned flags, QPoint doc)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    CZNTHmiBaseRect* base = hmi->mfpC_GetBaseRect();
    // Asked before the frame gets its release, which lets go of the edge. A release that ends a
    // frame drag touches no objects.
    const bool resizing = base->mfi_GetTrackHandle() != 0;
    base->OnLButtonUp(this, flags, doc);
    if (resizing) {
        mfb_EndPressRecord();
        return;
    }
    const std::vector<CZNTDrawObj*> selection = mC_SelectionList;
    // Let go where it was pressed, a drag moves nothing: not even by the
    // step its first move took onto the grid, which near the frame's right
    // or bottom edge would push an object out.
    const bool backOnPress =
        mfr_Grid().mfb_Snap() ? mfC_SnapPoint(doc) == mfC_SnapPoint(mC_PressPoint) : doc == mC_PressPoint;
    for (CZNTDrawObj* obj : selection)
        if (ZNTObjectDrag* drag = mfp_DragOf(obj); backOnPress && drag && drag->dragging)
            obj->mf_CancelMove(this, *drag);
    for (CZNTDrawObj* obj : selection) {
        // An object that an earlier release in this loop took out of the selection is passed over.
        if (!IsSelected(obj))
            continue;
        if (mfb_ReleaseEndsMove(obj))
            obj->OnLButtonUp(this, flags, doc);
        else if (ZNTObjectDrag* drag = mfp_DragOf(obj))
            drag->dragging = false;
    }
    // With nothing selected, the release goes to the object under the pointer. A block gets it
    // only under the rule of mfb_ReleaseEndsMove.
    if (selection.empty())
        if (CZNTDrawObj* hit = hmi->mfpC_HitTest(doc); hit && mfb_ReleaseEndsMove(hit))
            hit->OnLButtonUp(this, flags, doc);
    // The inner call runs first. When it answers true, the image members go back to the rectangles
    // noted at the press; when false, they are laid out around their common right and bottom
    // edges.
    mf_ReplaceGroupMembers(mfb_SendGroupsBack());
    mf_GrowBaseToSelection();
    mfb_EndPressRecord();
    mb_InsertAtMenuPoint = 0;
    if (mfp_InFlight<ZNTRubberBand>()) {
        const QRect band = std::get<ZNTRubberBand>(mfC_FinishInFlight()).mfC_Rect();
        mfi_SelectObj(nullptr, false);
        // QRect counts its last pixel as inside, so 1 is added to get the outer edge: a band from
        // 10 that is 20 wide has right() 29 and is passed on as 10 to 30.
        mf_SelectInRect(DocRect(band.left(), band.top(), band.right() + 1, band.bottom() + 1));
        mb_CopiedFlag = 0;
    }
    viewport()->update();
    if (mfb_SelectionPressed())
        mf_SaveMoveForUndo();
}

// A block's release ends its move: over the frame's edge it is refused and
// the undo store emptied. A block this press did not take (a Shift click,
// a rubber band let go on it) or that is back where the press took it (a
// click, a drag brought back) was not moved, and stays where it lies, over
// the edge or not.
bool CHMIView::mfb_ReleaseEndsMove(const CZNTDrawObj* obj)
{
    const auto* block = dynamic_cast<const CZNTBlockItem*>(obj);
    const ZNTObjectDrag* drag = mfp_DragOf(obj);
    return !block || (mfb_SelectionPressed() && drag && drag->mfb_HasMoved());
}

// The frame grows to the right and downwards, never to the left or up, and leaves 10 beyond the
// object that crossed its edge. With the bottom at 500, an object reaching 520 moves it to 530; a
// next one reaching 525 changes nothing.
void CHMIView::mf_GrowBaseToSelection()
{
    if (mC_SelectionList.empty())
        return;
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    CZNTHmiBaseRect* base = hmi->mfpC_GetBaseRect();
    DocRect b = base->mfC_GetRect();
    bool grown = false;
    for (size_t i = 0; i < mC_SelectionList.size(); ++i) {
        const CZNTDrawObj* obj = mC_SelectionList[i];
        // The first selected object always counts; the others count if they belong to an image.
        if (i > 0 && obj->mfi_GetImageGroup() == -1)
            continue;
        const DocRect r = obj->mfC_GetRect().Normalized();
        if (r.bottom > b.bottom) {
            b.bottom = r.bottom + 10;
            grown = true;
        }
        if (r.right > b.right) {
            b.right = r.right + 10;
            grown = true;
        }
    }
    if (!grown)
        return;
    base->mf_SetRect(b);
    mf_FitScrollToBase();
    mC_SelectionList.back()->mf_ScrollIntoView(this);
}

void CHMIView::mf_ShapeRelease(QPoint snapped)
{
    ZNTViewGesture drawn = mfC_FinishInFlight();
    auto* drawing = std::get_if<ZNTShapeDrawing>(&drawn);
    if (!drawing)
        return;
    std::unique_ptr<CZNTShape> shape = std::move(drawing->shape);
    mf_ErasePreview(*shape);
    // Let go on the press, nothing was drawn: the shape goes as it came.
    if (snapped == drawing->from)
        return;
    // A rectangle or oval drawn up and to the left is turned the right way round: from (100, 100)
    // to (40, 60) it becomes left 40, top 60, right 100, bottom 100. A line is left alone, because
    // the order of its corners is its direction.
    if (shape->IsA() != TypeCode::Line) {
        DocRect r = shape->mfC_GetRect();
        r.NormalizeRect();
        shape->mf_SetRect(r);
    }
    shape->OnLButtonUp(this, 1, snapped);
    // Drawn out: the shape joins the schematic under its own id, as one
    // step the store can undo.
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    const int id = hmi->mfi_CreateShapeId();
    shape->mf_SetId(id);
    // From here the schematic holds the shape. On the earlier returns the unique pointer still
    // owned it and deleted it.
    CZNTShape* added = shape.release();
    hmi->mf_AddShape(id, added);
    mf_StartUndoStep();
    mpC_UndoBuffer->mf_AddNewObject(added);
    mfi_SelectObj(nullptr, false);
    hmi->SetModifiedFlag();
}

// Adds to the selection whatever the rectangle touches; an object need not lie wholly inside. The
// caller clears the selection first when the band is to replace it.
void CHMIView::mf_SelectInRect(const DocRect& clientRect)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    if (!hmi)
        return;
    DocRect r = clientRect;
    mf_ClientToDoc(r);
    r.NormalizeRect();
    auto take = [&](CZNTDrawObj* obj) {
        if (obj && obj->mfb_Intersects(r))
            mfi_SelectObj(obj, true);
    };
    for (const auto& e : hmi->mC_SignalItems)
        take(e.value);
    for (const auto& e : hmi->mC_Shapes)
        take(e.value);
    // The cast can give null for an entry that is no drawing object; the helper above skips it.
    for (const auto& e : hmi->mC_OleItems)
        take(dynamic_cast<CZNTDrawObj*>(e.value));
    for (const auto& e : hmi->mC_Comments)
        take(e.value);
}

// ---------------------------------------------------------------- giving up

void CHMIView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: mf_CancelMouseAction(); return;
    // The arrow keys pass their direction as a number: 0 left, 1 right, 2 up, 3 down.
    case Qt::Key_Left: mf_MoveSelectionByKey(0); return;
    case Qt::Key_Right: mf_MoveSelectionByKey(1); return;
    case Qt::Key_Up: mf_MoveSelectionByKey(2); return;
    case Qt::Key_Down: mf_MoveSelectionByKey(3); return;
    default: CZNTView::keyPressEvent(event); return;
    }
}

void CHMIView::mf_CancelMouseAction()
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    // The gesture is given up while the capture is still held: mf_EndDragGivenUp does nothing once
    // it is gone, and the objects would keep their drag.
    mf_GiveUpInFlight();
    mf_ReleaseCapture();
    mr_Edit.mf_Disarm();
    mf_SetCursor(ZNTCursor::Arrow);
    viewport()->update();
    if (hmi)
        hmi->UpdateAllViews();
    // The shape tool put down: its button goes up.
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_RefreshCommandStates();
    mf_GestureMayEnd();
}

// The selection's objects end their drag; the frame lets go of its edge.
void CHMIView::mf_EndDragGivenUp(ZNTObjectDrags* drags)
{
    if (!mfb_HasCapture())
        return;
    const std::vector<CZNTDrawObj*> selection = mC_SelectionList;
    for (CZNTDrawObj* obj : selection)
        if (ZNTObjectDrag* drag = drags ? drags->mfp_Find(obj) : nullptr)
            obj->mf_CancelMove(this, *drag);
    // A release without flags makes the frame let go of an edge it may be tracking.
    if (CHMIDoc* hmi = mfpC_GetHmiDoc(); hmi && hmi->mfpC_GetBaseRect())
        hmi->mfpC_GetBaseRect()->OnLButtonUp(this, 0, QPoint());
}

void CHMIView::mf_GiveUpGesture()
{
    mf_CancelMouseAction();
}

// ---------------------------------------------------------------- running

void CHMIView::mf_RunningPress(QPoint doc)
{
    // A signal acts on the press itself, whereas the other blocks wait for the release and the
    // double click time after it.
    CZNTDrawObj* hit = mfpC_GetHmiDoc()->mfpC_HitTest(doc);
    if (hit && hit->IsA() == TypeCode::Sig)
        hit->mf_TestDevice();
    else if (hit && hit->IsA() == TypeCode::SpecLCDImg) // its key strip
        hit->OnLButtonDown(this, 0, doc);
}

void CHMIView::mf_RunningRelease(QPoint doc)
{
    auto* block = dynamic_cast<CZNTBlockItem*>(mfpC_GetHmiDoc()->mfpC_HitTest(doc));
    // A signal was already operated by its press; taking it here too would operate it twice.
    if (!block || block->IsA() == TypeCode::Sig)
        return;
    if (!mpC_ClickTimer) {
        mpC_ClickTimer = new QTimer(this);
        mpC_ClickTimer->setSingleShot(true);
        connect(mpC_ClickTimer, &QTimer::timeout, this, [this] {
            // No double click came: the click operates the block.
            CHMIDoc* hmi = mfpC_GetHmiDoc();
            // The block is looked up again by its id, since it may have been removed while the
            // timer ran. The mode is checked again for the same reason: the run may have ended.
            CZNTBlockItem* clicked = hmi ? hmi->mfpC_GetBlockItem(mi_ClickObjectId) : nullptr;
            mi_ClickObjectId = -1;
            if (clicked && !mfb_IsEditMode())
                clicked->mf_TestDevice();
        });
    }
    mi_ClickObjectId = block->mfi_GetId();
    // Starting a running timer sets it back, so of two releases within the double click time only
    // the later one's block is operated.
    mpC_ClickTimer->start(QApplication::doubleClickInterval());
}

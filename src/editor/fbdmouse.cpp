// Mouse editing of an FBD sheet: the select tool (select, Shift toggle,
// moves, handle drags, rubber band), the comment tool, clicks while the
// program runs and what every release leaves behind. Placing palette
// objects and drawing wires hand off to their own files.
#include "editor/fbdview.h"

#include "appstate/commandids.h"
#include "editor/dragstart.h"
#include "editor/editorhost.h"
#include "editor/editstate.h"
#include "editor/undobuffer.h"
#include "editor/viewgeometry.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <variant>

namespace cmd = kal::app::cmd;

namespace {


// The View menu's zoom commands, 200 % .. 10 %.

unsigned fbdMouseFlags(Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 1; // left button
    if (modifiers & Qt::ShiftModifier)
        flags |= CFBDView::kShift;
    if (modifiers & Qt::ControlModifier)
        flags |= CFBDView::kControl;
    return flags;
}

// The signal a slot holds, or the object itself.
CZNTDrawObj* itemOrSlotItem(CZNTDrawObj* obj)
{
    if (obj && obj->IsA() == TypeCode::FbdIoRect)
        if (auto* slot = static_cast<CZNTFbdIoRect*>(obj); slot->mfb_IsIconPresent())
            return slot->mfpC_GetItem();
    return obj;
}

// TRUE when the widget's window is the active one (its sheet window the
// active one of the program's windows).
bool inActiveFrame(const QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame && widget->isActiveWindow();
    return widget->isActiveWindow();
}

// Holds a flag for the length of a handler.
struct FlagScope {
    explicit FlagScope(int& flag) : flag(flag), saved(flag) { flag = 1; }
    ~FlagScope() { flag = saved; }
    int& flag;
    int saved;
};

} // namespace

// ---------------------------------------------------------------- Qt events

void CFBDView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(fbdMouseFlags(event->modifiers()), event->position().toPoint());
    else
        CZNTView::mousePressEvent(event);
}

void CFBDView::mouseMoveEvent(QMouseEvent* event)
{
    unsigned flags = fbdMouseFlags(event->modifiers());
    if (!(event->buttons() & Qt::LeftButton))
        flags &= ~1u;
    OnMouseMove(flags, event->position().toPoint());
}

void CFBDView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(fbdMouseFlags(event->modifiers()), event->position().toPoint());
    else
        CZNTView::mouseReleaseEvent(event);
}

// Ctrl+wheel steps through the zoom steps, like the zoom box.
void CFBDView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || !mp_Doc) {
        CZNTView::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    const int index = std::clamp(mp_Doc->mi_ZoomIndex + (delta > 0 ? -1 : delta < 0 ? 1 : 0), 0, 6);
    if (index != mp_Doc->mi_ZoomIndex)
        mfb_OnCommand(cmd::Zoom200 + index);
    event->accept();
}

void CFBDView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        mf_CancelMouseAction();
        return;
    }
    CZNTView::keyPressEvent(event);
}

// ---------------------------------------------------------------- helpers

std::vector<CZNTDrawObj*> CFBDView::mfC_DragHeld() const
{
    std::vector<CZNTDrawObj*> held = mC_SelectionList;
    if (CFBDWnd* sheet = mfpC_GetCurFbdWnd())
        held.push_back(sheet->mfpC_GetBaseRect());
    return held;
}

ZNTCursor CFBDView::mfe_ToolCursor() const
{
    // Palette items, wires and comments; a pin-to-pin wire waits for its
    // second click.
    const ZNTEditTool tool = mr_Edit.mfe_Tool();
    const bool armed = tool == ZNTEditTool::Place || tool == ZNTEditTool::Wire || tool == ZNTEditTool::Comment ||
                       mfb_IsPinWireMode();
    return armed ? ZNTCursor::Cross : ZNTCursor::Arrow;
}

CZNTDrawObj* CFBDView::mfpC_HitTest(QPoint doc) const
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    return sheet ? sheet->mfpC_HitTest(doc) : nullptr;
}

QPoint CFBDView::mfC_SnapPoint(QPoint doc) const
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    if (!mfr_Grid().mfb_Snap() || !sheet || !sheet->mfpC_GetBaseRect())
        return doc;
    return kal::editor::mfC_FbdSnapPoint(doc, sheet->mfpC_GetBaseRect()->mfC_GetRect(), mfr_Grid().mi_HorzSpace,
                                         mfr_Grid().mi_VertSpace);
}

int CFBDView::mfi_TestDeviceAt(CZNTDrawObj* obj)
{
    obj = itemOrSlotItem(obj);
    if (!obj || obj->IsA() != TypeCode::Sig)
        return 0;
    obj->mf_TestDevice();
    return 1;
}

bool CFBDView::mfb_IsClickTimerRunning() const
{
    return mpC_ClickTimer && mpC_ClickTimer->isActive();
}

// ---------------------------------------------------------------- press

void CFBDView::OnLButtonDown(unsigned flags, QPoint point)
{
    FlagScope inHandler(mb_InMouseHandler);
    const bool begins = mfb_PressBegins();
    setFocus(Qt::MouseFocusReason);
    // A press may begin a move or a wire: what it records is undone to the
    // wires as they lie now, and a drag that comes back puts them back so.
    // The second click of a wire drawn from pin to pin ends the gesture
    // the first began: its step is undone to the wires as they lay then.
    const CZNTWireCourses wires = CZNTWireCourses::mfC_Take(mp_Doc);
    if (begins) {
        mpC_UndoBuffer->mf_NoteWires(wires);
        mpC_UndoBuffer->mf_NoteFrames(CZNTSheetFrames::mfC_Take(mp_Doc));
        mpC_UndoBuffer->mf_NoteBlocks(CZNTBlockRecords::mfC_Take(mp_Doc));
    }
    if (CZNTFbdHost* host = mfpC_GetFbdHost())
        host->mf_SetAskOnce(true);
    mC_ClientPress = point;
    QPoint doc = point;
    mf_ClientToDoc(doc);
    mC_ActionPoint = mC_ClickPoint = mC_PressPoint = doc;
    mr_Edit.mfr_Drag().handled = false;
    // Objects handed the snapped point test their handles against where
    // the pointer really is; so does a slot handed the press itself.
    if (mp_Doc)
        mp_Doc->mf_SetRawPointer(doc);
    const QPoint snapped = mfC_SnapPoint(doc);
    if (!mfb_IsEditMode()) {
        mfi_TestDeviceAt(mfpC_HitTest(doc));
        return;
    }
    switch (mr_Edit.mfe_Tool()) {
    case ZNTEditTool::Select: mf_SelectPress(flags, doc, snapped); break;
    case ZNTEditTool::Place:
        mf_PlacePress(flags, doc, snapped);
        mf_PlacingPressed();
        break;
    case ZNTEditTool::Wire: mf_WirePress(flags, doc); break;
    case ZNTEditTool::Rectangle: case ZNTEditTool::Oval: case ZNTEditTool::Line:
        mr_Edit.mf_PutDownTool();
        mf_SelectPress(flags, doc, snapped);
        break;
    case ZNTEditTool::Comment: mf_CommentPress(doc); break;
    }
    if (ZNTDragStart* record = mfp_PressRecord()) {
        if (mr_Edit.mfe_Tool() == ZNTEditTool::Select)
            record->mf_Take(mp_Doc, mfC_DragHeld(), wires);
        else
            record->mf_Forget();
    }
    // What the press selected may be deleted, cut or copied before the
    // release: the commands show so at once.
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_RefreshCommandStates();
}

void CFBDView::mf_SelectPress(unsigned flags, QPoint doc, QPoint snapped)
{
    if (mfb_IsPinWireMode())
        return;
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    CZNTFbdBaseRect* base = sheet ? sheet->mfpC_GetBaseRect() : nullptr;
    if (!base)
        return;
    CZNTDrawObj* hit = sheet->mfpC_HitTest(doc);
    base->mf_ResetDragHandle();
    if (hit && hit->IsA() == TypeCode::FbdIoRect) {
        auto* slot = static_cast<CZNTFbdIoRect*>(hit);
        slot->OnLButtonDown(this, flags, doc);
        if (const ZNTObjectDrag* drag = mfp_DragOf(slot); drag && drag->handle) {
            mf_HandOverInFlight(ZNTSlotDrag{slot, {}});
            mfi_SelectObj(slot, false);
        }
    } else {
        base->OnLButtonDown(this, flags, doc);
    }
    if (mfp_InFlight<ZNTSlotDrag>())
        return;
    if (base->mfi_GetDragHandle()) {
        mf_HandOverInFlight(ZNTFrameDrag{});
        return;
    }
    mf_ReleaseCapture();

    if (!hit) {
        mfi_SelectObj(nullptr, false);
        mf_SetCursor(ZNTCursor::Arrow);
        if (!mfp_InFlight<ZNTRubberBand>()) {
            mf_BeginInFlight(ZNTRubberBand{mC_ClientPress, mC_ClientPress, {}});
            mf_SetCapture();
            viewport()->update();
        }
        return;
    }
    if (hit->IsA() == TypeCode::FbdTitleRect) {
        mfi_SelectObj(nullptr, false);
        mf_SetCursor(ZNTCursor::Arrow);
        return;
    }
    CZNTDrawObj* obj = hit;
    if (hit->IsA() == TypeCode::FbdIoRect) {
        obj = itemOrSlotItem(hit);
        if (obj == hit) {
            mfi_SelectObj(nullptr, false);
            mf_SetCursor(ZNTCursor::Arrow);
            return;
        }
    }
    if (!obj)
        return;
    if (flags & kShift) {
        mb_RubberBandSelection = 0;
        auto* block = dynamic_cast<CZNTBlockItem*>(obj);
        const bool selected = IsSelected(obj);
        if (!selected && block && block->mfb_IsSubFbdIoPin()) {
            // Nothing: a sheet's pin icons are not picked one by one.
        } else if (!mC_SelectionList.empty()) {
            if (mC_SelectionList.front()->IsA() == TypeCode::Connect)
                mfi_SelectObj(obj, false);
            else if (selected) {
                mf_DeselectObj(obj);
                mfi_InvalidateObj(obj);
            } else
                mfi_SelectObj(obj, true);
        } else {
            mfi_SelectObj(obj, false);
        }
        mf_ReleaseCapture();
        return;
    }
    if (!(mC_SelectionList.size() > 1 && IsSelected(obj)))
        mfi_SelectObj(obj, false);
    const QPoint handed = mfr_Grid().mfb_Snap() ? snapped : doc;
    const std::vector<CZNTDrawObj*> selection = mC_SelectionList;
    for (CZNTDrawObj* selected : selection)
        selected->OnLButtonDown(this, flags, handed);
    if (ZNTSelectionMove* move = mfp_InFlight<ZNTSelectionMove>())
        move->selectionPressed = true;
}

void CFBDView::mf_CommentPress(QPoint doc)
{
    std::unique_ptr<CZNTComment> comment = mfpC_NewComment(doc, false);
    if (!comment)
        return;
    // Shown where it goes; the release adds it to the sheet.
    mfi_SelectObj(nullptr, false);
    mr_Edit.mf_SetPaletteId(0);
    mf_InvalidateDocRect(comment->mfC_GetRect().Inflated(4, 4));
    mf_BeginInFlight(ZNTNewComment{std::move(comment)});
}

void CFBDView::mf_CommentRelease()
{
    ZNTViewGesture put = mfC_FinishInFlight();
    if (auto* comment = std::get_if<ZNTNewComment>(&put))
        mf_AddNewComment(std::move(comment->comment));
}

std::unique_ptr<CZNTComment> CFBDView::mfpC_NewComment(QPoint doc, bool atMenuPoint)
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    if (!sheet || !sheet->mfpC_GetBaseRect() || !fbd)
        return nullptr;
    const DocRect base = sheet->mfpC_GetBaseRect()->mfC_GetRect();
    const DocRect r(doc.x(), doc.y(), doc.x() + 100, doc.y() + 50);
    const int leftClear = atMenuPoint ? 25 : 24;
    const int rightClear = atMenuPoint ? 14 : 15;
    if (!(r.bottom < base.bottom - 15 && r.right < base.right - rightClear && r.left > base.left + leftClear
          && r.top > base.top + 15)) {
        kal::model::ShowError(13292);
        mf_SetCursor(ZNTCursor::Arrow);
        mr_Edit.mf_PutDownTool();
        mf_ReleaseCapture();
        return nullptr;
    }
    auto comment = std::make_unique<CZNTComment>(r, fbd);
    comment->mf_SetWndId(mi_CurWndId);
    return comment;
}

void CFBDView::mf_AddNewComment(std::unique_ptr<CZNTComment> comment)
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    if (!sheet || !fbd)
        return;
    const int id = fbd->mfi_CreateCommentListId();
    comment->mf_SetId(id);
    CZNTComment* added = comment.release();
    sheet->mf_AddComment(id, added);
    mf_StartUndoStep();
    mpC_UndoBuffer->mf_AddNewObject(added);
    mfi_SelectObj(nullptr, false);
    mr_Edit.mf_SetPaletteId(0);
    fbd->UpdateAllViews();
    fbd->SetModifiedFlag();
    mr_Edit.mf_PutDownTool();
}

// ---------------------------------------------------------------- move

void CFBDView::OnMouseMove(unsigned flags, QPoint point)
{
    FlagScope inHandler(mb_InMouseHandler);
    // The sheet under the pointer takes the keys. One in a window that is
    // not the active one waits for a click: taking the focus would bring
    // its window forward as the pointer passes over it.
    if (!hasFocus() && inActiveFrame(this))
        setFocus(Qt::MouseFocusReason);
    if (mb_PressGivenUp)
        return;
    if (!mfb_IsEditMode()) {
        mf_SetCursor(ZNTCursor::Arrow);
        mr_Edit.mf_PutDownTool();
        return;
    }
    QPoint doc = point;
    mf_ClientToDoc(doc);
    mC_ClientMove = point;
    if (mp_Doc)
        mp_Doc->mf_SetRawPointer(doc);
    const QPoint snapped = mfC_SnapPoint(doc);
    switch (mr_Edit.mfe_Tool()) {
    case ZNTEditTool::Place: case ZNTEditTool::Comment: mf_SetCursor(ZNTCursor::Cross); break;
    case ZNTEditTool::Wire: mf_WireMove(flags, doc); break;
    case ZNTEditTool::Select: case ZNTEditTool::Rectangle: case ZNTEditTool::Oval: case ZNTEditTool::Line:
        mf_SelectMove(flags, doc, snapped);
        break;
    }
    if (mfb_IsPinWireMode())
        mf_SetCursor(ZNTCursor::Cross);
}

void CFBDView::mf_SelectMove(unsigned flags, QPoint doc, QPoint snapped)
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    CZNTFbdBaseRect* base = sheet ? sheet->mfpC_GetBaseRect() : nullptr;
    if (!base)
        return;
    CZNTDrawObj* hit = sheet->mfpC_HitTest(doc);
    if (mfp_InFlight<ZNTSlotDrag>()) {
        CZNTDrawObj* target = mC_SelectionList.empty() ? hit : mC_SelectionList.front();
        if (target)
            target->OnMouseMove(this, flags, doc);
        mfp_PressRecord()->mf_Step(mfC_DragHeld());
        return;
    }
    // A slot, or the frame's handle, under the pointer shows its cursor,
    // unless the pointer carries something along.
    const bool carrying = std::holds_alternative<ZNTSelectionMove>(mC_InFlight)
        || std::holds_alternative<ZNTRubberBand>(mC_InFlight) || mfb_WireInFlight();
    if (hit && hit->IsA() == TypeCode::FbdIoRect && !carrying) {
        hit->OnMouseMove(this, flags, doc);
        return;
    }
    base->OnMouseMove(this, flags, doc);
    if (base->mfi_GetDragHandle() && !carrying)
        return;
    if (ZNTRubberBand* band = mfp_InFlight<ZNTRubberBand>()) {
        if (mfb_HasCapture()) {
            const QRect old = band->mfC_Rect();
            band->corner = mC_ClientMove;
            viewport()->update(old.united(band->mfC_Rect()).adjusted(-2, -2, 2, 2));
        }
        return;
    }
    const QPoint handed = mfr_Grid().mfb_Snap() ? snapped : doc;
    const std::vector<CZNTDrawObj*> selection = mC_SelectionList;
    const QPoint scroll = mfC_GetScrollPos();
    const QPoint origin = mfC_ScrollOrigin();
    for (CZNTDrawObj* obj : selection) {
        obj->OnMouseMove(this, flags, handed);
        if (mfb_PulledOut(obj, base->mfC_GetRect().Normalized())) {
            mfi_DragObject(obj, flags, doc);
            return;
        }
    }
    mf_ScrollToPointedObject(scroll, doc);
    mf_SelectionFollowsScroll(origin);
    if (ZNTDragStart* record = mfp_PressRecord())
        record->mf_Step(mfC_DragHeld());
}

// A block or comment pulled across the sheet's edge leaves the window as a
// drag; user functions and link signals never do.
bool CFBDView::mfb_PulledOut(const CZNTDrawObj* obj, const DocRect& base) const
{
    const bool comment = obj->IsA() == TypeCode::Comment;
    const auto* block = dynamic_cast<const CZNTBlockItem*>(obj);
    if (!comment && !block)
        return false;
    if (block && !QByteArray("BIJKMNOP").contains(char(block->mfui_GetDeviceLetter())))
        return false;
    const DocRect r = obj->mfC_GetRect().Normalized();
    if (r.right < base.left - 18 || r.bottom < base.top - 18)
        return true;
    const DocRect client = mfC_GetClientDocRect();
    return (r.top > base.bottom + 42 || r.left > base.right + 92) && (r.top > client.bottom - 30 || r.left > client.right - 30);
}

// ---------------------------------------------------------------- release

void CFBDView::OnLButtonUp(unsigned flags, QPoint point)
{
    FlagScope inHandler(mb_InMouseHandler);
    const auto settle = qScopeGuard([this] { mf_ReleaseSettles(); });
    if (mfb_PressEnds())
        return;
    QPoint doc = point;
    mf_ClientToDoc(doc);
    if (!mfb_IsEditMode()) {
        mf_ReleaseCapture();
        mf_RunStateRelease(doc);
        return;
    }
    switch (mr_Edit.mfe_Tool()) {
    case ZNTEditTool::Place: mf_PlaceRelease(flags, doc); break;
    case ZNTEditTool::Wire: mf_WireRelease(flags, doc); break;
    case ZNTEditTool::Select: case ZNTEditTool::Rectangle: case ZNTEditTool::Oval: case ZNTEditTool::Line:
        mf_SelectRelease(flags, doc);
        break;
    case ZNTEditTool::Comment:
        mf_CommentRelease();
        mf_ReleaseBookkeeping();
        break;
    }
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_RefreshCommandStates();
}

void CFBDView::mf_RunStateRelease(QPoint doc)
{
    auto* block = dynamic_cast<CZNTBlockItem*>(mfpC_HitTest(doc));
    if (!block || block->IsA() == TypeCode::Sig)
        return;
    if (!mpC_ClickTimer) {
        mpC_ClickTimer = new QTimer(this);
        mpC_ClickTimer->setSingleShot(true);
        connect(mpC_ClickTimer, &QTimer::timeout, this, [this] { OnClickTimer(); });
    }
    mi_ClickObjectId = block->mfi_GetId();
    mpC_ClickTimer->start(QApplication::doubleClickInterval());
}

void CFBDView::OnClickTimer()
{
    // No double click came: the click operates the block's device.
    CZNTBlockMap* blocks = mp_Doc ? mp_Doc->mf_GetBlockItemsMap() : nullptr;
    CZNTBlockItem* block = blocks ? blocks->Lookup(quint16(mi_ClickObjectId)) : nullptr;
    mi_ClickObjectId = -1;
    if (block && !mfb_IsEditMode())
        block->mf_TestDevice();
}

void CFBDView::mf_SelectRelease(unsigned flags, QPoint doc)
{
    mC_LastUpPoint = doc;
    // A wire now following the pointer keeps what its press found: it is
    // put back when the wire is given up.
    if (mf_PinRelease(flags, doc))
        return;
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    CZNTFbdBaseRect* base = sheet ? sheet->mfpC_GetBaseRect() : nullptr;
    if (mfp_InFlight<ZNTSlotDrag>()) {
        std::get<ZNTSlotDrag>(mfC_FinishInFlight()).press.mfb_End(mfC_DragHeld());
        mfi_SelectObj(nullptr, false);
        mf_ReleaseCapture();
        return;
    }
    if (base && base->mfi_GetDragHandle()) {
        base->OnLButtonUp(this, flags, doc);
        mr_Edit.mf_PutDownTool();
        base->mf_ResetDragHandle();
        mfb_EndPressRecord();
        return;
    }
    mf_ReleaseSelection(flags, doc);
    mfb_EndPressRecord();
    if (mfp_InFlight<ZNTRubberBand>()) {
        const auto band = std::get<ZNTRubberBand>(mfC_FinishInFlight());
        // From the anchor to the pointer, as dragged: its centre is where a
        // user function made of the selection goes.
        mf_SelectInRect(DocRect(band.anchor, band.corner));
        mb_SelectionFlag = 0;
        viewport()->update();
    }
    mf_SetCursor(ZNTCursor::Arrow);
    mr_Edit.mf_PutDownTool();
    mf_ReleaseBookkeeping();
}

void CFBDView::mf_ReleaseSelection(unsigned flags, QPoint doc)
{
    const std::vector<CZNTDrawObj*> selection = mC_SelectionList;
    // Let go where it was pressed, a drag moves nothing: not even by the
    // step its first move took onto the grid (a block of a new function's
    // sheet lies off the grid).
    const bool backOnPress =
        mfr_Grid().mfb_Snap() ? mfC_SnapPoint(doc) == mfC_SnapPoint(mC_PressPoint) : doc == mC_PressPoint;
    for (CZNTDrawObj* obj : selection)
        if (ZNTObjectDrag* drag = mfp_DragOf(obj); backOnPress && drag && drag->dragging)
            obj->mf_CancelMove(this, *drag);
    for (CZNTDrawObj* obj : selection) {
        if (!IsSelected(obj))
            continue;
        // A block pressed and let go without the pointer leaving the press
        // was clicked, not moved: it is neither put into a slot nor refused
        // (nor is the undo store emptied) where it already lay, over the
        // frame's edge or not.
        const ZNTObjectDrag* drag = mfp_DragOf(obj);
        if (dynamic_cast<CZNTBlockItem*>(obj) && !(drag && (drag->dragging || drag->mfb_HasMoved()))) {
            mf_ReleaseCapture();
            continue;
        }
        obj->OnLButtonUp(this, flags, doc);
    }
}

void CFBDView::mf_ReleaseBookkeeping()
{
    mf_ReleaseCapture();
    if (mfb_SelectionPressed())
        mf_SaveMoveForUndo();
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
}

void CFBDView::mf_SelectInRect(const DocRect& clientRect)
{
    DocRect r = clientRect;
    mf_ClientToDoc(r);
    r.NormalizeRect();
    if (CZNTBlockMap* blocks = mp_Doc ? mp_Doc->mf_GetBlockItemsMap() : nullptr)
        for (const auto& entry : *blocks) {
            CZNTBlockItem* block = entry.value;
            if (block && block->mfi_GetWndId() == mi_CurWndId && block->mfb_Intersects(r) && !block->mfb_IsVacantSig()
                && !block->mfb_IsSubFbdIoPin())
                mfi_SelectObj(block, true);
        }
    if (CFBDWnd* sheet = mfpC_GetCurFbdWnd())
        for (const auto& entry : sheet->mf_GetCommentMap())
            if (entry.value && entry.value->mfb_Intersects(r))
                mfi_SelectObj(entry.value, true);
    mb_RubberBandSelection = 1;
    mi_NewUFPosX = (r.left + r.right) / 2;
    mi_NewUFPosY = (r.top + r.bottom) / 2;
}

// ---------------------------------------------------------------- giving up

bool CFBDView::mfb_WireInFlight() const
{
    return mfpC_WireBeingDrawn() != nullptr;
}

void CFBDView::mf_CancelMouseAction()
{
    if (mfb_AnyInFlight())
        mf_CancelDrag();
    mf_ReleaseCapture();
    CZNTEditorHost* host = mfp_EditorHost();
    if (mr_Edit.mfe_Tool() != ZNTEditTool::Select) {
        mr_Edit.mf_Disarm();
        // A new user function's placing goes down with its button.
        if (host)
            host->mf_SetUserFuncBarButton(kNewUserFuncButton, false);
    }
    mf_SetCursor(ZNTCursor::Arrow);
    if (host)
        host->mf_RefreshCommandStates();
    mf_GestureMayEnd();
}

// The gesture is given up: a drag's objects end their drag, a wire being
// drawn goes, and the press record puts back all the press found, every
// object, the frame and what follows it, the wires and the modified state.
void CFBDView::mf_CancelDrag()
{
    mf_GiveUpInFlight();
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
}

// The selection's objects end their drag; the frame lets go of its handle.
void CFBDView::mf_EndDragGivenUp(ZNTObjectDrags* drags)
{
    const std::vector<CZNTDrawObj*> selection = mC_SelectionList;
    for (CZNTDrawObj* obj : selection)
        if (ZNTObjectDrag* drag = drags ? drags->mfp_Find(obj) : nullptr)
            obj->mf_CancelMove(this, *drag);
    if (CFBDWnd* sheet = mfpC_GetCurFbdWnd(); sheet && sheet->mfpC_GetBaseRect())
        sheet->mfpC_GetBaseRect()->mf_ResetDragHandle();
}

void CFBDView::mf_DropDrawnWire(CZNTConnect* wire, bool pinWire)
{
    if (pinWire)
        mf_DiscardPinWire(wire);
    else
        mf_DropWire(wire);
}

void CFBDView::mf_GiveUpGesture()
{
    mf_GiveUpKeepingWireTool();
}

void CFBDView::mf_GiveUpKeepingWireTool()
{
    // Only the wire being drawn is given up; the wire tool stays armed.
    const bool wireTool = mr_Edit.mfb_WireToolHeld() && (mr_Edit.mfe_Tool() == ZNTEditTool::Wire || mfb_IsPinWireMode());
    mf_CancelMouseAction();
    if (wireTool) {
        mr_Edit.mf_SetTool(ZNTEditTool::Wire);
        mr_Edit.mf_HoldWireTool(true);
        if (CZNTEditorHost* host = mfp_EditorHost())
            host->mf_RefreshCommandStates();
    }
}

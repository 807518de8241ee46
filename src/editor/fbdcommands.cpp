// The FBD view's own commands: the wire tool, select all, the double
// click on a diagram object.
#include "editor/viewdialogs.h"
#include "editor/editstate.h"
#include "editor/toolcursor.h"
#include "editor/fbdview.h"

#include "appstate/zntapp.h"
#include "blocks/logic/paramedit.h"
#include "editor/editorhost.h"
#include "appstate/commandids.h"
#include "kinds/typecodes.h"
#include "blocks/factory/blockfactory.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/doc.h"
#include "model/fbdwnd.h"
#include "model/userfunc.h"
#include "userfunc/ufnames.h"

#include "editor/undobuffer.h"
#include "model/fbdbaserect.h"
#include "model/grid.h"
#include "model/fbddoc.h"
#include "model/iorect.h"
#include "model/messages.h"
#include "model/onlineservices.h"
#include "model/services.h"
#include "model/settingsstore.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace cmd = kal::app::cmd;

bool CFBDView::mfb_RunCommand(int id)
{
    mpC_UndoBuffer->mf_NoteWires(CZNTWireCourses::mfC_Take(mp_Doc));
    mpC_UndoBuffer->mf_NoteFrames(CZNTSheetFrames::mfC_Take(mp_Doc));
    mpC_UndoBuffer->mf_NoteBlocks(CZNTBlockRecords::mfC_Take(mp_Doc));
    if (mfb_UserFuncCommand(id))
        return true;
    switch (id) {
    case cmd::InsertWire: OnWireTool(); return true;
    case cmd::ChangeCurrentValue:
        // Current values exist only while a simulation or monitoring runs.
        if (!mfb_IsEditMode())
            OnChangeCurrentValue();
        return true;
    case cmd::OpenParams: OnOpenParamDialog(); return true;
    case cmd::OptSubSheetPins:
        if (mfb_IsEditMode())
            OnChangeUserFuncPins();
        return true;
    case cmd::BaseRectColor: OnBaseRectColor(); return true;
    case cmd::MakeUserFunc:
        if (mfb_IsEditMode())
            OnMakeUserFunc();
        return true;
    case cmd::Comment:
        if (mfb_IsEditMode())
            OnInsertComment();
        return true;
    case cmd::EditSelectAll:
        if (!mfb_IsEditMode())
            return true;
        OnEditSelectAll();
        return true;
    case cmd::ControllerType0:
    case cmd::ControllerType0 + 1:
    case cmd::ControllerType0 + 2:
        if (mfb_IsEditMode())
            OnControllerType(id - cmd::ControllerType0);
        return true;
    default: return CZNTView::mfb_RunCommand(id);
    }
}

bool CFBDView::mfb_IsCommandEnabled(int id, bool& checked) const
{
    if (bool enabled = false; mfb_UserFuncCommandState(id, enabled, checked))
        return enabled;
    switch (id) {
    case cmd::InsertWire:
        if (mr_Edit.mfe_Tool() != ZNTEditTool::Wire && !mfb_IsPinWireMode())
            mr_Edit.mf_HoldWireTool(false);
        checked = mr_Edit.mfe_Tool() == ZNTEditTool::Wire || mfb_IsPinWireMode();
        return mfb_IsEditMode();
    case cmd::EditSelectAll:
    case cmd::Comment:
        checked = false;
        return mfb_IsEditMode();
    case cmd::ChangeCurrentValue:
        checked = false;
        // The item belongs to the object under the last context menu, not to
        // a block a search selected while the program runs.
        return !mfb_IsEditMode() && mb_CanChangeCurVal;
    case cmd::OpenParams:
        checked = false;
        if (!mfb_IsEditMode())
            return mb_CanOpenParams != 0;
        return mC_SelectionList.size() == 1 && mC_SelectionList.front()->IsA() != TypeCode::Connect;
    case cmd::OptSubSheetPins:
        checked = false;
        return mfb_IsEditMode() && mi_CurWndId > 0;
    case cmd::BaseRectColor:
        checked = false;
        return mfpC_GetCurFbdWnd() != nullptr;
    case cmd::MakeUserFunc:
        checked = false;
        return mfb_IsEditMode() && mC_SelectionList.size() > 1;
    case cmd::ControllerType0:
    case cmd::ControllerType0 + 1:
    case cmd::ControllerType0 + 2: {
        const CFBDDoc* fbd = mfpC_FbdDoc();
        checked = fbd && int(fbd->mfui_GetTargetPLC()) == id - cmd::ControllerType0;
        return fbd && mfb_IsEditMode();
    }
    default: return CZNTView::mfb_IsCommandEnabled(id, checked);
    }
}

void CFBDView::OnWireTool()
{
    if (mr_Edit.mfe_Tool() == ZNTEditTool::Wire) {
        mr_Edit.mf_PutDownTool();
    } else {
        mr_Edit.mf_SetTool(ZNTEditTool::Wire);
        mr_Edit.mf_HoldWireTool(true);
    }
    mfi_SelectObj(nullptr, false);
    kal::editor::ShowToolCursor(*this);
    // The user-function placing is put down with its button.
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_SetUserFuncBarButton(kNewUserFuncButton, false);
}

void CFBDView::OnEditSelectAll()
{
    mb_RubberBandSelection = 0;
    mfi_SelectObj(nullptr, false);
    if (CZNTBlockMap* blocks = mp_Doc ? mp_Doc->mf_GetBlockItemsMap() : nullptr)
        for (const auto& entry : *blocks) {
            CZNTBlockItem* block = entry.value;
            if (block && block->mfi_GetWndId() == mi_CurWndId && !block->mfb_IsVacantSig() && !block->mfb_IsSubFbdIoPin())
                mfi_SelectObj(block, true);
        }
    if (CFBDWnd* sheet = mfpC_GetCurFbdWnd())
        for (const auto& entry : sheet->mf_GetCommentMap())
            if (entry.value)
                mfi_SelectObj(entry.value, true);
    mb_SelectionFlag = 0;
}

// ---------------------------------------------------------------- double click

void CFBDView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CZNTView::mouseDoubleClickEvent(event);
        return;
    }
    unsigned flags = 1;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= kShift;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= kControl;
    OnLButtonDblClk(flags, event->position().toPoint());
}

void CFBDView::OnLButtonDblClk(unsigned flags, QPoint point)
{
    // A dialog does not open over a wire still following the pointer.
    if (mfb_WireInFlight())
        mf_EndGesture();
    QPoint doc = point;
    mf_ClientToDoc(doc);
    // A monitored second-series controller is asked whether its data are
    // write-protected now; otherwise nothing protects them.
    if (mp_Doc && mp_Doc->mfb_IsMonitoring() && mp_Doc->mfi_Series() == 1) {
        if (CZNTOnlineServices* online = mp_Doc->mfr_Services().mp_Online)
            online->mf_ReadWriteProtection(*mp_Doc);
    } else if (mp_Doc) {
        mp_Doc->mfr_ProgramData().mi_PLCWriteProtect = 0;
    }
    bool opened = false;
    mf_RunGuarded({ZNTEditKind::Dialog, 0}, [this, doc, &opened] { opened = mfb_OpenDisplayManagerAt(doc); });
    if (opened)
        return;
    CZNTDrawObj* obj = mfpC_HitTest(doc);
    if (!obj)
        return;
    if (!mfb_IsEditMode()) {
        if (!dynamic_cast<CZNTBlockItem*>(obj) && obj->IsA() != TypeCode::FbdIoRect)
            return;
        if (obj->IsA() == TypeCode::Sig || obj->IsA() == TypeCode::FbdIoRect) {
            mfi_TestDeviceAt(obj);
            return;
        }
        if (mpC_ClickTimer)
            mpC_ClickTimer->stop();
    }
    const unsigned objFlags = obj->IsA() == TypeCode::FbdTitleRect ? unsigned(mi_CurWndId) : flags;
    mf_RunGuarded({ZNTEditKind::Dialog, int(obj->IsA())}, [obj, objFlags] { obj->OnLButtonDblClk(objFlags); });
    if (auto* uf = dynamic_cast<CZNTUserFunc*>(obj)) {
        mC_UFName = uf->mfC_GetIconName();
        mi_UFBitInputs = uf->mfi_GetBitInputCount();
        mi_UFBitOutputs = uf->mfi_GetBitOutputCount();
        mi_UFWordInputs = uf->mfi_GetWordInputCount();
        mi_UFWordOutputs = uf->mfi_GetWordOutputCount();
        mb_UFRemembered = 1;
    }
}

// ---------------------------------------------------------------- comment

// From the context menu the comment goes to the menu point on the grid;
// otherwise the comment tool is armed for the next click.
void CFBDView::OnInsertComment()
{
    if (!mb_InsertAtMenuPoint) {
        mr_Edit.mf_SetTool(ZNTEditTool::Comment);
        mr_Edit.mf_SetPaletteId(0);
        mfi_SelectObj(nullptr, false);
        mf_SetCursor(ZNTCursor::Cross);
        return;
    }
    mb_InsertAtMenuPoint = 0;
    mb_InsertOnWire = 0;
    // Snapped as a block's corner: off the frame's top and bottom edges too.
    QPoint p = mC_MenuPoint;
    if (mfr_Grid().mfb_Snap())
        mf_GridTopLeft(p);
    // A command has no release to wait for: the comment goes in at once.
    if (std::unique_ptr<CZNTComment> comment = mfpC_NewComment(p, true))
        mf_AddNewComment(std::move(comment));
}

// ---------------------------------------------------------------- context menu

void CFBDView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu's commands act on the sheet as it lies: a wire or drag under
    // way is given up first.
    mf_EndGesture();
    QPoint client = event->pos();
    if (event->reason() == QContextMenuEvent::Keyboard && !mC_SelectionList.empty()) {
        // The menu key: at the first selected object.
        QPoint corner = mC_SelectionList.front()->mfC_GetRect().TopLeft();
        mf_DocToClient(corner);
        client = corner;
    }
    // The menu is this call's own: a command that closes the view leaves it
    // to be freed here, and nothing of the view is touched after it ran.
    if (std::unique_ptr<QMenu> menu{mfpC_PrepareContextMenu(client)})
        menu->exec(viewport()->mapToGlobal(client));
}

QMenu* CFBDView::mfpC_PrepareContextMenu(QPoint client)
{
    QPoint doc = client;
    mf_ClientToDoc(doc);
    mC_PressPoint = mC_ActionPoint = doc;
    // The next paste goes to this point.
    mb_PasteAtOffset = 0;
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    if (!sheet || !sheet->mfpC_GetBaseRect())
        return nullptr;
    CZNTDrawObj* hit = sheet->mfpC_HitTest(doc);
    // Even where no menu follows: the running commands answer for this
    // point now, not for the object under the last menu.
    mf_NoteRunningMenuObject(mfb_IsEditMode() ? nullptr : hit);
    const DocRect base = sheet->mfpC_GetBaseRect()->mfC_GetRect();
    // The sheet's frame, 12 wider on either side: above, below or further
    // out there is no menu.
    if (doc.x() < base.left - 12 || doc.x() > base.right + 12 || doc.y() < base.top || doc.y() > base.bottom)
        return nullptr;
    // "Register" is offered while the program has a user function.
    CFBDDoc* fbd = mfpC_FbdDoc();
    mb_CanRegisterUF = fbd && kal::userfunc::mfb_HasUserFunc(*fbd) ? 1 : 0;
    if (mfb_IsEditMode()) {
        if (hit && hit->IsA() == TypeCode::FbdIoRect) {
            auto* slot = static_cast<CZNTFbdIoRect*>(hit);
            if (slot->mfb_IsIconPresent()) {
                hit = slot->mfpC_GetItem();
            } else {
                mfi_SelectObj(nullptr, false);
                mf_SetCursor(ZNTCursor::Arrow);
            }
        }
        if (hit && hit->IsA() != TypeCode::FbdIoRect)
            mfi_SelectObj(hit, IsSelected(hit));
    }
    return mfpC_CreateContextMenu(doc, hit);
}

// ---------------------------------------------------------------- block commands

// While running, what the object under the context menu offers: a current
// value to change, a parameter dialog to open.
void CFBDView::mf_NoteRunningMenuObject(const CZNTDrawObj* hit)
{
    using namespace TypeCode;
    static constexpr int kCurrentValueKinds[] = {Delay,       OneShot,       Flicker,       Counter, RetTimer,
                                                 UDCounter,   DelayAlt,      DelayOneShot,  RandomOneShot,
                                                 SpeedDetect, PWM,           PID,           SMR};
    const int kind = hit ? int(hit->IsA()) : 0;
    mb_CanChangeCurVal = std::find(std::begin(kCurrentValueKinds), std::end(kCurrentValueKinds), kind) !=
                         std::end(kCurrentValueKinds);
    mb_CanOpenParams = hit && kind != Sig && kind != FbdIoRect && kind != Connect;
}

void CFBDView::OnOpenParamDialog()
{
    mC_CmdPoint = mC_ActionPoint;
    if (mfb_IsEditMode()) {
        if (!mC_SelectionList.empty())
            mf_RunGuarded({ZNTEditKind::Dialog, int(mC_SelectionList.front()->IsA())},
                          [obj = mC_SelectionList.front()] { obj->OnLButtonDblClk(1); });
        return;
    }
    QPoint client = mC_CmdPoint;
    mf_DocToClient(client);
    OnLButtonDblClk(1, client);
}

// The block under the last context menu, else the one selected block.
void CFBDView::OnChangeCurrentValue()
{
    mC_CmdPoint = mC_ActionPoint;
    auto* block = dynamic_cast<CZNTBlockItem*>(mfpC_HitTest(mC_CmdPoint));
    mf_RunGuarded({ZNTEditKind::Dialog, block ? int(block->IsA()) : 0},
                  [block] { kal::logic::ChangeCurrentValueCommand(block, true); });
}

// The pins of the user function whose sheet this view shows.
void CFBDView::OnChangeUserFuncPins()
{
    if (auto* uf = dynamic_cast<CZNTUserFunc*>(mp_Doc ? mp_Doc->mfpC_GetBlockItem(mi_CurWndId + 9899) : nullptr))
        uf->OnLButtonDblClk(1);
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
}

// Every sheet of the program takes the colour chosen for this one.
void CFBDView::OnBaseRectColor()
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    auto* fbd = mfpC_FbdDoc();
    if (!sheet || !fbd)
        return;
    unsigned color = sheet->mfui_GetBaseRectColor();
    CZNTViewDialogs* dialogs = mfp_Dialogs();
    if (!dialogs || !dialogs->mfb_AskColor(this, color))
        return;
    for (const auto& entry : fbd->mf_GetFbdWndMap())
        if (entry.value)
            entry.value->mf_SetBaseRectColor(color);
    fbd->SetModifiedFlag();
    fbd->UpdateAllViews();
}

// One of the three first-series types straight away, without the dialog.
void CFBDView::OnControllerType(int type)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    if (!fbd)
        return;
    fbd->mf_ChangeTargetPLC(type);
    kal::model::CZNTSettings::mf_WriteInt("LastOrlanControllerType", type);
    mp_Doc->UpdateAllViews();
}

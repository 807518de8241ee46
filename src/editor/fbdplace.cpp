// Placing the armed palette object on an FBD sheet: input and output
// signals into the slots along the frame (taking over the vacant signal
// there), special, link and sensor-error signals and function blocks onto
// the free sheet, new user functions with their own sheet, and the end of
// the placing at the release. What has no room on the sheet is refused at
// the press, before it is made or numbered.
#include "editor/fbdview.h"

#include "blocks/factory/blockfactory.h"
#include "editor/editorhost.h"
#include "editor/editstate.h"
#include "editor/placingdialogs.h"
#include "editor/placingroom.h"
#include "editor/undobuffer.h"
#include "kinds/typecodes.h"
#include "model/accusiginfo.h"
#include "model/blockitem.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/grid.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/userfunc.h"
#include "model/userfuncdlg.h"

using kal::model::ShowError;

namespace {

// The user-function bar's button that arms a new function.

bool isUserIconId(const CZNTDoc* program, int id)
{
    const CZNTAccUSigInfo* info = program ? program->mfpC_GetAccUSigInfo(quint16(id)) : nullptr;
    return info && info->mi_Kind != 3 && !(id >= 20100 && id <= 20405);
}

} // namespace

// ---------------------------------------------------------------- the factory

CZNTDrawObj* CFBDView::mfpC_CreateBlockItem(int x, int y, unsigned letter, unsigned number, int bitInputs,
                                            int wordInputs, int bitOutputs, int wordOutputs, int height)
{
    kal::factory::ZNTUserFuncShape shape{bitInputs, wordInputs, bitOutputs, wordOutputs, height, {}};
    if (mb_RegdUserFuncChosen)
        shape.registeredName = mC_RegdUserFuncName;
    CZNTDrawObj* obj = kal::factory::mfpC_CreatePaletteObject(mr_Edit.mfi_PaletteId(), QPoint(x, y), letter, number, mp_Doc, shape);
    if (obj)
        obj->mf_SetWndId(mfi_GetCurWndId());
    return obj;
}

// A placing given up puts its tool down, and with it the new user
// function's button when that armed it.
void CFBDView::mf_EndPlacing()
{
    mf_SetCursor(ZNTCursor::Arrow);
    mr_Edit.mf_PutDownTool();
    mf_ReleaseCapture();
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_SetUserFuncBarButton(kNewUserFuncButton, false);
}

bool CFBDView::mfb_PlacingHasRoom(QPoint p)
{
    if (kal::editor::mfb_PaletteItemHasRoom(this, mp_Doc, mi_CurWndId, mr_Edit.mfi_PaletteId(), p))
        return true;
    mf_EndPlacing();
    return false;
}

// Selects a freshly made object alone and records it for undo.
void CFBDView::mf_RecordPlaced(CZNTDrawObj* obj)
{
    mf_StartUndoStep();
    mpC_UndoBuffer->mf_AddNewObject(obj);
    mfi_SelectObj(obj, false);
    mr_Edit.mf_SetPaletteId(0);
}

// ---------------------------------------------------------------- press

void CFBDView::mf_PlacePress(unsigned flags, QPoint doc, QPoint snapped)
{
    mf_SetCapture();
    mfi_SelectObj(nullptr, false);
    CZNTDrawObj* hit = mfpC_HitTest(doc);
    if (hit && hit->IsA() == TypeCode::FbdIoRect)
        mf_PlaceInSlot(static_cast<CZNTFbdIoRect*>(hit), doc);
    else
        mf_PlaceOnSheet(flags, mfr_Grid().mfb_Snap() ? snapped : doc);
}

void CFBDView::mf_PlaceInSlot(CZNTFbdIoRect* slot, QPoint p)
{
    using namespace kal::editor;
    using kal::factory::mfb_IsAnalogSignalId;
    unsigned letter = 0, number = 0;
    slot->mf_GetDeviceInfo(letter, number);
    const bool inputSlot = letter == 'I' || letter == 'J';
    const int id = mr_Edit.mfi_PaletteId();
    bool fits = false;
    if (isUserIconId(mp_Doc, id)) {
        const int kind = mp_Doc->mfpC_GetAccUSigInfo(quint16(id))->mi_Kind;
        fits = (kind == 0) == inputSlot;
    } else if ((id >= 20200 && id <= 20215) || (id >= 20100 && id <= 20112)) {
        fits = (id >= 20200) == inputSlot;
    } else if ((id >= 20232 && id <= 20241) || (id >= 20216 && id <= 20231) || (id >= 20113 && id <= 20117)) {
        ShowError(13176);
        return;
    } else if (id >= 20300 && id <= 20405) {
        ShowError(13052);
        return;
    }
    CZNTBlockItem* held = slot->mfpC_GetItem();
    const bool occupied = slot->mfb_IsIconPresent() && held && !held->mfb_IsVacantSig();
    if (!fits || occupied) {
        mf_EndPlacing();
        ShowError(occupied ? 13053 : inputSlot ? 13054 : 13055);
        return;
    }
    if (mfb_IsAnalogSignalId(mp_Doc, id) && number > 8) {
        ShowError(13271);
        mf_EndPlacing();
        return;
    }
    CZNTDoc* schematic = mp_Doc->mfpC_GetPartnerDoc();
    CZNTBlockItem* twin = schematic ? schematic->mfpC_GetBlockItem(slot->mfi_GetId()) : nullptr;
    if (twin && !twin->mfb_IsVacantSig()) {
        ShowError(13086);
        mf_EndPlacing();
        return;
    }
    CZNTBlockItem* vacant = held && held->mfb_IsVacantSig() ? held : nullptr;
    if (vacant && mfb_IsAnalogSignalId(mp_Doc, id)) {
        CZNTPin* pin = vacant->mfpC_GetPinObj(0);
        if (pin && pin->mfi_GetRawWireId() != -1) {
            ShowError(33026);
            mf_EndPlacing();
            return;
        }
    }
    if (vacant)
        mp_Doc->mf_RemoveBlockItem(vacant->mfi_GetId());
    mf_StartUndoStep();
    slot->mf_SetIconPresent(true);
    auto* sig = dynamic_cast<CZNTSig*>(mfpC_CreateBlockItem(p.x(), p.y(), letter, number, 0, 0, 0, 0, 0));
    const int sigId = sig ? mp_Doc->mfi_CreateBlockItemsId(letter, number, nullptr) : -1;
    if (sig)
        sig->mf_SetId(sigId);
    if (!sig || !mp_Doc->mf_AddBlockItem(sigId, sig)) {
        // Nothing made, or the memory refused it (the document has said
        // so): the slot keeps its vacant signal.
        if (vacant)
            mp_Doc->mfb_PutBackBlockItem(vacant->mfi_GetId(), vacant);
        slot->mf_SetIconPresent(vacant != nullptr);
        if (!sig)
            ShowError(13161);
        delete sig;
        mf_EndPlacing();
        return;
    }
    if (vacant) {
        sig->mf_TakeOverWires(static_cast<CZNTSig*>(vacant));
    } else {
        sig->mf_SetRect(slot->mfC_GetItemRect());
    }
    if (twin) {
        sig->mf_UpdatePartnerItem(1);
        schematic->UpdateAllViews();
    }
    if (vacant)
        vacant->mf_Remove();
    mpC_UndoBuffer->mf_AddNewObject(sig);
    mfi_SelectObj(sig, false);
    mr_Edit.mf_SetPaletteId(0);
}

// The placing's own refusals come first (a special output used, no link
// number left, no number for the letter); then the frame's room, before a
// dialog asks for anything. A user function has its own test at the press
// and grows the frame.
void CFBDView::mf_PlaceOnSheet(unsigned flags, QPoint p)
{
    const int id = mr_Edit.mfi_PaletteId();
    const CZNTAccUSigInfo* userIcon = mp_Doc ? mp_Doc->mfpC_GetAccUSigInfo(quint16(id)) : nullptr;
    if (id == 20114 || id == 20223) {
        mf_PlaceLinkSignal(flags, p, id == 20114);
        return;
    }
    if (id == 20113 || (id >= 20115 && id <= 20117)) {
        const unsigned k = id == 20113 ? 1 : unsigned(id - 20113);
        if (mp_Doc->mfpC_GetBlockItem('N', k)) {
            ShowError(61708);
            return mf_EndPlacing();
        }
        if (!mfb_PlacingHasRoom(p))
            return;
        CZNTDrawObj* sig = mfpC_CreateBlockItem(p.x(), p.y(), 'N', k, 0, 0, 0, 0, 0);
        if (!sig)
            return mf_EndPlacing();
        sig->mf_SetId(int(11200 + k));
        if (!mp_Doc->mf_AddBlockItem(sig->mfi_GetId(), static_cast<CZNTBlockItem*>(sig))) {
            delete sig;
            return mf_EndPlacing();
        }
        mf_RecordPlaced(sig);
        return;
    }
    if (id == 20240) {
        if (mfb_PlacingHasRoom(p))
            mf_PlaceSensorError(flags, p);
        return;
    }
    // The ASI status bits are system markers M06 and M07 like the clock and
    // status bits around them; only the LCD keys are 'K' signals.
    unsigned letter = 'B';
    if ((id >= 20216 && id <= 20222) || (id >= 20232 && id <= 20241))
        letter = 'M';
    else if (id >= 20224 && id <= 20231)
        letter = 'K';
    // A button of the registered-function palette places that function.
    if (userIcon && userIcon->mi_Kind == 3) {
        if (mfb_UserFuncFitsSheet(p))
            mf_PlaceRegisteredUserFunc(p);
        return;
    }
    if (id == 20380) {
        if (mfb_UserFuncFitsSheet(p))
            mf_PlaceNewUserFunc(p);
        return;
    }
    const int objId = mp_Doc->mfi_CreateBlockItemsId(letter, 0, nullptr);
    if (objId == -1)
        return mf_EndPlacing();
    if (!mfb_PlacingHasRoom(p)) {
        mp_Doc->mf_DecrementId(letter);
        return;
    }
    mf_AddPlacedObject(mfpC_CreateBlockItem(p.x(), p.y(), letter, unsigned(objId), 0, 0, 0, 0, 0), objId, letter);
}

// Puts a new free-sheet object into the document, or gives everything back
// when it cannot be made or does not fit the controller. TRUE when placed.
bool CFBDView::mf_AddPlacedObject(CZNTDrawObj* obj, int id, unsigned letter)
{
    auto* block = dynamic_cast<CZNTBlockItem*>(obj);
    if (!block) {
        delete obj;
        mp_Doc->mf_DecrementId(letter);
        if (mp_Doc->mfr_ProgramData().mb_CodeFits.load())
            ShowError(13161);
        mf_EndPlacing();
        return false;
    }
    block->mf_SetId(id);
    block->mf_SetWndId(mi_CurWndId);
    const bool added = mp_Doc->mf_AddBlockItem(id, block);
    mf_StartUndoStep();
    if (!added) {
        // The document has already said why and taken the object out.
        delete block;
        mf_EndPlacing();
        mr_Edit.mf_SetPaletteId(0);
        mp_Doc->UpdateAllViews();
        return false;
    }
    mpC_UndoBuffer->mf_AddNewObject(block);
    mfi_SelectObj(block, false);
    mr_Edit.mf_SetPaletteId(0);
    mp_Doc->UpdateAllViews();
    return true;
}

void CFBDView::mf_PlaceLinkSignal(unsigned flags, QPoint p, bool output)
{
    int n = mp_Doc->mfi_GetFreeLinkSigNum(output ? 1 : 0);
    if (n == -1)
        return mf_EndPlacing();
    if (!mfb_PlacingHasRoom(p))
        return;
    CZNTLinkIODlg dlg(output ? 1 : 0, n, mp_Doc);
    if (dlg.exec() != QDialog::Accepted)
        return mf_EndPlacing();
    n = dlg.mfi_GetNumber();
    const unsigned letter = output ? 'A' : 'E';
    auto* sig = static_cast<CZNTBlockItem*>(mfpC_CreateBlockItem(p.x(), p.y(), letter, unsigned(n), 0, 0, 0, 0, 0));
    if (!mfb_AddNotedSignal(sig, (output ? 11400 : 10200) + n, dlg))
        return;
    if (!output)
        mf_FinishDialogPlacing(sig, flags, p);
}

void CFBDView::mf_PlaceSensorError(unsigned flags, QPoint p)
{
    CZNTSensorErrorDlg dlg(mp_Doc);
    if (dlg.exec() != QDialog::Accepted)
        return mf_EndPlacing();
    const int id = mp_Doc->mfi_CreateBlockItemsId('M', 0, nullptr);
    if (id == -1)
        return mf_EndPlacing();
    auto* sig = static_cast<CZNTBlockItem*>(
        mfpC_CreateBlockItem(p.x(), p.y(), 'M', unsigned(dlg.mfi_GetNumber()), 0, 0, 0, 0, 0));
    if (mfb_AddNotedSignal(sig, id, dlg))
        mf_FinishDialogPlacing(sig, flags, p);
}

// A signal made after a dialog goes into the document with the dialog's
// comment and flags; FALSE when the document refused it.
bool CFBDView::mfb_AddNotedSignal(CZNTBlockItem* sig, int id, const CZNTSignalNoteBox& note)
{
    sig->mf_SetId(id);
    if (!mp_Doc->mf_AddBlockItem(id, sig)) {
        delete sig;
        mf_EndPlacing();
        return false;
    }
    sig->mf_SetCommentInfo(note.mfC_GetComment(), note.mfb_ShowComment(), note.mfb_ShowSigNum(), 1);
    mf_RecordPlaced(sig);
    return true;
}

// A signal placed after a dialog ends its placing at once: the release
// that follows finds nothing selected.
void CFBDView::mf_FinishDialogPlacing(CZNTBlockItem* sig, unsigned flags, QPoint p)
{
    sig->mf_EndPlacing(this, flags, p);
    mf_SetCursor(ZNTCursor::Arrow);
    mfi_SelectObj(nullptr, false);
    mp_Doc->SetModifiedFlag();
    mp_Doc->mf_DisplayUsedMemory();
}

// A user function's corner at `p` must keep the block off the frame's top,
// left and right edges (the release checks the bottom); else 13068 and the
// tool goes off.
bool CFBDView::mfb_UserFuncFitsSheet(QPoint p)
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    if (!sheet || !sheet->mfpC_GetBaseRect())
        return false;
    const DocRect base = sheet->mfpC_GetBaseRect()->mfC_GetRect();
    if (p.y() - 14 < base.top || p.x() - 14 < base.left || p.x() + 62 > base.right) {
        ShowError(13068);
        mf_EndPlacing();
        return false;
    }
    return true;
}

void CFBDView::mf_PlaceNewUserFunc(QPoint p)
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    if (!sheet || !fbd)
        return;
    CZNTUserFunc::Properties props;
    CZNTUserFuncDlg dlg(props);
    // The new-function button, down since it armed the placing, comes up
    // once the dialog is answered.
    CZNTEditorHost* host = mfp_EditorHost();
    if (dlg.exec() != QDialog::Accepted)
        return mf_EndPlacing();
    mb_RegdUserFuncChosen = 0;
    const CZNTUserFunc::Properties chosen = dlg.mfC_GetProperties();
    const int id = fbd->mfi_CreateBlockItemsId('F', 0, nullptr);
    if (id == -1)
        return mf_EndPlacing();
    const int s = id - 9899;
    fbd->mb_UFKindsFromLists = 0;
    const int height = CZNTUserFunc::mfi_IconHeightFor(chosen.bitInputs + chosen.wordInputs,
                                                     chosen.bitOutputs + chosen.wordOutputs);
    CZNTDrawObj* obj = mfpC_CreateBlockItem(p.x(), p.y(), 'F', unsigned(s), chosen.bitInputs, chosen.wordInputs,
                                            chosen.bitOutputs, chosen.wordOutputs, height);
    if (auto* uf = dynamic_cast<CZNTUserFunc*>(obj))
        uf->mf_SetCommentInfo(chosen.comment, chosen.showComment, chosen.showSigNum, uf->mfb_GetMntrInfoDspFlag());
    if (host)
        host->mf_SetUserFuncBarButton(kNewUserFuncButton, false);
    if (!mf_AddPlacedObject(obj, id, 'F'))
        return;
    auto* uf = static_cast<CZNTUserFunc*>(obj);
    if (host)
        host->mf_NewSubFbdWnd(s, chosen.bitInputs, chosen.wordInputs, chosen.bitOutputs, chosen.wordOutputs);
    const DocRect r = uf->mfC_GetRect();
    sheet->mf_EnlargeBaseRect(r.right, r.bottom);
    mf_FitScrollToBase();
    mfi_SelectObj(nullptr, false);
    fbd->mf_OpenFbdWnd(s);
}

// ---------------------------------------------------------------- release

void CFBDView::mf_PlaceRelease(unsigned flags, QPoint doc)
{
    if (mC_SelectionList.empty()) {
        if (mp_Doc)
            mp_Doc->mf_DisplayUsedMemory();
    } else {
        CZNTDrawObj* last = mC_SelectionList.back();
        auto* sig = last->IsA() == TypeCode::Sig ? static_cast<CZNTSig*>(last) : nullptr;
        const unsigned letter = sig ? sig->mfui_GetDeviceLetter() : 0;
        if (sig && sig->mfb_IsAnalog() && letter != 'I' && letter != 'J') {
            ShowError(13138);
            // The signal just recorded goes: the guard would keep its step.
            mf_ClearUndoBuffer();
            mf_DeselectObj(sig);
            const int id = sig->mfi_GetId();
            sig->mf_DeleteFromView(this);
            // The refused signal had the next block number: the next block gets it.
            mp_Doc->mf_GiveBackBlockId(id);
        } else {
            if (auto* block = dynamic_cast<CZNTBlockItem*>(last))
                block->mf_EndPlacing(this, flags, doc);
            else
                last->OnLButtonUp(this, flags, doc);
            mfi_SelectObj(nullptr, false);
            mp_Doc->SetModifiedFlag();
            mp_Doc->mf_DisplayUsedMemory();
        }
    }
    // Placed or not, the tool is put down.
    mf_SetCursor(ZNTCursor::Arrow);
    mr_Edit.mf_PutDownTool();
    mf_ReleaseBookkeeping();
}

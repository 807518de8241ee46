// Placing the armed palette object on an FBD sheet: input and output
// signals into the slots along the frame (taking over the vacant signal
// there), special, link and sensor-error signals and function blocks onto
// the free sheet, new user functions with their own sheet, and the end of
// the placing at the release. What has no room on the sheet is refused at
// the press, before it is made or numbered. The press makes the object and
// shows it where it goes; the release puts it into the program.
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

// An analog signal lives only in an input slot.
bool isAnalogOffTheInputs(const CZNTBlockItem* made)
{
    if (!made || made->IsA() != TypeCode::Sig || !static_cast<const CZNTSig*>(made)->mfb_IsAnalog())
        return false;
    const unsigned letter = made->mfui_GetDeviceLetter();
    return letter != 'I' && letter != 'J';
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
    CZNTDrawObj* made = mfpC_CreateBlockItem(p.x(), p.y(), letter, number, 0, 0, 0, 0, 0);
    auto* sig = dynamic_cast<CZNTSig*>(made);
    if (!sig) {
        delete made;
        ShowError(13161);
        mf_EndPlacing();
        return;
    }
    sig->mf_SetId(mp_Doc->mfi_CreateBlockItemsId(letter, number, nullptr));
    // It shows where it goes: over the vacant signal, or in the empty slot.
    sig->mf_SetRect(vacant ? vacant->mfC_GetRect() : slot->mfC_GetItemRect());
    mfb_HoldPlaced(sig, 0, ZNTPlacingEnds::AtRelease, slot);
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
        mf_PlaceLinkSignal(p, id == 20114);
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
        auto* sig = dynamic_cast<CZNTBlockItem*>(mfpC_CreateBlockItem(p.x(), p.y(), 'N', k, 0, 0, 0, 0, 0));
        if (!sig)
            return mf_EndPlacing();
        sig->mf_SetId(int(11200 + k));
        mfb_HoldPlaced(sig, 0, ZNTPlacingEnds::AtRelease);
        return;
    }
    if (id == 20240) {
        if (mfb_PlacingHasRoom(p))
            mf_PlaceSensorError(p);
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
    const int objId = mp_Doc->mfi_PeekBlockItemsId(letter);
    if (objId == -1)
        return mf_EndPlacing();
    if (!mfb_PlacingHasRoom(p))
        return;
    mfb_HoldMadeObject(mfpC_CreateBlockItem(p.x(), p.y(), letter, unsigned(objId), 0, 0, 0, 0, 0), objId, letter,
                       ZNTPlacingEnds::AtRelease);
}

// Holds a new free-sheet object, numbered `id` from `letter`'s next
// number, until the release puts it in; FALSE (the placing ended) when it
// could not be made.
bool CFBDView::mfb_HoldMadeObject(CZNTDrawObj* obj, int id, unsigned letter, ZNTPlacingEnds ends)
{
    auto* block = dynamic_cast<CZNTBlockItem*>(obj);
    if (!block) {
        delete obj;
        if (mp_Doc->mfr_ProgramData().mb_CodeFits.load())
            ShowError(13161);
        mf_EndPlacing();
        return false;
    }
    block->mf_SetId(id);
    block->mf_SetWndId(mi_CurWndId);
    return mfb_HoldPlaced(block, letter, ends);
}

void CFBDView::mf_PlaceLinkSignal(QPoint p, bool output)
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
    mf_NoteSignal(sig, (output ? 11400 : 10200) + n, dlg);
    // The link output is settled by the release like any free-sheet object.
    mfb_HoldPlaced(sig, 0, output ? ZNTPlacingEnds::AtRelease : ZNTPlacingEnds::Settled);
}

void CFBDView::mf_PlaceSensorError(QPoint p)
{
    CZNTSensorErrorDlg dlg(mp_Doc);
    if (dlg.exec() != QDialog::Accepted)
        return mf_EndPlacing();
    const int id = mp_Doc->mfi_PeekBlockItemsId('M');
    if (id == -1)
        return mf_EndPlacing();
    auto* sig = static_cast<CZNTBlockItem*>(
        mfpC_CreateBlockItem(p.x(), p.y(), 'M', unsigned(dlg.mfi_GetNumber()), 0, 0, 0, 0, 0));
    mf_NoteSignal(sig, id, dlg);
    mfb_HoldPlaced(sig, 'M', ZNTPlacingEnds::Settled);
}

// A signal made after a dialog gets its number and the dialog's comment
// and flags.
void CFBDView::mf_NoteSignal(CZNTBlockItem* sig, int id, const CZNTSignalNoteBox& note)
{
    sig->mf_SetId(id);
    sig->mf_SetCommentInfo(note.mfC_GetComment(), note.mfb_ShowComment(), note.mfb_ShowSigNum(), 1);
}

// A signal placed after a dialog ends its placing as soon as it is in:
// the rest of the release finds nothing selected.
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
    const int id = fbd->mfi_PeekBlockItemsId('F');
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
    mfb_HoldMadeObject(obj, id, 'F', ZNTPlacingEnds::NewUserFunc);
}

// A new user function in the program gets its own sheet, opened, and the
// sheet it stands on grows to hold it.
void CFBDView::mf_OpenNewUserFuncSheet(CZNTUserFunc* uf)
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    if (!sheet || !fbd)
        return;
    const int s = int(uf->mfui_GetDeviceNo());
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_NewSubFbdWnd(s, uf->mfi_GetBitInputCount(), uf->mfi_GetWordInputCount(), uf->mfi_GetBitOutputCount(),
                              uf->mfi_GetWordOutputCount());
    const DocRect r = uf->mfC_GetRect();
    sheet->mf_EnlargeBaseRect(r.right, r.bottom);
    mf_FitScrollToBase();
    mfi_SelectObj(nullptr, false);
    fbd->mf_OpenFbdWnd(s);
}

// ---------------------------------------------------------------- release

void CFBDView::mf_PlaceRelease(unsigned flags, QPoint doc)
{
    ZNTPlacing* placing = mfp_InFlight<ZNTPlacing>();
    CZNTBlockItem* made = placing ? placing->preview.get() : nullptr;
    if (isAnalogOffTheInputs(made)) {
        // Refused, it never joined the program, and the step before stays.
        ShowError(13138);
        placing->preview.reset();
        viewport()->update();
    } else {
        if (made)
            mf_PutInPlaced(*placing, flags, doc);
        if (mC_SelectionList.empty()) {
            if (mp_Doc)
                mp_Doc->mf_DisplayUsedMemory();
        } else {
            CZNTDrawObj* last = mC_SelectionList.back();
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

// The object the press made joins the program, taking the number its press
// showed, as one step; then it ends as its kind does. Refused by the
// program's memory (the document has said so), nothing of it stays.
void CFBDView::mf_PutInPlaced(ZNTPlacing& placing, unsigned flags, QPoint doc)
{
    std::unique_ptr<CZNTBlockItem> made = std::move(placing.preview);
    viewport()->update();
    const ZNTNextIds before = mp_Doc->mfr_ProgramData().mfC_NextIds();
    if (!mfb_TakePlacedNumber(placing.numberedBy, *made))
        return mf_EndPlacing();
    if (placing.ends == ZNTPlacingEnds::RegisteredUserFunc)
        return mf_PutInRegisteredUserFunc(std::unique_ptr<CZNTUserFunc>(static_cast<CZNTUserFunc*>(made.release())));
    CZNTBlockItem* placed = mfpC_AddPlaced(std::move(made), placing.slot);
    if (!placed) {
        mp_Doc->mfr_ProgramData().mf_PutBackNextIds(before);
        mf_EndPlacing();
        mr_Edit.mf_SetPaletteId(0);
        return;
    }
    switch (placing.ends) {
    case ZNTPlacingEnds::AtRelease: break;
    case ZNTPlacingEnds::Settled: mf_FinishDialogPlacing(placed, flags, doc); break;
    case ZNTPlacingEnds::NewUserFunc: mf_OpenNewUserFuncSheet(static_cast<CZNTUserFunc*>(placed)); break;
    case ZNTPlacingEnds::RegisteredUserFunc: break;
    }
}

// Adds the object to the program, into `slot` when it has one (taking over
// the vacant signal there, its wires and its twin on the schematic), and
// records it for Undo, selected alone; null when the memory refused it.
CZNTBlockItem* CFBDView::mfpC_AddPlaced(std::unique_ptr<CZNTBlockItem> made, CZNTFbdIoRect* slot)
{
    CZNTBlockItem* held = slot ? slot->mfpC_GetItem() : nullptr;
    CZNTBlockItem* vacant = held && held->mfb_IsVacantSig() ? held : nullptr;
    const bool iconBefore = slot && slot->mfb_IsIconPresent();
    // The vacant signal has the slot's id, which the new signal takes.
    if (vacant)
        mp_Doc->mf_RemoveBlockItem(vacant->mfi_GetId());
    if (slot)
        slot->mf_SetIconPresent(true);
    if (!mp_Doc->mf_AddBlockItem(made->mfi_GetId(), made.get())) {
        if (vacant)
            mp_Doc->mfb_PutBackBlockItem(vacant->mfi_GetId(), vacant);
        if (slot)
            slot->mf_SetIconPresent(iconBefore);
        return nullptr;
    }
    CZNTBlockItem* placed = made.release();
    if (slot)
        mf_SignalTakesSlot(static_cast<CZNTSig*>(placed), slot, vacant);
    mf_StartUndoStep();
    mpC_UndoBuffer->mf_AddNewObject(placed);
    mfi_SelectObj(placed, false);
    mp_Doc->UpdateAllViews();
    return placed;
}

// A signal put into a slot takes over the vacant signal's place and wires,
// and a vacant twin on the schematic becomes its copy.
void CFBDView::mf_SignalTakesSlot(CZNTSig* sig, CZNTFbdIoRect* slot, CZNTBlockItem* vacant)
{
    if (vacant)
        sig->mf_TakeOverWires(static_cast<CZNTSig*>(vacant));
    else
        sig->mf_SetRect(slot->mfC_GetItemRect());
    CZNTDoc* schematic = mp_Doc->mfpC_GetPartnerDoc();
    if (schematic && schematic->mfpC_GetBlockItem(slot->mfi_GetId())) {
        sig->mf_UpdatePartnerItem(1);
        schematic->UpdateAllViews();
    }
    if (vacant)
        vacant->mf_Remove();
}

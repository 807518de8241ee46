// Delete: the selected objects leave the document as one step that Undo
// can take back. A signal leaves its slot to a vacant signal that keeps its
// wires, and its picture in the schematic goes with it; a user function
// takes its sheet's contents with it after one question.
#include "editor/zntview.h"

#include "editor/undobuffer.h"
#include "editor/wordinputs.h"
#include "editor/wordwalk.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/slotletter.h"

#include <algorithm>

using kal::model::isSlotLetter;

namespace {

// Every word input fed by one of the block's word outputs forgets it (the
// walk follows the wires into user functions and out of their sheets), and
// the display manager's cells showing its value show nothing.
void forgetWordOutputs(CZNTView* view, CZNTBlockItem* block)
{
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = block->mfpC_GetPinObj(i);
        if (!pin || pin->mfb_IsBitPin() || pin->mfb_IsInputPin())
            continue;
        // As when a block leaves the program: a function met on a branch
        // inside a sheet is told on the way down too.
        CZNTDoc* doc = view->GetDocument();
        if (CZNTConnect* wire = doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId()); wire && mfpC_FbdHostOf(doc))
            CZNTWordWalk(doc, false).mf_StartFromRemovedBlocksWire(wire);
        if (block->IsA() != TypeCode::UserFunc)
            CZNTView::mf_RelinkDisplayManagerDPs(block, block, 0);
    }
}

// The display manager's cells that show a block of a user function's sheet,
// or of a sheet nested in it, show nothing from now on: whatever its kind,
// the block goes with the function.
void unlinkUserFuncDPs(CFBDDoc* fbd, int wndId, std::vector<int>& visited)
{
    if (std::find(visited.begin(), visited.end(), wndId) != visited.end())
        return;
    visited.push_back(wndId);
    std::vector<CZNTBlockItem*> onSheet;
    for (const auto& entry : *fbd->mf_GetBlockItemsMap())
        if (entry.value && entry.value->mfi_GetWndId() == wndId)
            onSheet.push_back(entry.value);
    for (CZNTBlockItem* block : onSheet) {
        const unsigned letter = block->mfui_GetDeviceLetter();
        if (block->IsA() == TypeCode::UserFunc)
            unlinkUserFuncDPs(fbd, block->mfi_GetId() - 9899, visited);
        else if (letter != 'I' && letter != 'O')
            CZNTView::mf_RelinkDisplayManagerDPs(block, block, 0);
    }
}

} // namespace

void CZNTView::OnEditDelete()
{
    if (!mp_Doc || mC_SelectionList.empty())
        return;
    if (!mfb_TakeUserFuncSheets())
        return;
    mf_StartUndoStep();
    while (!mC_SelectionList.empty()) {
        CZNTDrawObj* obj = mC_SelectionList.front();
        mC_SelectionList.erase(mC_SelectionList.begin());
        mf_DeleteObject(obj);
    }
    mp_Doc->SetModifiedFlag();
    mp_Doc->UpdateAllViews();
    if (CZNTDoc* partner = mp_Doc->mfpC_GetPartnerDoc())
        partner->UpdateAllViews();
    mf_ResetPasteOffsets();
}

// User-function blocks first: one question for all of them, then their
// sheets close and everything on them joins the selection.
bool CZNTView::mfb_TakeUserFuncSheets()
{
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    bool asked = false;
    const std::vector<CZNTDrawObj*> selection = mC_SelectionList;
    for (CZNTDrawObj* obj : selection) {
        if (obj->IsA() != TypeCode::UserFunc || !fbd)
            continue;
        if (!asked) {
            const int answer = kal::platform::ShowMessage(13298, kal::platform::MessageIcon::Question,
                                                          kal::platform::MessageButtons::YesNoCancel);
            if (answer != kal::model::IdYes)
                return false;
            asked = true;
        }
        const int n = obj->mfi_GetId() - 9899;
        if (CFBDWnd* sheet = fbd->mfpC_GetFBDWindow(n))
            sheet->mf_CloseFbdFrames(true);
        std::vector<int> visited;
        unlinkUserFuncDPs(fbd, n, visited);
        mf_SelectSheetContents(n);
    }
    if (asked)
        if (QWidget* frame = parentWidget())
            frame->activateWindow();
    return true;
}

void CZNTView::mf_SelectSheetContents(int wndId)
{
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    if (!fbd)
        return;
    std::vector<CZNTDrawObj*> found;
    std::vector<int> nested;
    for (const auto& entry : *fbd->mf_GetBlockItemsMap())
        if (entry.value && entry.value->mfi_GetWndId() == wndId) {
            found.push_back(entry.value);
            if (entry.value->IsA() == TypeCode::UserFunc)
                nested.push_back(entry.value->mfi_GetId() - 9899);
        }
    for (CZNTConnect* wire : fbd->mf_GetConnectObjs())
        if (wire && wire->mfi_GetWndId() == wndId)
            found.push_back(wire);
    for (CZNTDrawObj* obj : found)
        if (!IsSelected(obj))
            mC_SelectionList.insert(mC_SelectionList.begin(), obj);
    for (int n : nested)
        if (n != wndId)
            mf_SelectSheetContents(n);
}

void CZNTView::mf_DeleteObject(CZNTDrawObj* obj)
{
    if (obj->IsA() == TypeCode::Comment) {
        auto* comment = static_cast<CZNTComment*>(obj);
        if (auto* hmi = dynamic_cast<CHMIDoc*>(mp_Doc))
            hmi->mf_RemoveComment(comment->mfi_GetId());
        else if (CFBDWnd* sheet = mfpC_SheetOf(comment))
            sheet->mf_RemoveComment(comment->mfi_GetId());
        mp_Doc->SetModifiedFlag();
        mpC_UndoBuffer->mf_AddDeletedObject(comment);
        return;
    }
    if (auto* block = dynamic_cast<CZNTBlockItem*>(obj)) {
        mf_DeleteBlock(block);
        return;
    }
    if (auto* wire = dynamic_cast<CZNTConnect*>(obj)) {
        mf_DeleteWire(wire);
        return;
    }
    // The schematic's shapes and embedded objects.
    if (auto* hmi = dynamic_cast<CHMIDoc*>(mp_Doc)) {
        const int id = obj->mfi_GetId();
        if (hmi->mfpC_GetShape(id) == obj)
            hmi->mf_RemoveShape(id);
        else if (hmi->mfpC_GetOleObj(id) == obj)
            hmi->mf_RemoveOleObj(id);
        else
            return;
        hmi->SetModifiedFlag();
        mpC_UndoBuffer->mf_AddDeletedObject(obj);
        return;
    }
    // Frames, slots and title blocks belong to their sheet: they stay.
}

void CZNTView::mf_DeleteBlock(CZNTBlockItem* block)
{
    block->mf_SetDocument(mp_Doc);
    if (mp_Doc->IsA() == TypeCode::HmiDoc) {
        mp_Doc->mf_RemoveBlockItem(block->mfi_GetId());
        mp_Doc->SetModifiedFlag();
        mpC_UndoBuffer->mf_AddDeletedObject(block);
        return;
    }
    // A protected pin signal stays wired, so the blocks it feeds keep it.
    if ((block->mfb_IsVacantSig() || block->mfb_IsSubFbdIoPin()) && mb_ProtectFixedItems)
        return;
    // The inputs the block's word outputs fed, and the display-manager
    // cells that show its value, lose it first.
    forgetWordOutputs(this, block);
    if (isSlotLetter(block->mfui_GetDeviceLetter())) {
        // A vacant signal dragged out of its slot only loses its pins; the
        // document keeps it, so the undo store does not.
        if (CZNTBlockItem* held = mp_Doc->mfpC_GetBlockItem(block->mfi_GetId()); held && held->mfb_IsVacantSig()) {
            block->mf_DeletePins();
            mp_Doc->SetModifiedFlag();
            return;
        }
        mf_FreeSlotOf(block);
        block->mf_DeletePins();
    } else {
        block->mf_DeletePins();
        mp_Doc->mf_RemoveBlockItem(block->mfi_GetId());
    }
    mp_Doc->SetModifiedFlag();
    mp_Doc->mf_DisplayUsedMemory();
    mpC_UndoBuffer->mf_AddDeletedObject(block);
}

// The signal leaves the document; its slot gets a vacant signal holding the
// old wires, and its picture in the schematic goes too (into the undo store).
void CZNTView::mf_FreeSlotOf(CZNTBlockItem* block)
{
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    mp_Doc->mf_RemoveBlockItem(block->mfi_GetId());
    CFBDWnd* sheet = mfpC_SheetOf(block);
    CZNTFbdIoRect* slot = sheet ? sheet->mfpC_GetIoRectById(block->mfi_GetId()) : nullptr;
    if (slot && fbd)
        if (CZNTSig* vacant = fbd->mfpC_CreateVacantSignal(slot))
            if (auto* sig = dynamic_cast<CZNTSig*>(block))
                vacant->mf_TakeOverWires(sig);
    CZNTDoc* schematic = mp_Doc->mfpC_GetPartnerDoc();
    CZNTBlockItem* picture = schematic ? schematic->mfpC_GetBlockItem(block->mfi_GetId()) : nullptr;
    if (!picture)
        return;
    if (!schematic->mf_GetViews().empty()) {
        CZNTViewServices* first = schematic->mf_GetViews().front();
        // The deletion is a step of the diagram's store, beside which the
        // guard keeps this store, whose step may name the picture.
        first->mf_ClearUndoBuffer();
        first->mf_Deselect(picture);
    }
    schematic->mf_RemoveBlockItem(picture->mfi_GetId());
    // Kept with the deletion so that undoing it puts the picture back.
    mpC_UndoBuffer->mf_BeginAction(CZNTUndoBuffer::Delete);
    mpC_UndoBuffer->mf_KeepPicture(picture);
}

void CZNTView::mf_DeleteWire(CZNTConnect* wire)
{
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    if (!fbd)
        return;
    // The word inputs behind the wire forget their source while it is
    // still there to be followed.
    const bool word = wire->mfi_GetWireThickness() == 4;
    const QList<int> branches = wire->mfC_GetSubWires();
    if (word)
        mf_TellWordInputs(wire, false);
    fbd->mf_RemoveConnectObj(wire->mfi_GetId());
    fbd->mf_CopyCommentToUserFunc(wire, false);
    mf_DeselectObj(wire);
    wire->mf_ResetConnectPin();
    if (word)
        kal::editor::TellRehungBranches(fbd, branches);
    fbd->SetModifiedFlag();
    fbd->mf_DisplayUsedMemory();
    mpC_UndoBuffer->mf_AddDeletedObject(wire);
}

CFBDWnd* CZNTView::mfpC_SheetOf(const CZNTDrawObj* obj) const
{
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    return fbd ? fbd->mfpC_GetFBDWindow(mfi_GetCurWndId() >= 0 ? mfi_GetCurWndId() : obj->mfi_GetWndId()) : nullptr;
}

void CZNTView::mf_ResetPasteOffsets()
{
    if (mfr_Grid().mb_GridChecked) {
        const int extra = mp_Doc->IsA() == TypeCode::FbdDoc ? 12 : 0;
        mp_Doc->mC_GridPasteOffset = QPoint(2 * mfr_Grid().mi_HorzSpace + extra, 2 * mfr_Grid().mi_VertSpace);
    } else {
        mp_Doc->mC_PasteOffset = QPoint(10, 10);
    }
}

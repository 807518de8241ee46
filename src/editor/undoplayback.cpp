// Playing the recorded action back and forth: a move swaps each object's
// two drag points and moves it by their difference; an add and a delete
// trade objects between the document and the store. Blocks come back
// before wires, so that a wire finds both of its ends.
#include "model/services.h"
#include "editor/undobuffer.h"

#include "editor/wordinputs.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/slotletter.h"
#include "model/userfunc.h"
#include "model/viewservices.h"

#include <algorithm>

using kal::model::isSlotLetter;

namespace {

CZNTViewServices* firstView(CZNTDoc* doc)
{
    return doc && !doc->mf_GetViews().empty() ? doc->mf_GetViews().front() : nullptr;
}

void deselectEverywhere(CZNTDoc* doc, CZNTDrawObj* obj)
{
    if (doc)
        for (CZNTViewServices* view : doc->mf_GetViews())
            view->mf_Deselect(obj);
}

// The placement test of a block moved to `target` on the FBD sheet: the
// object is put there for the test and back afterwards, unless the test
// itself put a signal into the slot under it.
int placementAt(CZNTBlockItem* block, const DocRect& target)
{
    const DocRect before = block->mfC_GetRect();
    block->mf_SetRect(target);
    const int result = block->mfb_IsInIoRect(nullptr);
    if (result != PLACE_DONE)
        block->mf_SetRect(before);
    return result;
}

bool placementRefused(int result)
{
    return result == PLACE_REFUSED || result == PLACE_MULTI_SELECT || result == PLACE_WIRES ||
           result == PLACE_VACANT_WIRED || result == PLACE_ANALOG;
}

bool isWordWire(CZNTDoc* doc, const CZNTConnect* wire)
{
    CZNTPin* from = doc->mfpC_GetPinObj(wire->mfi_GetFromId(), wire->mfi_GetFromPinNum());
    return from && !from->mfb_IsBitPin();
}

int userFuncSheet(const CZNTBlockItem* block)
{
    return block->mfi_GetId() - 9899;
}

} // namespace

int CZNTUndoBuffer::mf_Undo(int sheet)
{
    if (mi_State != 0 || mi_Action == None)
        return mi_State;
    ++mu_Revision;
    ++mu_Steps;
    mf_SettleBlocks();
    CZNTWireCourses after = CZNTWireCourses::mfC_Take(mp_Doc);
    CZNTSheetFrames framesAfter = CZNTSheetFrames::mfC_Take(mp_Doc);
    CZNTBlockRecords blocksAfter = mfC_PlayBlocks(true, sheet, mC_BlocksBefore);
    // A restore refused on the way clears the store.
    if (mi_Action != None) {
        mi_State = 1;
        mf_PutBackFrames(mC_FramesBefore);
        mf_PutBackWires(mC_WiresBefore);
        // What the undo changed or took out is what Redo gives back.
        blocksAfter.mf_KeepChanged();
        mC_BlocksAfter = std::move(blocksAfter);
        mC_WiresAfter = std::move(after);
        mC_FramesAfter = std::move(framesAfter);
    }
    if (mp_Doc && mp_Doc->IsA() == TypeCode::FbdDoc)
        mp_Doc->mf_DisplayUsedMemory();
    return mi_State;
}

int CZNTUndoBuffer::mf_Redo(int sheet)
{
    if (mi_State != 1 || mi_Action == None)
        return mi_State;
    ++mu_Revision;
    ++mu_Steps;
    mfC_PlayBlocks(false, sheet, mC_BlocksAfter);
    if (mi_Action != None) {
        mi_State = 0;
        mf_PutBackFrames(mC_FramesAfter);
        mf_PutBackWires(mC_WiresAfter);
    }
    if (mp_Doc && mp_Doc->IsA() == TypeCode::FbdDoc)
        mp_Doc->mf_DisplayUsedMemory();
    return mi_State;
}

CZNTDrawObj* CZNTUndoBuffer::mfpC_FindRecorded(const CZNTUndoRecord& record, int sheet) const
{
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    auto* hmi = dynamic_cast<CHMIDoc*>(mp_Doc);
    switch (record.mi_Kind) {
    case TypeCode::BlockItem: return mp_Doc->mfpC_GetBlockItem(record.mi_Id);
    case TypeCode::Connect: return mp_Doc->mfpC_GetConnectObj(record.mi_Id);
    case TypeCode::Shape: return hmi ? hmi->mfpC_GetShape(record.mi_Id) : nullptr;
    case TypeCode::Ole: return hmi ? dynamic_cast<CZNTDrawObj*>(hmi->mfpC_GetOleObj(record.mi_Id)) : nullptr;
    case TypeCode::Comment:
        if (hmi)
            return hmi->mfpC_GetComment(record.mi_Id);
        if (CFBDWnd* wnd = fbd ? fbd->mfpC_GetFBDWindow(sheet) : nullptr)
            return wnd->mfpC_GetComment(record.mi_Id);
        return nullptr;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- moves

void CZNTUndoBuffer::mf_SwapMoved(int sheet)
{
    for (CZNTUndoRecord& record : mC_Records) {
        CZNTDrawObj* obj = mfpC_FindRecorded(record, sheet);
        if (!obj)
            continue;
        mf_SwapMovedObject(record, obj);
    }
    mp_Doc->SetModifiedFlag();
    mp_Doc->UpdateAllViews();
}

void CZNTUndoBuffer::mf_SwapMovedObject(CZNTUndoRecord& record, CZNTDrawObj* obj)
{
    const bool resizable = record.mi_Kind == 500 || record.mi_Kind == 508 || record.mi_Kind == 600;
    if (resizable && record.mb_Resized) {
        // A resize is played back on its own; the moves of the other
        // objects still follow.
        mf_SwapResized(record, obj);
        return;
    }
    const bool fbd = mp_Doc->IsA() == TypeCode::FbdDoc;
    auto* block = dynamic_cast<CZNTBlockItem*>(obj);
    if (fbd && block && isSlotLetter(block->mfui_GetDeviceLetter()))
        if (auto* sig = dynamic_cast<CZNTSig*>(block))
            sig->mfb_DetachFromIoRect(record.mi_FreeId);
    DocRect target = obj->mfC_GetRect();
    target.OffsetRect(record.mC_Down - record.mC_Last);
    int placed = PLACE_NO_SLOT;
    if (fbd && block) {
        const int freeId = block->mfi_GetId();
        placed = placementAt(block, target);
        if (placed == PLACE_DONE && block->mfi_GetId() != freeId)
            record.mi_FreeId = freeId;
        record.mi_Id = block->mfi_GetId();
        if (placementRefused(placed))
            return;
    }
    // The swapped points are kept for the way back.
    std::swap(record.mC_Down, record.mC_Last);
    // Wires follow the blocks at their ends.
    if (placed == PLACE_DONE || record.mi_Kind == 400)
        return;
    obj->mf_MoveTo(target, firstView(mp_Doc));
    if (block)
        block->mf_RedrawWiring();
}

// A resize goes back to the rectangle the press found (and forth to the
// one the release left): setting only the dragged handle's edges to the
// press point would miss by the press's distance from the handle, and by
// far once the drag turned the rectangle over.
void CZNTUndoBuffer::mf_SwapResized(CZNTUndoRecord& record, CZNTDrawObj* obj)
{
    std::swap(record.mC_Down, record.mC_Last);
    obj->mf_MoveTo(record.mC_RectBefore, firstView(mp_Doc));
    std::swap(record.mC_RectBefore, record.mC_RectAfter);
}

// ---------------------------------------------------------------- removal

void CZNTUndoBuffer::mf_RemoveRecorded(int sheet)
{
    std::vector<CZNTDrawObj*> removed;
    for (const CZNTUndoRecord& record : mC_Records)
        mf_RemoveRecord(record, sheet, removed);
    mC_Records.clear();
    for (CZNTDrawObj* obj : removed) {
        deselectEverywhere(mp_Doc, obj);
        mC_Kept.push_back(obj);
    }
    mf_FinishPlayback();
}

void CZNTUndoBuffer::mf_RemoveRecord(const CZNTUndoRecord& record, int sheet, std::vector<CZNTDrawObj*>& removed)
{
    CZNTDrawObj* obj = mfpC_FindRecorded(record, sheet);
    if (!obj)
        return;
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    auto* hmi = dynamic_cast<CHMIDoc*>(mp_Doc);
    if (auto* block = dynamic_cast<CZNTBlockItem*>(obj)) {
        const unsigned letter = block->mfui_GetDeviceLetter();
        CZNTFbdIoRect* slot = fbd && isSlotLetter(letter)
                                  ? fbd->mfpC_GetIoRect(letter, block->mfui_GetDeviceNo(), block->mfi_GetWndId())
                                  : nullptr;
        mp_Doc->mf_RemoveBlockItem(block->mfi_GetId());
        if (slot) {
            // The slot keeps a vacant signal holding the wires; the picture
            // in the schematic leaves with the signal and comes back with it.
            if (CZNTSig* vacant = fbd->mfpC_CreateVacantSignal(slot))
                if (auto* sig = dynamic_cast<CZNTSig*>(block))
                    vacant->mf_TakeOverWires(sig);
            CZNTDoc* schematic = fbd->mfpC_GetPartnerDoc();
            if (CZNTBlockItem* picture = schematic ? schematic->mfpC_GetBlockItem(block->mfi_GetId()) : nullptr) {
                deselectEverywhere(schematic, picture);
                schematic->mf_RemoveBlockItem(picture->mfi_GetId());
                mC_KeptPictures.push_back(picture);
            }
        } else if (fbd && block->IsA() == TypeCode::UserFunc) {
            if (CFBDWnd* sub = fbd->mfpC_GetFBDWindow(userFuncSheet(block)))
                sub->mf_CloseFbdFrames(true);
        }
    } else if (auto* wire = dynamic_cast<CZNTConnect*>(obj)) {
        if (!fbd)
            return;
        mf_TakeOutWire(wire);
    } else if (record.mi_Kind == 500 && hmi) {
        hmi->mf_RemoveShape(record.mi_Id);
    } else if (record.mi_Kind == 600 && hmi) {
        hmi->mf_RemoveOleObj(record.mi_Id);
    } else if (record.mi_Kind == 508) {
        if (hmi)
            hmi->mf_RemoveComment(record.mi_Id);
        else if (CFBDWnd* wnd = fbd ? fbd->mfpC_GetFBDWindow(sheet) : nullptr)
            wnd->mf_RemoveComment(record.mi_Id);
    }
    removed.push_back(obj);
}

// A wire leaves the document: the word inputs it fed forget their source
// and its pins let it go; its branches stay with the pin's other wires.
void CZNTUndoBuffer::mf_TakeOutWire(CZNTConnect* wire)
{
    auto* fbd = static_cast<CFBDDoc*>(mp_Doc);
    CZNTBlockItem* to = fbd->mfpC_GetBlockItem(wire->mfi_GetToId());
    CZNTPin* pin = to ? to->mfpC_GetPinObj(wire->mfi_GetToPinNum()) : nullptr;
    const bool word = pin && pin->mfi_GetPinType() == PIN_WORD_IN && pin->mfi_GetRawWireId() != -1;
    const QList<int> branches = wire->mfC_GetSubWires();
    if (word)
        kal::editor::TellWordInputs(fbd, wire, false);
    wire->mf_ResetConnectPin();
    fbd->mf_RemoveConnectObj(wire->mfi_GetId());
    fbd->mf_CopyCommentToUserFunc(wire, false);
    if (word)
        kal::editor::TellRehungBranches(fbd, branches);
}

// ---------------------------------------------------------------- restoring

void CZNTUndoBuffer::mf_RestoreKept(int sheet)
{
    std::vector<CZNTDrawObj*> kept;
    kept.swap(mC_Kept);
    std::vector<CZNTConnect*> wires;
    for (CZNTDrawObj* obj : kept) {
        if (!mfb_RestoreObject(obj, sheet)) {
            // The document refused it (the program is full): it is gone.
            if (obj->IsA() == TypeCode::Ole)
                obj->mf_Remove();
            else
                delete obj;
            continue;
        }
        mC_Records.push_back({mfi_GetKindCode(obj), obj->mfi_GetId()});
        if (auto* wire = dynamic_cast<CZNTConnect*>(obj))
            wires.push_back(wire);
    }
    bool refused = false;
    for (CZNTConnect* wire : wires) {
        // A dropped wire is freed: its id is taken first.
        const int id = wire->mfi_GetId();
        bool back = mfb_RestoreWire(wire);
        // A word wire the rules no longer allow stays out; what came back
        // stays with the document, and the action cannot be played again.
        CZNTDiagramRules* rules = mp_Doc->mfr_Services().mp_DiagramRules;
        if (back && isWordWire(mp_Doc, wire) && rules && !rules->mfb_WordWireAllowed(*mp_Doc, wire)) {
            mf_TakeOutWire(wire);
            delete wire;
            back = false;
            refused = true;
        }
        if (!back)
            mC_Records.erase(std::remove_if(mC_Records.begin(), mC_Records.end(),
                                            [id](const CZNTUndoRecord& r) { return r.mi_Kind == 400 && r.mi_Id == id; }),
                             mC_Records.end());
    }
    // What is left of a dropped wire is freed by mfb_RestoreWire.
    for (CZNTDrawObj* picture : mC_KeptPictures)
        delete picture;
    mC_KeptPictures.clear();
    if (refused)
        mf_Clear(mp_Doc);
    mf_FinishPlayback();
}

bool CZNTUndoBuffer::mfb_RestoreObject(CZNTDrawObj* obj, int sheet)
{
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    auto* hmi = dynamic_cast<CHMIDoc*>(mp_Doc);
    if (auto* block = dynamic_cast<CZNTBlockItem*>(obj))
        return mfb_RestoreBlock(block);
    if (auto* wire = dynamic_cast<CZNTConnect*>(obj)) {
        if (!fbd)
            return false;
        fbd->mf_AddConnectObj(wire->mfi_GetId(), wire);
        fbd->mf_CopyCommentToUserFunc(wire, true);
        return true;
    }
    const int kind = mfi_GetKindCode(obj);
    if (kind == 500 && hmi)
        hmi->mf_AddShape(obj->mfi_GetId(), obj);
    else if (kind == 600 && hmi)
        hmi->mf_AddOleObj(obj->mfi_GetId(), obj);
    else if (kind == 508 && hmi)
        hmi->mf_AddComment(obj->mfi_GetId(), static_cast<CZNTComment*>(obj));
    else if (CFBDWnd* wnd = kind == 508 && fbd ? fbd->mfpC_GetFBDWindow(sheet) : nullptr)
        wnd->mf_AddComment(obj->mfi_GetId(), static_cast<CZNTComment*>(obj));
    else
        return false;
    return true;
}

bool CZNTUndoBuffer::mfb_RestoreBlock(CZNTBlockItem* block)
{
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    if (auto* uf = dynamic_cast<CZNTUserFunc*>(block))
        uf->mf_RebuildPins();
    else
        block->mf_CreatePins();
    const unsigned letter = block->mfui_GetDeviceLetter();
    CZNTFbdIoRect* slot = fbd && isSlotLetter(letter)
                              ? fbd->mfpC_GetIoRect(letter, block->mfui_GetDeviceNo(), block->mfi_GetWndId())
                              : nullptr;
    // What the undo puts back was in the program before: the memory is not
    // asked again.
    if (!slot) {
        if (!mp_Doc->mfb_PutBackBlockItem(block->mfi_GetId(), block))
            return false;
        if (fbd && block->IsA() == TypeCode::UserFunc)
            if (CFBDWnd* sub = fbd->mfpC_GetFBDWindow(userFuncSheet(block)))
                sub->mf_ResetDeletedFlag();
        return true;
    }
    // The signal takes its slot back from the vacant signal standing in.
    auto* vacant = dynamic_cast<CZNTSig*>(fbd->mfpC_GetBlockItem(block->mfi_GetId()));
    if (vacant)
        fbd->mf_RemoveBlockItem(vacant->mfi_GetId());
    if (!fbd->mfb_PutBackBlockItem(block->mfi_GetId(), block)) {
        if (vacant)
            fbd->mfb_PutBackBlockItem(vacant->mfi_GetId(), vacant);
        return false;
    }
    if (vacant) {
        if (auto* sig = dynamic_cast<CZNTSig*>(block))
            sig->mf_TakeOverWires(vacant);
        deselectEverywhere(fbd, vacant);
        delete vacant;
    }
    slot->mf_SetIconPresent(true);
    CZNTDoc* schematic = fbd->mfpC_GetPartnerDoc();
    const auto picture = std::find_if(mC_KeptPictures.begin(), mC_KeptPictures.end(),
                                      [id = block->mfi_GetId()](CZNTDrawObj* p) { return p->mfi_GetId() == id; });
    if (schematic && picture != mC_KeptPictures.end()) {
        auto* item = static_cast<CZNTBlockItem*>(*picture);
        mC_KeptPictures.erase(picture);
        if (!schematic->mf_AddBlockItem(item->mfi_GetId(), item))
            delete item;
    }
    return true;
}

// The second pass: a wire back in the map is routed from its pins again; a
// wire whose block at either end has gone meanwhile is dropped.
bool CZNTUndoBuffer::mfb_RestoreWire(CZNTConnect* wire)
{
    auto* fbd = static_cast<CFBDDoc*>(mp_Doc);
    const int wndBefore = fbd->mfi_GetWndId();
    fbd->mf_SetWndId(wire->mfi_GetWndId());
    const CZNTConnect::End& to = wire->mfC_GetTo();
    CZNTBlockItem* target = fbd->mfpC_GetBlockItem(to.letter, to.number);
    fbd->mf_SetWndId(wndBefore);
    CZNTBlockItem* source = fbd->mfpC_GetBlockItem(wire->mfi_GetFromId());
    if (!target || !source || !target->mfpC_GetPinObj(to.pin)) {
        fbd->mf_RemoveConnectObj(wire->mfi_GetId());
        fbd->mf_CopyCommentToUserFunc(wire, false);
        delete wire;
        return false;
    }
    fbd->mf_AddConnectObj(wire->mfi_GetId(), wire);
    wire->mf_ResetSubWires();
    wire->mf_Redraw();
    fbd->mf_CopyCommentToUserFunc(wire, true);
    kal::editor::TellWordInputs(fbd, wire, true);
    return true;
}

// A move swaps its objects' places either way; an addition's undo and a
// deletion's redo take objects out, the other two bring them back.
void CZNTUndoBuffer::mf_PlayAction(bool undo, int sheet)
{
    if (mi_Action == Move)
        mf_SwapMoved(sheet);
    else if ((mi_Action == Add) == undo)
        mf_RemoveRecorded(sheet);
    else
        mf_RestoreKept(sheet);
}

CZNTBlockRecords CZNTUndoBuffer::mfC_PlayBlocks(bool undo, int sheet, const CZNTBlockRecords& changed)
{
    // A move only moves: what it plays back is where the objects lie.
    if (mi_Action == Move) {
        mf_PlayAction(undo, sheet);
        return {};
    }
    CZNTBlockRecords held = CZNTBlockRecords::mfC_Take(mp_Doc);
    mf_PlayAction(undo, sheet);
    held.mf_PutBack();
    changed.mf_PutBack();
    return held;
}

// Laying the wires again found ways of its own: where the blocks stand as
// they stood, the wires go back on the ways they had.
void CZNTUndoBuffer::mf_PutBackWires(const CZNTWireCourses& courses)
{
    if (courses.mfb_PutBack(mp_Doc))
        mp_Doc->UpdateAllViews();
}

// A frame the action grew shrinks back with its undo (and grows again with
// its redo), before the wires go back: the output slots move with it.
void CZNTUndoBuffer::mf_PutBackFrames(const CZNTSheetFrames& frames)
{
    if (frames.mfb_PutBack(mp_Doc))
        mp_Doc->UpdateAllViews();
}

void CZNTUndoBuffer::mf_FinishPlayback()
{
    mp_Doc->SetModifiedFlag();
    mp_Doc->UpdateAllViews();
    if (CZNTDoc* partner = mp_Doc->mfpC_GetPartnerDoc())
        partner->UpdateAllViews();
}

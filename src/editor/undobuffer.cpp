/*
 * Keeps one undoable action. Recordings of the same kind join it, while one of another kind, or
 * one made after an undo, empties the store first. Wires, frames and blocks are noted before an
 * edit; mf_BeginAction moves those notes into the action when it starts, and mf_SettleBlocks trims
 * the block records once the edit has ended. The state is -1 when empty, 0 when the action can be
 * undone and 1 when it can be redone.
 */
#include "editor/undobuffer.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/shape.h"

CZNTUndoBuffer::~CZNTUndoBuffer()
{
    mf_Clear(mp_Doc);
}

int CZNTUndoBuffer::mfi_GetKindCode(const CZNTDrawObj* obj)
{
    if (!obj)
        return 0;
    if (obj->IsA() == TypeCode::Comment)
        return TypeCode::Comment;
    if (dynamic_cast<const CZNTBlockItem*>(obj))
        return TypeCode::BlockItem;
    if (dynamic_cast<const CZNTShape*>(obj))
        return TypeCode::Shape;
    if (obj->IsA() == TypeCode::Ole)
        return TypeCode::Ole;
    if (dynamic_cast<const CZNTConnect*>(obj))
        return TypeCode::Connect;
    return 0;
}

void CZNTUndoBuffer::mf_BeginAction(int kind)
{
    ++mu_Revision;
    ++mu_Steps;
    if (mi_Action != None) {
        // A joining record leaves before the notes are moved, so the action keeps the state from
        // before its first record. Deleting three objects starts the action once and returns here
        // twice, yet mu_Steps grows by three.
        if (mi_Action == kind && mi_State != 1)
            return;
        mf_Clear(mp_Doc);
    }
    mi_Action = kind;
    mi_State = 0;
    // A note serves the one action that begins after it.
    mC_WiresBefore = std::move(mC_NotedWires);
    mC_NotedWires = {};
    mC_FramesBefore = std::move(mC_NotedFrames);
    mC_NotedFrames = {};
    mC_BlocksBefore = std::move(mC_NotedBlocks);
    mC_NotedBlocks = {};
    mb_BlocksSettled = false;
}

void CZNTUndoBuffer::mf_SettleBlocks()
{
    // A note serves the edit it was taken for, never a later one.
    mC_NotedBlocks = {};
    if (mb_BlocksSettled || mi_State != 0)
        return;
    mC_BlocksBefore.mf_KeepChanged();
    mb_BlocksSettled = true;
}

void CZNTUndoBuffer::mf_AddMovedObject(CZNTDrawObj* obj, const ZNTObjectMove& move)
{
    mf_BeginAction(Move);
    CZNTUndoRecord& record = mC_Records.emplace_back(mfi_GetKindCode(obj), obj->mfi_GetId());
    record.mC_Down = move.down;
    record.mC_Last = move.last;
    record.mb_Resized = move.resized;
    if (record.mb_Resized) {
        record.mC_RectBefore = move.rectBefore;
        // Read from the object itself, so the resize must already be applied when the move is
        // recorded.
        record.mC_RectAfter = obj->mfC_GetRect();
    }
}

void CZNTUndoBuffer::mf_AddNewObject(CZNTDrawObj* obj)
{
    mf_BeginAction(Add);
    mC_Records.push_back({mfi_GetKindCode(obj), obj->mfi_GetId()});
}

void CZNTUndoBuffer::mf_AddDeletedObject(CZNTDrawObj* obj)
{
    mf_BeginAction(Delete);
    mC_Kept.push_back(obj);
}

int CZNTUndoBuffer::mf_Clear(CZNTDoc* doc)
{
    ++mu_Revision;
    mp_Doc = doc;
    mC_Records.clear();
    std::vector<CZNTDrawObj*> kept;
    // The lists are emptied before anything is freed, so a removal that looks into this store no
    // longer finds the object there.
    kept.swap(mC_Kept);
    kept.insert(kept.end(), mC_KeptPictures.begin(), mC_KeptPictures.end());
    mC_KeptPictures.clear();
    // An embedded object releases its item through its own removal.
    for (CZNTDrawObj* obj : kept)
        if (obj->IsA() == TypeCode::Ole)
            obj->mf_Remove();
        else
            delete obj;
    mi_State = -1;
    mi_Action = None;
    // The noted wires, frames and blocks stay: mf_BeginAction may call this just before it moves
    // them into the new action.
    mC_WiresBefore = {};
    mC_WiresAfter = {};
    mC_FramesBefore = {};
    mC_FramesAfter = {};
    mC_BlocksBefore = {};
    mC_BlocksAfter = {};
    mb_BlocksSettled = false;
    return -1;
}

void CZNTUndoBuffer::mf_RecordStillPresent(CZNTDoc* doc, const std::vector<CZNTUndoRecord>& records, int sheet)
{
    // Still the same action: it is undone to the wires it began with.
    CZNTWireCourses before = std::move(mC_WiresBefore);
    CZNTSheetFrames frames = std::move(mC_FramesBefore);
    CZNTBlockRecords blocks = std::move(mC_BlocksBefore);
    const bool settled = mb_BlocksSettled;
    // Clearing empties mC_Records and the states before the action, hence the saved copies above.
    // For the same reason `records` must not be this store's own list.
    mf_Clear(doc);
    for (const CZNTUndoRecord& record : records)
        if (mfpC_FindRecorded(record, sheet)) {
            mf_BeginAction(Add);
            mC_Records.push_back(record);
        }
    // Holds only if at least one object was found; otherwise the store stays empty and the saved
    // states are dropped.
    if (mi_Action == Add) {
        mC_WiresBefore = std::move(before);
        mC_FramesBefore = std::move(frames);
        mC_BlocksBefore = std::move(blocks);
        mb_BlocksSettled = settled;
    }
}

int CZNTUndoBuffer::mfi_GetDocKind() const
{
    return mp_Doc ? int(mp_Doc->IsA()) : 0;
}

bool CZNTUndoBuffer::mfb_HoldsUserFunc() const
{
    for (const CZNTDrawObj* obj : mC_Kept)
        if (obj->IsA() == TypeCode::UserFunc)
            return true;
    return false;
}

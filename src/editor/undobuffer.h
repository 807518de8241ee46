#pragma once
// The one-step undo store of an editing view: what the last move, addition
// or deletion touched. Moves and additions keep only the objects' kind and
// id (the objects stay in the document); a deletion keeps the objects
// themselves, which the store owns until they are restored or it is cleared.
#include "editor/undoblockrecords.h"
#include "editor/undoframes.h"
#include "editor/undowirecourses.h"
#include "model/docrect.h"
#include "model/objectdrag.h"

#include <QPoint>

#include <functional>
#include <utility>
#include <vector>

class CZNTDoc;
class CZNTDrawObj;
class CZNTBlockItem;
class CZNTConnect;

struct CZNTUndoRecord {
    CZNTUndoRecord(int kind = 0, int id = 0) : mi_Kind(kind), mi_Id(id) {}
    int mi_Kind = 0;
    int mi_Id = 0;
    // A moved object's points and resize flag as the move left them; Undo
    // and Redo swap the points.
    QPoint mC_Down, mC_Last;
    bool mb_Resized = false;
    // The number a slot's signal had off its slot: played forth again, the
    // move takes it out under that number.
    int mi_FreeId = 0;
    // A resized object's rectangle before and after the resize; undo and
    // redo swap them.
    DocRect mC_RectBefore, mC_RectAfter;
};

class CZNTUndoBuffer {
public:
    enum Action { None = -1, Move = 0, Add = 1, Delete = 2 };

    CZNTUndoBuffer() = default;
    ~CZNTUndoBuffer();
    CZNTUndoBuffer(const CZNTUndoBuffer&) = delete;
    CZNTUndoBuffer& operator=(const CZNTUndoBuffer&) = delete;

    // Kind code of an object: the type code of a comment, a block item, a
    // shape, an embedded object or a wire; 0 anything else.
    static int mfi_GetKindCode(const CZNTDrawObj* obj);

    void mf_BeginAction(int kind);
    // The wires of `doc` as they lie before an edit that may be recorded
    // (a press on the sheet, a command): the action that begins next is
    // undone to them.
    void mf_NoteWires(CZNTWireCourses wires) { mC_NotedWires = std::move(wires); }
    // The same for the frames: an action that grew one gives the room back
    // on its undo.
    void mf_NoteFrames(CZNTSheetFrames frames) { mC_NotedFrames = std::move(frames); }
    // The same for the blocks: an action is undone to every block it
    // changed as it was before.
    void mf_NoteBlocks(CZNTBlockRecords blocks) { mC_NotedBlocks = std::move(blocks); }
    // The blocks the recorded action changed besides its objects, as they
    // were before it: its undo gives them back.
    void mf_KeepBlocksBefore(CZNTBlockRecords blocks) { mC_BlocksBefore = std::move(blocks); }
    // An edit has ended. When it recorded the action, of the blocks noted
    // before it only those it changed are given back by its undo, so that
    // an undo takes back no later edit's change of another block.
    void mf_SettleBlocks();
    // `obj` moved as `move` tells: the record keeps it, and Undo and Redo
    // play it from the record, whatever presses came after.
    void mf_AddMovedObject(CZNTDrawObj* obj, const ZNTObjectMove& move);
    void mf_AddNewObject(CZNTDrawObj* obj);
    // The store owns `obj` from now on.
    void mf_AddDeletedObject(CZNTDrawObj* obj);
    // The schematic picture of a removed I/O signal: the store owns it and
    // puts it back when the signal returns.
    void mf_KeepPicture(CZNTDrawObj* picture) { mC_KeptPictures.push_back(picture); }
    // Frees every kept object and forgets the action; returns -1.
    int mf_Clear(CZNTDoc* doc);
    // Starts an addition again from `records` of an earlier one, keeping
    // only those whose objects are still in `doc`.
    void mf_RecordStillPresent(CZNTDoc* doc, const std::vector<CZNTUndoRecord>& records, int sheet);

    bool mfb_CanUndo() const { return mi_State == 0; }
    bool mfb_CanRedo() const { return mi_State == 1; }
    int mfi_GetDocKind() const;
    bool mfb_HoldsUserFunc() const;

    // ---- playing back. `sheet` is the sheet of the view that owns the
    // buffer: FBD comments are looked up there. Both return the new state.
    int mf_Undo(int sheet = 0);
    int mf_Redo(int sheet = 0);

    int mfi_GetState() const { return mi_State; }
    // Grows at every recording, playback and clearing.
    unsigned mfu_Revision() const { return mu_Revision; }
    // The step the store holds, 0 when it holds none. A recording or a
    // playback gives it a new number; an emptying never does, so an edit
    // that emptied the store is not taken for one that recorded a step.
    unsigned mfu_StandingStep() const { return mi_State == -1 ? 0 : mu_Steps; }
    int mfi_GetAction() const { return mi_Action; }
    CZNTDoc* mfpC_GetDocument() const { return mp_Doc; }
    const std::vector<CZNTUndoRecord>& mfC_Records() const { return mC_Records; }
    const std::vector<CZNTDrawObj*>& mfC_Kept() const { return mC_Kept; }

private:
    void mf_SwapMoved(int sheet);
    void mf_SwapMovedObject(CZNTUndoRecord& record, CZNTDrawObj* obj);
    void mf_SwapResized(CZNTUndoRecord& record, CZNTDrawObj* obj);
    void mf_RemoveRecorded(int sheet);
    void mf_RemoveRecord(const CZNTUndoRecord& record, int sheet, std::vector<CZNTDrawObj*>& removed);
    void mf_RestoreKept(int sheet);
    bool mfb_RestoreObject(CZNTDrawObj* obj, int sheet);
    bool mfb_RestoreBlock(CZNTBlockItem* block);
    bool mfb_RestoreWire(CZNTConnect* wire);
    void mf_TakeOutWire(CZNTConnect* wire);
    void mf_FinishPlayback();
    void mf_PutBackWires(const CZNTWireCourses& courses);
    void mf_PutBackFrames(const CZNTSheetFrames& frames);
    // Plays the action back (`undo`) or forth.
    void mf_PlayAction(bool undo, int sheet);
    // Plays the action back or forth without working anything out anew:
    // every block keeps what it held before the playback, except those the
    // action changed, which take their records from `changed`. Returns the
    // blocks as they were before (none for a move, which only moves).
    CZNTBlockRecords mfC_PlayBlocks(bool undo, int sheet, const CZNTBlockRecords& changed);
    CZNTDrawObj* mfpC_FindRecorded(const CZNTUndoRecord& record, int sheet) const;

    CZNTDoc* mp_Doc = nullptr;
    unsigned mu_Revision = 0;
    unsigned mu_Steps = 0;
    int mi_State = -1;
    int mi_Action = None;
    std::vector<CZNTDrawObj*> mC_Kept;
    std::vector<CZNTUndoRecord> mC_Records;
    // Schematic pictures of I/O signals taken out with them; they go back
    // with their signals.
    std::vector<CZNTDrawObj*> mC_KeptPictures;
    // The wires before the recorded action, after it (taken by the undo,
    // for the redo), and as last noted.
    CZNTWireCourses mC_WiresBefore, mC_WiresAfter, mC_NotedWires;
    // The frames likewise.
    CZNTSheetFrames mC_FramesBefore, mC_FramesAfter, mC_NotedFrames;
    // The blocks likewise: those the action changed, before and after it,
    // and as last noted.
    CZNTBlockRecords mC_BlocksBefore, mC_BlocksAfter, mC_NotedBlocks;
    bool mb_BlocksSettled = false;
};

// Edit Undo and Redo on the main sheet of the real window: moves, placing
// and deletions played back and forth.
#include "editorshell.h"
#include "programdump.h"

#include "common/fbdwiring.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "editor/undobuffer.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/sig.h"

#include <QAction>
#include <QMenu>

#include <memory>
#include <string>

namespace {

class UndoPlayback : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(true);
    }
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    void undoCmd() { command(cmd::EditUndo); }
    void redoCmd() { command(cmd::EditRedo); }
    bool enabled(int id)
    {
        shell.mfpC_MainFrame()->mf_UpdateCommandStates();
        return shell.mfpC_MainFrame()->mfpC_Action(id)->isEnabled();
    }
    int wireCount() const { return int(fbd()->mf_GetConnectObjs().size()); }
    static QPoint inside(CZNTBlockItem* block) { return block->mfC_GetIconPos() + QPoint(18, 24); }
    CZNTUndoBuffer* undo() const { return view()->mfpC_GetUndoBuffer(); }
    void expectProgram(const kal::testfakes::ProgramDump& want) const
    {
        const auto now = kal::testfakes::DumpProgram(*fbd());
        EXPECT_TRUE(now == want) << kal::testfakes::DumpDifference(want, now);
    }
    // After a paste that grew the frame: Undo gives back the program, the
    // frame and the output slot O1 as they were before it, Redo as after.
    void expectUndoGivesTheRoomBack(const DocRect& frame, const DocRect& slot, const kal::testfakes::ProgramDump& before)
    {
        const DocRect grown = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        const auto after = kal::testfakes::DumpProgram(*fbd());
        undoCmd();
        EXPECT_EQ(sheet()->mfpC_GetBaseRect()->mfC_GetRect(), frame);
        EXPECT_EQ(slotOf('O', 1)->mfC_GetRect(), slot);
        expectProgram(before);
        redoCmd();
        EXPECT_EQ(sheet()->mfpC_GetBaseRect()->mfC_GetRect(), grown);
        expectProgram(after);
    }
};

TEST_F(UndoPlayback, AMoveOfThreeBlocksGoesBackAndForth)
{
    std::vector<CZNTBlockItem*> blocks{addBlock<CZNTFuncAnd>({150, 110}), addBlock<CZNTFuncOr>({262, 110}),
                                       addBlock<CZNTFuncAnd>({150, 214})};
    dragWire(blocks[0], 4, blocks[1], 0);
    std::vector<DocRect> start;
    for (CZNTBlockItem* b : blocks)
        start.push_back(b->mfC_GetRect());
    // Off the grid every block moves by exactly the pointer's distance.
    programGrid().mb_GridChecked = 0;
    view()->mfi_SelectObj(nullptr, false);
    for (CZNTBlockItem* b : blocks)
        view()->mfi_SelectObj(b, true);
    drag(inside(blocks[0]), inside(blocks[0]) + QPoint(64, 40));
    std::vector<DocRect> moved;
    for (CZNTBlockItem* b : blocks)
        moved.push_back(b->mfC_GetRect());
    ASSERT_NE(moved[0], start[0]);
    ASSERT_TRUE(enabled(cmd::EditUndo));
    EXPECT_FALSE(enabled(cmd::EditRedo));

    const auto positions = [&] {
        std::vector<DocRect> now;
        for (CZNTBlockItem* b : blocks)
            now.push_back(b->mfC_GetRect());
        return now;
    };
    const CZNTConnect* w = fbd()->mf_GetConnectObjs().front();
    undoCmd();
    EXPECT_EQ(positions(), start);
    EXPECT_EQ(w->mfp_GetPoints().front(), blocks[0]->mfC_GetPinPosition(4));
    EXPECT_FALSE(enabled(cmd::EditUndo));
    EXPECT_TRUE(enabled(cmd::EditRedo));
    redoCmd();
    EXPECT_EQ(positions(), moved);
    EXPECT_EQ(w->mfp_GetPoints().front(), blocks[0]->mfC_GetPinPosition(4));
    undoCmd();
    EXPECT_EQ(positions(), start);
}

TEST_F(UndoPlayback, AWireFirstSelectionRecordsNoMove)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({300, 110});
    dragWire(a, 4, b, 0);
    view()->mf_ClearUndoBuffer();
    view()->mfi_SelectObj(fbd()->mf_GetConnectObjs().front(), false);
    view()->mfi_SelectObj(a, true);
    a->OnLButtonDown(view(), 0, inside(a));
    a->OnMouseMove(view(), 0, inside(a) + QPoint(32, 32));
    view()->mf_SaveMoveForUndo();
    EXPECT_FALSE(enabled(cmd::EditUndo));
}

TEST_F(UndoPlayback, UndoingAnInputsPlacingLeavesAVacantSignalWithItsWires)
{
    CZNTBlockItem* sig = placeInSlot(20201, 'I', 3);
    ASSERT_TRUE(sig && !sig->mfb_IsVacantSig());
    const int id = sig->mfi_GetId();
    CZNTDoc* schematic = fbd()->mfpC_GetPartnerDoc();
    const bool pictured = schematic->mfpC_GetBlockItem(id) && !schematic->mfpC_GetBlockItem(id)->mfb_IsVacantSig();
    // The wire is drawn after the placing, so undo is recorded for it:
    // play the placing back through the buffer of a fresh add action.
    auto* gate = addBlock<CZNTFuncAnd>({250, 200});
    dragWire(sig, 0, gate, 0);
    view()->mf_ClearUndoBuffer();
    undo()->mf_AddNewObject(sig);
    undoCmd();
    CZNTBlockItem* vacant = slotOf('I', 3)->mfpC_GetItem();
    ASSERT_TRUE(vacant);
    EXPECT_TRUE(vacant->mfb_IsVacantSig());
    ASSERT_EQ(wireCount(), 1);
    const int wireId = fbd()->mf_GetConnectObjs().front()->mfi_GetId();
    EXPECT_EQ(vacant->mfpC_GetPinObj(0)->mfi_GetRawWireId(), wireId);
    EXPECT_EQ(fbd()->mf_GetConnectObjs().front()->mfi_GetFromId(), vacant->mfi_GetId());
    if (pictured) {
        EXPECT_FALSE(schematic->mfpC_GetBlockItem(id) && !schematic->mfpC_GetBlockItem(id)->mfb_IsVacantSig());
    }

    // Redo puts the signal back into its slot with the wire and its picture.
    redoCmd();
    CZNTBlockItem* back = slotOf('I', 3)->mfpC_GetItem();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->mfb_IsVacantSig());
    EXPECT_EQ(back->mfpC_GetPinObj(0)->mfi_GetRawWireId(), wireId);
    EXPECT_TRUE(slotOf('I', 3)->mfb_IsIconPresent());
    if (pictured) {
        EXPECT_TRUE(schematic->mfpC_GetBlockItem(id) && !schematic->mfpC_GetBlockItem(id)->mfb_IsVacantSig());
    }
}

TEST_F(UndoPlayback, UndoingADeleteRestoresBlocksThenWiresAndDropsWiresToVanishedBlocks)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({300, 110});
    auto* c = addBlock<CZNTFuncOr>({300, 250});
    dragWire(a, 4, b, 0);
    dragWire(a, 4, c, 1);
    ASSERT_EQ(wireCount(), 2);
    const int aId = a->mfi_GetId(), cId = c->mfi_GetId();
    view()->mfi_SelectObj(a, false);
    command(cmd::EditDelete);
    ASSERT_EQ(wireCount(), 0);
    // Block c leaves behind the recorder's back (another sheet's edit).
    fbd()->mf_RemoveBlockItem(cId);
    undoCmd();
    CZNTBlockItem* back = fbd()->mfpC_GetBlockItem(aId);
    ASSERT_EQ(back, a);
    ASSERT_EQ(wireCount(), 1);
    CZNTConnect* kept = fbd()->mf_GetConnectObjs().front();
    EXPECT_EQ(kept->mfi_GetToId(), b->mfi_GetId());
    EXPECT_EQ(a->mfpC_GetPinObj(4)->mfi_GetRawWireId(), kept->mfi_GetId());
    EXPECT_EQ(b->mfpC_GetPinObj(0)->mfi_GetRawWireId(), kept->mfi_GetId());
    EXPECT_EQ(kept->mfp_GetPoints().back(), b->mfC_GetPinPosition(0));
    EXPECT_TRUE(undo()->mfC_Kept().empty());
    // Redo deletes the block and its one wire again; undo brings them back.
    redoCmd();
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(aId));
    EXPECT_EQ(wireCount(), 0);
    EXPECT_TRUE(b->mfpC_GetPinObj(0)->mfb_IsPinVacant());
    undoCmd();
    EXPECT_EQ(wireCount(), 1);
    delete c;
}

TEST_F(UndoPlayback, ANewRecordingEndsRedo)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    view()->mfi_SelectObj(a, false);
    command(cmd::EditDelete);
    undoCmd();
    ASSERT_TRUE(enabled(cmd::EditRedo));
    auto* b = addBlock<CZNTFuncAnd>({300, 110});
    view()->mfi_SelectObj(b, false);
    drag(inside(b), inside(b) + QPoint(40, 40));
    EXPECT_FALSE(enabled(cmd::EditRedo));
    EXPECT_TRUE(enabled(cmd::EditUndo));
    EXPECT_EQ(undo()->mfi_GetAction(), CZNTUndoBuffer::Move);
    // Outside edit mode neither is offered; Ctrl+Z and Ctrl+Y are the keys.
    EXPECT_EQ(shell.mfpC_MainFrame()->mfpC_Action(cmd::EditUndo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(shell.mfpC_MainFrame()->mfpC_Action(cmd::EditRedo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
}

TEST_F(UndoPlayback, UndoingTheDeleteOfAnInputBringsBackItsSchematicPicture)
{
    CZNTBlockItem* sig = placeInSlot(20201, 'I', 3);
    ASSERT_TRUE(sig && !sig->mfb_IsVacantSig());
    const int id = sig->mfi_GetId();
    // Its picture, as the schematic view puts one down.
    CZNTDoc* schematic = fbd()->mfpC_GetPartnerDoc();
    auto* picture = new CZNTSig({40, 40}, "BINARY INPUT DC", 'I', 3, 0, 0, schematic);
    picture->mf_SetId(id);
    ASSERT_TRUE(schematic->mf_AddBlockItem(id, picture));
    view()->mfi_SelectObj(sig, false);
    command(cmd::EditDelete);
    EXPECT_TRUE(slotOf('I', 3)->mfpC_GetItem()->mfb_IsVacantSig());
    EXPECT_FALSE(schematic->mfpC_GetBlockItem(id));
    undoCmd();
    EXPECT_FALSE(slotOf('I', 3)->mfpC_GetItem()->mfb_IsVacantSig());
    EXPECT_TRUE(schematic->mfpC_GetBlockItem(id));
    // Redo takes both out again; clearing the store frees what it kept.
    redoCmd();
    EXPECT_FALSE(schematic->mfpC_GetBlockItem(id));
    view()->mf_ClearUndoBuffer();
}

// A word wire that the rules of drawing refuse (it came in with an older
// program) does not come back with its block: the block returns alone, the
// user is told why, and the action is spent.
TEST_F(UndoPlayback, ARestoredWordWireTheRulesRefuseStaysOut)
{
    sheet()->mf_EnlargeBaseRect(1400, 900);
    CZNTBlockItem* sum = placeFromPalette(20318, {300, 300});
    CZNTBlockItem* gain = placeFromPalette(20311, {600, 300});
    ASSERT_TRUE(sum && gain);
    using kal::testfakes::PinOfType;
    const int out = PinOfType(sum, PIN_WORD_OUT), in = PinOfType(gain, PIN_WORD_IN);
    kal::testfakes::AddWire(*fbd(), sum, out, gain, in)->mf_SetWidth(4);
    const int gainId = gain->mfi_GetId();
    view()->mfi_SelectObj(gain, false);
    command(cmd::EditDelete);
    ASSERT_FALSE(fbd()->mfpC_GetBlockItem(gainId));
    ASSERT_EQ(wireCount(), 0);
    messages.clear();
    undoCmd();
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13146});
    CZNTBlockItem* back = fbd()->mfpC_GetBlockItem(gainId);
    ASSERT_TRUE(back);
    EXPECT_EQ(wireCount(), 0);
    EXPECT_EQ(back->mfpC_GetPinObj(in)->mfi_GetRawWireId(), -1);
    EXPECT_EQ(sum->mfpC_GetPinObj(out)->mfi_GetRawWireId(), -1);
    EXPECT_FALSE(enabled(cmd::EditUndo));
    EXPECT_FALSE(enabled(cmd::EditRedo));
}

// A comment resized by its corner handle gets its size back on undo and the
// new size again on redo. The press may take a handle a little off its point, on the grid the
// handle follows the pointer's grid point, and a drag past the opposite
// corner turns the box over: Undo still gives the box back as it was, and a
// resize that ends as it began leaves Undo to the edit before.
TEST_F(UndoPlayback, AResizedCommentTakesItsSizeBackAndForth)
{
    struct Case {
        bool grid;
        QPoint off, by;
    };
    const Case cases[] = {{false, {0, 0}, {40, 32}},
                          {false, {1, 1}, {40, 32}},
                          {false, {-1, 2}, {40, 32}},
                          {true, {1, 1}, {40, 32}},
                          {false, {1, 0}, {-160, -90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.off.x()) + "," + std::to_string(c.off.y()) + " by " + std::to_string(c.by.x()) +
                     (c.grid ? " on the grid" : ""));
        useGrid(c.grid);
        auto* note = new CZNTComment(DocRect(300, 220, 400, 260), fbd());
        note->mf_SetWndId(0);
        const int id = fbd()->mfi_CreateCommentListId();
        sheet()->mf_AddComment(id, note);
        const DocRect start = note->mfC_GetRect();
        click({350, 240});
        ASSERT_TRUE(view()->IsSelected(note));
        const QPoint grip = note->mfC_GetHandle(5) + c.off;
        drag(grip, grip + c.by);
        const DocRect resized = note->mfC_GetRect();
        ASSERT_NE(resized, start);
        ASSERT_TRUE(enabled(cmd::EditUndo));
        undoCmd();
        EXPECT_EQ(note->mfC_GetRect(), start);
        redoCmd();
        EXPECT_EQ(note->mfC_GetRect(), resized);
        // Away and back onto the handle: nothing to record.
        const QPoint handle = note->mfC_GetHandle(5);
        press(handle + c.off);
        moveTo(handle + QPoint(30, 20));
        moveTo(handle);
        release(handle);
        EXPECT_EQ(note->mfC_GetRect(), resized);
        undoCmd();
        EXPECT_EQ(note->mfC_GetRect(), start);
        view()->mfi_SelectObj(nullptr, false);
        sheet()->mf_RemoveComment(id);
        delete note;
    }
}

// Two wired gates copied on the main sheet and pasted on a user function's
// sheet: Undo there takes the paste back, Redo brings it again.
TEST_F(UndoPlayback, APasteOntoAnotherSheetGoesBackAndForth)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 200});
    auto* b = addBlock<CZNTFuncAnd>({300, 200});
    dragWire(a, 4, b, 0);
    command(cmd::EditSelectAll);
    command(cmd::EditCopy);
    view()->mfi_SelectObj(nullptr, false);
    workOnUserFunctionSheet({400, 400});
    ASSERT_FALSE(HasFatalFailure());
    const auto before = kal::testfakes::DumpProgram(*fbd());
    command(cmd::EditPaste);
    const auto after = kal::testfakes::DumpProgram(*fbd());
    int pasted = 0;
    for (const auto& [name, bytes] : after)
        pasted += !before.count(name) && (name.find(" block ") != std::string::npos || name.find(" wire ") != std::string::npos);
    ASSERT_EQ(pasted, 3) << kal::testfakes::DumpDifference(before, after);
    undoCmd();
    expectProgram(before);
    redoCmd();
    expectProgram(after);
}

// A user function deleted with a gate and a comment on its sheet comes back
// with them on Undo, goes again on Redo, and comes back again.
TEST_F(UndoPlayback, ADeletedUserFunctionComesBackWithItsSheet)
{
    workOnUserFunctionSheet({300, 200});
    ASSERT_FALSE(HasFatalFailure());
    const int number = mi_Sheet;
    addBlock<CZNTFuncAnd>({150, 120}, number);
    auto* note = new CZNTComment(DocRect(150, 200, 250, 240), fbd());
    note->mf_SetWndId(number);
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    // Its window closed first: Undo gives the sheet back, not its window.
    shell.mfpC_FbdFrame(number)->close();
    mi_Sheet = 0;
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    CZNTBlockItem* uf = fbd()->mfpC_GetBlockItem(CZNTUserFunc::kFirstUserFuncId + number);
    ASSERT_TRUE(uf);
    const auto before = kal::testfakes::DumpProgram(*fbd());
    ASSERT_EQ(fbd()->mfpC_GetFBDWindow(number)->mf_GetCommentMap().GetCount(), 1);
    view()->mfi_SelectObj(uf, false);
    command(cmd::EditDelete);
    ASSERT_FALSE(fbd()->mfpC_GetBlockItem(CZNTUserFunc::kFirstUserFuncId + number));
    const auto after = kal::testfakes::DumpProgram(*fbd());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undoCmd();
        expectProgram(before);
        ASSERT_TRUE(fbd()->mfpC_GetFBDWindow(number));
        EXPECT_FALSE(fbd()->mfpC_GetFBDWindow(number)->mfb_IsDeleted());
        redoCmd();
        expectProgram(after);
    }
}

// A paste that widened and lengthened the frame to make room gives the room
// back on its Undo: the output slots along the right edge, and the wire into
// one of them, go back where they were; Redo takes the room again.
TEST_F(UndoPlayback, APasteThatGrewTheFrameGivesTheRoomBack)
{
    useGrid(false);
    CZNTBlockItem* out = placeInSlot(20101, 'O', 1);
    ASSERT_TRUE(out && !out->mfb_IsVacantSig());
    auto* gate = addBlock<CZNTFuncAnd>({150, 200});
    dragWire(gate, 4, out, 0);
    view()->mfi_SelectObj(gate, false);
    command(cmd::EditCopy);
    const DocRect frame = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    const DocRect slotBefore = slotOf('O', 1)->mfC_GetRect();
    const auto before = kal::testfakes::DumpProgram(*fbd());

    // Pasted from the context menu at the frame's bottom right corner.
    std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client({frame.right - 10, frame.bottom - 10})));
    command(cmd::EditPaste);
    const DocRect grown = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    ASSERT_GT(grown.right, frame.right);
    ASSERT_GT(grown.bottom, frame.bottom);
    ASSERT_NE(slotOf('O', 1)->mfC_GetRect(), slotBefore);
    expectUndoGivesTheRoomBack(frame, slotBefore, before);
}

// The same on a user function's sheet, for a copy of a block lying right
// of the frame: Undo gives back the width and the function's output slot
// where they were.
TEST_F(UndoPlayback, APasteThatWidenedAFunctionSheetGivesTheRoomBack)
{
    useGrid(false);
    workOnUserFunctionSheet({300, 200});
    ASSERT_FALSE(HasFatalFailure());
    const DocRect frame = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    auto* gate = addBlock<CZNTFuncAnd>({frame.right + 20, frame.top + 60}, mi_Sheet);
    view()->mfi_SelectObj(gate, false);
    command(cmd::EditCopy);
    const DocRect slotBefore = slotOf('O', 1)->mfC_GetRect();
    const auto before = kal::testfakes::DumpProgram(*fbd());

    command(cmd::EditPaste);
    const DocRect grown = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    ASSERT_GT(grown.right, frame.right);
    ASSERT_NE(slotOf('O', 1)->mfC_GetRect(), slotBefore);
    expectUndoGivesTheRoomBack(frame, slotBefore, before);
}

// On the grid the first step of a drag only puts an off-grid object on the
// grid; Undo still takes it back to where it stood, and Redo to where it went.
TEST_F(UndoPlayback, AMoveOnTheGridGoesBackToWhereTheObjectStood)
{
    auto* block = addBlock<CZNTFuncAnd>({153, 115});
    auto* note = new CZNTComment(DocRect(103, 301, 203, 341), fbd());
    note->mf_SetWndId(0);
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    const std::pair<CZNTDrawObj*, QPoint> cases[] = {{block, inside(block)}, {note, QPoint(150, 320)}};
    for (const auto& [obj, grip] : cases) {
        const DocRect start = obj->mfC_GetRect();
        view()->mfi_SelectObj(nullptr, false);
        click(grip);
        ASSERT_TRUE(view()->IsSelected(obj));
        drag(grip, grip + QPoint(64, 40));
        const DocRect moved = obj->mfC_GetRect();
        ASSERT_NE(moved.TopLeft() - start.TopLeft(), QPoint(64, 40)) << "the first step snapped";
        ASSERT_NE(moved, start);
        ASSERT_TRUE(enabled(cmd::EditUndo));
        undoCmd();
        EXPECT_EQ(obj->mfC_GetRect(), start);
        redoCmd();
        EXPECT_EQ(obj->mfC_GetRect(), moved);
    }
    // A comment let go outside the sheet comes back, and leaves no move to undo.
    view()->mfi_SelectObj(nullptr, false);
    const DocRect before = note->mfC_GetRect();
    const QPoint grip((before.left + before.right) / 2, (before.top + before.bottom) / 2);
    click(grip);
    ASSERT_TRUE(view()->IsSelected(note));
    drag(grip, grip + QPoint(0, 200));
    EXPECT_EQ(note->mfC_GetRect(), before);
    EXPECT_FALSE(enabled(cmd::EditUndo));
}

} // namespace

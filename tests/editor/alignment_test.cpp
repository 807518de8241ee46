// Aligning the selection on its last object through the drawing toolbar's
// command: the comment inset, the signal rules, the base-rectangle bound
// and undo.
#include "scriptedviewdialogs.h"
#include "editorshell.h"
#include <optional>

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "editor/undobuffer.h"
#include "model/comment.h"

#include <QAction>

namespace {

// Answers the align dialog with a preset choice, so the tests send the real command without a
// dialog to operate.
class Alignment : public WithViewDialogs<EditorShell> {
protected:
    void SetUp() override
    {
        WithViewDialogs::SetUp();
        // Reads mi_Choice when the command asks, not when the hook is set, so one hook serves
        // every call of align().
        dialogs->align = [this](int& choice) {
            choice = mi_Choice;
            return true;
        };
    }
    // As the tests below use it, choice 0 lines up left edges, 2 tops and 3 bottoms. The choice
    // must be stored before the command is sent, since the hook reads it during the command.
    void align(int choice)
    {
        mi_Choice = choice;
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::Align);
    }
    // Clears the old selection, then adds the objects in the given order. The order matters: the
    // last one is the reference that the others are moved to.
    void select(std::initializer_list<CZNTDrawObj*> objects)
    {
        view()->mfi_SelectObj(nullptr, false);
        for (CZNTDrawObj* obj : objects)
            view()->mfi_SelectObj(obj, true);
    }
    CZNTComment* addComment(DocRect r)
    {
        auto* note = new CZNTComment(r, fbd());
        note->mf_SetWndId(0);
        sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
        return note;
    }
    // Places a signal as a user would, arming the palette tool and clicking the slot, then returns
    // what the slot holds. The caller has to check the result for null.
    CZNTBlockItem* placeSignal(int palette, unsigned letter, int number)
    {
        arm(palette);
        click(slotCentre(letter, number));
        return slotOf(letter, number)->mfpC_GetItem();
    }
    int mi_Choice = 0;
};

// The inset works in both directions. With the note last, its top at 200 pulls the block's top to
// 185; with the block last, the note goes 15 below the block's top. Undo must restore the whole
// rectangle, not just the top.
TEST_F(Alignment, ACommentSitsFifteenInsideABlocksEdgeAndUndoMovesBack)
{
    auto* block = addBlock<CZNTFuncAnd>({150, 110});
    CZNTComment* note = addComment(DocRect(300, 200, 400, 240));
    const DocRect blockAt = block->mfC_GetRect();
    select({block, note});
    align(2);
    EXPECT_EQ(block->mfC_GetRect().top, 200 - 15);
    EXPECT_EQ(block->mfC_GetRect().Height(), blockAt.Height());
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditUndo);
    EXPECT_EQ(block->mfC_GetRect(), blockAt);

    select({note, block});
    align(2);
    EXPECT_EQ(note->mfC_GetRect().top, block->mfC_GetRect().top + 15);
    select({block, note});
    align(0);
    EXPECT_EQ(block->mfC_GetRect().left, note->mfC_GetRect().left - 15);
}

TEST_F(Alignment, SignalsLineUpOnlyWithTheirMatchingSlots)
{
    CZNTBlockItem* in5 = placeSignal(20201, 'I', 5);
    CZNTBlockItem* out5 = placeSignal(20100, 'O', 5);
    auto* block = addBlock<CZNTFuncAnd>({250, 110});
    ASSERT_TRUE(in5 && out5);
    struct Case {
        std::vector<CZNTDrawObj*> selection;
        int choice;
        bool refused;
    };
    // The last object of each selection is the reference. A block cannot line up on a signal, nor
    // signals on a block, but two signals with the same number can share their tops.
    const Case cases[] = {
        {{block, in5}, 0, true},
        {{out5, in5}, 2, false},
        {{out5, block}, 2, true},
        {{in5, out5, block}, 3, true},
    };
    for (const Case& c : cases) {
        view()->mfi_SelectObj(nullptr, false);
        for (CZNTDrawObj* obj : c.selection)
            view()->mfi_SelectObj(obj, true);
        // Without this, a refusal shown in an earlier case would count for the next one.
        messages.clear();
        align(c.choice);
        EXPECT_EQ(shownIds() == std::vector<unsigned>{32902}, c.refused) << c.choice << " " << c.selection.size();
    }
}

TEST_F(Alignment, AnObjectThatWouldLeaveTheSheetStaysAndTheOthersMove)
{
    auto* high = addBlock<CZNTFuncAnd>({150, 120});
    auto* tall = addBlock<CZNTFuncAnd>({300, 200});
    auto* low = addBlock<CZNTFuncOr>({450, 150});
    // The reference's bottom lies so high that the others' tops would
    // come within 14 units of the frame; make one of them tall.
    DocRect r = tall->mfC_GetRect();
    // With a height of 160, lining up its bottom with that of the high block would push its top
    // out of the sheet.
    r.bottom = r.top + 160;
    tall->mf_SetRect(r);
    const DocRect tallAt = tall->mfC_GetRect();
    select({tall, low, high});
    align(3);
    // One message for the one object that stays; the low block is still moved, and that partial
    // move can be undone.
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13060});
    EXPECT_EQ(tall->mfC_GetRect(), tallAt);
    EXPECT_EQ(low->mfC_GetRect().bottom, high->mfC_GetRect().bottom);
    EXPECT_TRUE(view()->mfpC_GetUndoBuffer()->mfb_CanUndo());
}

// Checks both sides of the limit; the command states are refreshed after each change of selection,
// before the action is read.
TEST_F(Alignment, TheCommandNeedsTwoObjects)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    QAction* action = shell.mfpC_MainFrame()->mfpC_Action(cmd::Align);
    select({a});
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    EXPECT_FALSE(action->isEnabled());
    auto* b = addBlock<CZNTFuncAnd>({300, 200});
    select({a, b});
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    EXPECT_TRUE(action->isEnabled());
}

} // namespace

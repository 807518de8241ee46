// Renumbering gives blocks new numbers in both windows of the program: a
// step either window's store kept from before would name other blocks now,
// so neither keeps one.
#include "hmishell.h"

#include "blocks/logic/gates.h"
#include "platform/messageservice.h"

namespace {

// Checks that a move made in the schematic can no longer be undone once the blocks were renumbered
// from the diagram. The test puts a real move into the schematic's undo store, closes two gaps in
// the block numbers, then returns to the schematic and asks for an undo. Commands and keys are
// meant for the active window, so each change of side goes through activate first.
class RenumberUndo : public HmiShell {
protected:
    void activate(CChildFrame* frame) { shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(frame); }
    static DocRect moved(DocRect r, int dx)
    {
        r.OffsetRect(dx, 0);
        return r;
    }
    static QPoint middle(const CZNTDrawObj* obj)
    {
        const DocRect r = obj->mfC_GetRect().Normalized();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

} // namespace

TEST_F(RenumberUndo, UndoInTheSchematicAfterRenumberingMovesNoPicture)
{
    std::vector<CZNTBlockItem*> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.push_back(addBlock<CZNTFuncAnd>({150, 80 + 90 * i}));
    const int b3 = blocks[2]->mfi_GetId(), b5 = blocks[4]->mfi_GetId();
    copyIntoSchematic(blocks[2], {base().left + 100, base().top + 100});
    copyIntoSchematic(blocks[4], {base().left + 300, base().top + 100});
    CZNTBlockItem* picture3 = hmi()->mfpC_GetBlockItem(b3);
    CZNTBlockItem* picture5 = hmi()->mfpC_GetBlockItem(b5);
    ASSERT_TRUE(picture3 && picture5);
    ASSERT_NE(picture3, blocks[2]);

    activate(shell.mfpC_FbdFrame(0));
    // With blocks numbered 1 to 5 this leaves gaps at 2 and 4, so renumbering turns 3 into 2 and 5
    // into 3. A kept step for number 3 would then find picture5.
    for (CZNTBlockItem* gone : {blocks[1], blocks[3]}) {
        click(gone->mfC_GetIconPos() + QPoint(18, 24));
        command(cmd::EditDelete);
    }
    activate(shell.mfpC_SchematicFrame());
    const DocRect at3 = picture3->mfC_GetRect(), at5 = picture5->mfC_GetRect();
    hdrag(middle(picture3), middle(picture3) + QPoint(80, 0));
    ASSERT_EQ(picture3->mfC_GetRect(), moved(at3, 80));
    // The keys take the move back and forth.
    hkeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_EQ(picture3->mfC_GetRect(), at3);
    // The redo leaves the move as a step that can be undone. Without it the later check for no
    // undo would hold on an empty store anyway.
    hkeys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    ASSERT_EQ(picture3->mfC_GetRect(), moved(at3, 80));

    activate(shell.mfpC_FbdFrame(0));
    messages.answer(kal::platform::IdYes);
    command(cmd::Renumber);
    ASSERT_EQ(hmi()->mfpC_GetBlockItem(b3 - 1), picture3);
    ASSERT_EQ(hmi()->mfpC_GetBlockItem(b5 - 2), picture5);

    activate(shell.mfpC_SchematicFrame());
    EXPECT_FALSE(hview()->mfb_CanEditUndo());
    hkeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(picture3->mfC_GetRect(), moved(at3, 80));
    EXPECT_EQ(picture5->mfC_GetRect(), at5);
}

// Selecting with a rubber band on an FBD sheet, and moving what it
// selected.
#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "editor/editorshell.h"

#include <algorithm>

namespace {

class RubberBand : public EditorShell {
protected:
    std::vector<CZNTDrawObj*> selection() const { return view()->mfC_Selection(); }
    static QPoint centre(const CZNTBlockItem* b)
    {
        const DocRect r = b->mfC_GetIconRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

// A rubber band selects the blocks it touches and keeps its centre, from the
// anchor to the pointer, for a user function made from them.
TEST_F(RubberBand, SelectsBlocksAndKeepsItsCentre)
{
    useGrid(false);
    auto* a = addBlock<CZNTFuncAnd>({120, 120});
    auto* b = addBlock<CZNTFuncAnd>({200, 140});
    addBlock<CZNTFuncAnd>({330, 350});
    editState().mf_SetTool(ZNTEditTool::Oval); // a shape tool left over from the schematic view
    const QPoint from(75, 100), to(260, 201);
    drag(from, to);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    std::vector<CZNTDrawObj*> sel = selection();
    std::sort(sel.begin(), sel.end());
    std::vector<CZNTDrawObj*> want{a, b};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sel, want);
    EXPECT_EQ(view()->mb_RubberBandSelection, 1);
    EXPECT_EQ(view()->mi_NewUFPosX, (from.x() + to.x()) / 2);
    EXPECT_EQ(view()->mi_NewUFPosY, (from.y() + to.y()) / 2);

    // A press on one of several selected keeps them all and moves them.
    const int ax = a->mfC_GetRect().left, bx = b->mfC_GetRect().left;
    drag(centre(a), centre(a) + QPoint(40, 0));
    EXPECT_EQ(a->mfC_GetRect().left, ax + 40);
    EXPECT_EQ(b->mfC_GetRect().left, bx + 40);
    // One undo takes the move back.
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditUndo);
    EXPECT_EQ(a->mfC_GetRect().left, ax);
    EXPECT_EQ(b->mfC_GetRect().left, bx);
}

} // namespace

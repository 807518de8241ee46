// What the undo guard decides at the end of a drop, a move into another
// window and an image filed: each such edit marks the program as changed
// (so that closing it asks to save), and a drop empties every undo store of
// the program it changed, not only its own window's.
#include "editdecisions.h"
#include "hmishell.h"
#include "runningcopy.h"
#include "scriptedviewdialogs.h"

#include "blocks/logic/gates.h"
#include "editor/imagelibrary.h"
#include "model/comment.h"

#include <functional>

namespace {

class UndoDecisions : public WithViewDialogs<HmiShell> {
protected:
    bool programModified() const { return fbd()->IsModified() || hmi()->IsModified(); }
    void markSaved() const
    {
        fbd()->SetModifiedFlag(false);
        hmi()->SetModifiedFlag(false);
    }
    // The next drag out of this program lands in `into` at `doc`, without
    // Ctrl: a move.
    void dragsInto(CZNTView* into, QPoint doc) { editState().mfn_DragLoop = kal::testfakes::DragLoopInto(into, doc); }
    // The blocks and comments of the schematic, or the sheet's comments.
    int inSource(bool schematic) const
    {
        return schematic ? hmi()->mf_GetBlockItemsMap()->GetCount() + hmi()->mf_GetCommentMap().GetCount()
                         : sheet()->mf_GetCommentMap().GetCount();
    }
    CZNTComment* addComment(CZNTDoc* doc, const char* text, DocRect at)
    {
        auto* note = new CZNTComment(at, doc);
        note->mf_SetText(text);
        if (doc == hmi()) {
            note->mf_SetWndId(-1);
            note->mf_SetId(hmi()->mfi_CreateCommentId());
            hmi()->mf_AddComment(note->mfi_GetId(), note);
        } else {
            note->mf_SetWndId(0);
            note->mf_SetId(fbd()->mfi_CreateCommentListId());
            sheet()->mf_AddComment(note->mfi_GetId(), note);
        }
        return note;
    }
};

// A block or a comment moved into another window of the program changes
// what the program's file keeps: the program is marked, and the emptying of
// the stores is the drop's own.
TEST_F(UndoDecisions, AnObjectMovedIntoAnotherWindowMarksTheProgram)
{
    struct Move {
        const char* what;
        std::function<CZNTDrawObj*()> make;
        bool fromSchematic;
    };
    const Move moves[] = {
            {"a block off the schematic onto the sheet",
             [this]() -> CZNTDrawObj* {
                 const int id = fbd()->mfi_CreateBlockItemsId('B', 0, nullptr);
                 auto* gate = new CZNTFuncAnd(QPoint(200, 200), unsigned(id), hmi());
                 gate->mf_SetId(id);
                 gate->mf_SetWndId(-1);
                 gate->mf_CreatePins();
                 return hmi()->mf_AddBlockItem(id, gate) ? gate : nullptr;
             },
             true},
            {"a comment off the schematic onto the sheet",
             [this] { return addComment(hmi(), "PUMP ROOM", DocRect(100, 100, 220, 140)); }, true},
            {"a comment off the sheet into the schematic",
             [this] { return addComment(fbd(), "VALVE", DocRect(300, 300, 420, 340)); }, false},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        CZNTDrawObj* obj = m.make();
        ASSERT_TRUE(obj);
        const int left = inSource(m.fromSchematic);
        markSaved();
        CZNTView* from = m.fromSchematic ? static_cast<CZNTView*>(hview()) : view();
        CZNTView* into = m.fromSchematic ? static_cast<CZNTView*>(view()) : hview();
        dragsInto(into, m.fromSchematic ? QPoint(300, 320) : QPoint(200, 200));
        from->mfi_SelectObj(obj, false);
        QPoint grip = obj->mfC_GetRect().Normalized().TopLeft() + QPoint(10, 10);
        from->mf_DocToClient(grip);
        from->mfi_DragObject(obj, 0, grip);
        editState().mfn_DragLoop = nullptr;
        EXPECT_TRUE(messages.ids().isEmpty());
        ASSERT_EQ(inSource(m.fromSchematic), left - 1) << "nothing moved";
        EXPECT_TRUE(programModified());
        kal::testfakes::ExpectEditDecisionsOnPurpose(*fbd());
    }
}

// Filing the selected shapes as an image group keeps the group in the
// program: it is marked.
TEST_F(UndoDecisions, AnImageGroupFiledMarksTheProgram)
{
    drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(80, 80));
    drawShape(cmd::DrawOval, QPoint(100, 40), QPoint(140, 80));
    command(cmd::EditSelectAll);
    markSaved();
    const QString path = home.path() + "/two.img";
    dialogs->imageSavePath = [path] { return path; };
    messages.answer(kal::platform::IdYes);
    command(cmd::ExportImage);
    ASSERT_EQ(hview()->mfpC_GetImageLibrary()->mfi_GetGroupCount(), 1);
    EXPECT_TRUE(programModified());
    kal::testfakes::ExpectEditDecisionsOnPurpose(*fbd());
}

// A drop from another running copy onto the sheet changes the program
// outside every store: the schematic's store, which held the shape drawn
// last, is emptied with the sheet's, so that its Undo never meets a program
// it does not know.
TEST_F(UndoDecisions, ADropFromAnotherCopyEmptiesEveryStoreOfTheProgram)
{
    CZNTAppShell other;
    ASSERT_NO_FATAL_FAILURE(startWithNewProgram(other));
    const kal::testfakes::Running theirs{other};
    theirs.view()->viewport()->resize(1000, 700);
    const kal::testfakes::DrawnGates gates = kal::testfakes::DrawGatesAndWire(theirs);
    ASSERT_TRUE(gates.a);
    ASSERT_TRUE(drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(80, 80)));
    ASSERT_TRUE(hview()->mfb_CanEditUndo());
    const int blocks = fbd()->mf_GetBlockItemsMap()->GetCount();

    theirs.dragsInto(view(), {250, 300});
    const QPoint grip = gates.a->mfC_GetIconPos() + QPoint(18, 24);
    theirs.drag(theirs.view(), grip, {-200, grip.y()});
    ASSERT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), blocks + 1);
    EXPECT_FALSE(hview()->mfb_CanEditUndo());
    EXPECT_FALSE(view()->mfb_CanEditUndo());
    EXPECT_TRUE(programModified());
    const std::vector<ZNTEditOutcome> decided = fbd()->mfr_ProgramData().mC_EditOutcomes.mfC_Take();
    ASSERT_FALSE(decided.empty());
    EXPECT_EQ(decided.back().edit.kind, ZNTEditKind::Drop);
    EXPECT_EQ(decided.back().decision, ZNTEditDecision::Emptied);
    other.ExitInstance();
}

} // namespace

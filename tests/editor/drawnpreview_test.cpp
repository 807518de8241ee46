// What the shape tools and the comment tool put down stays out of the
// program until the release: while the button is held the program has no
// new object, hands out no number, keeps its undo store and its modified
// state; the release adds the object as one step Undo takes back; given
// up, the program is as the press found it.
#include "hmishell.h"
#include "programdump.h"
#include "randomsteps.h"

#include "appstate/commandids.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>

namespace {

namespace cmd = kal::app::cmd;
using kal::testfakes::GiveUpWay;

class DrawnPreview : public HmiShell {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        activateMain();
    }

    // A tool and the window it draws in.
    struct Tool {
        const char* name;
        int command;
        bool onSheet; // the FBD sheet, else the schematic
    };

    // What the program holds and hands out, and how its store and its
    // modified state stand.
    struct Held {
        kal::testfakes::ProgramDump dump;
        int nextShape, nextSchematicComment, nextSheetComment;
        bool fbdModified, hmiModified;
        unsigned fbdChanges, hmiChanges, undoRevision, undoStep;
        bool canUndo, canRedo;
        bool operator==(const Held&) const = default;
    };

    CZNTView* working(const Tool& t) const
    {
        return t.onSheet ? static_cast<CZNTView*>(view()) : static_cast<CZNTView*>(hview());
    }
    QMdiSubWindow* frameOf(const Tool& t) const
    {
        return t.onSheet ? static_cast<QMdiSubWindow*>(shell.mfpC_FbdFrame(0))
                         : static_cast<QMdiSubWindow*>(shell.mfpC_SchematicFrame());
    }
    QMdiSubWindow* otherOf(const Tool& t) const
    {
        return t.onSheet ? static_cast<QMdiSubWindow*>(shell.mfpC_SchematicFrame())
                         : static_cast<QMdiSubWindow*>(shell.mfpC_FbdFrame(0));
    }
    QPoint spot(const Tool& t, int dx, int dy) const
    {
        const DocRect r = t.onSheet ? sheet()->mfpC_GetBaseRect()->mfC_GetRect() : base();
        return {r.left + dx, r.top + dy};
    }
    void pressAt(const Tool& t, QPoint at) { t.onSheet ? press(at) : hpress(at); }
    void moveAt(const Tool& t, QPoint at) { t.onSheet ? moveTo(at) : hmove(at); }
    void releaseAt(const Tool& t, QPoint at) { t.onSheet ? release(at) : hrelease(at); }

    Held held(const Tool& t) const
    {
        const CZNTView* v = working(t);
        return {kal::testfakes::DumpProgram(*fbd()),
                hmi()->mi_NextShapeId,
                hmi()->mi_NextCommentId,
                fbd()->mi_CommentListId,
                fbd()->IsModified(),
                hmi()->IsModified(),
                fbd()->mfu_GetChangeCount(),
                hmi()->mfu_GetChangeCount(),
                v->mfu_UndoRevision(),
                v->mfu_StandingUndoStep(),
                v->mfb_CanEditUndo(),
                v->mfb_CanEditRedo()};
    }

    // A comment put down in the tool's window first: the step the store
    // holds before the tool's press.
    void stepBefore(const Tool& t)
    {
        command(cmd::Comment);
        const QPoint at = spot(t, 200, 60);
        pressAt(t, at);
        releaseAt(t, at);
        ASSERT_TRUE(working(t)->mfb_CanEditUndo());
    }

    // The tool pressed at `at`, and the pointer drawn on with the button
    // held; what the program holds is checked at every point.
    void pressAndDraw(const Tool& t, QPoint at, const Held& before)
    {
        command(t.command);
        pressAt(t, at);
        EXPECT_TRUE(held(t) == before) << "after the press: " << kal::testfakes::DumpDifference(before.dump, held(t).dump);
        for (QPoint by : {QPoint(30, 20), QPoint(70, 45)}) {
            moveAt(t, at + by);
            EXPECT_TRUE(held(t) == before) << "drawn to " << by.x() << ',' << by.y() << ": "
                                           << kal::testfakes::DumpDifference(before.dump, held(t).dump);
        }
    }

    static constexpr Tool kTools[] = {
        {"rectangle", cmd::DrawRect, false},
        {"oval", cmd::DrawOval, false},
        {"line", cmd::DrawLine, false},
        {"comment on the schematic", cmd::Comment, false},
        {"comment on a sheet", cmd::Comment, true},
    };
};

TEST_F(DrawnPreview, HeldTheProgramKeepsAllItHadAndTheReleaseAddsOneStep)
{
    for (const Tool& t : kTools) {
        SCOPED_TRACE(t.name);
        frameOf(t)->mdiArea()->setActiveSubWindow(frameOf(t));
        stepBefore(t);
        ASSERT_FALSE(HasFatalFailure());
        fbd()->SetModifiedFlag(false);
        hmi()->SetModifiedFlag(false);
        const Held before = held(t);

        const QPoint at = spot(t, 60, 120);
        pressAndDraw(t, at, before);
        releaseAt(t, at + QPoint(70, 45));

        const Held after = held(t);
        EXPECT_EQ(kal::testfakes::RecordDifferences(before.dump, after.dump).size(), 1u)
            << kal::testfakes::DumpDifference(before.dump, after.dump);
        EXPECT_TRUE(after.fbdModified || after.hmiModified);
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
        ASSERT_TRUE(working(t)->mfb_CanEditUndo());
        command(cmd::EditUndo);
        EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == before.dump) << "Undo left the new object";
        command(cmd::EditRedo);
        EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == after.dump) << "Redo did not bring it back";
    }
}

TEST_F(DrawnPreview, GivenUpTheProgramIsAsThePressFoundIt)
{
    const struct {
        const char* name;
        GiveUpWay way;
    } ways[] = {
        {"Escape", GiveUpWay::Escape},
        {"another window", GiveUpWay::OtherWindow},
        {"Select All from the menu", GiveUpWay::SelectAll},
        {"the context menu", GiveUpWay::ContextMenu},
    };
    for (const Tool& t : kTools)
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(t.name) + ", " + w.name);
            frameOf(t)->mdiArea()->setActiveSubWindow(frameOf(t));
            stepBefore(t);
            ASSERT_FALSE(HasFatalFailure());
            const Held before = held(t);

            const QPoint at = spot(t, 60, 120);
            pressAndDraw(t, at, before);
            kal::testfakes::GiveUpGesture(*shell.mfpC_MainFrame(), *working(t), frameOf(t), otherOf(t), w.way,
                                          kal::testfakes::CommandWay::Menu);
            releaseAt(t, at + QPoint(70, 45));

            EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
            const Held after = held(t);
            EXPECT_TRUE(after.dump == before.dump) << kal::testfakes::DumpDifference(before.dump, after.dump);
            EXPECT_EQ(after.nextShape, before.nextShape);
            EXPECT_EQ(after.nextSchematicComment, before.nextSchematicComment);
            EXPECT_EQ(after.nextSheetComment, before.nextSheetComment);
            EXPECT_EQ(after.fbdModified, before.fbdModified);
            EXPECT_EQ(after.hmiModified, before.hmiModified);
            // The step before the press is the one the store still holds.
            ASSERT_TRUE(working(t)->mfb_CanEditUndo()) << "the step before the press was lost";
            command(cmd::EditUndo);
            EXPECT_FALSE(kal::testfakes::DumpProgram(*fbd()) == before.dump) << "Undo took back no comment";
            command(cmd::EditRedo);
            EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == before.dump);
        }
}

} // namespace

// A placing given up with the button still held: by Escape, by another
// window taking the mouse, or by a command from the menu bar. The object
// the press put down goes, its number is free again, and the undo store
// keeps the step it held before the press.
#include "hmishell.h"
#include "programdump.h"
#include "randomsteps.h"

#include "appstate/commandids.h"
#include "model/programdata.h"

#include <QClipboard>
#include <QGuiApplication>

#include <string>

namespace {

namespace cmd = kal::app::cmd;
using kal::testfakes::GiveUpWay;

constexpr int kGate = 20400;

class PlacingGivenUp : public HmiShell {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        // Paste given mid-placing must find nothing an earlier test copied.
        QGuiApplication::clipboard()->clear();
        QWidget* main = shell.mfpC_MainFrame();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }

    // Where the placing is made: the main sheet, a function's sheet or the
    // schematic.
    enum class Where { MainSheet, FunctionSheet, Schematic };

    CZNTView* working(Where where) const
    {
        return where == Where::Schematic ? static_cast<CZNTView*>(hview()) : static_cast<CZNTView*>(view());
    }
    QMdiSubWindow* frameOf(Where where) const
    {
        return where == Where::Schematic ? static_cast<QMdiSubWindow*>(shell.mfpC_SchematicFrame())
                                         : static_cast<QMdiSubWindow*>(shell.mfpC_FbdFrame(mi_Sheet));
    }
    QMdiSubWindow* otherOf(Where where) const
    {
        return where == Where::Schematic ? static_cast<QMdiSubWindow*>(shell.mfpC_FbdFrame(0))
                                         : static_cast<QMdiSubWindow*>(shell.mfpC_SchematicFrame());
    }
    void pressAt(Where where, QPoint at) { where == Where::Schematic ? hpress(at) : press(at); }
    void moveAt(Where where, QPoint at) { where == Where::Schematic ? hmove(at) : moveTo(at); }
    void releaseAt(Where where, QPoint at) { where == Where::Schematic ? hrelease(at) : release(at); }
    QPoint spot(Where where, int dx, int dy) const
    {
        const DocRect r = where == Where::Schematic ? base() : sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        return {r.left + dx, r.top + dy};
    }
    // A comment put on the sheet: one step the store can undo.
    void comment(Where where)
    {
        command(cmd::Comment);
        const QPoint at = spot(where, 200, 60);
        pressAt(where, at);
        releaseAt(where, at);
    }
    kal::testfakes::ProgramDump dump() const { return kal::testfakes::DumpProgram(*fbd()); }
};

TEST_F(PlacingGivenUp, TakesItsObjectOutGivesItsNumberBackAndKeepsTheStepBefore)
{
    const struct {
        const char* name;
        GiveUpWay way;
    } ways[] = {
        {"Escape", GiveUpWay::Escape},
        {"another window", GiveUpWay::OtherWindow},
        {"Select All from the menu", GiveUpWay::SelectAll},
        {"Paste from the menu", GiveUpWay::Paste},
        {"Undo from the menu", GiveUpWay::Undo},
    };
    for (Where where : {Where::MainSheet, Where::FunctionSheet, Where::Schematic}) {
        if (where == Where::FunctionSheet)
            workOnUserFunctionSheet({300, 200});
        ASSERT_FALSE(HasFatalFailure());
        const char* place = where == Where::MainSheet ? "the main sheet"
                            : where == Where::FunctionSheet ? "a function's sheet" : "the schematic";
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(w.name) + " on " + place);
            CZNTView* v = working(where);
            frameOf(where)->mdiArea()->setActiveSubWindow(frameOf(where));
            comment(where);
            ASSERT_TRUE(v->mfb_CanEditUndo());
            const kal::testfakes::ProgramDump before = dump();
            const int nextBlock = fbd()->mfr_ProgramData().mi_NextBlockId;

            arm(kGate);
            const QPoint at = spot(where, 300, 200 + 10 * int(w.way));
            pressAt(where, at);
            moveAt(where, at + QPoint(20, 10));
            moveAt(where, at + QPoint(40, 20));
            kal::testfakes::GiveUpGesture(*shell.mfpC_MainFrame(), *v, frameOf(where), otherOf(where), w.way,
                                          kal::testfakes::CommandWay::Menu);
            releaseAt(where, at + QPoint(40, 20));

            EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
            EXPECT_EQ(fbd()->mfr_ProgramData().mi_NextBlockId, nextBlock) << "the gate's number is not free";
            if (w.way == GiveUpWay::Undo) {
                // The placing went first; Undo then took back the comment.
                EXPECT_TRUE(v->mfb_CanEditRedo());
                command(cmd::EditRedo);
                EXPECT_TRUE(dump() == before) << kal::testfakes::DumpDifference(before, dump());
            } else {
                EXPECT_TRUE(dump() == before) << kal::testfakes::DumpDifference(before, dump());
                ASSERT_TRUE(v->mfb_CanEditUndo()) << "the step before the press was lost";
            }
            // The comment's step is the one the store still holds.
            command(cmd::EditUndo);
            EXPECT_FALSE(dump() == before) << "Undo took back no comment";
            command(cmd::EditRedo);
            EXPECT_TRUE(dump() == before) << kal::testfakes::DumpDifference(before, dump());
        }
    }
}

} // namespace

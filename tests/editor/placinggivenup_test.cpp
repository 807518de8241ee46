// A placing given up with the button still held: by Escape, by another
// window taking the mouse, or by a command from the menu bar. The object
// the press showed goes, its number is still free, and the undo store
// keeps the step it held before the press. A placing let go joins the
// program at the release, as one step: until then the program, the
// numbers it hands out, its modified mark and the undo store are as the
// press found them, along every way a palette object is placed.
#include "hmishell.h"
#include "placingpressfound.h"
#include "programdump.h"
#include "randomsteps.h"

#include "appstate/commandids.h"
#include "model/programdata.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <map>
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
        activateMain();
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

class PlacingAtRelease : public PlacingGivenUp {
protected:
    void escape(Where where) { where == Where::Schematic ? hkey(Qt::Key_Escape) : key(Qt::Key_Escape); }
    // The program without the sheets `before` did not have: a new
    // function's sheet stays behind its Undo, closed.
    static kal::testfakes::ProgramDump withoutNewSheets(kal::testfakes::ProgramDump now,
                                                        const kal::testfakes::ProgramDump& before)
    {
        std::erase_if(now, [&before](const auto& entry) {
            const std::string& name = entry.first;
            const auto end = name.find(' ', 6);
            return name.rfind("sheet ", 0) == 0 && !before.count(name.substr(0, end) + " frame");
        });
        return now;
    }

    static void acceptDialog(QDialog* d) { d->accept(); }
    // The sensor-error dialog wants an input picked from its list.
    static void pickSensorInput(QDialog* d)
    {
        auto* input = d->findChild<QComboBox*>("IDC_8433");
        input->setFocus();
        QTest::keyClick(input, Qt::Key_F4);
        QTest::keyClick(input->view(), Qt::Key_Down);
        QTest::keyClick(input->view(), Qt::Key_Return);
        QTest::mouseClick(d->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    }
    static void oneInOneOut(QDialog* d)
    {
        d->findChild<QSpinBox*>("IDC_8433")->setValue(1);
        d->findChild<QSpinBox*>("IDC_8436")->setValue(1);
        d->accept();
    }

    struct Route {
        const char* name;
        Where where;
        int paletteId;
        // The slot pressed (letter 0: a free spot of the sheet).
        unsigned slotLetter;
        int slotNumber;
        void (*dialog)(QDialog*);
        // The message that refuses it at the release; 0 when it is placed.
        unsigned refusedBy;
    };

    // Places along `route`, checking the program while the button is held;
    // given up by Escape when `giveUp`.
    void placeAlong(const Route& route, bool giveUp)
    {
        CZNTView* v = working(route.where);
        frameOf(route.where)->mdiArea()->setActiveSubWindow(frameOf(route.where));
        comment(route.where);
        ASSERT_TRUE(v->mfb_CanEditUndo());
        fbd()->SetModifiedFlag(false);
        hmi()->SetModifiedFlag(false);
        messages.clear();
        const kal::testfakes::ProgramDump before = dump();
        const kal::testfakes::PlacingPressFound found(*fbd(), *v);
        const QImage shown = v->viewport()->grab().toImage();

        const QPoint at =
            route.slotLetter ? slotCentre(route.slotLetter, route.slotNumber) : spot(route.where, 320, 140);
        if (route.dialog)
            whenDialog(route.dialog);
        arm(route.paletteId);
        pressAt(route.where, at);
        moveAt(route.where, at + QPoint(3, 2));
        EXPECT_NE(v->viewport()->grab().toImage(), shown) << "the object pressed onto the sheet does not show";
        found.mf_ExpectKept();

        if (giveUp) {
            escape(route.where);
            releaseAt(route.where, at + QPoint(3, 2));
            found.mf_ExpectKept();
            EXPECT_TRUE(v->mfb_CanEditUndo()) << "the step before the press was lost";
            EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
            return;
        }
        releaseAt(route.where, at + QPoint(3, 2));
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
        // A new function's sheet opens: the commands go to the sheet placed on.
        frameOf(route.where)->mdiArea()->setActiveSubWindow(frameOf(route.where));
        if (route.refusedBy) {
            EXPECT_EQ(shownIds(), std::vector<unsigned>{route.refusedBy});
            EXPECT_TRUE(dump() == before) << kal::testfakes::DumpDifference(before, dump());
            ASSERT_TRUE(v->mfb_CanEditUndo()) << "the step before the press was lost";
            command(cmd::EditUndo);
            EXPECT_FALSE(dump() == before) << "Undo took back no comment";
            command(cmd::EditRedo);
            return;
        }
        const kal::testfakes::ProgramDump placed = dump();
        EXPECT_FALSE(placed == before) << "nothing was placed";
        ASSERT_TRUE(v->mfb_CanEditUndo());
        command(cmd::EditUndo);
        const kal::testfakes::ProgramDump undone = withoutNewSheets(dump(), before);
        EXPECT_TRUE(undone == before) << "Undo left " << kal::testfakes::DumpDifference(before, undone);
        ASSERT_TRUE(v->mfb_CanEditRedo());
        command(cmd::EditRedo);
        const kal::testfakes::ProgramDump redone = withoutNewSheets(dump(), before);
        EXPECT_TRUE(redone == withoutNewSheets(placed, before)) << "Redo left "
                                                                 << kal::testfakes::DumpDifference(placed, redone);
        command(cmd::EditUndo);
    }
};

TEST_F(PlacingAtRelease, TheObjectJoinsTheProgramAtTheReleaseAsOneStep)
{
    const Route routes[] = {
        {"a gate", Where::MainSheet, 20400, 0, 0, nullptr, 0},
        {"an input into a vacant slot", Where::MainSheet, 20201, 'I', 3, nullptr, 0},
        {"an output into a vacant slot", Where::MainSheet, 20100, 'O', 2, nullptr, 0},
        {"special output 1", Where::MainSheet, 20113, 0, 0, nullptr, 0},
        {"a link input named in its dialog", Where::MainSheet, 20223, 0, 0, acceptDialog, 0},
        {"a link output named in its dialog", Where::MainSheet, 20114, 0, 0, acceptDialog, 0},
        {"a sensor-error bit", Where::MainSheet, 20240, 0, 0, pickSensorInput, 0},
        {"a system marker", Where::MainSheet, 20216, 0, 0, nullptr, 0},
        {"an LCD key", Where::MainSheet, 20224, 0, 0, nullptr, 0},
        {"a new user function", Where::MainSheet, cmd::UserFuncPalette, 0, 0, oneInOneOut, 0},
        {"an analog input on the free sheet", Where::MainSheet, 20202, 0, 0, nullptr, 13138},
        {"a gate on the schematic", Where::Schematic, 20401, 0, 0, nullptr, 0},
        {"a system marker on the schematic", Where::Schematic, 20216, 0, 0, nullptr, 0},
        {"an analog input on the schematic", Where::Schematic, 20202, 0, 0, nullptr, 13139},
        // Last: the mouse stays on the function's sheet from here on.
        {"a gate on a function's sheet", Where::FunctionSheet, 20400, 0, 0, nullptr, 0},
    };
    for (const Route& route : routes) {
        if (route.where == Where::FunctionSheet && mi_Sheet == 0)
            workOnUserFunctionSheet({300, 200});
        for (bool giveUp : {false, true}) {
            SCOPED_TRACE(std::string(route.name) + (giveUp ? ", given up by Escape" : ", let go"));
            placeAlong(route, giveUp);
        }
    }
}

} // namespace

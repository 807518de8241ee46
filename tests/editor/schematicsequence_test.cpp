// Random edit sequences on the schematic, made through its own mouse
// handlers and the main window's commands: shapes drawn, comments and
// palette items placed, objects moved and resized by a handle, deleted,
// copied and pasted, selected, stepped by the arrow keys, Undo and Redo at
// random points, and commands given while a drag or a rubber band is under
// way. Nothing may crash, and an Undo gives the program as it was before the
// edit it takes back (a Redo as after it), object by object.
#include "hmishell.h"
#include "randomedits.h"
#include "randomsteps.h"

#include "appstate/commandids.h"
#include "model/comment.h"
#include "model/shape.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMenu>

#include <array>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace cmd = kal::app::cmd;

enum class Step {
    Shape, Comment, Place, Move, Resize, Delete, Paste, Select, KeyStep, MidGesture, Undo, Redo, Menu, Dialog,
    MidGestureByHand, HandleGivenUp, Cut, PlacingGivenUp
};
constexpr const char* kStepNames[] = {"shape", "comment", "place",    "move",        "resize", "delete",
                                      "paste", "select",  "key step", "mid-gesture", "undo",   "redo",
                                      "context menu", "dialog cancelled", "mid-gesture by hand", "handle given up",
                                      "cut", "placing given up"};
// What each step is to the undo store.
using Role = kal::testfakes::StepRole;
constexpr Role kStepRoles[] = {Role::Edit, Role::Edit,       Role::Edit, Role::Edit,      Role::Edit,
                               Role::Edit, Role::Edit,       Role::Edit, Role::Edit,      Role::MidGesture,
                               Role::Undo, Role::Redo,       Role::Edit, Role::Edit,      Role::MidGesture,
                               Role::HandleGivenUp, Role::Edit, Role::HandleGivenUp};
static_assert(std::size(kStepRoles) == std::size(kStepNames));
// How often each step is drawn; the steps after Redo are drawn only in the
// sequences that ask for them, so that the seeds of the others keep their
// steps.
constexpr int kStepWeights[] = {4, 2, 3, 4, 3, 2, 2, 1, 1, 2, 4, 2, 0, 0, 0, 0, 0, 0};
static_assert(std::size(kStepWeights) == std::size(kStepNames));
// Every step, handles of objects and of the frame and placings given up
// each way among them, cuts plainly and in the middle of a move.
constexpr int kEveryStepWeights[] = {4, 2, 3, 4, 3, 2, 2, 1, 1, 2, 4, 2, 4, 2, 2, 3, 3, 3};
// The give-ups a sequence that draws them checks at least, and of them
// placings.
constexpr int kLeastGiveUps = 3;
constexpr int kLeastPlacingsGivenUp = 2;
constexpr int kShapeTools[] = {cmd::DrawRect, cmd::DrawOval, cmd::DrawLine};
// An OR gate and a system signal from the palettes.
constexpr int kPaletteItems[] = {20401, 20216};

class SchematicSequence : public HmiShell, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    void run(int seed, int steps, const int (&weights)[std::size(kStepWeights)] = kStepWeights)
    {
        mr_Random.seed(unsigned(seed));
        useGrid(pick(2) == 0);
        mC_Drawing = base();
        // The sequences of every kind of step give commands by their keys:
        // the main window is the active one at every step.
        mb_EveryKind = weights[int(Step::HandleGivenUp)] > 0;
        if (mb_EveryKind) {
            mC_Expect.mf_ExpectGiveUps(kLeastGiveUps);
            mC_Expect.mf_ExpectGivenUp("placing", kLeastPlacingsGivenUp);
        }
        kal::testfakes::RunCheckedSequence<Step>(mr_Random, seed, steps, weights, kStepNames,
                                                 [this](Step step) { doStep(step); }, mC_Expect, *hmi());
    }

private:
    // Draws run in the order they are written only in statements or braced
    // lists of their own (a call's arguments go in the order the compiler
    // picks): so a seed takes the same steps in every build.
    int pick(int n) { return n <= 0 ? 0 : int(mr_Random() % unsigned(n)); }
    QPoint anywhere()
    {
        const DocRect f = mC_Drawing;
        return {f.left + 30 + pick(f.Width() - 160), f.top + 30 + pick(f.Height() - 120)};
    }
    // What the user can take on the schematic: signals and blocks, shapes
    // and comments.
    std::vector<CZNTDrawObj*> objects() const
    {
        std::vector<CZNTDrawObj*> list;
        for (const auto& e : hmi()->mC_SignalItems)
            list.push_back(e.value);
        for (const auto& e : hmi()->mC_Shapes)
            list.push_back(e.value);
        for (const auto& e : hmi()->mC_Comments)
            list.push_back(e.value);
        return list;
    }
    CZNTDrawObj* anyObject()
    {
        const auto list = objects();
        return list.empty() ? nullptr : list[size_t(pick(int(list.size())))];
    }
    // A point inside the object that its hit test finds it by.
    QPoint inside(const CZNTDrawObj* obj) const
    {
        const DocRect r = obj->mfC_GetRect().Normalized();
        if (obj->IsA() == TypeCode::Line)
            return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        return {(r.left + r.right) / 2, r.top + std::min(6, r.Height() / 2)};
    }

    void act(Step step)
    {
        switch (step) {
        case Step::Shape: {
            const QPoint from = anywhere();
            const int tool = kShapeTools[pick(3)];
            const QPoint to = from + QPoint{20 + pick(100), 20 + pick(80)};
            command(tool);
            drawHeld(from, to);
            break;
        }
        case Step::Comment: {
            command(cmd::Comment);
            const QPoint at = anywhere();
            drawHeld(at, at);
            break;
        }
        case Step::Place:
            arm(kPaletteItems[pick(2)]);
            hclick(anywhere());
            break;
        case Step::Move:
            if (CZNTDrawObj* obj = anyObject()) {
                hclick({mC_Drawing.left + 5, mC_Drawing.bottom - 5});
                const QPoint at = inside(obj);
                hdrag(at, at + QPoint{pick(160) - 80, pick(120) - 60});
            }
            break;
        case Step::Resize:
            // A handle taken by a press somewhere in its hit area.
            if (CZNTDrawObj* obj = anyObject()) {
                hclick({mC_Drawing.left + 5, mC_Drawing.bottom - 5});
                hclick(inside(obj));
                const int handle = 1 + pick(std::max(1, obj->mfi_GetHandleCount()));
                const QPoint at = obj->mfC_GetHandle(handle) + QPoint{pick(3) - 1, pick(3) - 1};
                hdrag(at, at + QPoint{pick(80) - 40, pick(60) - 30});
            }
            break;
        case Step::Delete:
            if (CZNTDrawObj* obj = anyObject()) {
                hclick(inside(obj));
                command(cmd::EditDelete);
            }
            break;
        case Step::Paste:
            if (CZNTDrawObj* obj = anyObject()) {
                hclick(inside(obj));
                command(cmd::EditCopy);
                command(cmd::EditPaste);
            }
            break;
        case Step::Select: {
            const QPoint from = anywhere();
            hdrag(from, anywhere());
            break;
        }
        case Step::KeyStep:
            if (CZNTDrawObj* obj = anyObject()) {
                hclick(inside(obj));
                hkey(std::array{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}[size_t(pick(4))]);
            }
            break;
        case Step::MidGesture: {
            CZNTDrawObj* obj = anyObject();
            const QPoint at = obj && pick(2) == 0 ? inside(obj) : anywhere();
            hpress(at);
            hmove(at + QPoint{pick(60) - 30, pick(60) - 30});
            mi_MidGestureChoice = pick(kal::testfakes::kMidGestureChoices);
            kal::testfakes::GiveMidGestureCommand(mi_MidGestureChoice, [this](int id) { command(id); },
                                                  [this] { hkey(Qt::Key_Escape); });
            hrelease(at + QPoint{pick(60) - 30, pick(60) - 30});
            break;
        }
        case Step::Undo: command(cmd::EditUndo); break;
        case Step::Redo: command(cmd::EditRedo); break;
        case Step::HandleGivenUp: {
            // A handle of an object or of the frame taken somewhere in its
            // hit area, dragged and given up.
            const auto [at, by] = handleGrip();
            hpress(at);
            hmove(at + by / 2);
            hmove(at + by);
            kal::testfakes::GiveUpGesture(*shell.mfpC_MainFrame(), *hview(), shell.mfpC_SchematicFrame(),
                                          shell.mfpC_FbdFrame(0), me_GiveUpWay,
                                          kal::testfakes::CommandWay(pick(kal::testfakes::kCommandWays)));
            hrelease(at + by);
            break;
        }
        case Step::PlacingGivenUp: placingGivenUp(); break;
        case Step::Menu: {
            // An item of the context menu at an object or anywhere on the
            // picture; every dialog it opens is cancelled.
            CZNTDrawObj* obj = pick(2) == 0 ? anyObject() : nullptr;
            const QPoint at = obj ? inside(obj) : anywhere();
            std::unique_ptr<QMenu> menu(hview()->mfpC_PrepareContextMenu(hclient(at)));
            const std::vector<QAction*> items = menu ? kal::testfakes::ChoosableItems(*menu) : std::vector<QAction*>{};
            if (!items.empty())
                kal::testfakes::ChooseCancellingDialogs(items[size_t(pick(int(items.size())))]);
            break;
        }
        case Step::Dialog:
            // An object's dialog opened by a double click and cancelled.
            if (CZNTDrawObj* obj = anyObject()) {
                whenDialog([](QDialog* d) { d->reject(); });
                QTest::mouseDClick(hport(), Qt::LeftButton, {}, hclient(inside(obj)));
            }
            break;
        case Step::MidGestureByHand: {
            CZNTDrawObj* obj = anyObject();
            const QPoint at = obj && pick(2) == 0 ? inside(obj) : anywhere();
            hpress(at);
            hmove(at + QPoint{pick(60) - 30, pick(60) - 30});
            const auto way = kal::testfakes::CommandWay(pick(kal::testfakes::kCommandWays));
            mi_MidGestureChoice = pick(kal::testfakes::kMidGestureChoices);
            kal::testfakes::GiveMidGestureCommand(
                mi_MidGestureChoice,
                [this, way](int id) { kal::testfakes::GiveCommandMidGesture(*shell.mfpC_MainFrame(), *hview(), id, way); },
                [this] { hkey(Qt::Key_Escape); });
            hrelease(at + QPoint{pick(60) - 30, pick(60) - 30});
            break;
        }
        case Step::Cut: cut(); break;
        }
    }

    // An object cut by the keys, the menu or the button: plainly, or with
    // the button held in the middle of a move of it, which the cut gives
    // up before it acts. Its Undo gives the program the press found.
    void cut()
    {
        CZNTDrawObj* obj = anyObject();
        if (!obj)
            return;
        const QPoint at = inside(obj);
        hclick(at);
        const auto way = kal::testfakes::CommandWay(pick(kal::testfakes::kCommandWays));
        if (pick(2) == 0) {
            kal::testfakes::GiveCommand(*shell.mfpC_MainFrame(), hview(), cmd::EditCut, way);
            return;
        }
        hpress(at);
        const QPoint by{pick(60) - 30, pick(60) - 30};
        hmove(at + by);
        kal::testfakes::GiveCommandMidGesture(*shell.mfpC_MainFrame(), *hview(), cmd::EditCut, way);
        hrelease(at + by);
    }

    // A palette item pressed onto the picture, the pointer moved with the
    // button held, and the placing given up the way drawn.
    void placingGivenUp()
    {
        arm(kPaletteItems[pick(2)]);
        const QPoint at = anywhere();
        const kal::testfakes::PlacingPressFound found(*fbd(), *hview());
        hpress(at);
        mb_PlacingPressed = hview()->mfpC_PlacedPreview() != nullptr;
        hmove(at + QPoint{pick(60) - 30, pick(60) - 30});
        if (mb_PlacingPressed)
            found.mf_ExpectKept();
        kal::testfakes::GiveUpGesture(*shell.mfpC_MainFrame(), *hview(), shell.mfpC_SchematicFrame(),
                                      shell.mfpC_FbdFrame(0), me_GiveUpWay,
                                      kal::testfakes::CommandWay(pick(kal::testfakes::kCommandWays)));
        hrelease(at + QPoint{pick(60) - 30, pick(60) - 30});
    }

    // A handle of an object, selected first, or of the frame (its right
    // or bottom edge or its corner), and where a drag takes it.
    std::pair<QPoint, QPoint> handleGrip()
    {
        QPoint at;
        if (CZNTDrawObj* obj = pick(3) == 0 ? nullptr : anyObject()) {
            hclick({mC_Drawing.left + 5, mC_Drawing.bottom - 5});
            hclick(inside(obj));
            const int handle = 1 + pick(std::max(1, obj->mfi_GetHandleCount()));
            at = obj->mfC_GetHandle(handle) + QPoint{pick(3) - 1, pick(3) - 1};
        } else {
            const DocRect b = base();
            const QPoint handles[] = {{b.right, (b.top + b.bottom) / 2}, {(b.left + b.right) / 2, b.bottom}, {b.right, b.bottom}};
            at = handles[pick(3)];
        }
        const int x = pick(80) - 40;
        return {at, QPoint(x, pick(60) - 30)};
    }

    kal::testfakes::ProgramDump dump() const { return kal::testfakes::DumpProgram(*fbd()); }

    // A tool's object drawn from `from` to `to` with the button held is
    // none of the program's until the release: at every point the program
    // holds what the press found.
    void drawHeld(QPoint from, QPoint to)
    {
        const kal::testfakes::ProgramDump atPress = dump();
        hpress(from);
        EXPECT_TRUE(dump() == atPress) << "pressed: " << kal::testfakes::DumpDifference(atPress, dump());
        const QPoint step = (to - from) / 3;
        for (const QPoint at : {from + step, from + step * 2, to}) {
            hmove(at);
            EXPECT_TRUE(dump() == atPress) << "held: " << kal::testfakes::DumpDifference(atPress, dump());
        }
        hrelease(to);
    }

    // Runs one step and checks the program against what Undo and Redo
    // must give. A gesture given up leaves the program as its press found
    // it; an Undo or Redo given mid-gesture takes back or again the edit
    // before the press; Delete and Paste act on what the gesture left,
    // unchecked.
    void doStep(Step step)
    {
        using kal::testfakes::EditStepKind;
        if (mb_EveryKind)
            kal::testfakes::ActivateAgain(*shell.mfpC_MainFrame());
        mb_PlacingPressed = false;
        if (step == Step::HandleGivenUp || step == Step::PlacingGivenUp)
            me_GiveUpWay = kal::testfakes::GiveUpWay(pick(kal::testfakes::kGiveUpWays));
        // A mid-gesture step draws its command as it runs.
        const auto kind = [this, step] {
            return kal::testfakes::StepKindOf(kStepRoles[int(step)], mi_MidGestureChoice, me_GiveUpWay, mC_Expect);
        };
        mC_Expect.runStep(kind, *hview(), shell.mfpC_SchematicFrame(), [this] { return dump(); }, [this, step] { act(step); });
        if (mb_PlacingPressed && kal::testfakes::GivenUpKind(me_GiveUpWay) != EditStepKind::Unchecked)
            mC_Expect.mf_CountGivenUp("placing", me_GiveUpWay);
    }

    std::mt19937 mr_Random;
    DocRect mC_Drawing;
    // The command (or Escape) a step gives in the middle of a gesture, and
    // the way a handle's drag is given up.
    int mi_MidGestureChoice = 0;
    kal::testfakes::GiveUpWay me_GiveUpWay = kal::testfakes::GiveUpWay::Escape;
    bool mb_EveryKind = false;
    // The step's press placed an item.
    bool mb_PlacingPressed = false;
    kal::testfakes::EditUndoExpectation mC_Expect{[this](int id) { command(id); }};
};

} // namespace

TEST_P(SchematicSequence, UndoAndRedoGiveTheProgramBackAfterRandomEdits)
{
    run(GetParam(), kal::testfakes::EditSteps());
}

// Every kind of step, the commands given mid-gesture by the keys too: the
// main window is the active one, as a user's is.
TEST_P(SchematicSequence, UndoAndRedoGiveTheProgramBackAfterEveryKindOfStep)
{
    shell.mfpC_MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.mfpC_MainFrame()));
    run(GetParam(), kal::testfakes::EditSteps(), kEveryStepWeights);
}

// The suite's seeds and ones that once found faults: a paste that lengthened
// the frame kept it long after its Undo (4); a resize that changed nothing
// took the store from the paste before it (113).
INSTANTIATE_TEST_SUITE_P(Seeds, SchematicSequence, ::testing::ValuesIn(kal::testfakes::EditSeeds({4, 113})));

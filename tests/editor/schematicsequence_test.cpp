// Random edit sequences on the schematic, made through its own mouse
// handlers and the main window's commands: shapes drawn, comments and
// palette items placed, objects moved and resized by a handle, deleted,
// copied and pasted, selected, stepped by the arrow keys, Undo and Redo at
// random points, and commands given while a drag or a rubber band is under
// way. Nothing may crash, and an Undo gives the program as it was before the
// edit it takes back (a Redo as after it), object by object.
#include "hmishell.h"
#include "randomedits.h"

#include "editor/viewcommands.h"
#include "model/comment.h"
#include "model/shape.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>

#include <array>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace viewcmd = kal::editor::viewcmd;

enum class Step { Shape, Comment, Place, Move, Resize, Delete, Paste, Select, KeyStep, MidGesture, Undo, Redo };
constexpr const char* kStepNames[] = {"shape", "comment", "place",    "move",        "resize", "delete",
                                      "paste", "select",  "key step", "mid-gesture", "undo",   "redo"};
// How often each step is drawn.
constexpr int kStepWeights[] = {4, 2, 3, 4, 3, 2, 2, 1, 1, 2, 4, 2};
constexpr int kShapeTools[] = {kDrawRect, kDrawOval, kDrawLine};
// An OR gate and a system signal from the palettes.
constexpr int kPaletteItems[] = {20401, 20216};

class SchematicSequence : public HmiShell, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    void run(int seed, int steps)
    {
        mr_Random.seed(unsigned(seed));
        useGrid(pick(2) == 0);
        mC_Drawing = base();
        kal::testfakes::RunEditSteps<Step>(mr_Random, seed, steps, kStepWeights, kStepNames, [this](Step step) { doStep(step); },
                                           [this] { return kal::testfakes::CheckedEnough(mC_Expect); });
        if (!HasFailure())
            kal::testfakes::ExpectEnoughChecks(mC_Expect);
    }

private:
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
            drawShape(kShapeTools[pick(3)], from, from + QPoint(20 + pick(100), 20 + pick(80)));
            break;
        }
        case Step::Comment:
            command(viewcmd::kComment);
            hclick(anywhere());
            break;
        case Step::Place:
            arm(kPaletteItems[pick(2)]);
            hclick(anywhere());
            break;
        case Step::Move:
            if (CZNTDrawObj* obj = anyObject()) {
                hclick({mC_Drawing.left + 5, mC_Drawing.bottom - 5});
                const QPoint at = inside(obj);
                hdrag(at, at + QPoint(pick(160) - 80, pick(120) - 60));
            }
            break;
        case Step::Resize:
            // A handle taken by a press somewhere in its hit area.
            if (CZNTDrawObj* obj = anyObject()) {
                hclick({mC_Drawing.left + 5, mC_Drawing.bottom - 5});
                hclick(inside(obj));
                const int handle = 1 + pick(std::max(1, obj->mfi_GetHandleCount()));
                const QPoint at = obj->mfC_GetHandle(handle) + QPoint(pick(3) - 1, pick(3) - 1);
                hdrag(at, at + QPoint(pick(80) - 40, pick(60) - 30));
            }
            break;
        case Step::Delete:
            if (CZNTDrawObj* obj = anyObject()) {
                hclick(inside(obj));
                command(viewcmd::kEditDelete);
            }
            break;
        case Step::Paste:
            if (CZNTDrawObj* obj = anyObject()) {
                hclick(inside(obj));
                command(viewcmd::kEditCopy);
                command(viewcmd::kEditPaste);
            }
            break;
        case Step::Select: hdrag(anywhere(), anywhere()); break;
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
            hmove(at + QPoint(pick(60) - 30, pick(60) - 30));
            kal::testfakes::GiveMidGestureCommand(pick(kal::testfakes::kMidGestureChoices), [this](int id) { command(id); },
                                                  [this] { hkey(Qt::Key_Escape); });
            hrelease(at + QPoint(pick(60) - 30, pick(60) - 30));
            break;
        }
        case Step::Undo: command(57643); break;
        case Step::Redo: command(57644); break;
        }
    }

    kal::testfakes::ProgramDump dump() const { return kal::testfakes::DumpProgram(*fbd()); }

    // Runs one step and checks the program against what Undo and Redo
    // must give.
    void doStep(Step step)
    {
        using kal::testfakes::EditStepKind;
        const EditStepKind kind = step == Step::Undo         ? EditStepKind::Undo
                                  : step == Step::Redo       ? EditStepKind::Redo
                                  : step == Step::MidGesture ? EditStepKind::Unchecked
                                                             : EditStepKind::Edit;
        mC_Expect.runStep(kind, *hview(), shell.mfpC_SchematicFrame(), [this] { return dump(); }, [this, step] { act(step); });
    }

    std::mt19937 mr_Random;
    DocRect mC_Drawing;
    kal::testfakes::EditUndoExpectation mC_Expect{[this](int id) { command(id); }};
};

} // namespace

TEST_P(SchematicSequence, UndoAndRedoGiveTheProgramBackAfterRandomEdits)
{
    run(GetParam(), kal::testfakes::EditSteps());
}

// The suite's seeds and ones that once found faults: a paste that lengthened
// the frame kept it long after its Undo (4); a resize that changed nothing
// took the store from the paste before it (113).
INSTANTIATE_TEST_SUITE_P(Seeds, SchematicSequence, ::testing::ValuesIn(kal::testfakes::EditSeeds({4, 113})));

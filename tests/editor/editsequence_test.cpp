// Random edit sequences on the main sheet and on a user function's sheet,
// made through the editor's own
// mouse handlers and the main window's commands: place, wire, move, a drag
// back to its start, delete, copy and paste, align, comment, a value changed
// in a block's dialog, select, Undo and Redo at random points, and commands
// given while a drag or a wire is under way. Nothing
// may crash, and an Undo gives the program as it was before the edit it
// takes back (a Redo as after it), object by object; an edit that changes
// nothing leaves the undo store to the edit before.
//
// A few seeds run in the suite; for a long run by hand set KAL_EDIT_SEEDS
// (and KAL_EDIT_FIRST_SEED, 0 by default) and KAL_EDIT_STEPS (60).
#include "editorshell.h"
#include "programdump.h"

#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/userinput.h"
#include "kinds/blockkinds.h"
#include "blocks/factory/blockfactory.h"
#include "kinds/typecodes.h"
#include "model/fbdbaserect.h"
#include "model/iorect.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>

#include <iterator>

#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kal::testfakes::PinOfType;

enum class Step { Place, Slot, Wire, Move, MoveMany, DragBack, Delete, Paste, PasteAgain, Align, Comment, Value, Select, MidGesture, Undo, Redo, Segment };
constexpr const char* kStepNames[] = {"place", "slot",        "wire",  "move",    "move many", "drag back",   "delete", "paste",
                                      "paste again", "align", "comment", "value", "select", "mid-gesture", "undo",   "redo",
                                      "segment"};
// How often each step is drawn; a wire's segment is dragged only in the
// sequences that ask for it, so that the seeds of the others keep their
// steps.
constexpr int kStepWeights[] = {5, 2, 5, 4, 2, 2, 2, 2, 1, 2, 1, 2, 1, 3, 4, 2, 0};
constexpr int kSegmentStepWeights[] = {5, 2, 5, 4, 2, 2, 2, 2, 1, 2, 1, 2, 1, 3, 4, 2, 4};
// The commands a user may give while a drag or a wire is under way.
constexpr int kMidGestureCommands[] = {57643, 57644, 32773, 57642, 57634, 57637};

constexpr int kDelete = 32773;
constexpr int kCopy = 57634;
constexpr int kPaste = 57637;
constexpr int kAlignCommand = 32923;
constexpr int kCommentCommand = 33103;
constexpr int kOpenParams = 32940;

int envOr(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

class EditSequence : public EditorShell, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        // What an earlier test copied would make the same seed paste
        // something else.
        QGuiApplication::clipboard()->clear();
        const int series = theApp().mi_ControllerSeries.load();
        const int type = theApp().mi_TargetPLCType.load();
        for (const BlockKind& kind : BlockKinds())
            if (kind.deviceLetter == 'B' && kind.paletteCommand != 0 && kal::factory::mfb_HasCreator(kind.paletteCommand)
                && kal::factory::mfui_SeriesRefusal(kind.paletteCommand, series, type) == 0)
                mC_Kinds.push_back(kind.paletteCommand);
    }

    void run(int seed, int steps, const int (&weights)[std::size(kStepWeights)] = kStepWeights)
    {
        mr_Random.seed(unsigned(seed));
        useGrid(pick(2) == 0);
        mC_Drawing = frame();
        std::discrete_distribution<int> which(std::begin(weights), std::end(weights));
        for (int n = 0; n < steps; ++n) {
            const auto step = Step(which(mr_Random));
            mC_Log << n << ' ' << kStepNames[int(step)] << "; ";
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + mC_Log.str());
            doStep(step);
            if (::testing::Test::HasFailure())
                return;
        }
    }

private:
    int pick(int n) { return n <= 0 ? 0 : int(mr_Random() % unsigned(n)); }
    DocRect frame() const { return sheet()->mfpC_GetBaseRect()->mfC_GetRect(); }
    QPoint anywhere()
    {
        const DocRect f = mC_Drawing;
        return {f.left + 20 + pick(f.Width() - 60), f.top + 20 + pick(f.Height() - 60)};
    }
    // The blocks and the signals in slots of the main sheet.
    std::vector<CZNTBlockItem*> blocks() const
    {
        std::vector<CZNTBlockItem*> list;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (e.value->mfi_GetWndId() == mi_Sheet && !e.value->mfb_IsVacantSig() && !e.value->mfb_IsSubFbdIoPin())
                list.push_back(e.value);
        return list;
    }
    CZNTBlockItem* anyBlock()
    {
        const auto list = blocks();
        return list.empty() ? nullptr : list[size_t(pick(int(list.size())))];
    }
    static QPoint centre(const CZNTBlockItem* b)
    {
        const DocRect r = b->mfC_GetIconRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    // A dialog nobody expects is cancelled, so that a sequence never waits.
    static void cancelStrayDialog()
    {
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
    }
    // Clicks on some blocks, the first alone and the others with Shift.
    bool selectSome(int most)
    {
        const auto list = blocks();
        if (list.empty())
            return false;
        const int count = 1 + pick(std::min(most, int(list.size())));
        for (int i = 0; i < count; ++i) {
            click(centre(list[size_t(pick(int(list.size())))]), i ? Qt::ShiftModifier : Qt::NoModifier);
            // A click on a pin starts a wire; it is given up before the
            // command.
            if (view()->mfb_IsPinWireMode())
                key(Qt::Key_Escape);
        }
        return true;
    }

    void act(Step step)
    {
        switch (step) {
        case Step::Place:
            if (!mC_Kinds.empty()) {
                arm(mC_Kinds[size_t(pick(int(mC_Kinds.size())))]);
                click(anywhere());
            }
            break;
        case Step::Slot: {
            // An input or output signal into a slot of its kind.
            const bool input = pick(2) == 0;
            const auto slots = fbd()->mf_GetIoRects(mi_Sheet);
            if (!slots.empty()) {
                const CZNTFbdIoRect* slot = slots[size_t(pick(int(slots.size())))];
                arm(slot->mfb_IsInputSlot() == input ? (input ? 20200 : 20100) : (input ? 20201 : 20101));
                const DocRect r = slot->mfC_GetRect();
                click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            }
            break;
        }
        case Step::Wire: {
            CZNTBlockItem* from = anyBlock();
            CZNTBlockItem* to = anyBlock();
            int out = from ? PinOfType(from, PIN_BIT_OUT) : -1;
            if (from && from->IsA() == TypeCode::Sig && !from->mfpC_GetPinObj(0)->mfb_IsInputPin())
                out = 0;
            std::vector<int> free;
            for (int pin = 0; to && pin < to->mfi_GetNoOfPins(); ++pin)
                if (to->mfpC_GetPinObj(pin)->mfi_GetPinType() == PIN_BIT_IN && to->mfpC_GetPinObj(pin)->mfb_IsPinVacant())
                    free.push_back(pin);
            if (out >= 0 && !free.empty() && from != to)
                dragWire(from, out, to, free[size_t(pick(int(free.size())))]);
            break;
        }
        case Step::Move:
            // Now and then far enough to leave the frame.
            if (CZNTBlockItem* b = anyBlock()) {
                const int reach = pick(4) == 0 ? 600 : 240;
                drag(centre(b), centre(b) + QPoint(pick(reach) - reach / 2, pick(reach) - reach / 2));
            }
            break;
        case Step::MoveMany:
            // The whole sheet, or some blocks, dragged by one of them.
            if (pick(2) == 0)
                command(57642);
            else
                selectSome(4);
            if (!view()->mfC_Selection().empty())
                if (auto* b = dynamic_cast<CZNTBlockItem*>(view()->mfC_Selection().back()))
                    drag(centre(b), centre(b) + QPoint(pick(200) - 100, pick(200) - 100));
            break;
        case Step::DragBack:
            if (CZNTBlockItem* b = anyBlock()) {
                const QPoint at = centre(b);
                press(at);
                moveTo(at + QPoint(pick(80) - 40, pick(80) - 40));
                moveTo(at + QPoint(pick(80) - 40, pick(80) - 40));
                moveTo(at);
                release(at);
            }
            break;
        case Step::Delete:
            if (selectSome(2))
                command(kDelete);
            break;
        case Step::Paste:
            if (selectSome(3)) {
                command(kCopy);
                command(kPaste);
            }
            break;
        case Step::PasteAgain:
            command(kPaste);
            break;
        case Step::Align:
            if (blocks().size() >= 2 && selectSome(3)) {
                const int edge = pick(4);
                whenDialog([edge](QDialog* d) {
                    kal::testfakes::ClickControl(*d, 8190 + edge);
                    kal::testfakes::PressOk(*d);
                });
                command(kAlignCommand);
            }
            break;
        case Step::Comment:
            command(kCommentCommand);
            click(anywhere());
            break;
        case Step::Value:
            // A block's comment changed in its dialog, as a user types it.
            if (CZNTBlockItem* b = anyBlock()) {
                click(centre(b));
                if (view()->mfb_IsPinWireMode())
                    key(Qt::Key_Escape);
                const QString text = QStringLiteral("note %1").arg(pick(1000));
                const auto typeComment = [text](QDialog& d) {
                    auto* edit = d.findChild<QLineEdit*>(QStringLiteral("IDC_8025"));
                    auto* ok = d.findChild<QAbstractButton*>(QStringLiteral("IDOK"));
                    if (edit && ok) {
                        kal::testfakes::TypeOver(edit, text);
                        kal::testfakes::Click(ok);
                    }
                };
                mC_Dialogs.next(typeComment);
                whenDialog([typeComment](QDialog* d) { typeComment(*d); });
                command(kOpenParams);
            }
            break;
        case Step::Select:
            drag(anywhere(), anywhere());
            break;
        case Step::Segment: {
            // A segment of a wire of the sheet taken at its middle and moved
            // across.
            std::vector<CZNTConnect*> wires;
            for (CZNTConnect* w : fbd()->mf_GetConnectObjs())
                if (w->mfi_GetWndId() == mi_Sheet && w->mfp_GetPoints().size() >= 2)
                    wires.push_back(w);
            if (wires.empty())
                break;
            const QList<QPoint>& points = wires[size_t(pick(int(wires.size())))]->mfp_GetPoints();
            const int i = pick(int(points.size()) - 1);
            const QPoint at = (points[i] + points[i + 1]) / 2;
            const bool vertical = points[i].x() == points[i + 1].x();
            const int by = pick(80) - 40;
            drag(at, at + (vertical ? QPoint(by, 0) : QPoint(0, by)));
            break;
        }
        case Step::MidGesture: {
            // A press that starts a move, a wire from a pin or a rubber
            // band, a step of the pointer, then a command or Escape before
            // the release.
            CZNTBlockItem* b = anyBlock();
            const int kind = pick(3);
            QPoint at = anywhere();
            if (b && kind == 0)
                at = centre(b);
            else if (b && kind == 1 && PinOfType(b, PIN_BIT_OUT) >= 0)
                at = on(b, PinOfType(b, PIN_BIT_OUT));
            press(at);
            if (kind == 1)
                release(at); // a click on a pin: the wire follows the pointer
            moveTo(at + QPoint(pick(60) - 30, pick(60) - 30));
            const int which = pick(int(std::size(kMidGestureCommands)) + 1);
            if (which < int(std::size(kMidGestureCommands)))
                command(kMidGestureCommands[which]);
            else
                key(Qt::Key_Escape);
            release(at + QPoint(pick(60) - 30, pick(60) - 30));
            break;
        }
        case Step::Undo: command(57643); break;
        case Step::Redo: command(57644); break;
        }
    }

    // Runs one step and checks the program against what Undo and Redo
    // must give.
    void doStep(Step step)
    {
        const bool couldUndo = view()->mfb_CanEditUndo();
        const bool couldRedo = view()->mfb_CanEditRedo();
        const auto before = dump();
        // The user works in the sheet's window: a block dialog run by its
        // script (shown, not modal) leaves no window of the program active.
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(mi_Sheet));
        cancelStrayDialog();
        act(step);
        // The answers given for dialogs that did not open go now, not into
        // a later step or test.
        QApplication::processEvents();
        // Whatever the step left armed goes down, as Escape does.
        key(Qt::Key_Escape);
        view()->mfi_SelectObj(nullptr, false);
        const auto after = dump();
        if (step == Step::Undo) {
            if (!couldUndo) {
                EXPECT_TRUE(after == before) << "a disabled Undo changed " << kal::testfakes::DumpDifference(before, after);
            } else if (mC_UndoGives) {
                EXPECT_TRUE(after == *mC_UndoGives) << "Undo gave " << kal::testfakes::DumpDifference(*mC_UndoGives, after);
            }
            return;
        }
        if (step == Step::Redo) {
            if (!couldRedo) {
                EXPECT_TRUE(after == before) << "a disabled Redo changed " << kal::testfakes::DumpDifference(before, after);
            } else if (mC_RedoGives) {
                EXPECT_TRUE(after == *mC_RedoGives) << "Redo gave " << kal::testfakes::DumpDifference(*mC_RedoGives, after);
            }
            return;
        }
        if (step == Step::MidGesture) {
            // Whether the gesture was finished or given up first, the
            // command's own result is not checked here: only that nothing
            // breaks, and the steps after it start from what it left.
            mC_UndoGives.reset();
            mC_RedoGives.reset();
            return;
        }
        if (after == before) {
            // Nothing changed: the store still holds the edit before, or
            // nothing (a refusal empties it).
            if (!view()->mfb_CanEditUndo())
                mC_UndoGives.reset();
            return;
        }
        // A signal that Undo takes out of a slot gets the next free number,
        // as a drag out of the slot gives it. Such steps are not checked
        // against their Undo.
        if (view()->mfb_CanEditUndo() && !slotTakenOrLeft(before, after)) {
            mC_UndoGives = before;
            mC_RedoGives = after;
        } else {
            mC_UndoGives.reset();
            mC_RedoGives.reset();
        }
    }

    // The program object by object. A user function's own record holds its
    // sheet's objects in the order of the program's block map, which a
    // removal and its undo may change: it stands for its place and pins
    // here, and its sheet's objects are compared one by one under their own
    // keys.
    kal::testfakes::ProgramDump dump() const
    {
        kal::testfakes::ProgramDump all = kal::testfakes::DumpProgram(*fbd());
        for (auto& [key, bytes] : all) {
            const CZNTBlockItem* b = std::get<1>(key) == 'B' ? fbd()->mfpC_GetBlockItem(std::get<2>(key)) : nullptr;
            if (!b || b->IsA() != TypeCode::UserFunc)
                continue;
            const DocRect r = b->mfC_GetRect();
            bytes = QString::asprintf("F %d,%d,%d,%d pins %d", r.left, r.top, r.right, r.bottom, b->mfi_GetNoOfPins()).toLatin1();
            for (int pin = 0; pin < b->mfi_GetNoOfPins(); ++pin)
                bytes += ' ' + QByteArray::number(b->mfpC_GetPinObj(pin)->mfi_GetRawWireId());
        }
        return all;
    }

    // TRUE when a signal went into a slot or left one: a slot's signal
    // changed while a free object came or went.
    static bool slotTakenOrLeft(const kal::testfakes::ProgramDump& before, const kal::testfakes::ProgramDump& after)
    {
        const auto inSlot = [](int id) { return id > 10000 && id < 12000; };
        bool slotChanged = false, cameOrWent = false;
        for (const auto& [key, bytes] : before) {
            const auto now = after.find(key);
            if (now == after.end())
                cameOrWent = true;
            else if (now->second != bytes && inSlot(std::get<2>(key)))
                slotChanged = true;
        }
        for (const auto& entry : after)
            cameOrWent = cameOrWent || !before.count(entry.first);
        return slotChanged && cameOrWent;
    }

    // Block dialogs run without a modal loop; one left open is cancelled.
    kal::testfakes::ScriptedDialogs mC_Dialogs;
    std::mt19937 mr_Random;
    // Where the sequence draws: the frame as a new program has it.
    DocRect mC_Drawing;
    std::vector<int> mC_Kinds;
    std::optional<kal::testfakes::ProgramDump> mC_UndoGives, mC_RedoGives;
    std::ostringstream mC_Log;
};

} // namespace

// The suite's seeds and one that once found a fault (a selected vacant
// signal freed under a move of several objects); a long run's range alone.
std::vector<int> editSeeds()
{
    const int first = std::max(0, qEnvironmentVariableIntValue("KAL_EDIT_FIRST_SEED"));
    std::vector<int> seeds(size_t(envOr("KAL_EDIT_SEEDS", 3)));
    std::iota(seeds.begin(), seeds.end(), first);
    if (!qEnvironmentVariableIsSet("KAL_EDIT_SEEDS"))
        seeds.push_back(283);
    return seeds;
}

TEST_P(EditSequence, UndoAndRedoGiveTheProgramBackAfterRandomEdits)
{
    run(GetParam(), envOr("KAL_EDIT_STEPS", 60));
}

TEST_P(EditSequence, UndoAndRedoGiveTheProgramBackAfterRandomEditsWithWireSegmentsDragged)
{
    run(GetParam(), envOr("KAL_EDIT_STEPS", 60), kSegmentStepWeights);
}

TEST_P(EditSequence, UndoAndRedoGiveTheProgramBackAfterRandomEditsOnAUserFunctionSheet)
{
    workOnUserFunctionSheet({300, 200});
    if (!HasFatalFailure())
        run(GetParam(), envOr("KAL_EDIT_STEPS", 60));
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditSequence, ::testing::ValuesIn(editSeeds()));

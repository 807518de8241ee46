#pragma once
// What the random edit sequences share: the seeds a suite runs (a long run
// by hand sets KAL_EDIT_SEEDS, KAL_EDIT_FIRST_SEED and KAL_EDIT_STEPS), the
// steps drawn by weight with a log for the failure's trace, a dialog nobody
// expects cancelled, and what Undo and Redo must give back after each step,
// with the count of Undos and Redos checked (KAL_EDIT_COUNTS prints it).
#include "appstate/commandids.h"
#include "editor/zntview.h"
#include "placingpressfound.h"
#include "programdump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <map>
#include <cstdio>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kal::testfakes {


inline int EditEnvOr(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

inline int EditSteps()
{
    return EditEnvOr("KAL_EDIT_STEPS", 60);
}

// The suite's first seeds and `found` (seeds that once found a fault); a
// long run's range alone.
inline std::vector<int> EditSeeds(std::initializer_list<int> found)
{
    const int first = std::max(0, qEnvironmentVariableIntValue("KAL_EDIT_FIRST_SEED"));
    std::vector<int> seeds(size_t(EditEnvOr("KAL_EDIT_SEEDS", 3)));
    std::iota(seeds.begin(), seeds.end(), first);
    if (!qEnvironmentVariableIsSet("KAL_EDIT_SEEDS"))
        seeds.insert(seeds.end(), found);
    return seeds;
}

// A dialog nobody expects is cancelled, so that a sequence never waits.
inline void CancelStrayDialog()
{
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
}

// What a user may do while a drag, a wire or a rubber band is under way:
// Undo, Redo, Delete, Select All, Copy or Paste (`pick` of 7 gives 0..5),
// or Escape (6).
inline void GiveMidGestureCommand(int pick, const std::function<void(int)>& command, const std::function<void()>& escape)
{
    constexpr int kCommands[] = {kal::app::cmd::EditUndo,      kal::app::cmd::EditRedo, kal::app::cmd::EditDelete,
                                 kal::app::cmd::EditSelectAll, kal::app::cmd::EditCopy, kal::app::cmd::EditPaste};
    if (pick >= 0 && pick < int(std::size(kCommands)))
        command(kCommands[pick]);
    else
        escape();
}
inline constexpr int kMidGestureChoices = 7;

// Many steps of a mix that takes every kind of step empty the undo store
// (a refused placing from the context menu, a dialog's OK, the frame's
// handle): such a mix meets an empty store at most of its Undos and needs
// more steps to check as many.
inline constexpr int kMostStepsPerStep = 8;

// Draws `steps` steps by `weights` and runs each, and more (up to
// `kMostStepsPerStep` times as many) while `enough` says the steps checked
// too little; stops at the first failure, whose trace names the seed and the
// steps so far. A sequence that checks enough in time stops where it did
// with a lower limit: only the short of checks run longer.
template <class Step, size_t N>
void RunEditSteps(std::mt19937& random, int seed, int steps, const int (&weights)[N], const char* const (&names)[N],
                  const std::function<void(Step)>& doStep, const std::function<bool()>& enough = [] { return true; })
{
    std::ostringstream log;
    std::discrete_distribution<int> which(std::begin(weights), std::end(weights));
    for (int n = 0; n < steps || (n < kMostStepsPerStep * steps && !enough()); ++n) {
        const auto step = Step(which(random));
        log << n << ' ' << names[int(step)] << "; ";
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + log.str());
        doStep(step);
        if (::testing::Test::HasFailure())
            return;
    }
}

// What a step is to the undo store: an edit it may take, its Undo or
// Redo, a gesture given up (the program as its press found it, and the
// store as able to undo as it was), or something whose result is not
// checked (a command that acts on what a gesture left: only that nothing
// breaks).
enum class EditStepKind { Edit, Undo, Redo, GivenUp, Unchecked };

// The ways a user gives up a gesture with the button still held: Escape, a
// command (Undo and Redo take back or again the edit before the press,
// Select All and Copy leave the program alone; Delete and Paste act on it,
// unchecked), a context menu opened, or another window taking the mouse.
enum class GiveUpWay { Escape, Undo, Redo, SelectAll, Copy, Delete, Paste, ContextMenu, OtherWindow };
inline constexpr int kGiveUpWays = 9;

inline EditStepKind GivenUpKind(GiveUpWay way)
{
    switch (way) {
    case GiveUpWay::Undo: return EditStepKind::Undo;
    case GiveUpWay::Redo: return EditStepKind::Redo;
    case GiveUpWay::Delete: case GiveUpWay::Paste: return EditStepKind::Unchecked;
    default: return EditStepKind::GivenUp;
    }
}

// What a mid-gesture choice (`GiveMidGestureCommand`) is to the undo store.
inline EditStepKind MidGestureKind(int pick)
{
    constexpr GiveUpWay kWays[] = {GiveUpWay::Undo, GiveUpWay::Redo,  GiveUpWay::Delete, GiveUpWay::SelectAll,
                                   GiveUpWay::Copy, GiveUpWay::Paste, GiveUpWay::Escape};
    return GivenUpKind(kWays[pick]);
}

inline int GiveUpCommand(GiveUpWay way)
{
    switch (way) {
    case GiveUpWay::Undo: return kal::app::cmd::EditUndo;
    case GiveUpWay::Redo: return kal::app::cmd::EditRedo;
    case GiveUpWay::SelectAll: return kal::app::cmd::EditSelectAll;
    case GiveUpWay::Copy: return kal::app::cmd::EditCopy;
    case GiveUpWay::Delete: return kal::app::cmd::EditDelete;
    case GiveUpWay::Paste: return kal::app::cmd::EditPaste;
    default: return 0;
    }
}

// What Undo and Redo must give: the program before and after the last edit
// the undo store took.
class EditUndoExpectation {
public:
    // `command` gives a command of the main window (Undo, Redo).
    explicit EditUndoExpectation(std::function<void(int)> command) : mfn_Command(std::move(command)) {}

    // Runs `act` in `view`'s window `frame` (a dialog nobody expects is
    // cancelled; what it left armed goes down as Escape puts it down) and
    // checks the program, as `dump` reads it, against what Undo and Redo
    // must give. An edit whose undo is not `checkable` (before, after) is
    // not checked. An Undo that gave what it must is followed by a Redo and
    // an Undo again, each checked, so that the edit goes back and forth.
    void runStep(EditStepKind kind, CZNTView& view, QMdiSubWindow* frame, const std::function<ProgramDump()>& dump,
                 const std::function<void()>& act,
                 const std::function<bool(const ProgramDump&, const ProgramDump&)>& checkable = {})
    {
        runStep([kind] { return kind; }, view, frame, dump, act, checkable);
    }
    // The same for a step that draws what it is as it runs (the command
    // a mid-gesture step gives): `kindOnceRun` answers once `act` ran.
    void runStep(const std::function<EditStepKind()>& kindOnceRun, CZNTView& view, QMdiSubWindow* frame,
                 const std::function<ProgramDump()>& dump, const std::function<void()>& act,
                 const std::function<bool(const ProgramDump&, const ProgramDump&)>& checkable = {})
    {
        const bool couldUndo = view.mfb_CanEditUndo();
        const bool couldRedo = view.mfb_CanEditRedo();
        const unsigned revision = view.mfu_UndoRevision();
        const ProgramDump before = dump();
        // The user works in the window: a block dialog run by its script
        // (shown, not modal) leaves no window of the program active.
        if (auto* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
        CancelStrayDialog();
        act();
        // The answers given for dialogs that did not open go now, not into
        // a later step or test.
        QApplication::processEvents();
        QTest::keyClick(&view, Qt::Key_Escape);
        view.mfi_SelectObj(nullptr, false);
        const ProgramDump after = dump();
        switch (kindOnceRun()) {
        case EditStepKind::Undo:
            if (checkPlayback(true, couldUndo, before, after) && view.mfb_CanEditRedo()) {
                mfn_Command(kal::app::cmd::EditRedo);
                if (checkPlayback(false, true, after, dump())) {
                    mfn_Command(kal::app::cmd::EditUndo);
                    checkPlayback(true, true, after, dump());
                }
            }
            return;
        case EditStepKind::Redo: checkPlayback(false, couldRedo, before, after); return;
        case EditStepKind::GivenUp:
            checkGivenUp(couldUndo, view.mfb_CanEditUndo(), view.mfu_UndoRevision() != revision, before, after);
            return;
        case EditStepKind::Unchecked:
            // One that left the program and the store as they were leaves
            // what Undo and Redo must give.
            if (!(after == before) || view.mfu_UndoRevision() != revision)
                forget();
            return;
        case EditStepKind::Edit:
            noteEdit(view.mfb_CanEditUndo(), view.mfu_UndoRevision() != revision, before, after,
                     !checkable || checkable(before, after));
            return;
        }
    }

    // After an Undo (or Redo) that was enabled (`could`) or not. TRUE when
    // it gave what it must give.
    bool checkPlayback(bool undo, bool could, const ProgramDump& before, const ProgramDump& after)
    {
        const std::optional<ProgramDump>& gives = undo ? mC_UndoGives : mC_RedoGives;
        if (!could) {
            EXPECT_TRUE(after == before) << "a disabled " << (undo ? "Undo" : "Redo") << " changed "
                                         << DumpDifference(before, after);
            return false;
        }
        if (!gives)
            return false;
        ++(undo ? mi_UndoChecks : mi_RedoChecks);
        EXPECT_TRUE(after == *gives) << (undo ? "Undo" : "Redo") << " gave " << DumpDifference(*gives, after);
        return after == *gives;
    }
    // After a gesture given up: the program as before its press, and the
    // store untouched (`stored` when it was), as able to undo the edit
    // before as it was.
    void checkGivenUp(bool couldUndo, bool canUndo, bool stored, const ProgramDump& before, const ProgramDump& after)
    {
        mf_CountGiveUp();
        EXPECT_TRUE(after == before) << "a gesture given up left " << DumpDifference(before, after);
        EXPECT_EQ(canUndo, couldUndo) << "a gesture given up " << (couldUndo ? "emptied" : "filled") << " the undo store";
        EXPECT_FALSE(stored) << "a gesture given up touched the undo store";
    }
    // A gesture given up whose result was checked (by an Undo or Redo
    // given mid-gesture, too).
    void mf_CountGiveUp() { ++mi_GiveUpChecks; }
    // How many Undos, Redos and give-ups were checked against the program
    // they must give; the give-ups a sequence must check at least.
    int mfi_UndoChecks() const { return mi_UndoChecks; }
    int mfi_RedoChecks() const { return mi_RedoChecks; }
    int mfi_GiveUpChecks() const { return mi_GiveUpChecks; }
    int mfi_LeastGiveUps() const { return mi_LeastGiveUps; }
    void mf_ExpectGiveUps(int least) { mi_LeastGiveUps = least; }
    // Gestures of a kind (a placing, ...) given up, by what ended them; a
    // sequence checks at least `least` of the kinds it expects.
    void mf_CountGivenUp(const std::string& kind, GiveUpWay way) { ++mC_GivenUpBy[kind][size_t(way)]; }
    void mf_ExpectGivenUp(const std::string& kind, int least) { mC_LeastGivenUp[kind] = least; }
    int mfi_GivenUp(const std::string& kind) const
    {
        const auto found = mC_GivenUpBy.find(kind);
        return found == mC_GivenUpBy.end() ? 0 : std::accumulate(found->second.begin(), found->second.end(), 0);
    }
    bool mfb_GivenUpEnough() const
    {
        return std::all_of(mC_LeastGivenUp.begin(), mC_LeastGivenUp.end(),
                           [this](const auto& least) { return mfi_GivenUp(least.first) >= least.second; });
    }
    void mf_ExpectGivenUpEnough() const
    {
        for (const auto& [kind, least] : mC_LeastGivenUp)
            EXPECT_GE(mfi_GivenUp(kind), least) << kind << " given up and checked";
    }
    void mf_PrintGivenUp() const
    {
        for (const auto& [kind, ways] : mC_GivenUpBy) {
            std::printf("%s given up:", kind.c_str());
            for (int way : ways)
                std::printf(" %d", way);
            std::printf("\n");
        }
    }
    // After an edit, with the store able to undo (`canUndo`) or not and
    // touched by the edit (`stored`) or not; an edit whose undo is not
    // `checkable` is not checked. An edit can record a step and leave a
    // program that compares equal (two like outputs swapping slots): its
    // Undo gives that program.
    void noteEdit(bool canUndo, bool stored, const ProgramDump& before, const ProgramDump& after, bool checkable = true)
    {
        if (after == before && !(canUndo && stored)) {
            // Nothing changed: the store still holds the edit before, or
            // nothing (a refusal empties it).
            if (!canUndo)
                mC_UndoGives.reset();
            return;
        }
        if (canUndo && checkable) {
            mC_UndoGives = before;
            mC_RedoGives = after;
        } else {
            forget();
        }
    }
    void forget()
    {
        mC_UndoGives.reset();
        mC_RedoGives.reset();
    }

private:
    std::function<void(int)> mfn_Command;
    std::optional<ProgramDump> mC_UndoGives, mC_RedoGives;
    int mi_UndoChecks = 0;
    int mi_RedoChecks = 0;
    int mi_GiveUpChecks = 0;
    int mi_LeastGiveUps = 0;
    std::map<std::string, std::array<int, kGiveUpWays>> mC_GivenUpBy;
    std::map<std::string, int> mC_LeastGivenUp;
};

// What a kind of step is to the undo store: an edit, an Undo or a Redo, a
// command or Escape given mid-gesture, a handle's drag given up.
enum class StepRole { Edit, Undo, Redo, MidGesture, HandleGivenUp };

// What a step of `role` that ran is: a mid-gesture step by the command it
// gave (`midChoice`), a handle's drag by the way it was given up (`way`).
// A gesture given up by an Undo or a Redo is checked as that Undo or Redo,
// and counts as a give-up checked.
inline EditStepKind StepKindOf(StepRole role, int midChoice, GiveUpWay way, EditUndoExpectation& expect)
{
    EditStepKind kind = EditStepKind::Edit;
    switch (role) {
    case StepRole::Edit: return EditStepKind::Edit;
    case StepRole::Undo: return EditStepKind::Undo;
    case StepRole::Redo: return EditStepKind::Redo;
    case StepRole::MidGesture: kind = MidGestureKind(midChoice); break;
    case StepRole::HandleGivenUp: kind = GivenUpKind(way); break;
    }
    if (kind == EditStepKind::Undo || kind == EditStepKind::Redo)
        expect.mf_CountGiveUp();
    return kind;
}

// The least a sequence checks: so many Undos and so many Redos against the
// program they must give.
inline constexpr int kLeastUndoChecks = 3;
inline constexpr int kLeastRedoChecks = 2;

inline bool CheckedEnough(const EditUndoExpectation& expect)
{
    return expect.mfi_UndoChecks() >= kLeastUndoChecks && expect.mfi_RedoChecks() >= kLeastRedoChecks &&
           expect.mfi_GiveUpChecks() >= expect.mfi_LeastGiveUps() && expect.mfb_GivenUpEnough();
}

// A sequence that checked too few Undos or Redos tested little.
inline void ExpectEnoughChecks(const EditUndoExpectation& expect)
{
    if (qEnvironmentVariableIsSet("KAL_EDIT_COUNTS"))
        std::printf("checked %d undo, %d redo, %d given up\n", expect.mfi_UndoChecks(), expect.mfi_RedoChecks(),
                    expect.mfi_GiveUpChecks());
    if (qEnvironmentVariableIsSet("KAL_EDIT_COUNTS"))
        expect.mf_PrintGivenUp();
    expect.mf_ExpectGivenUpEnough();
    EXPECT_GE(expect.mfi_UndoChecks(), kLeastUndoChecks) << "Undos checked";
    EXPECT_GE(expect.mfi_RedoChecks(), kLeastRedoChecks) << "Redos checked";
    EXPECT_GE(expect.mfi_GiveUpChecks(), expect.mfi_LeastGiveUps()) << "give-ups checked";
}

} // namespace kal::testfakes

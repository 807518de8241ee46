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
#include "randomedits.h"
#include "randomsteps.h"
#include "runningcopy.h"

#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/userinput.h"
#include "appstate/commandids.h"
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
#include <QMenu>
#include <QSpinBox>

#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include <random>
#include <string>
#include <vector>

namespace {

namespace cmd = kal::app::cmd;

using kal::testfakes::PinOfType;

enum class Step {
    Place, Slot, Wire, Move, MoveMany, DragBack, Delete, Paste, PasteAgain, Align, Comment, Value, Select, MidGesture,
    Undo, Redo, Segment, SegmentGivenUp, Handle, Refused, Menu, MidGestureByHand, HandleGivenUp, Cut, PlacingGivenUp,
    DropBetweenPrograms
};
constexpr const char* kStepNames[] = {"place", "slot",        "wire",  "move",    "move many", "drag back",   "delete", "paste",
                                      "paste again", "align", "comment", "value", "select", "mid-gesture", "undo",   "redo",
                                      "segment", "segment given up", "handle", "refused dialog", "context menu",
                                      "mid-gesture by hand", "handle given up", "cut", "placing given up",
                                      "drop between programs"};
// What each step is to the undo store.
using Role = kal::testfakes::StepRole;
constexpr Role kStepRoles[] = {Role::Edit, Role::Edit, Role::Edit, Role::Edit, Role::Edit, Role::Edit,
                               Role::Edit, Role::Edit, Role::Edit, Role::Edit, Role::Edit, Role::Edit,
                               Role::Edit, Role::MidGesture, Role::Undo, Role::Redo, Role::Edit,
                               Role::MidGesture, Role::Edit, Role::Edit, Role::Edit, Role::MidGesture,
                               Role::HandleGivenUp, Role::Edit, Role::HandleGivenUp, Role::Edit};
static_assert(std::size(kStepRoles) == std::size(kStepNames));
// How often each step is drawn; the steps after Redo are drawn only in the
// sequences that ask for them, so that the seeds of the others keep their
// steps.
constexpr int kStepWeights[] = {5, 2, 5, 4, 2, 2, 2, 2, 1, 2, 1, 2, 1, 3, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
static_assert(std::size(kStepWeights) == std::size(kStepNames));
constexpr int kSegmentStepWeights[] = {5, 2, 5, 4, 2, 2, 2, 2, 1, 2, 1, 2, 1, 3, 4, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Every step a user may take: segment drags given up by a command or
// Escape, the frame's and comments' handles dragged or given up each way,
// dialogs refused or cancelled, every item of the context menu, commands
// mid-gesture by their keys, menu items and buttons, cuts plainly and in
// the middle of a move, placings given up each way.
constexpr int kEveryStepWeights[] = {5, 2, 5, 4, 2, 2, 2, 2, 1, 2, 1, 2, 1, 3, 4, 2, 3, 2, 2, 2, 4, 3, 3, 3, 3, 0};
// The plain mix with blocks pulled between this program and another
// running copy, each way.
constexpr int kDropStepWeights[] = {5, 2, 5, 4, 2, 2, 2, 2, 1, 2, 1, 2, 1, 3, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
// The give-ups a sequence that draws them checks at least, and of them
// placings.
constexpr int kLeastGiveUps = 3;
constexpr int kLeastPlacingsGivenUp = 2;


class EditSequence : public EditorShell, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        // What an earlier test copied would make the same seed paste
        // something else.
        QGuiApplication::clipboard()->clear();
        // The sequences run on a second-series program and take the block
        // kinds of its type.
        const int series = fbd()->mfi_Series();
        const int type = fbd()->mfi_ControllerType();
        ASSERT_EQ(series, 1);
        for (const BlockKind& kind : BlockKinds())
            if (kind.deviceLetter == 'B' && kind.paletteCommand != 0 && kal::factory::mfb_HasCreator(kind.paletteCommand)
                && kal::factory::mfui_SeriesRefusal(kind.paletteCommand, series, type) == 0)
                mC_Kinds.push_back(kind.paletteCommand);
    }

    void TearDown() override
    {
        if (mp_Other)
            mp_Other->ExitInstance();
        EditorShell::TearDown();
    }

    void run(int seed, int steps, const int (&weights)[std::size(kStepWeights)] = kStepWeights)
    {
        mr_Random.seed(unsigned(seed));
        useGrid(pick(2) == 0);
        mC_Drawing = frame();
        // The sequences of every kind of step give commands by their keys:
        // the main window is the active one at every step.
        mb_EveryKind = weights[int(Step::HandleGivenUp)] > 0;
        if (mb_EveryKind) {
            mC_Expect.mf_ExpectGiveUps(kLeastGiveUps);
            mC_Expect.mf_ExpectGivenUp("placing", kLeastPlacingsGivenUp);
        }
        auto& schematic = *static_cast<CHMIDoc*>(fbd()->mfpC_GetPartnerDoc());
        kal::testfakes::RunCheckedSequence<Step>(mr_Random, seed, steps, weights, kStepNames,
                                                 [this](Step step) { doStep(step); }, mC_Expect, schematic);
    }

private:
    // Draws run in the order they are written only in statements or braced
    // lists of their own (a call's arguments go in the order the compiler
    // picks): so a seed takes the same steps in every build.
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
                drag(centre(b), centre(b) + QPoint{pick(reach) - reach / 2, pick(reach) - reach / 2});
            }
            break;
        case Step::MoveMany:
            // The whole sheet, or some blocks, dragged by one of them.
            if (pick(2) == 0)
                command(cmd::EditSelectAll);
            else
                selectSome(4);
            if (!view()->mfC_Selection().empty())
                if (auto* b = dynamic_cast<CZNTBlockItem*>(view()->mfC_Selection().back()))
                    drag(centre(b), centre(b) + QPoint{pick(200) - 100, pick(200) - 100});
            break;
        case Step::DragBack:
            if (CZNTBlockItem* b = anyBlock()) {
                const QPoint at = centre(b);
                press(at);
                moveTo(at + QPoint{pick(80) - 40, pick(80) - 40});
                moveTo(at + QPoint{pick(80) - 40, pick(80) - 40});
                moveTo(at);
                release(at);
            }
            break;
        case Step::Delete:
            if (selectSome(2))
                command(cmd::EditDelete);
            break;
        case Step::Paste:
            if (selectSome(3)) {
                command(cmd::EditCopy);
                command(cmd::EditPaste);
            }
            break;
        case Step::PasteAgain:
            command(cmd::EditPaste);
            break;
        case Step::Align:
            if (blocks().size() >= 2 && selectSome(3)) {
                const int edge = pick(4);
                whenDialog([edge](QDialog* d) {
                    kal::testfakes::ClickControl(*d, 8190 + edge);
                    kal::testfakes::PressOk(*d);
                });
                command(cmd::Align);
            }
            break;
        case Step::Comment: {
            command(cmd::Comment);
            // Put down at the press, the comment is none of the program's
            // until the release.
            const QPoint at = anywhere();
            const kal::testfakes::ProgramDump atPress = dump();
            press(at);
            EXPECT_TRUE(dump() == atPress) << kal::testfakes::DumpDifference(atPress, dump());
            release(at);
            break;
        }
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
                command(cmd::OpenParams);
                mC_Dialogs.dropQueued();
            }
            break;
        case Step::Select: {
            const QPoint from = anywhere();
            drag(from, anywhere());
            break;
        }
        case Step::Segment:
            // A segment of a wire of the sheet taken at its middle and moved
            // across.
            if (const auto grip = segmentGrip())
                drag(grip->first, grip->first + grip->second);
            break;
        case Step::SegmentGivenUp:
            // The same, given up by Escape or by a command before the
            // release.
            if (const auto grip = segmentGrip()) {
                mb_SegmentTaken = true;
                const QPoint at = grip->first;
                press(at);
                moveTo(at + grip->second / 2);
                moveTo(at + grip->second);
                kal::testfakes::GiveMidGestureCommand(mi_MidGestureChoice, [this](int id) { command(id); },
                                                      [this] { key(Qt::Key_Escape); });
                release(at + grip->second);
            }
            break;
        case Step::Handle: {
            const auto [at, by] = handleGrip();
            drag(at, at + by);
            break;
        }
        case Step::HandleGivenUp: {
            const auto [at, by] = handleGrip();
            press(at);
            moveTo(at + by / 2);
            moveTo(at + by);
            kal::testfakes::GiveUpGesture(*shell.mfpC_MainFrame(), *view(), shell.mfpC_FbdFrame(mi_Sheet),
                                          shell.mfpC_SchematicFrame(), me_GiveUpWay,
                                          kal::testfakes::CommandWay(pick(kal::testfakes::kCommandWays)));
            release(at + by);
            break;
        }
        case Step::Refused:
            refuseDialog();
            break;
        case Step::PlacingGivenUp:
            placingGivenUp();
            break;
        case Step::Menu:
            chooseFromContextMenu();
            break;
        case Step::MidGestureByHand: {
            // As mid-gesture, the command given by its keys, its menu item
            // or its toolbar button.
            CZNTBlockItem* b = anyBlock();
            const int kind = pick(4);
            QPoint at = anywhere();
            std::optional<std::pair<QPoint, QPoint>> grip;
            if (b && kind == 0)
                at = centre(b);
            else if (b && kind == 1 && PinOfType(b, PIN_BIT_OUT) >= 0)
                at = on(b, PinOfType(b, PIN_BIT_OUT));
            else if (kind == 3 && (grip = segmentGrip()))
                at = grip->first;
            press(at);
            if (kind == 1)
                release(at);
            moveTo(at + QPoint{pick(60) - 30, pick(60) - 30});
            kal::testfakes::GiveMidGestureCommand(mi_MidGestureChoice, [this](int id) { commandByHand(id); },
                                                  [this] { key(Qt::Key_Escape); });
            // The button let go, unless the click on a pin let it go.
            if (const QPoint to = at + QPoint{pick(60) - 30, pick(60) - 30}; kind != 1)
                release(to);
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
            moveTo(at + QPoint{pick(60) - 30, pick(60) - 30});
            mi_MidGestureChoice = pick(kal::testfakes::kMidGestureChoices);
            kal::testfakes::GiveMidGestureCommand(mi_MidGestureChoice, [this](int id) { command(id); },
                                                  [this] { key(Qt::Key_Escape); });
            // The button let go, unless the click on a pin let it go.
            if (const QPoint to = at + QPoint{pick(60) - 30, pick(60) - 30}; kind != 1)
                release(to);
            break;
        }
        case Step::Undo: command(cmd::EditUndo); break;
        case Step::Redo: command(cmd::EditRedo); break;
        case Step::Cut: cut(); break;
        case Step::DropBetweenPrograms: dropBetweenPrograms(); break;
        }
    }

    // Some blocks cut by the keys, the menu or the button: plainly, or
    // with the button held in the middle of a move of them, which the cut
    // gives up before it acts. Its Undo gives the program the press found.
    void cut()
    {
        if (!selectSome(3))
            return;
        const auto way = kal::testfakes::CommandWay(pick(kal::testfakes::kCommandWays));
        const auto& selection = view()->mfC_Selection();
        auto* b = selection.empty() ? nullptr : dynamic_cast<CZNTBlockItem*>(selection.back());
        if (pick(2) == 0 || !b) {
            kal::testfakes::GiveCommand(*shell.mfpC_MainFrame(), view(), cmd::EditCut, way);
            return;
        }
        const QPoint at = centre(b);
        press(at);
        const QPoint by{pick(60) - 30, pick(60) - 30};
        moveTo(at + by);
        kal::testfakes::GiveCommandMidGesture(*shell.mfpC_MainFrame(), *view(), cmd::EditCut, way);
        release(at + by);
    }

    // The other running copy, started when a sequence first needs it: a
    // program of either series with two gates and a wire that take the
    // same ids as this program's first ones.
    const kal::testfakes::Running& otherProgram()
    {
        if (!mp_Other) {
            constexpr int kTypes[] = {2, 3, 8};
            const int type = kTypes[pick(3)];
            mp_Other = std::make_unique<CZNTAppShell>();
            ms_ControllerType = type;
            startWithNewProgram(*mp_Other);
            ms_ControllerType = 3;
            mo_Other.emplace(kal::testfakes::Running{*mp_Other});
            mo_Other->view()->viewport()->resize(1000, 700);
            kal::testfakes::DrawGatesAndWire(*mo_Other);
            mC_OtherDump = mo_Other->dump();
            mo_Other->fbd()->mfr_ProgramData().mC_EditOutcomes.mfC_Take();
        }
        return *mo_Other;
    }
    // A block, wired or not, pulled off its sheet into the other program,
    // one way or the other: the target takes what it takes under ids free
    // there and keeps every record it had; the source stays as it was.
    void dropBetweenPrograms()
    {
        const kal::testfakes::Running& theirs = otherProgram();
        const bool intoOther = pick(2) == 0;
        CZNTBlockItem* pulled = nullptr;
        if (intoOther) {
            pulled = anyBlock();
        } else {
            std::vector<CZNTBlockItem*> list;
            for (const auto& e : *theirs.fbd()->mf_GetBlockItemsMap())
                if (e.value->mfi_GetWndId() == 0 && !e.value->mfb_IsVacantSig() && !e.value->mfb_IsSubFbdIoPin())
                    list.push_back(e.value);
            pulled = list.empty() ? nullptr : list[size_t(pick(int(list.size())))];
        }
        if (!pulled)
            return;
        const DocRect theirFrame = theirs.sheet()->mfpC_GetBaseRect()->mfC_GetRect().Normalized();
        const QPoint at = intoOther ? QPoint(theirFrame.left + 20 + pick(theirFrame.Width() - 60),
                                             theirFrame.top + 20 + pick(theirFrame.Height() - 60))
                                    : anywhere();
        const kal::testfakes::ProgramDump mineBefore = dump();
        const QPoint grip = centre(pulled);
        if (intoOther) {
            editState().mfn_DragLoop = kal::testfakes::DragLoopInto(theirs.view(), at);
            drag(grip, {-200, grip.y()});
            editState().mfn_DragLoop = nullptr;
            EXPECT_TRUE(dump() == mineBefore) << "the source changed: " << kal::testfakes::DumpDifference(mineBefore, dump());
            kal::testfakes::ExpectKept(mC_OtherDump, theirs.dump());
        } else {
            theirs.view()->mfr_EditState().mfn_DragLoop = kal::testfakes::DragLoopInto(view(), at);
            theirs.drag(theirs.view(), grip, {-200, grip.y()});
            theirs.view()->mfr_EditState().mfn_DragLoop = nullptr;
            EXPECT_TRUE(theirs.dump() == mC_OtherDump) << "the source changed: "
                                                       << kal::testfakes::DumpDifference(mC_OtherDump, theirs.dump());
            kal::testfakes::ExpectKept(mineBefore, dump());
        }
        kal::testfakes::ExpectEditDecisionsOnPurpose(*theirs.fbd());
        mC_OtherDump = theirs.dump();
        messages.clear();
    }
    // Nothing but a drop into it changes the other program: not this
    // program's edits, nor their Undo and Redo.
    void expectOtherProgramAsLeft()
    {
        if (!mo_Other)
            return;
        const kal::testfakes::ProgramDump now = mo_Other->dump();
        EXPECT_TRUE(now == mC_OtherDump) << "the other program changed: " << kal::testfakes::DumpDifference(mC_OtherDump, now);
        kal::testfakes::ExpectEditDecisionsOnPurpose(*mo_Other->fbd());
    }

    // The middle of a segment of a wire of the sheet, and a way across it.
    std::optional<std::pair<QPoint, QPoint>> segmentGrip()
    {
        std::vector<CZNTConnect*> wires;
        for (CZNTConnect* w : fbd()->mf_GetConnectObjs())
            if (w->mfi_GetWndId() == mi_Sheet && w->mfp_GetPoints().size() >= 2)
                wires.push_back(w);
        if (wires.empty())
            return std::nullopt;
        const QList<QPoint>& points = wires[size_t(pick(int(wires.size())))]->mfp_GetPoints();
        const int i = pick(int(points.size()) - 1);
        const QPoint at = (points[i] + points[i + 1]) / 2;
        const bool vertical = points[i].x() == points[i + 1].x();
        const int by = pick(80) - 40;
        return std::pair(at, vertical ? QPoint(by, 0) : QPoint(0, by));
    }
    // The frame's right or bottom edge or its corner, or a comment's
    // corner, taken by a press, and where a drag takes it.
    std::pair<QPoint, QPoint> handleGrip()
    {
        const DocRect f = frame();
        std::vector<QPoint> handles = {{f.right - 1, (f.top + f.bottom) / 2}, {(f.left + f.right) / 2, f.bottom - 1},
                                       {f.right - 1, f.bottom - 1}};
        for (const auto& c : sheet()->mf_GetCommentMap()) {
            const DocRect r = c.value->mfC_GetRect().Normalized();
            handles.push_back({r.right, r.bottom});
            handles.push_back({r.left, r.top});
        }
        const QPoint at = handles[size_t(pick(int(handles.size())))];
        if (pick(3) == 0)
            click(at); // a comment's handles show once it is selected
        const int x = pick(200) - 100;
        return {at, QPoint(x, pick(200) - 100)};
    }
    // A block of the palette pressed onto the sheet, the pointer moved
    // with the button held, and the placing given up the way drawn.
    void placingGivenUp()
    {
        if (mC_Kinds.empty())
            return;
        arm(mC_Kinds[size_t(pick(int(mC_Kinds.size())))]);
        const QPoint at = anywhere();
        const kal::testfakes::PlacingPressFound found(*fbd(), *view());
        press(at);
        mb_PlacingPressed = view()->mfpC_PlacedPreview() != nullptr;
        moveTo(at + QPoint{pick(60) - 30, pick(60) - 30});
        if (mb_PlacingPressed)
            found.mf_ExpectKept();
        kal::testfakes::GiveUpGesture(*shell.mfpC_MainFrame(), *view(), shell.mfpC_FbdFrame(mi_Sheet),
                                      shell.mfpC_SchematicFrame(), me_GiveUpWay,
                                      kal::testfakes::CommandWay(pick(kal::testfakes::kCommandWays)));
        release(at + QPoint{pick(60) - 30, pick(60) - 30});
    }
    // A block's dialog cancelled, or its OK refused (every count as far as
    // it goes) and then cancelled.
    void refuseDialog()
    {
        CZNTBlockItem* b = anyBlock();
        if (!b)
            return;
        click(centre(b));
        if (view()->mfb_IsPinWireMode())
            key(Qt::Key_Escape);
        const bool tryOk = pick(2) == 0;
        const auto refuse = [tryOk](QDialog& d) {
            if (tryOk) {
                for (QSpinBox* spin : d.findChildren<QSpinBox*>())
                    if (spin->isEnabled())
                        spin->setValue(spin->maximum());
                if (auto* ok = d.findChild<QAbstractButton*>(QStringLiteral("IDOK")))
                    kal::testfakes::Click(ok);
            }
            if (d.isVisible())
                d.reject();
        };
        mC_Dialogs.next(refuse);
        whenDialog([refuse](QDialog* d) { refuse(*d); });
        command(cmd::OpenParams);
        mC_Dialogs.dropQueued();
    }
    // An item of the context menu at a block or anywhere on the sheet, as
    // a right click offers it; every dialog it opens is cancelled.
    void chooseFromContextMenu()
    {
        CZNTBlockItem* b = pick(2) == 0 ? anyBlock() : nullptr;
        const QPoint at = b ? centre(b) : anywhere();
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(at)));
        const std::vector<QAction*> items = menu ? kal::testfakes::ChoosableItems(*menu) : std::vector<QAction*>{};
        if (!items.empty())
            kal::testfakes::ChooseCancellingDialogs(items[size_t(pick(int(items.size())))]);
    }
    void commandByHand(int id)
    {
        kal::testfakes::GiveCommandMidGesture(*shell.mfpC_MainFrame(), *view(), id,
                                              kal::testfakes::CommandWay(pick(kal::testfakes::kCommandWays)));
    }

    // Runs one step and checks the program against what Undo and Redo
    // must give. A gesture given up leaves the program as its press found
    // it; an Undo or Redo given mid-gesture takes back or again the edit
    // before the press; Delete and Paste act on what the gesture left,
    // unchecked: only that nothing breaks. A signal that
    // Undo takes out of a slot gets the next free number, as a drag out of
    // the slot gives it: such steps are not checked against their Undo.
    void doStep(Step step)
    {
        using kal::testfakes::EditStepKind;
        if (mb_EveryKind)
            kal::testfakes::ActivateAgain(*shell.mfpC_MainFrame());
        mi_MidGestureChoice = pick(kal::testfakes::kMidGestureChoices);
        mb_SegmentTaken = false;
        mb_PlacingPressed = false;
        if (step == Step::HandleGivenUp || step == Step::PlacingGivenUp)
            me_GiveUpWay = kal::testfakes::GiveUpWay(pick(kal::testfakes::kGiveUpWays));
        // A mid-gesture step draws its command as it runs.
        const auto kind = [this, step] {
            using kal::testfakes::StepRole;
            // With no wire, no segment was taken.
            const StepRole role = step == Step::SegmentGivenUp && !mb_SegmentTaken ? StepRole::Edit : kStepRoles[int(step)];
            return kal::testfakes::StepKindOf(role, mi_MidGestureChoice, me_GiveUpWay, mC_Expect);
        };
        mC_Expect.runStep(kind, *view(), shell.mfpC_FbdFrame(mi_Sheet), [this] { return dump(); }, [this, step] { act(step); },
                          [](const auto& before, const auto& after) { return !slotTakenOrLeft(before, after); });
        if (mb_PlacingPressed && kal::testfakes::GivenUpKind(me_GiveUpWay) != EditStepKind::Unchecked)
            mC_Expect.mf_CountGivenUp("placing", me_GiveUpWay);
        expectOtherProgramAsLeft();
    }

    kal::testfakes::ProgramDump dump() const { return kal::testfakes::DumpProgram(*fbd()); }

    // TRUE when a signal went into a slot or left one: a slot's signal
    // changed while a free object came or went.
    static bool slotTakenOrLeft(const kal::testfakes::ProgramDump& before, const kal::testfakes::ProgramDump& after)
    {
        const auto inSlot = [](const std::string& name) {
            const std::optional<int> id = kal::testfakes::BlockIdOf(name);
            return id && *id > 10000 && *id < 12000;
        };
        bool slotChanged = false, cameOrWent = false;
        for (const auto& [key, bytes] : before) {
            const auto now = after.find(key);
            if (now == after.end())
                cameOrWent = true;
            else if (now->second != bytes && inSlot(key))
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
    // The command (or Escape) a step gives in the middle of a gesture, and
    // the way a handle's drag is given up.
    int mi_MidGestureChoice = 0;
    kal::testfakes::GiveUpWay me_GiveUpWay = kal::testfakes::GiveUpWay::Escape;
    bool mb_EveryKind = false;
    // The step took a wire's segment.
    bool mb_SegmentTaken = false;
    // The step's press placed a block.
    bool mb_PlacingPressed = false;
    kal::testfakes::EditUndoExpectation mC_Expect{[this](int id) { command(id); }};
    // The other running copy a sequence drops blocks into and out of, and
    // every record it had after the last drop into it.
    std::unique_ptr<CZNTAppShell> mp_Other;
    std::optional<kal::testfakes::Running> mo_Other;
    kal::testfakes::ProgramDump mC_OtherDump;
};

} // namespace

TEST_P(EditSequence, UndoAndRedoGiveTheProgramBackAfterRandomEdits)
{
    run(GetParam(), kal::testfakes::EditSteps());
}

TEST_P(EditSequence, UndoAndRedoGiveTheProgramBackAfterRandomEditsWithWireSegmentsDragged)
{
    run(GetParam(), kal::testfakes::EditSteps(), kSegmentStepWeights);
}

TEST_P(EditSequence, UndoAndRedoGiveTheProgramBackAfterRandomEditsOnAUserFunctionSheet)
{
    workOnUserFunctionSheet({300, 200});
    if (!HasFatalFailure())
        run(GetParam(), kal::testfakes::EditSteps());
}

// Blocks pulled between this program and another running copy whose
// blocks and wires take the same ids, each way, the other of either
// series.
TEST_P(EditSequence, UndoAndRedoGiveTheProgramBackAfterRandomEditsWithDropsBetweenPrograms)
{
    run(GetParam(), kal::testfakes::EditSteps(), kDropStepWeights);
}

// Every kind of step, the commands given mid-gesture by the keys too: the
// main window is the active one, as a user's is.
TEST_P(EditSequence, UndoAndRedoGiveTheProgramBackAfterEveryKindOfStep)
{
    for (const bool functionSheet : {false, true}) {
        SCOPED_TRACE(functionSheet ? "a user function's sheet" : "the main sheet");
        if (functionSheet)
            workOnUserFunctionSheet({300, 200});
        if (HasFatalFailure())
            return;
        shell.mfpC_MainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell.mfpC_MainFrame()));
        run(GetParam(), kal::testfakes::EditSteps(), kEveryStepWeights);
        if (HasFailure())
            return;
    }
}

// The suite's seeds and ones that once found faults: a selected vacant
// signal freed under a move of several objects, a paste's grown frame kept
// after its Undo (283); a paste's lengthened frame kept after its Undo
// because a wire ran past the frame's right edge (1044, 1094); an output's
// icon dragged onto a like output's slot, a step that leaves the program
// comparing equal (154); commands mid-gesture that touched nothing, once
// taken as the end of what Undo must give, left too few Undos checked (35);
// a click on a block lying outside the frame deleted it (305); a mix of
// every kind of step that emptied the store so often that it checked too few
// Undos in four times its steps (173); a drag given up that left a slot
// without the signal its first step took out (248, 322); a click on the pin
// of a block lying over a user function sheet's edge, whose release refused
// the block it never moved and emptied the store, so that the wire it began,
// given up by Copy, seemed to have touched the store (277).
INSTANTIATE_TEST_SUITE_P(Seeds, EditSequence,
                         ::testing::ValuesIn(kal::testfakes::EditSeeds({35, 154, 173, 248, 277, 283, 305, 322, 1044, 1094})));

// Undo gives back every field of every object as it was before the step,
// and Redo as it was after: nothing is worked out anew on the way. The
// program here holds blocks whose results their inputs no longer give (the
// block that fed them was deleted), so that working a result out again
// would show.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/analog/gain.h"
#include "blocks/arith/addition.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "common/userinput.h"
#include "programdump.h"

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using kal::testfakes::DumpDifference;
using kal::testfakes::DumpProgram;
using kal::testfakes::PinOfType;
using kal::testfakes::ProgramDump;

enum class StepKind { Cut, CutMidMove, Delete, Paste, MoveOutOfSlot, WireRemoval };

struct Case {
    StepKind kind;
    const char* name;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

const Case kCases[] = {
    {StepKind::Cut, "cut"},
    {StepKind::CutMidMove, "cut mid-move"},
    {StepKind::Delete, "delete"},
    {StepKind::Paste, "paste"},
    {StepKind::MoveOutOfSlot, "move out of a slot"},
    {StepKind::WireRemoval, "wire removal"},
};

// Controller type 2 (the first series, whose word blocks here are gains) or
// type 8 (additions).
class UndoFields : public EditorShell, public ::testing::WithParamInterface<std::tuple<Case, int>> {
protected:
    void SetUp() override
    {
        ms_ControllerType = std::get<1>(GetParam());
        EditorShell::SetUp();
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
        useGrid(true);
        ASSERT_NO_FATAL_FAILURE(buildStaleChain());
    }
    void TearDown() override
    {
        EditorShell::TearDown();
        ms_ControllerType = 3;
    }

    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    static QPoint centre(const CZNTBlockItem* b)
    {
        const DocRect r = b->mfC_GetIconRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Wires the word output of `from` to the word input of `to`.
    void wordWire(CZNTBlockItem* from, CZNTBlockItem* to)
    {
        const int wires = int(fbd()->mf_GetConnectObjs().size());
        dragWire(from, PinOfType(from, PIN_WORD_OUT), to, PinOfType(to, PIN_WORD_IN));
        ASSERT_EQ(int(fbd()->mf_GetConnectObjs().size()), wires + 1);
    }

    // Three word blocks, the first with its constant set, feeding the
    // others (on the second series additions in a row; on the first a gain
    // fed by an analog input, feeding a compare and a display); an input
    // signal in its slot feeding the second one's bit input; all copied
    // and pasted; then the first block deleted: the blocks it fed keep
    // results their inputs no longer give.
    void buildStaleChain()
    {
        const bool later = ms_ControllerType >= 3;
        sheet()->mf_EnlargeBaseRect(900, 600);
        first = placeFromPalette(later ? 20318 : 20311, {150, 100});
        second = placeFromPalette(later ? 20318 : 20309, {300, 100});
        third = placeFromPalette(later ? 20318 : 20314, {450, 100});
        ASSERT_TRUE(first && second && third);
        key(Qt::Key_Escape);
        if (later) {
            ASSERT_NO_FATAL_FAILURE(wordWire(first, second));
            ASSERT_NO_FATAL_FAILURE(wordWire(second, third));
            ASSERT_TRUE(openBlockDialog(first, [](QDialog* d) {
                kal::testfakes::TypeInto(*d, 8454, QStringLiteral("1"));
                kal::testfakes::PressOk(*d);
            }));
        } else {
            static_cast<CZNTFuncGain*>(first)->mf_SetParams(1, 1, 1, 32767, -32768);
            CZNTBlockItem* analog = placeInSlot(20202, 'I', 2);
            ASSERT_TRUE(analog && !analog->mfb_IsVacantSig());
            ASSERT_NO_FATAL_FAILURE(wordWire(analog, first));
            ASSERT_NO_FATAL_FAILURE(wordWire(first, second));
            ASSERT_NO_FATAL_FAILURE(wordWire(first, third));
        }
        signal = placeInSlot(20200, 'I', 1);
        ASSERT_TRUE(signal && !signal->mfb_IsVacantSig());
        if (const int enable = PinOfType(second, PIN_BIT_IN); enable >= 0)
            dragWire(signal, 0, second, enable);
        command(cmd::EditSelectAll);
        command(cmd::EditCopy);
        command(cmd::EditPaste);
        key(Qt::Key_Escape);
        view()->mfi_SelectObj(first, false);
        command(cmd::EditDelete);
        ASSERT_FALSE(fbd()->mfpC_GetBlockItem(first->mfi_GetId()) == first);
        view()->mfi_SelectObj(nullptr, false);
    }

    void act(StepKind kind)
    {
        switch (kind) {
        case StepKind::Cut:
            command(cmd::EditSelectAll);
            command(cmd::EditCut);
            break;
        case StepKind::CutMidMove:
            command(cmd::EditSelectAll);
            press(centre(second));
            moveTo(centre(second) + QPoint(16, 24));
            command(cmd::EditCut);
            release(centre(second) + QPoint(24, 32));
            break;
        case StepKind::Delete:
            command(cmd::EditSelectAll);
            command(cmd::EditDelete);
            break;
        case StepKind::Paste:
            click(centre(second));
            key(Qt::Key_Escape);
            command(cmd::EditCopy);
            command(cmd::EditPaste);
            break;
        case StepKind::MoveOutOfSlot: drag(slotCentre('I', 1), {250, 300}); break;
        case StepKind::WireRemoval: {
            // A word wire left: one between the pasted copies on the first
            // series.
            CZNTConnect* wire = nullptr;
            for (CZNTConnect* w : fbd()->mf_GetConnectObjs())
                if (CZNTBlockItem* to = fbd()->mfpC_GetBlockItem(w->mfi_GetToId());
                    to && to->mfpC_GetPinObj(w->mfi_GetToPinNum())->mfi_GetPinType() == PIN_WORD_IN
                    && (!wire || w->mfi_GetId() < wire->mfi_GetId()))
                    wire = w;
            ASSERT_TRUE(wire);
            view()->mfi_SelectObj(wire, false);
            command(cmd::EditDelete);
            break;
        }
        }
    }

    CZNTBlockItem* first = nullptr;
    CZNTBlockItem* second = nullptr;
    CZNTBlockItem* third = nullptr;
    CZNTBlockItem* signal = nullptr;
};

} // namespace

TEST_P(UndoFields, UndoGivesEveryFieldBackAndRedoEveryFieldAgain)
{
    const ProgramDump before = DumpProgram(*fbd());
    act(std::get<0>(GetParam()).kind);
    key(Qt::Key_Escape);
    view()->mfi_SelectObj(nullptr, false);
    const ProgramDump after = DumpProgram(*fbd());
    ASSERT_FALSE(after == before) << "the step changed the program";
    ASSERT_TRUE(view()->mfb_CanEditUndo());
    command(cmd::EditUndo);
    const ProgramDump undone = DumpProgram(*fbd());
    EXPECT_TRUE(undone == before) << "Undo gave " << DumpDifference(before, undone);
    ASSERT_TRUE(view()->mfb_CanEditRedo());
    command(cmd::EditRedo);
    const ProgramDump redone = DumpProgram(*fbd());
    EXPECT_TRUE(redone == after) << "Redo gave " << DumpDifference(after, redone);
}

INSTANTIATE_TEST_SUITE_P(StepsAndSeries, UndoFields, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(2, 8)));

namespace {

class UndoAcrossSheets : public EditorShell {
protected:
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    void workOn(int sheet)
    {
        mi_Sheet = sheet;
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(sheet));
    }
};

} // namespace

// Each sheet's view keeps its own step: Undo on the main sheet takes back
// its comment and leaves alone a block that a wire drawn since on a
// function's sheet gave a source.
TEST_F(UndoAcrossSheets, AnUndoLeavesABlockAnotherSheetsStepChanged)
{
    useGrid(false);
    workOnUserFunctionSheet({300, 250});
    const int function = mi_Sheet;
    CZNTBlockItem* source = addBlock<CZNTFuncAddition>({130, 150}, function);
    CZNTBlockItem* sink = addBlock<CZNTFuncAddition>({270, 150}, function);
    workOn(0);
    command(cmd::Comment);
    click({120, 230});
    ASSERT_TRUE(view()->mfb_CanEditUndo());
    workOn(function);
    dragWire(source, PinOfType(source, PIN_WORD_OUT), sink, PinOfType(sink, PIN_WORD_IN));
    const ProgramDump wired = DumpProgram(*fbd());
    workOn(0);
    ASSERT_TRUE(view()->mfb_CanEditUndo());
    command(cmd::EditUndo);
    const ProgramDump undone = DumpProgram(*fbd());
    const auto differences = kal::testfakes::RecordDifferences(wired, undone);
    ASSERT_EQ(differences.size(), 1u) << DumpDifference(wired, undone);
    EXPECT_EQ(differences.front().rfind("gone sheet 0 comment", 0), 0u) << differences.front();
}

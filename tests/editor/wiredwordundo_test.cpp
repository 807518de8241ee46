// Undo and Redo of edits that take a word wire away and bring it back: a
// block whose word input the wire fed gets its source back with the wire,
// on the main sheet and on a user function's sheet.
#include "editorshell.h"

#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/subtraction.h"
#include "blocks/display/display.h"
#include "common/recordbytes.h"
#include "appstate/commandids.h"
#include "model/compareinput.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "programdump.h"

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using kal::testfakes::PinOfType;

// One kind of block with a word input: the label used in test names, and a maker taking the
// document, the position and the sheet's window number.
struct WordTarget {
    const char* name;
    std::function<CZNTBlockItem*(CFBDDoc&, QPoint, int)> make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const WordTarget& target, std::ostream* out)
{
    *out << target.name;
}

// Hides the block type behind std::function, so that different block classes fit into one list of
// parameters.
template <class Block>
WordTarget target(const char* name)
{
    return {name, [](CFBDDoc& doc, QPoint at, int wnd) -> CZNTBlockItem* {
                return kal::testfakes::NewBlock<Block>(doc, at, wnd, kal::testfakes::Pins::Created);
            }};
}

// The parameter pairs a kind of block with a flag that puts the test on a user function's sheet.
// SetUp leaves a source wired to the sink, and each test starts from that state.
class WiredWordUndo : public EditorShell, public ::testing::WithParamInterface<std::tuple<WordTarget, bool>> {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
        // Chosen before any block is made, since both blocks are created on mi_Sheet.
        if (std::get<1>(GetParam()))
            workOnUserFunctionSheet({300, 500});
        source = addBlock<CZNTFuncAddition>({130, 150}, mi_Sheet);
        sink = std::get<0>(GetParam()).make(*fbd(), {270, 150}, mi_Sheet);
        ASSERT_TRUE(source && sink);
        const int out = PinOfType(source, PIN_WORD_OUT);
        input = PinOfType(sink, PIN_WORD_IN);
        ASSERT_GE(out, 0);
        ASSERT_GE(input, 0);
        // Drawn with the mouse as the last step of SetUp, so the wire is what the first Undo of a
        // test takes away.
        dragWire(source, out, sink, input);
        ASSERT_EQ(wireCount(), 1);
        // Taken once the wire is in place. Later comparisons are of the whole stored record, so a
        // change beside the source fails them too.
        wired = kal::test::store(*sink);
        ASSERT_TRUE(hasSource()) << "the wire gave the input its source";
    }

    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    int wireCount() const { return int(fbd()->mf_GetConnectObjs().size()); }
    static QPoint centre(const CZNTBlockItem* b)
    {
        const DocRect r = b->mfC_GetIconRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Any of the block's word inputs names a source.
    bool hasSource() const
    {
        // Not every kind has four word inputs: a null record is skipped, and source type 0 counts
        // as no source.
        for (int n = 1; n <= 4; ++n)
            if (const _compareInput* r = sink->mfps_GetWordInputRecord(n); r && r->mi_SourceType != 0)
                return true;
        return false;
    }
    // Undo gives the block back its record as the wire left it, Redo takes
    // the wire and the source away again, and a second Undo gives them back.
    void expectPlayback(const char* edit)
    {
        SCOPED_TRACE(edit);
        // A failed ASSERT leaves only this helper, which is why the calling loop asks
        // HasFatalFailure() itself.
        ASSERT_EQ(wireCount(), 0);
        command(cmd::EditUndo);
        ASSERT_EQ(wireCount(), 1);
        // Read through the pointer from SetUp even when the edit deleted the sink, so Undo has to
        // bring back the same object, not a copy.
        EXPECT_EQ(kal::test::store(*sink), wired) << "after Undo";
        command(cmd::EditRedo);
        EXPECT_EQ(wireCount(), 0);
        EXPECT_FALSE(hasSource()) << "after Redo";
        // Besides testing a repeated Undo, this leaves the wire in place for the next edit in the
        // table.
        command(cmd::EditUndo);
        EXPECT_EQ(wireCount(), 1);
        EXPECT_EQ(kal::test::store(*sink), wired) << "after the second Undo";
    }

    CZNTBlockItem* source = nullptr;
    CZNTBlockItem* sink = nullptr;
    int input = -1;
    QByteArray wired;
};

// Each way of taking the wire away, one after the other: each Undo leaves
// the program wired as before.
TEST_P(WiredWordUndo, TheSourceComesBackWithTheWireWhateverTookItAway)
{
    // The band starts 20 left of and above the first block, clear of it, and ends just past the
    // second. Passing the source twice encloses that block alone.
    const auto band = [this](const DocRect& from, const DocRect& to) {
        drag({from.left - 20, from.top - 20}, {to.right + 5, to.bottom + 10});
    };
    // The selections are stored as functions and run on their turn, so each one works on the
    // blocks and the wire as the previous Undo left them.
    const struct {
        const char* name;
        std::function<void()> select;
        int command;
    } edits[] = {
        {"the source by a rubber band", [&] { band(source->mfC_GetRect(), source->mfC_GetRect()); }, cmd::EditDelete},
        {"the source cut", [&] { click(centre(source)); }, cmd::EditCut},
        {"both blocks by a rubber band", [&] { band(source->mfC_GetRect(), sink->mfC_GetRect()); }, cmd::EditDelete},
        {"the block fed", [&] { click(centre(sink)); }, cmd::EditDelete},
        {"the wire alone, clicked in the middle of its longest segment",
         [&] {
             const QList<QPoint>& points = fbd()->mf_GetConnectObjs().front()->mfp_GetPoints();
             int longest = 0;
             // Segment i runs from point i to i + 1, and a tie keeps the earlier one. For (0,0),
             // (10,0), (10,40), (90,40) the lengths are 10, 40 and 80, so longest becomes 2 and
             // the click lands at (50,40).
             for (int i = 1; i + 1 < points.size(); ++i)
                 if ((points[i + 1] - points[i]).manhattanLength() > (points[longest + 1] - points[longest]).manhattanLength())
                     longest = i;
             click((points[longest] + points[longest + 1]) / 2);
         },
         cmd::EditDelete},
    };
    for (const auto& edit : edits) {
        // Drops what the last turn left selected, so that the command acts only on this edit's own
        // choice.
        view()->mfi_SelectObj(nullptr, false);
        edit.select();
        command(edit.command);
        expectPlayback(edit.name);
        // Each edit needs the wired state, so after a fatal failure the remaining ones would only
        // report follow-up errors.
        if (HasFatalFailure())
            return;
    }
}

// The source feeds a second block through a branch of the wire; the wire
// taken away is the first one, whose branch then hangs on the source alone.
TEST_P(WiredWordUndo, TheSourceComesBackWithTheWireAfterADeleteOfTheWireABranchHangsOn)
{
    CZNTBlockItem* second = std::get<0>(GetParam()).make(*fbd(), {270, 330}, mi_Sheet);
    ASSERT_TRUE(second);
    // Starts at the output pin that already carries the first wire, which makes the new wire a
    // branch of it.
    dragWire(source, PinOfType(source, PIN_WORD_OUT), second, PinOfType(second, PIN_WORD_IN));
    ASSERT_EQ(wireCount(), 2);
    const QByteArray secondWired = kal::test::store(*second);
    const kal::testfakes::ProgramDump before = kal::testfakes::DumpProgram(*fbd());
    // Looked up through the sink's input pin, so the test does not depend on the order of the
    // document's wire list.
    CZNTConnect* first = fbd()->mfpC_GetConnectObj(sink->mfpC_GetPinObj(input)->mfi_GetRawWireId());
    ASSERT_TRUE(first);
    view()->mfi_SelectObj(first, false);
    command(cmd::EditDelete);
    EXPECT_EQ(kal::test::store(*second), secondWired) << "the block on the branch keeps its source";
    ASSERT_EQ(wireCount(), 1);
    command(cmd::EditUndo);
    ASSERT_EQ(wireCount(), 2);
    EXPECT_EQ(kal::test::store(*sink), wired) << "after Undo";
    EXPECT_EQ(kal::test::store(*second), secondWired) << "the block on the branch";
    // Compares the whole program, so a difference outside the two blocks' records is found as
    // well.
    const kal::testfakes::ProgramDump undone = kal::testfakes::DumpProgram(*fbd());
    EXPECT_TRUE(undone == before) << kal::testfakes::DumpDifference(before, undone);
}

// The opposite direction: here the drawing of the wire is itself undone, and Redo has to restore
// the source along with it.
TEST_P(WiredWordUndo, TheSourceComesBackWithTheRedoOfTheWire)
{
    command(cmd::EditUndo);
    EXPECT_EQ(wireCount(), 0);
    EXPECT_FALSE(hasSource()) << "after Undo";
    command(cmd::EditRedo);
    ASSERT_EQ(wireCount(), 1);
    EXPECT_EQ(kal::test::store(*sink), wired) << "after Redo";
}

// Eight kinds on two sheets give 16 runs of each test.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WiredWordUndo,
    ::testing::Combine(::testing::Values(target<CZNTFuncZoneCmp>("ZoneCompare"), target<CZNTFuncCalculation>("Calculation"),
                                         target<CZNTFuncSchmitt>("Schmitt"), target<CZNTFuncSpeedDetect>("SpeedDetection"),
                                         target<CZNTFuncSubtraction>("Subtraction"), target<CZNTFuncDisplay>("Display"),
                                         target<CZNTFuncMultiplication>("Multiplication"),
                                         target<CZNTFuncUDCounter>("UpDownCounter")),
                       ::testing::Bool()),
    [](const auto& info) {
        // Gives names such as ZoneCompareOnAFunctionSheet. GoogleTest wants them unique and
        // without spaces or punctuation, so the labels above must be too.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OnAFunctionSheet" : "OnTheMainSheet");
    });

} // namespace

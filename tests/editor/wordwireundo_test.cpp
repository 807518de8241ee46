// Undo of a wire drawn into a block's word input gives the block back as
// it was before the wire: the source the wire gave it, the source's value
// and name and what the block worked out from them go with the wire, and
// its Redo brings them back; the block's picture in the schematic follows.
// (Deleting the wire is another edit: there the block keeps what it
// remembers of its source.)
#include "hmishell.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/subtraction.h"
#include "blocks/display/display.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/oneshot.h"
#include "common/recordbytes.h"
#include "model/connect.h"
#include "programdump.h"

#include <functional>
#include <string>

namespace {

using kal::testfakes::PinOfType;

struct Kind {
    const char* name;
    std::function<CZNTBlockItem*(CFBDDoc&, QPoint)> make;
};

template <class Block>
Kind kind(const char* name)
{
    return {name, [](CFBDDoc& doc, QPoint at) -> CZNTBlockItem* {
                return kal::testfakes::NewBlock<Block>(doc, at, 0, kal::testfakes::Pins::Created);
            }};
}

class WordWireUndo : public HmiShell {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    }
};

} // namespace

TEST_F(WordWireUndo, UndoOfTheWireGivesEveryBlockBackAsItWas)
{
    useGrid(false);
    const Kind sources[] = {kind<CZNTFuncCounter>("Counter"), kind<CZNTFuncDivision>("Division"),
                            kind<CZNTFuncOneShot>("OneShot"), kind<CZNTFuncDelay>("Delay"),
                            kind<CZNTFuncAddition>("Addition")};
    const Kind sinks[] = {kind<CZNTFuncDisplay>("Display"), kind<CZNTFuncAddition>("Addition"),
                          kind<CZNTFuncSubtraction>("Subtraction"), kind<CZNTFuncAnalogOutput>("AnalogOutput"),
                          kind<CZNTFuncMultiplication>("Multiplication"), kind<CZNTFuncCalculation>("Calculation"),
                          kind<CZNTFuncZoneCmp>("ZoneCompare"), kind<CZNTFuncSchmitt>("Schmitt"),
                          kind<CZNTFuncUDCounter>("UpDownCounter")};
    int y = 80;
    for (const Kind& from : sources)
        for (const Kind& to : sinks) {
            SCOPED_TRACE(std::string(from.name) + " into " + to.name);
            CZNTBlockItem* source = from.make(*fbd(), {130, y});
            CZNTBlockItem* sink = to.make(*fbd(), {330, y});
            y += 120;
            ASSERT_TRUE(source && sink);
            const int out = PinOfType(source, PIN_WORD_OUT);
            const int in = PinOfType(sink, PIN_WORD_IN);
            ASSERT_GE(out, 0);
            ASSERT_GE(in, 0);
            copyIntoSchematic(sink, {base().left + 100, base().top + 60});
            ASSERT_TRUE(hmi()->mfpC_GetBlockItem(sink->mfi_GetId()));
            const kal::testfakes::ProgramDump before = kal::testfakes::DumpProgram(*fbd());
            dragWire(source, out, sink, in);
            ASSERT_EQ(sink->mfpC_GetPinObj(in)->mfi_GetRawWireId() != -1, true);
            const kal::testfakes::ProgramDump wired = kal::testfakes::DumpProgram(*fbd());
            command(cmd::EditUndo);
            const kal::testfakes::ProgramDump undone = kal::testfakes::DumpProgram(*fbd());
            EXPECT_TRUE(undone == before) << kal::testfakes::DumpDifference(before, undone);
            command(cmd::EditRedo);
            const kal::testfakes::ProgramDump redone = kal::testfakes::DumpProgram(*fbd());
            EXPECT_TRUE(redone == wired) << kal::testfakes::DumpDifference(wired, redone);
        }
}

// The user deleting the wire is no undo: the block keeps what it took from
// its source, as its kind keeps it.
TEST_F(WordWireUndo, DeletingTheWireLeavesTheBlockWhatItKeepsOfItsSource)
{
    useGrid(false);
    const Kind sinks[] = {kind<CZNTFuncDisplay>("Display"), kind<CZNTFuncAddition>("Addition"),
                          kind<CZNTFuncAnalogOutput>("AnalogOutput")};
    int y = 80;
    for (const Kind& to : sinks) {
        SCOPED_TRACE(to.name);
        CZNTBlockItem* source = kind<CZNTFuncCounter>("Counter").make(*fbd(), {130, y});
        CZNTBlockItem* sink = to.make(*fbd(), {330, y});
        y += 120;
        const int in = PinOfType(sink, PIN_WORD_IN);
        const QByteArray before = kal::test::store(*sink);
        dragWire(source, PinOfType(source, PIN_WORD_OUT), sink, in);
        CZNTConnect* wire = fbd()->mfpC_GetConnectObj(sink->mfpC_GetPinObj(in)->mfi_GetRawWireId());
        ASSERT_TRUE(wire);
        view()->mfi_SelectObj(wire, false);
        command(cmd::EditDelete);
        EXPECT_EQ(sink->mfpC_GetPinObj(in)->mfi_GetRawWireId(), -1);
        EXPECT_NE(kal::test::store(*sink), before);
    }
}

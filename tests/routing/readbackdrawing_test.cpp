// Programs read back without their stored drawing, as Read from Controller
// builds them: random programs of every controller type, placed and their
// wires laid by the program, must show only their own connections and
// still be the controller's program; a wire the user draws on one runs
// through no block. Each seed makes one program, so a seed that fails can
// be told apart.
#include "common/drawnwires.h"
#include "common/fbdwiring.h"
#include "common/readbackimage.h"
#include "common/seedcount.h"

#include "blocks/analog/register.h"
#include "blocks/arith/register.h"
#include "blocks/display/register.h"
#include "blocks/logic/logicclasses.h"
#include "model/grid.h"
#include "model/register.h"
#include "online/plcreader.h"
#include "routing/addedwire.h"
#include "routing/netrouting.h"

#include <gtest/gtest.h>

namespace {

using namespace kal::testfakes;

class ReadBackDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterLogicClasses();
        RegisterArithClasses();
        RegisterAnalogClasses();
        RegisterDisplayClasses();
    }

    // The program of `blocks` blocks made from `seed` on the controller
    // type, read back and checked; skipped where code generation refuses it.
    void readBackAndCheck(int type, int blocks, int seed)
    {
        SCOPED_TRACE(testing::Message() << "type " << type << ", " << blocks << " blocks, seed " << seed);
        const CZNTGrid grid{.mb_GridChecked = seed % 2};
        CodeImage image;
        if (!WriteImage(type, blocks, unsigned(seed), image, grid))
            return;
        CZNTPLCReader reader;
        CZNTProgram program = ReadBack(reader, image, grid);
        ASSERT_TRUE(program);
        CFBDDoc& doc = *program.mp_Fbd;
        for (const auto& e : doc.mf_GetConnectItemsMap())
            expectJoinsItsPins(doc, *e.value);
        expectNoFalseConnection(doc);
        EXPECT_TRUE(SameAsImage(doc, image));
        program.mf_Close();
    }
};

// Controller types 0-2 are the first series, 3-9 the second: only the
// second holds more than 64 blocks.
constexpr int kTypes = 10;
constexpr int kFirstSecondType = 3;

// Up to 64 blocks, every controller type in turn.
TEST_F(ReadBackDrawing, ProgramsOfUpTo64BlocksShowOnlyTheirOwnConnections)
{
    for (int seed : DrawingSeedList(6, {}))
        readBackAndCheck(seed % kTypes, 1 + seed * 37 % 64, seed);
}

// The largest programs a user reads back: 150 to 200 blocks on every
// type of the second series.
TEST_F(ReadBackDrawing, LargeProgramsShowOnlyTheirOwnConnections)
{
    for (int seed : DrawingSeedList(1, {}))
        readBackAndCheck(kFirstSecondType + seed % (kTypes - kFirstSecondType), 150 + seed * 7 % 51, seed);
}

// Where a large program's first laying leaves wires unclean, laying again
// the nets around them cleans them: the rounds that lay the whole sheet
// again in other orders are not needed.
TEST_F(ReadBackDrawing, LargeProgramsAreCleanWithoutRounds)
{
    CodeImage image;
    ASSERT_TRUE(WriteImage(3, 150, 0, image));
    CZNTPLCReader reader;
    CZNTProgram program = ReadBack(reader, image);
    ASSERT_TRUE(program);
    EXPECT_TRUE(CZNTNetRouting(*program.mp_Fbd).mf_RouteWires(RouteEffort::Repairs).clean);
    program.mf_Close();
}

// A program read out of a controller, with grid snapping: a long net comes
// along a pin's row across a channel full of wires, and a wire's bend down
// that channel beside the row shuts it out. Laying again the nets around it
// cleans it, the wire in its way laid before it.
TEST_F(ReadBackDrawing, AReadOutProgramIsCleanWithoutRounds)
{
    CodeImage image;
    ASSERT_TRUE(ReadImageFile(QStringLiteral(KAL_READBACK_IMAGES "/type8-198-blocks.image"), image));
    const CZNTGrid grid{.mb_GridChecked = 1};
    CZNTPLCReader reader;
    CZNTProgram program = ReadBack(reader, image, grid);
    ASSERT_TRUE(program);
    EXPECT_TRUE(CZNTNetRouting(*program.mp_Fbd).mf_RouteWires(RouteEffort::Repairs).clean);
    program.mf_Close();
}

// Wires from an output's signal, in the slot column right of the blocks,
// to a block's input, drawn on sheets of the new-wire benchmark (with grid
// snapping and without): the editor's route runs down beside the column and
// back across the sheet through the blocks in its way.
TEST_F(ReadBackDrawing, ADrawnWireNeverRunsThroughABlock)
{
    struct Case {
        int type, blocks;
        unsigned seed;
        bool snap;
        int from, fromPin, to, toPin;
    };
    const Case cases[] = {
        {7, 176, 7011, true, 11002, 1, 139, 0},
        {3, 185, 7056, false, 11002, 1, 99, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        const CZNTGrid grid{.mb_GridChecked = c.snap ? 1 : 0};
        CodeImage image;
        ASSERT_TRUE(WriteImage(c.type, c.blocks, c.seed, image, grid));
        CZNTPLCReader reader;
        CZNTProgram program = ReadBack(reader, image, grid);
        ASSERT_TRUE(program);
        CFBDDoc& doc = *program.mp_Fbd;
        CZNTBlockItem* from = doc.mfpC_GetBlockItem(c.from);
        CZNTBlockItem* to = doc.mfpC_GetBlockItem(c.to);
        ASSERT_TRUE(from && to);
        CZNTConnect* wire = AddWire(doc, from, c.fromPin, to, c.toPin);
        wire->mf_SetWidth(2);
        wire->mf_CalcWires();
        ASSERT_TRUE(WayMeetsOthers(wire->mfp_GetPoints(), 0, SheetBodies(doc, 0), {})) << "the editor's route runs through a block";
        EXPECT_TRUE(LayDrawnWireClear(doc, wire));
        expectJoinsItsPins(doc, *wire);
        EXPECT_FALSE(WayMeetsOthers(wire->mfp_GetPoints(), 0, SheetBodies(doc, 0), {}));
        program.mf_Close();
    }
}

} // namespace

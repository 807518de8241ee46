// A wire the user draws on a large sheet read back from a controller, its
// other wires laid by the program: where the editor's route for it runs
// through a block, it is laid anew on a way that runs through none.
#include "common/drawnwires.h"
#include "common/fbdwiring.h"
#include "common/readbackimage.h"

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

class DrawnWire : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterLogicClasses();
        RegisterArithClasses();
        RegisterAnalogClasses();
        RegisterDisplayClasses();
    }
};

// Every block of the main sheet with its pins' pictures.
QList<DocRect> blockBodies(const CFBDDoc& doc)
{
    QList<DocRect> bodies;
    for (const auto& e : *doc.mf_GetBlockItemsMap())
        if (e.value && e.value->mfi_GetWndId() == 0)
            bodies.append(e.value->mfC_GetIconRect().Inflated(kPinReach, 0));
    return bodies;
}

// Wires from an output's signal, in the slot column right of the blocks,
// to a block's input, drawn on sheets of the new-wire benchmark (with grid
// snapping and without): the editor's route runs down beside the column and
// back across the sheet through the blocks in its way.
TEST_F(DrawnWire, NeverRunsThroughABlock)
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
        ASSERT_TRUE(WayMeetsOthers(wire->mfp_GetPoints(), 0, blockBodies(doc), {})) << "the editor's route runs through a block";
        EXPECT_TRUE(LayDrawnWireClear(doc, wire));
        expectJoinsItsPins(doc, *wire);
        EXPECT_FALSE(WayMeetsOthers(wire->mfp_GetPoints(), 0, blockBodies(doc), {}));
        program.mf_Close();
    }
}

} // namespace

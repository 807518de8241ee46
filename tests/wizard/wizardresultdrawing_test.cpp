// The drawing a wizard result leaves on the main sheet: the program, not
// the user, lays it out, so it must show only the connections the design
// has. Several wizard runs on one program, each driving another output from
// inputs the others use too, applied as the wizard's OK applies them.
#include "common/drawnwires.h"
#include "common/randomdesign.h"
#include "common/recordedlayoutprogress.h"
#include "common/scriptedmessages.h"
#include "common/seedcount.h"
#include "wizardprogramtest.h"

#include "model/iorect.h"
#include "wizard/model/wizservices.h"

#include <algorithm>
#include <random>

namespace {

using namespace kal::testfakes;

class WizardResultDrawing : public WizardProgramTest {
protected:
    void SetUp() override
    {
        WizardProgramTest::SetUp();
        kal::wizard::ClearWizardAborted();
    }
    void TearDown() override { kal::wizard::ClearWizardAborted(); }

    // How many slots of the letter the main sheet has.
    unsigned slots(unsigned letter)
    {
        unsigned count = 0;
        for (CZNTFbdIoRect* rect : fbd().mf_GetIoRects(0))
            count += rect->mfui_GetLetter() == letter;
        return count;
    }
    void designAndApply(unsigned out) { ASSERT_TRUE(ApplyRandomDesign(fbd(), random, out)); }

    ScriptedMessages messages;
    std::mt19937 random{1913};
};

// Every output of several programs designed by the wizard, one run each:
// every wire joins its own pins, wires of different outputs never share a
// run or touch, and no wire runs through a block; so after code generation
// and after a save and an open.
TEST_F(WizardResultDrawing, DesignsShowOnlyTheirOwnConnections)
{
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        program = CZNTProgramFile::mfC_NewProgram(&services, round % 6);
        for (unsigned out = 1; out <= std::min(4u, slots('O')); ++out) {
            SCOPED_TRACE(testing::Message() << "output " << out);
            designAndApply(out);
            for (const auto& e : fbd().mf_GetConnectItemsMap())
                expectJoinsItsPins(fbd(), *e.value);
            expectNoFalseConnection(fbd());
        }
        // The drawing stays when code is generated from it and when it is
        // saved and opened again.
        fbd().mf_GenerateMapsForForge();
        fbd().mf_UpdateAfterForge();
        expectNoFalseConnection(fbd());
        CZNTProgram again = CZNTProgramFile::mfC_OpenContents(CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi));
        ASSERT_TRUE(again);
        expectNoFalseConnection(*again.mp_Fbd);
    }
}

// The wizard run again and again on one program: the blocks of earlier runs
// stay where they are, laid out in cells of other sizes, and the new ones
// are placed between them. Each case is a seed of the designs, the
// controller and how many times every output is designed anew. Where the
// earlier blocks crowd the tracks beside the input slots so that wires of
// two outputs must run close on one line, the case asks only that no wire
// runs through a block.
TEST_F(WizardResultDrawing, LaterRunsKeepClearOfEarlierBlocks)
{
    struct Case {
        unsigned seed;
        int controller;
        int runs;
        bool crowded;
    };
    for (const Case& c : {Case{3, 3, 2, false}, Case{45, 3, 2, false}, Case{107, 5, 3, true}}) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        random.seed(c.seed);
        program = CZNTProgramFile::mfC_NewProgram(&services, c.controller);
        for (int run = 0; run < c.runs; ++run)
            for (unsigned out = 1; out <= std::min(4u, slots('O')); ++out) {
                SCOPED_TRACE(testing::Message() << "run " << run << ", output " << out);
                designAndApply(out);
                for (const auto& e : fbd().mf_GetConnectItemsMap())
                    expectJoinsItsPins(fbd(), *e.value);
                if (c.crowded)
                    expectNoWireThroughBlock(fbd());
                else
                    expectNoFalseConnection(fbd());
            }
    }
}

// Crowded rounds: two or three wizard results for every output of one
// program, each seed a program of its own on one of the ten controller
// types in turn. After every result the whole drawing shows only its own
// connections.
TEST_F(WizardResultDrawing, CrowdedRoundsShowOnlyTheirOwnConnections)
{
    // 32: wires that are clean only when laid in another order; 661: a
    // block that collisions pushed right of the frame, into the output
    // slots' column.
    for (int seed : DrawingSeedList(4, {32, 661})) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        random.seed(unsigned(seed));
        program = CZNTProgramFile::mfC_NewProgram(&services, seed % 10);
        const int runs = 2 + seed / 6 % 2;
        for (int run = 0; run < runs; ++run)
            for (unsigned out = 1; out <= slots('O'); ++out) {
                SCOPED_TRACE(testing::Message() << "run " << run << ", output " << out);
                designAndApply(out);
                for (const auto& e : fbd().mf_GetConnectItemsMap())
                    expectJoinsItsPins(fbd(), *e.value);
                expectNoFalseConnection(fbd());
            }
    }
}

// Each result is laid out watched, so that the window can show that a long
// layout is working: once begun, its wires' steps pass by pass, once ended.
TEST_F(WizardResultDrawing, EachResultIsLaidOutWatched)
{
    for (unsigned out = 1; out <= 2; ++out) {
        SCOPED_TRACE(testing::Message() << "output " << out);
        RecordedLayoutProgress progress;
        services.mp_LayoutProgress = &progress;
        designAndApply(out);
        services.mp_LayoutProgress = nullptr;
        ExpectOneWatchedLayout(progress);
    }
}

} // namespace

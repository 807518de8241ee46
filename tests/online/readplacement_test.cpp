// Placement of a diagram built from a controller read-out: blocks follow
// the wires from the inputs in columns, unfed blocks start new groups, and
// the grid takes its own rounding.
#include "blocks/display/display.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "common/recordedlayoutprogress.h"
#include "common/testservices.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/programfile.h"
#include "model/services.h"
#include "online/readplacement.h"
#include "routing/layoutprogress.h"
#include "routing/netrouting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ReadPlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = CZNTProgramFile::mfC_NewProgram();
        ASSERT_TRUE(program);
        fbd().mfr_Grid().mb_GridChecked = 0;
    }
    void TearDown() override { program.mf_Close(); }
    CFBDDoc& fbd() { return *program.mp_Fbd; }
    template <class T> T* place(int number)
    {
        return kal::testfakes::AddBlock(fbd(), new T(QPoint(0, 0), unsigned(number), &fbd()), unsigned(number));
    }
    CZNTBlockItem* input(int n) { return fbd().mfpC_GetBlockItem('I', unsigned(n)); }
    // A new empty program, placed with the grid on (`snap` 1) or off.
    void freshProgram(int snap)
    {
        program.mf_Close();
        program = CZNTProgramFile::mfC_NewProgram();
        ASSERT_TRUE(program);
        fbd().mfr_Grid().mb_GridChecked = snap;
    }

    CZNTProgram program;
};

} // namespace

TEST_F(ReadPlacement, BlocksFedByAnInputStackInTheColumnRightOfIt)
{
    auto* first = place<CZNTFuncDelay>(1);
    auto* second = place<CZNTFuncNot>(2);
    kal::testfakes::AddWire(fbd(), input(1), 0, first, 0);
    kal::testfakes::AddWire(fbd(), input(1), 0, second, 0);
    CZNTReadPlacement(fbd()).mf_PlaceSignals();

    const DocRect in = input(1)->mfC_GetRect();
    const DocRect a = first->mfC_GetRect(), b = second->mfC_GetRect();
    EXPECT_GT(a.left, in.right + 15) << "a channel for the wires between them";
    EXPECT_EQ(b.left, a.left);
    // Either may come first; the other goes right below it.
    const DocRect& upper = a.top < b.top ? a : b;
    const DocRect& lower = a.top < b.top ? b : a;
    EXPECT_EQ(upper.top, in.top);
    EXPECT_EQ(lower.top, upper.bottom);
}

TEST_F(ReadPlacement, AnUnfedBlockStartsAGroupBelowAndItsTargetsFollow)
{
    auto* seed = place<CZNTFuncNot>(1);
    auto* fed = place<CZNTFuncDelay>(2);
    kal::testfakes::AddWire(fbd(), seed, seed->mfi_GetNoOfPins() - 1, fed, 0);
    const int frameTop = fbd().mfpC_GetFbdWnd(0)->mfpC_GetBaseRect()->mfC_GetRect().top;
    const int madeAt = seed->mfC_GetRect().top;
    CZNTReadPlacement(fbd()).mf_PlaceSignals();

    EXPECT_EQ(seed->mfC_GetRect().left, 81);
    EXPECT_EQ(seed->mfC_GetRect().top, madeAt + frameTop + 70) << "moved down by the lowest bottom so far";
    EXPECT_GT(fed->mfC_GetRect().left, seed->mfC_GetRect().right + 15);
    EXPECT_EQ(fed->mfC_GetRect().top, seed->mfC_GetRect().top);
}

// The channel between two columns takes one more track for every further
// output whose wires run through it: here those of I01..In, all feeding
// blocks of the first column.
TEST_F(ReadPlacement, AChannelWidensWithTheOutputsWiredThroughIt)
{
    QList<int> gaps;
    for (int inputs : {1, 3}) {
        program.mf_Close();
        program = CZNTProgramFile::mfC_NewProgram();
        ASSERT_TRUE(program);
        CZNTBlockItem* fed = nullptr;
        for (int n = 1; n <= inputs; ++n) {
            fed = place<CZNTFuncNot>(n);
            kal::testfakes::AddWire(fbd(), input(n), 0, fed, 0);
        }
        CZNTReadPlacement(fbd()).mf_PlaceSignals();
        gaps.append(fed->mfC_GetRect().left - input(1)->mfC_GetRect().right);
    }
    EXPECT_EQ(gaps[1] - gaps[0], 2 * CZNTNetRouting::kTrackPitch);
}

TEST_F(ReadPlacement, TheGridRoundsLeftAndTopItsOwnWay)
{
    struct Case {
        QPoint in;
        int h, v;
        QPoint out;
    } cases[] = {
        {{200, 44}, 8, 8, {183, 42}},
        {{81, 300}, 8, 8, {63, 283}},
        {{200, 50}, 8, 8, {183, 42}}, // a top within one step of the frame gives 15
        {{200, 100}, 10, 10, {189, 87}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZNTReadPlacement::mfC_SnapToGrid(c.in, c.h, c.v), c.out) << c.in.x() << "," << c.in.y();
}

// Nothing a block draws hides another: a display block's screen preview
// (4 rows of 16-unit cells from 14 above its foot) and a four-input gate
// among the blocks of one column, and the column beside them, with and
// without the grid.
TEST_F(ReadPlacement, NoBlockIsDrawnOverAnother)
{
    auto drawn = [](const CZNTBlockItem* b) {
        DocRect r = b->mfC_GetRect();
        if (b->IsA() == TypeCode::Display) {
            const int width = b->mfi_Series() == 1 ? 12 : 10;
            r.right = std::max(r.right, r.left + 16 * width + 1);
            r.bottom = std::max(r.bottom, r.bottom - 14 + 16 * 4 + 1);
        }
        return r;
    };
    for (int snap : {0, 1}) {
        SCOPED_TRACE(snap);
        ASSERT_NO_FATAL_FAILURE(freshProgram(snap));
        auto* display = place<CZNTFuncDisplay>(1);
        auto* gate = place<CZNTFuncAnd>(2);
        QList<CZNTBlockItem*> blocks{display, gate};
        kal::testfakes::AddWire(fbd(), input(1), 0, display, 0);
        kal::testfakes::AddWire(fbd(), input(1), 0, gate, 0);
        for (int n = 3; n <= 4; ++n) { // more of the column
            blocks.append(place<CZNTFuncNot>(n));
            kal::testfakes::AddWire(fbd(), input(1), 0, blocks.last(), 0);
        }
        for (int n = 5; n <= 9; ++n) { // the gate feeds a column beside them
            blocks.append(place<CZNTFuncNot>(n));
            kal::testfakes::AddWire(fbd(), gate, gate->mfi_GetNoOfPins() - 1, blocks.last(), 0);
        }
        CZNTReadPlacement(fbd()).mf_PlaceSignals();

        const DocRect frame = fbd().mfpC_GetFbdWnd(0)->mfpC_GetBaseRect()->mfC_GetRect();
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const DocRect a = drawn(blocks[i]);
            EXPECT_LE(a.bottom, frame.bottom) << i;
            EXPECT_LE(a.right, frame.right) << i;
            for (qsizetype j = i + 1; j < blocks.size(); ++j)
                EXPECT_FALSE(a.Intersects(drawn(blocks[j]))) << blocks[i]->mfi_GetId() << " and " << blocks[j]->mfi_GetId();
        }
        // What the gate feeds stands right of it.
        EXPECT_GE(blocks[4]->mfC_GetRect().left, gate->mfC_GetRect().right);
    }
}

// A wire leaving an input slot runs on the slot's row, one coming to a pin
// of the first column on the pin's row: a pin of a column stacked from the
// inputs' top keeps clear of the rows of the slots that do not feed it, with
// and without the grid.
TEST_F(ReadPlacement, FirstColumnPinsKeepOffTheInputSlotRows)
{
    for (int snap : {0, 1}) {
        SCOPED_TRACE(snap);
        ASSERT_NO_FATAL_FAILURE(freshProgram(snap));
        QList<CZNTBlockItem*> column;
        // Every input pin wired, pin p of block n from I(1 + (n + p) % 4).
        const auto feeder = [](int n, int pin) { return 1 + (n + pin) % 4; };
        for (int n = 1; n <= 8; ++n) {
            column.append(n % 3 == 0 ? static_cast<CZNTBlockItem*>(place<CZNTFuncDelay>(n))
                                     : n % 3 == 1 ? static_cast<CZNTBlockItem*>(place<CZNTFuncAnd>(n)) : place<CZNTFuncNot>(n));
            for (int pin = 0; pin < column.last()->mfi_GetNoOfPins(); ++pin)
                if (column.last()->mfpC_GetPinObj(pin) && column.last()->mfpC_GetPinObj(pin)->mfb_IsInputPin())
                    kal::testfakes::AddWire(fbd(), input(feeder(n, pin)), 0, column.last(), pin);
        }
        CZNTReadPlacement(fbd()).mf_PlaceSignals();

        for (int n = 1; n <= 8; ++n) {
            const CZNTBlockItem* block = column[n - 1];
            for (int pin = 0; pin < block->mfi_GetNoOfPins(); ++pin)
                for (int slot = 1; slot <= 4 && block->mfpC_GetPinObj(pin) && block->mfpC_GetPinObj(pin)->mfb_IsInputPin(); ++slot) {
                    const int apart = std::abs(block->mfC_GetPinPosition(pin).y() - input(slot)->mfC_GetPinPosition(0).y());
                    EXPECT_TRUE(slot == feeder(n, pin) || apart >= 8) << "block " << n << " pin " << pin << ", slot " << slot << ": " << apart;
                }
        }
    }
}

// A layout is watched from its start to its end, and the router tells each
// output's wires as it lays them, pass by pass: a long layout can show how
// far it is.
TEST_F(ReadPlacement, TheRouterTellsItsProgressOutputByOutput)
{
    kal::testfakes::RecordedLayoutProgress progress;
    ScriptedCodeSize codeSize;
    CZNTServices services;
    services.mp_CodeSize = &codeSize;
    services.mp_LayoutProgress = &progress;
    program.mf_Close();
    program = CZNTProgramFile::mfC_NewProgram(&services);
    ASSERT_TRUE(program);
    for (int n = 1; n <= 4; ++n)
        kal::testfakes::AddWire(fbd(), input(n), 0, place<CZNTFuncNot>(n), 0);
    {
        ZNTLayoutWatch watch(fbd());
        CZNTReadPlacement(fbd()).mf_PlaceSignals();
        EXPECT_TRUE(CZNTNetRouting(fbd()).mf_RouteWires().clean);
    }
    program.mf_Close();
    kal::testfakes::ExpectOneWatchedLayout(progress);
    EXPECT_EQ(progress.steps.size(), 4u) << "one clean pass, one step for each output";
}

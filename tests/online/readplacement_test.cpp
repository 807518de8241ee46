// Placement of a diagram built from a controller read-out: blocks follow
// the wires from the inputs in columns, unfed blocks start new groups, and
// the grid takes its own rounding.
#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/programfile.h"
#include "online/readplacement.h"

#include <gtest/gtest.h>

namespace {

class ReadPlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = CZNTProgramFile::mfC_NewProgram();
        ASSERT_TRUE(program);
        CZNTGrid::mb_GridChecked = 0;
    }
    void TearDown() override
    {
        CZNTGrid::mb_GridChecked = grid;
        program.mf_Close();
    }
    CFBDDoc& fbd() { return *program.mp_Fbd; }
    template <class T> T* place(int number)
    {
        auto* block = new T(QPoint(0, 0), unsigned(number), &fbd());
        const int id = fbd().mfi_CreateBlockItemsId('B', unsigned(number));
        block->mf_SetId(id);
        block->mf_SetWndId(0);
        fbd().mf_AddBlockItem(id, block);
        return block;
    }
    CZNTBlockItem* input(int n) { return fbd().mfpC_GetBlockItem('I', unsigned(n)); }

    const int grid = CZNTGrid::mb_GridChecked.load();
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
    EXPECT_EQ(a.left, in.right + 15);
    EXPECT_EQ(b.left, in.right + 15);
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
    EXPECT_EQ(fed->mfC_GetRect().left, seed->mfC_GetRect().right + 15);
    EXPECT_EQ(fed->mfC_GetRect().top, seed->mfC_GetRect().top);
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

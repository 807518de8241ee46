// The display manager's display blocks follow the block whose value they
// show: a deleted block, a deleted user function's blocks and a block whose
// function is changed. Real display blocks of the display manager, as its
// dialog makes them through the view.
#include "appstate/commandids.h"
#include "contextshell.h"

#include "acceptuserfunc.h"
#include "blocks/display/display.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "model/comninput.h"
#include "model/compareinput.h"

namespace {

class DisplayCellUpkeep : public ContextShell {
protected:
    // A display block of the display manager showing value `kind` of
    // block (B, number).
    CZNTFuncDisplay* cellShowing(unsigned number, int kind, unsigned letter = 'B')
    {
        auto* dp = static_cast<CZNTFuncDisplay*>(view()->mfpC_CreateCDPOrDPObj('B', 150 + cells, 0, 2, view(), 1));
        const int id = 5000 + cells++;
        dp->mf_SetId(id);
        fbd()->mf_AddBlockItem(id, dp);
        dp->mf_SetConDetailsofDP(int(letter), int(number), kind, 1);
        return dp;
    }
    static _compareInput shown(CZNTFuncDisplay* dp) { return *dp->mfps_GetWordInput(); }
    int cells = 0;
};

TEST_F(DisplayCellUpkeep, ADeletedBlockWithAWordOutputLeavesItsCellsEmpty)
{
    auto* timer = addBlock<CZNTFuncDelay>({250, 200});
    auto* gate = addBlock<CZNTFuncAnd>({150, 200});
    CZNTFuncDisplay* timerCell = cellShowing(timer->mfui_GetDeviceNo(), 2);
    CZNTFuncDisplay* gateCell = cellShowing(gate->mfui_GetDeviceNo(), 2);
    view()->mfi_SelectObj(timer, false);
    view()->mfi_SelectObj(gate, true);
    view()->OnEditDelete();
    EXPECT_EQ(shown(timerCell), (_compareInput{0, 0, 0}));
    // A block without a word output has no value to show: its cell stays.
    EXPECT_EQ(shown(gateCell), (_compareInput{'B', int(gate->mfui_GetDeviceNo()), 2}));
}

TEST_F(DisplayCellUpkeep, ADeletedUserFunctionEmptiesTheCellsOfItsSheetsBlocks)
{
    CZNTBlockItem* uf = LastUserFunc(fbd(), (AcceptUserFuncDialog(), placeFromPalette(cmd::UserFuncPalette, {300, 300})));
    ASSERT_TRUE(uf);
    const int n = int(uf->mfui_GetDeviceNo());
    auto* inner = addBlock<CZNTFuncAnd>({150, 150}, n);
    ASSERT_TRUE(inner);
    CZNTFuncDisplay* cell = cellShowing(unsigned(inner->mfi_GetId()), 1);
    view()->mfi_SelectObj(uf, false);
    messages.answer(6); // Yes
    view()->OnEditDelete();
    EXPECT_EQ(shown(cell), (_compareInput{0, 0, 0}));
}

TEST_F(DisplayCellUpkeep, AChangedFunctionsCellsShowTheNewBlockWithItsDefaultValue)
{
    auto* timer = addBlock<CZNTFuncDelay>({250, 200});
    const int id = timer->mfi_GetId();
    CZNTFuncDisplay* cell = cellShowing(unsigned(id), 99);
    click(centre(timer));
    contextCommand(centre(timer), 13033); // change function: counter
    CZNTBlockItem* counter = fbd()->mfpC_GetBlockItem(id);
    ASSERT_TRUE(counter);
    ASSERT_EQ(int(counter->IsA()), TypeCode::Counter);
    EXPECT_EQ(shown(cell), (_compareInput{'B', id, CZNTComnInput::mfi_GetDefaultIVal(counter)}));
}

TEST_F(DisplayCellUpkeep, AnInputMovedToAnotherSlotLeavesTheCellsOfItsOldInputEmpty)
{
    CZNTBlockItem* in = placeInSlot(20201, 'I', 3);
    ASSERT_FALSE(in->mfb_IsVacantSig());
    CZNTBlockItem* out = placeInSlot(20100, 'O', 2);
    ASSERT_FALSE(out->mfb_IsVacantSig());
    CZNTFuncDisplay* inCell = cellShowing(3, 1, 'I');
    CZNTFuncDisplay* outCell = cellShowing(2, 1, 'O');
    drag(slotCentre('I', 3), slotCentre('I', 5));
    drag(slotCentre('O', 2), slotCentre('O', 4));
    ASSERT_TRUE(messages.shown().empty());
    ASSERT_EQ(slotOf('I', 5)->mfpC_GetItem(), in);
    ASSERT_EQ(slotOf('O', 4)->mfpC_GetItem(), out);
    // I03 is now a vacant slot: its cell shows nothing.
    EXPECT_EQ(shown(inCell), (_compareInput{0, 0, 0}));
    // Only inputs' cells are let go.
    EXPECT_EQ(shown(outCell), (_compareInput{'O', 2, 1}));
}

} // namespace

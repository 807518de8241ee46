// A signal the schematic shows keeps its device: dragged on the sheet onto
// another slot it is refused and goes back, and the schematic's picture of
// it still names it.
#include "hmishell.h"

#include <vector>

namespace {

constexpr int kInputPalette = 20201;

class ShownSignalSlot : public HmiShell {};

TEST_F(ShownSignalSlot, ASignalTheSchematicShowsStaysInItsSlot)
{
    CZNTBlockItem* sig = placeInSlot(kInputPalette, 'I', 2);
    ASSERT_FALSE(sig->mfb_IsVacantSig());
    copyIntoSchematic(sig, {base().left + 100, base().top + 100});
    CZNTBlockItem* picture = hmi()->mfpC_GetBlockItem(10002);
    ASSERT_TRUE(picture);
    CZNTBlockItem* vacant = slotOf('I', 7)->mfpC_GetItem();
    ASSERT_TRUE(vacant && vacant->mfb_IsVacantSig());
    messages.clear();

    drag(slotCentre('I', 2), slotCentre('I', 7));

    EXPECT_EQ(shownIds(), std::vector<unsigned>{13086});
    EXPECT_EQ(slotOf('I', 2)->mfpC_GetItem(), sig);
    EXPECT_EQ(sig->mfui_GetDeviceLetter(), unsigned('I'));
    EXPECT_EQ(sig->mfui_GetDeviceNo(), 2u);
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(10002), sig);
    EXPECT_EQ(slotOf('I', 7)->mfpC_GetItem(), vacant);
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(10007), vacant);
    ASSERT_EQ(hmi()->mfpC_GetBlockItem(10002), picture);
    EXPECT_EQ(picture->mfui_GetDeviceNo(), 2u);
    EXPECT_FALSE(hmi()->mfpC_GetBlockItem(10007));
}

} // namespace

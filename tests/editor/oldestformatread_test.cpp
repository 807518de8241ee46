// A program read from a file of the oldest format: its diagram, its slots
// and the numbers new blocks and wires take afterwards.
#include "editorshell.h"

#include "model/connect.h"
#include "model/pin.h"
#include "common/savereopen.h"

#include <set>

namespace {

// Round trip through the oldest file format: a small wired program is built, saved, closed and
// read back. Ids and device numbers noted before saving are then compared with those after
// reading, and with those given to new blocks.
class OldestFormatRead : public EditorShellOfType<1> {
protected:
    // Index of the first pin of the given type, or -1 when the block has none. Pins are looked up
    // by type so the wiring doesn't depend on their order.
    static int pinOf(CZNTBlockItem* b, int type)
    {
        for (int i = 0; i < b->mfi_GetNoOfPins(); ++i)
            if (b->mfpC_GetPinObj(i)->mfi_GetPinType() == type)
                return i;
        return -1;
    }
    std::set<int> wireIds() const
    {
        std::set<int> ids;
        for (CZNTConnect* w : fbd()->mf_GetConnectObjs())
            ids.insert(w->mfi_GetId());
        return ids;
    }
};

} // namespace

TEST_F(OldestFormatRead, DiagramSlotsAndNewNumbersAfterReading)
{
    CZNTBlockItem* in = placeInSlot(20200, 'I', 1);
    CZNTBlockItem* out = placeInSlot(20100, 'O', 1);
    CZNTBlockItem* delay = placeFromPalette(20302, {250, 150});
    ASSERT_TRUE(in && out && delay);
    dragWire(in, 0, delay, pinOf(delay, PIN_BIT_IN));
    dragWire(delay, pinOf(delay, PIN_BIT_OUT), out, 0);
    // Shows that both drags made a wire; a failed one would leave the later comparison with too
    // few ids.
    ASSERT_EQ(fbd()->mfi_GetConnectObjCount(0), 2);
    const int delayId = delay->mfi_GetId();
    const unsigned delayNo = delay->mfui_GetDeviceNo();
    const std::set<int> wires = wireIds();

    const QString path = home.filePath("oldest.kal");
    ASSERT_TRUE(SaveAsVersion(shell, path, 2));
    shell.OnFileClose();
    // Type 3 belongs to the other series, so the series 0 and type 1 expected below can't be left
    // over from this setting.
    shell.mfpC_MainFrame()->mf_HoldControllerType(3, 1); // whatever came before
    ASSERT_TRUE(shell.OpenDocumentFile(path));

    EXPECT_EQ(fbd()->mfi_Series(), 0);
    EXPECT_EQ(shell.mfpC_MainFrame()->mfi_PaletteSeries(), 0);
    EXPECT_EQ(fbd()->mui_TargetPLC, 1u);
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem(delayId));
    EXPECT_EQ(wireIds(), wires);
    EXPECT_TRUE(slotOf('I', 6));
    EXPECT_FALSE(slotOf('I', 7));
    EXPECT_TRUE(slotOf('O', 4));
    EXPECT_FALSE(slotOf('O', 5));
    ASSERT_TRUE(slotOf('I', 1)->mfpC_GetItem());
    EXPECT_EQ(slotOf('I', 1)->mfpC_GetItem()->mfC_GetIconName(), QByteArray("BINARY INPUT AC"));

    CZNTBlockItem* second = placeFromPalette(20302, {250, 300});
    ASSERT_TRUE(second);
    EXPECT_NE(second->mfui_GetDeviceNo(), delayNo);
    EXPECT_NE(second->mfi_GetId(), delayId);
    CZNTBlockItem* in2 = placeInSlot(20200, 'I', 2);
    ASSERT_TRUE(in2);
    dragWire(in2, 0, second, pinOf(second, PIN_BIT_IN));
    const std::set<int> after = wireIds();
    // The ids form a set, so a reused number would not add to it: two wires before, three distinct
    // ids now.
    EXPECT_EQ(after.size(), wires.size() + 1);
}

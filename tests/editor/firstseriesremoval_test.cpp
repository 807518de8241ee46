// Moving a program to the first series removes what that series cannot
// run: the word inputs it fed forget it, a temperature sensor's slot keeps
// its wire, and the schematic that lost their pictures counts as changed.
#include "contextshell.h"

#include "blocks/analog/compare.h"
#include "blocks/arith/addition.h"
#include "common/fbdwiring.h"
#include "model/compareinput.h"
#include "model/sig.h"
#include "platform/messageservice.h"

namespace {

using kal::testfakes::PinOfType;

// Converts small programs to another controller type and checks what is left in the function
// diagram and in its partner document, the schematic. A test wires a block or signal to a compare
// block, gives it a picture on the schematic under the same id, and then chooses the type. Ids and
// the compare block's input are fetched before the conversion, because the source itself may be
// gone after it.
class FirstSeriesRemoval : public ContextShell {
protected:
    void chooseType(int type) { chooseControllerType(type, 4); }
    CZNTDoc* schematic() const { return fbd()->mfpC_GetPartnerDoc(); }
    // The schematic's picture of `block`, the schematic left unchanged.
    template <class Picture>
    void addPicture(CZNTBlockItem* block, Picture* picture)
    {
        picture->mf_SetId(block->mfi_GetId());
        picture->mf_SetWndId(-1);
        schematic()->mf_AddBlockItem(block->mfi_GetId(), picture);
        // Adding the picture must not count as a change, or the later check of the modified flag
        // would prove nothing about the conversion.
        schematic()->SetModifiedFlag(false);
    }
    _compareInput* wordInputOf(CZNTFuncCompare* cmp, int pin) { return pin == 1 ? cmp->mfs_GetInputA() : cmp->mfs_GetInputB(); }
};

TEST_F(FirstSeriesRemoval, ASecondSeriesBlockTakesItsPictureAndItsReadersSource)
{
    useGrid(false);
    auto* add = addBlock<CZNTFuncAddition>({120, 150});
    auto* cmp = addBlock<CZNTFuncCompare>({300, 150});
    const int cIn = PinOfType(cmp, 3);
    dragWire(add, PinOfType(add, 1), cmp, cIn);
    // The input belongs to the compare block, which stays, so the same pointer shows the source as
    // 'B' before the conversion and 0 after it.
    _compareInput* src = wordInputOf(cmp, cIn);
    ASSERT_EQ(src->mi_SourceType, int('B'));
    addPicture(add, new CZNTFuncAddition(QPoint(100, 100), add->mfui_GetDeviceNo(), schematic()));
    const int id = add->mfi_GetId();
    chooseType(2);
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 2u);
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(id));
    EXPECT_EQ(src->mi_SourceType, 0);
    EXPECT_FALSE(schematic()->mfpC_GetBlockItem(id));
    EXPECT_TRUE(schematic()->IsModified());
}

TEST_F(FirstSeriesRemoval, ATemperatureSensorLeavesAVacantSlotWithItsWire)
{
    useGrid(false);
    auto* pt = placeInSlot(20203, 'I', 1);
    ASSERT_TRUE(pt && !pt->mfb_IsVacantSig());
    const int id = pt->mfi_GetId();
    auto* cmp = addBlock<CZNTFuncCompare>({300, 150});
    const int cIn = PinOfType(cmp, 3);
    dragWire(pt, 0, cmp, cIn);
    _compareInput* src = wordInputOf(cmp, cIn);
    ASSERT_EQ(src->mi_SourceType, int('I'));
    addPicture(pt, new CZNTSig(QPoint(100, 100), "ANALOG INPUT PT100", 'I', 1, 1, 0, schematic()));
    chooseType(2);
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 2u);
    // The slot is asked again for its item instead of using pt, which the conversion may have
    // replaced.
    CZNTBlockItem* now = slotOf('I', 1)->mfpC_GetItem();
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->mfb_IsVacantSig());
    // The wire is still on the pin although the word input no longer names a source: the two are
    // kept separately.
    EXPECT_FALSE(now->mfpC_GetPinObj(0)->mfb_IsPinVacant());
    EXPECT_EQ(src->mi_SourceType, 0);
    EXPECT_FALSE(schematic()->mfpC_GetBlockItem(id));
    EXPECT_TRUE(schematic()->IsModified());
}

} // namespace

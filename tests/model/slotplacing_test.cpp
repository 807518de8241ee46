// Moving a free signal into an I/O slot, as the view forwards the mouse.
#include "common/stateguard.h"
#include "gridofffixture.h"
#include "sheetfakes.h"

#include <gtest/gtest.h>

namespace {

class SignalPlacingTest : public GridOffTest {
protected:
    StateGuard state;
    FakeMessages messages;
};

// A program with input slots I1..I10 on the main sheet.
struct SlotProgram {
    SlotProgram()
    {
        program.fbd.mfr_Grid().mb_GridChecked = 0;
        program.hmi.mfr_Grid().mb_GridChecked = 0;
        for (unsigned n = 1; n <= 10; ++n)
            program.fbd.addSlot('I', n, 20, 40 * int(n));
    }
    // A free signal ('B') at the icon point, in both documents.
    CZNTSig* free(QPoint icon, int kind, int type = 0, const char* name = "INPUT S")
    {
        const int id = program.fbd.mfi_CreateBlockItemsId('B', 0);
        auto* sig = new CZNTSig(icon, name, 'B', unsigned(id), type, kind, &program.fbd);
        sig->mf_SetId(id);
        program.fbd.mf_AddBlockItem(id, sig);
        auto* p = new CZNTSig(icon, name, 'B', unsigned(id), type, kind, &program.hmi);
        p->mf_SetId(id);
        program.hmi.mf_AddBlockItem(id, p);
        return sig;
    }
    // Drags the item so that its icon lands at `to`, and lets it go.
    void drag(CZNTBlockItem* item, QPoint to)
    {
        const QPoint from = item->mfC_GetIconPos() + QPoint(5, 5);
        item->OnLButtonDown(&view, 0, from);
        item->OnMouseMove(&view, 0, to + QPoint(5, 5));
        item->OnLButtonUp(&view, 0, to + QPoint(5, 5));
    }
    FakeFbdProgram program;
    FakeView view{&program.fbd};
};

TEST_F(SignalPlacingTest, SlotWhoseDeviceTheSchematicAlreadyShowsIsRefused)
{
    // The schematic shows a signal of I4 while the FBD slot I4 holds its
    // vacant item: a second signal of I4 may not arise.
    SlotProgram p;
    const int i4 = p.program.fbd.mfi_CreateBlockItemsId('I', 4);
    auto* shown = new CZNTSig(QPoint(50, 50), "INPUT S", 'I', 4, 0, 0, &p.program.hmi);
    shown->mf_SetId(i4);
    p.program.hmi.mf_AddBlockItem(i4, shown);
    CZNTSig* sig = p.free(QPoint(300, 300), 0);
    const int id = sig->mfi_GetId();
    p.drag(sig, QPoint(22, 162));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13086});
    EXPECT_EQ(sig->mfui_GetDeviceLetter(), unsigned('B'));
    EXPECT_EQ(sig->mfi_GetId(), id);
    EXPECT_EQ(sig->mfC_GetIconPos(), QPoint(300, 300));
    EXPECT_TRUE(p.program.fbd.mfpC_GetBlockItem(i4)->mfb_IsVacantSig());
}

TEST_F(SignalPlacingTest, APasteOntoASlotWhoseDeviceTheSchematicShowsIsRefusedToo)
{
    // A pasted free signal lands on slot I4 while the schematic shows a
    // signal of I4: the schematic's signal stays, the slot keeps its vacant
    // item and the paste is refused.
    SlotProgram p;
    const int i4 = p.program.fbd.mfi_CreateBlockItemsId('I', 4);
    auto* shown = new CZNTSig(QPoint(50, 50), "INPUT S", 'I', 4, 0, 0, &p.program.hmi);
    shown->mf_SetId(i4);
    p.program.hmi.mf_AddBlockItem(i4, shown);
    const int id = p.program.fbd.mfi_CreateBlockItemsId('B', 0);
    auto* pasted = new CZNTSig(QPoint(22, 162), "INPUT S", 'B', unsigned(id), 0, 0, &p.program.fbd);
    pasted->mf_SetId(id);
    p.program.fbd.mf_AddBlockItem(id, pasted);
    EXPECT_EQ(pasted->mfi_PlaceIntoIoRect(true, &p.view), int(PLACE_REFUSED));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13086});
    EXPECT_EQ(p.program.hmi.mfpC_GetBlockItem(i4), shown);
    EXPECT_TRUE(p.program.fbd.mfpC_GetBlockItem(i4)->mfb_IsVacantSig());
    EXPECT_EQ(pasted->mfui_GetDeviceLetter(), unsigned('B'));
}

TEST_F(SignalPlacingTest, APastedCopyOfASignalTheSchematicShowsIsRefused)
{
    // A copy of a free signal the schematic shows, pasted onto the vacant
    // slot I4: the copy would take a device the picture does not name.
    SlotProgram p;
    CZNTSig* original = p.free(QPoint(300, 300), 0);
    const int id = original->mfi_GetId();
    auto* pasted = new CZNTSig(QPoint(22, 162), "INPUT S", 'B', unsigned(id), 0, 0, &p.program.fbd);
    pasted->mf_SetId(id);
    const int placed = pasted->mfi_PlaceIntoIoRect(true, &p.view);
    EXPECT_EQ(placed, int(PLACE_REFUSED));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13086});
    EXPECT_TRUE(p.program.fbd.mfpC_GetBlockItem(p.program.fbd.mfi_CreateBlockItemsId('I', 4))->mfb_IsVacantSig());
    EXPECT_EQ(p.program.fbd.mfpC_GetBlockItem(id), original);
    if (placed == PLACE_REFUSED)
        delete pasted;
}

} // namespace

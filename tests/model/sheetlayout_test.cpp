// The slots of a sheet: a sub-sheet's pin re-typed between bit and word
// drops the wires that no longer fit it, and a main sheet laid out again
// keeps the signals that stand without their slot records.
#include "appstate/zntapp.h"
#include "common/fbdwiring.h"
#include "common/stateguard.h"
#include "fakes.h"

#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "newprogramoftype.h"

#include <gtest/gtest.h>

namespace {

using kal::testfakes::AddWire;

class SheetLayout : public ::testing::Test {
protected:
    void open(int type)
    {
        program = NewProgramOfType(type);
        ASSERT_TRUE(program.mp_Fbd && program.mp_Hmi);
        main = program.mp_Fbd->mfpC_GetFBDWindow(0);
        ASSERT_NE(main, nullptr);
    }
    CFBDDoc& fbd() { return *program.mp_Fbd; }
    static DocRect slotRect(CFBDWnd* sheet, unsigned letter, int number)
    {
        CZNTFbdIoRect* slot = sheet->mfpC_GetIoRect(letter, number);
        return slot ? slot->mfC_GetRect() : DocRect(-1, -1, -1, -1);
    }
    // A user-function sheet with the given pin kinds (true: bit).
    CFBDWnd* subSheet(int id, QList<qint32> inputs, QList<qint32> outputs)
    {
        fbd().m_UFInputKinds = inputs;
        fbd().m_UFOutputKinds = outputs;
        int bi = 0, wi = 0, bo = 0, wo = 0;
        for (int k : inputs)
            (k ? bi : wi)++;
        for (int k : outputs)
            (k ? bo : wo)++;
        return fbd().mfpC_NewFbdWnd(id, bi, wi, bo, wo);
    }

    StateGuard guard;
    FakeMessages messages;
    CZNTProgram program;
    CFBDWnd* main = nullptr;
};

// A wire whose width no longer fits its re-typed pin goes with its branches;
// a pin whose kind stays keeps its wire.
TEST_F(SheetLayout, RetypedSubSheetPinLosesItsUnfittingWires)
{
    open(3);
    CFBDWnd* sheet = subSheet(1, {1, 1}, {1, 1});
    CZNTBlockItem* in1 = fbd().mfpC_GetBlockItem(40001);
    CZNTBlockItem* in2 = fbd().mfpC_GetBlockItem(40002);
    CZNTBlockItem* out1 = fbd().mfpC_GetBlockItem(50001);
    CZNTBlockItem* out2 = fbd().mfpC_GetBlockItem(50002);
    ASSERT_TRUE(in1 && in2 && out1 && out2);
    CZNTConnect* retyped = AddWire(fbd(), in1, 0, out1, 0);
    retyped->mf_SetWidth(2);
    retyped->mf_SetWndId(1);
    CZNTConnect* branch = AddWire(fbd(), in1, 0, out2, 0);
    branch->mf_SetWidth(2);
    branch->mf_SetWndId(1);
    branch->mf_SetParentWireId(retyped->mfi_GetId());
    retyped->mf_AddSubWire(branch->mfi_GetId());
    const int retypedId = retyped->mfi_GetId(), branchId = branch->mfi_GetId();
    // The pin holds the first wire; the branch hangs off it.
    in1->mfpC_GetPinObj(0)->mf_SetPinConnect(retypedId);
    // Input 2 keeps its kind: its wire stays.
    CZNTConnect* kept = AddWire(fbd(), in2, 0, out2, 0);
    kept->mf_SetWidth(2);
    kept->mf_SetWndId(1);
    const int keptId = kept->mfi_GetId();

    // Input 1 becomes a word pin; one more output makes the sheet grow.
    fbd().m_UFInputKinds = {0, 1};
    fbd().m_UFOutputKinds = {1, 1, 1};
    sheet->mf_AdjustIORects(1, 1, 3, 0);

    EXPECT_EQ(fbd().mfpC_GetConnectObj(retypedId), nullptr);
    EXPECT_EQ(fbd().mfpC_GetConnectObj(branchId), nullptr);
    CZNTBlockItem* word = fbd().mfpC_GetBlockItem(40001);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->mfC_GetIconName(), QByteArray("SUBFBD WORD IO PIN"));
    EXPECT_EQ(word->mfpC_GetPinObj(0)->mfi_GetPinType(), PIN_WORD_OUT);
    EXPECT_EQ(sheet->mfi_GetBitInputs(), 1);
    EXPECT_EQ(sheet->mfi_GetWordInputs(), 1);
    EXPECT_EQ(sheet->mfi_GetBitOutputs(), 3);
    EXPECT_NE(sheet->mfpC_GetIoRect('O', 3), nullptr);
    EXPECT_EQ(fbd().mfpC_GetConnectObj(keptId), kept);
}

TEST_F(SheetLayout, RelaidSlotTakesThePlaceOfItsSignal)
{
    open(0);
    // A signal without its slot record, as an older file leaves it.
    CZNTSig* sig = kal::testfakes::PutInputSignal(fbd(), 2, "SWITCH");
    sig->mf_SetRect(DocRect(10, 300, 64, 354));
    CZNTFbdIoRect* old = main->mfpC_GetIoRect('I', 2);
    main->mf_RemoveIoRect(old->mfi_GetId());
    old->mf_SetId(32000);
    delete old;
    EXPECT_EQ(main->mfi_CreateIoRectsForTarget(), 2);
    EXPECT_EQ(slotRect(main, 'I', 2), DocRect(30, 315, 54, 339));
    EXPECT_TRUE(main->mfpC_GetIoRect('I', 2)->mb_IsIconPresent());
    EXPECT_EQ(fbd().mfpC_GetBlockItem(10002), sig);
    EXPECT_EQ(slotRect(main, 'I', 1), DocRect(30, 72, 54, 96));
    EXPECT_EQ(main->mfC_GetPinOrder().size(), 6);
}

} // namespace

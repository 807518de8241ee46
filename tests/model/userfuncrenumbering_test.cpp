// A user function given a new number takes its sheet along, and the
// numbers of user functions close their gaps.
#include "common/stateguard.h"
#include "fakes.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/userfunc.h"

#include <gtest/gtest.h>

namespace {

// A user function's device number is also the number of its sheet, so the helpers place function
// and contents by matching numbers, and a renumbering has to carry both.
class RenumberUserFuncs : public ::testing::Test {
protected:
    CZNTUserFunc* userFunc()
    {
        const int id = doc.mfi_CreateBlockItemsId('F', 0);
        // The number is the id's offset from the constant: F1 holds 9900, so the constant is 9899
        // and F5 belongs at 9904.
        const int number = id - CZNTUserFunc::kFirstUserFuncId;
        doc.mb_UFKindsFromLists = 0;
        auto* uf = new CZNTUserFunc(QPoint(100, 100), number, 1, 0, 1, 0, CZNTUserFunc::mfi_IconHeightFor(1, 1), &doc);
        uf->mf_SetId(id);
        uf->mf_SetWndId(0);
        doc.mfpC_NewFbdWnd(number, 1, 0, 1, 0);
        doc.mf_AddBlockItem(id, uf);
        return uf;
    }
    CZNTBlockItem* blockOn(int sheet)
    {
        const int id = doc.mfi_CreateBlockItemsId('B', 0);
        auto* b = new CZNTBlockItem(QPoint(200, 200), 36, 36, &doc);
        b->mf_SetId(id);
        b->mf_SetDeviceInfo('B', unsigned(id));
        b->mf_SetWndId(sheet);
        doc.mf_AddBlockItem(id, b);
        return b;
    }
    StateGuard guard;
    CFBDDoc doc;
};

} // namespace

TEST_F(RenumberUserFuncs, AUserFunctionTakesItsNewNumberWithItsSheet)
{
    CZNTUserFunc* uf = userFunc(); // F1, 9900
    // Sheet 1 is the one opened for F1, so this block must report sheet 5 after the rename.
    CZNTBlockItem* inside = blockOn(1);
    doc.mfr_ProgramData().mi_NextUserFuncId = 9901;
    FakeView view(&doc);
    doc.mf_AddView(&view);
    doc.mf_ReplaceSignal(QStringLiteral("F1"), QStringLiteral("F5"));
    // The view is a local and the document a fixture member that outlives it, so it is taken off
    // before the test ends.
    doc.mf_RemoveView(&view);
    EXPECT_EQ(view.undoCleared, 1);
    EXPECT_EQ(doc.mfpC_GetBlockItem(9900), nullptr);
    EXPECT_EQ(doc.mfpC_GetBlockItem(9904), uf);
    EXPECT_EQ(uf->mfi_GetId(), 9904);
    EXPECT_EQ(uf->mfui_GetDeviceLetter(), unsigned('F'));
    EXPECT_EQ(uf->mfui_GetDeviceNo(), 5u);
    EXPECT_EQ(inside->mfi_GetWndId(), 5);
    // The counter has to pass the new id 9904, or a later function could be given an id already
    // held.
    EXPECT_GE(doc.mfr_ProgramData().mi_NextUserFuncId, 9905);
}

TEST_F(RenumberUserFuncs, FreeIdsAndMovingDown)
{
    CZNTUserFunc* f1 = userFunc(); // 9900
    CZNTUserFunc* f2 = userFunc(); // 9901
    CZNTUserFunc* f3 = userFunc(); // 9902
    ASSERT_EQ(f3->mfi_GetId(), 9902);
    doc.mfr_ProgramData().mi_NextUserFuncId = 9903;
    EXPECT_EQ(doc.mfi_GetFreeUserFuncId(9900), 9903);
    // A gap at 9901: the search stops there; the next held id moves down.
    doc.mf_RemoveBlockItem(9901);
    delete f2;
    EXPECT_EQ(doc.mfi_GetFreeUserFuncId(9900), 9901);
    // Starting at 9902, which is held, the search only goes upward: it yields 9903 and does not
    // see the gap at 9901.
    EXPECT_EQ(doc.mfi_GetFreeUserFuncId(9902), 9903);
    doc.mfi_MoveUserFuncIdDown(9901);
    EXPECT_EQ(doc.mfpC_GetBlockItem(9901), f3);
    EXPECT_EQ(doc.mfpC_GetBlockItem(9902), nullptr);
    EXPECT_EQ(f3->mfui_GetDeviceNo(), 2u);
    // Nothing held from 9902 up to the counter: the counter comes down.
    doc.mfr_ProgramData().mi_NextUserFuncId = 9905;
    // The free id 9902 is the argument; F1 below it stays where it is.
    doc.mfi_MoveUserFuncIdDown(9902);
    EXPECT_EQ(doc.mfr_ProgramData().mi_NextUserFuncId, 9902);
    EXPECT_EQ(doc.mfpC_GetBlockItem(9900), f1);
}

// Before a program is written in an earlier file format, which knows block
// numbers up to 64 only: numbers up to 64 stay as they are; one above 64
// closes up the numbers of all blocks from 1.
#include "common/stateguard.h"
#include "fakes.h"

#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"

#include <gtest/gtest.h>

namespace {

TEST(OldFormatIds, ClosedUpOnlyWhenANumberIsAbove64)
{
    StateGuard guard;
    FakeMessages messages;
    RegisterModelClasses();
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 0);
    ASSERT_TRUE(program);
    CFBDDoc& fbd = *program.mp_Fbd;
    auto put = [&](int number) {
        auto* b = new CodedBlock(TypeCode::And, number, &fbd);
        b->mf_SetWndId(0);
        fbd.mf_GetBlockItemsMap()->SetAt(quint16(number), b);
        return b;
    };
    CodedBlock* three = put(3);
    CodedBlock* last = put(64);
    fbd.mi_SaveFormat = 3;
    fbd.mf_PrepareIdsForOldFormat();
    EXPECT_EQ(fbd.mfpC_GetBlockItem(64), last);
    EXPECT_EQ(fbd.mfpC_GetBlockItem(1), nullptr);

    CodedBlock* over = put(65);
    FakeView view(&fbd);
    fbd.mf_AddView(&view);
    fbd.mf_PrepareIdsForOldFormat();
    EXPECT_GE(view.undoCleared, 1);
    EXPECT_EQ(fbd.mfpC_GetBlockItem(1), three);
    EXPECT_EQ(fbd.mfpC_GetBlockItem(2), last);
    EXPECT_EQ(fbd.mfpC_GetBlockItem(3), over);
    EXPECT_EQ(over->mfui_GetDeviceNo(), 3u);
    EXPECT_EQ(fbd.mfpC_GetBlockItem(65), nullptr);
    fbd.mf_RemoveView(&view);
}

} // namespace

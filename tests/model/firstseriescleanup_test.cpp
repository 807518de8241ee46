// A program converted to the first series loses what that series has not:
// special signals M8..M24 wherever they are, one N2..N4 per document, the
// second series' blocks, and the expansion signals of the schematic.
#include "common/stateguard.h"
#include "fakes.h"

#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FirstSeriesCleanupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = CZNTProgramFile::mfC_NewProgram(nullptr, 5);
        ASSERT_TRUE(program.mp_Fbd && program.mp_Hmi);
        ASSERT_EQ(program.mp_Fbd->mfi_Series(), 1);
    }
    // An item of kind `code` under `id` with device (letter, number).
    void put(CZNTDoc& doc, int id, unsigned letter, unsigned number, unsigned code = 302)
    {
        auto* item = new CodedBlock(code, id, &doc);
        item->mf_SetDeviceInfo(letter, number);
        doc.mf_GetBlockItemsMap()->SetAt(quint16(id), item);
    }
    static int count(CZNTDoc& doc, unsigned letter, unsigned number)
    {
        int n = 0;
        for (const auto& e : *doc.mf_GetBlockItemsMap())
            n += e.value && e.value->mfui_GetDeviceLetter() == letter && e.value->mfui_GetDeviceNo() == number;
        return n;
    }

    StateGuard guard;
    FakeMessages messages;
    CZNTProgram program;
};

TEST_F(FirstSeriesCleanupTest, WhatTheFirstSeriesHasNotGoes)
{
    CFBDDoc& fbd = *program.mp_Fbd;
    CHMIDoc& hmi = *program.mp_Hmi;
    int id = 20000;
    for (CZNTDoc* doc : {static_cast<CZNTDoc*>(&fbd), static_cast<CZNTDoc*>(&hmi)})
        for (unsigned number : {7u, 8u, 8u, 16u, 24u, 25u})
            put(*doc, id++, 'M', number);
    for (int i = 0; i < 2; ++i) {
        put(fbd, id++, 'N', 2);
        put(hmi, id++, 'N', 3);
    }
    put(fbd, 60, 'B', 60, 331); // addition: second series only
    put(fbd, 61, 'B', 61, 302);
    put(hmi, 11001, 'P', 1);
    put(hmi, 10009, 'J', 9);
    fbd.SetModifiedFlag(false);

    fbd.mf_DeleteRK1Blocks();

    for (CZNTDoc* doc : {static_cast<CZNTDoc*>(&fbd), static_cast<CZNTDoc*>(&hmi)}) {
        for (unsigned number : {8u, 16u, 24u})
            EXPECT_EQ(count(*doc, 'M', number), 0) << doc->IsA() << " M" << number;
        EXPECT_EQ(count(*doc, 'M', 7), 1) << doc->IsA();
        EXPECT_EQ(count(*doc, 'M', 25), 1) << doc->IsA();
    }
    EXPECT_EQ(count(fbd, 'N', 2), 1);
    EXPECT_EQ(count(hmi, 'N', 3), 1);
    EXPECT_EQ(fbd.mfpC_GetBlockItem(60), nullptr);
    EXPECT_NE(fbd.mfpC_GetBlockItem(61), nullptr);
    EXPECT_EQ(count(hmi, 'P', 1), 0);
    EXPECT_EQ(count(hmi, 'J', 9), 0);
    EXPECT_TRUE(fbd.IsModified());
}

} // namespace

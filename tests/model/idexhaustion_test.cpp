// Object ids that run out: a program holding every user-function id, or
// every id of the other objects over both its documents, gets no further one
// and says why.
#include "appstate/zntapp.h"
#include "common/stateguard.h"
#include "fakes.h"

#include "model/doc.h"

#include <gtest/gtest.h>

namespace {

class IdExhaustionTest : public ::testing::Test {
protected:
    // A block under `id` with device (letter, number) in `doc`.
    void put(FakeDoc& doc, int id, unsigned letter, unsigned number)
    {
        auto* block = new CodedBlock(302, id, &doc);
        block->mf_SetDeviceInfo(letter, number);
        doc.map.SetAt(quint16(id), block);
    }

    StateGuard guard;
    FakeMessages messages;
    FakeProgram program;
};

TEST_F(IdExhaustionTest, NoIdLeft)
{
    FakeDoc& fbd = program.fbd;
    for (int id = 9900; id <= 9999; ++id)
        put(fbd, id, 'F', unsigned(id - 9899));
    fbd.mfr_ProgramData().mi_NextUserFuncId = 10000;
    EXPECT_EQ(fbd.mfi_CreateBlockItemsId('F', 0), -1);
    ASSERT_EQ(messages.shown, std::vector<unsigned>{61809});
    EXPECT_EQ(messages.last.argument, QStringLiteral("100"));
    EXPECT_EQ(fbd.mb_IdError, 1);

    // Spread over both documents.
    for (int id = 12000; id <= 32727; ++id)
        put(id % 2 ? fbd : program.hmi, id, 'K', 1);
    fbd.mfr_ProgramData().mi_NextObjectId = 32728;
    messages.shown.clear();
    EXPECT_EQ(fbd.mfi_CreateBlockItemsId('M', 9), -1);
    ASSERT_EQ(messages.shown, std::vector<unsigned>{32808});
    EXPECT_EQ(messages.last.argument, QStringLiteral("20727"));
}

} // namespace

// The refresh after a dialog's OK on a real program: the subtraction block
// (as every word block but the adder) fetches by the value name each input
// holds, so the names a loaded block lacks fetch nothing.
#include "kinds/typecodes.h"
#include "blocks/arith/subtraction.h"
#include "blocks/arith/refresh.h"
#include "blocks/arith/register.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/logicclasses.h"
#include "common/fbdwiring.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"

#include <array>

#include <gtest/gtest.h>

namespace {

class WordRefresh : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterArithClasses();
        RegisterLogicClasses();
        // Type 3, the first controller of the second series.
        program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
        ASSERT_TRUE(program);
        fbd = program.mp_Fbd.get();
        ASSERT_EQ(fbd->mfi_Series(), 1);
        counter1 = addBlock(new CZNTFuncCounter(QPoint(100, 100), 0, fbd));
        counter1->mf_SetCount(20);
        counter2 = addBlock(new CZNTFuncCounter(QPoint(100, 200), 0, fbd));
        counter2->mf_SetCount(30);
    }

    template <class T>
    T* addBlock(T* block)
    {
        block->mf_SetDeviceNum(++mui_Number);
        return kal::testfakes::AddBlock(*fbd, block, mui_Number);
    }
    void wire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        kal::testfakes::AddWire(*fbd, from, fromPin, to, toPin);
        to->mf_WireConnected(toPin);
    }
    void unwire(CZNTBlockItem* to, int toPin)
    {
        to->mf_WireDeleted(toPin);
        to->mfpC_GetPinObj(toPin)->mf_SetPinConnect(-1);
    }
    void refresh()
    {
        static const std::array<unsigned, 10> list{331, 332, 334, 333, 338, 339, 336, 323, 330, 329};
        kal::arith::RefreshWordBlocks(fbd, list, kal::arith::ZNTRefreshForm::IdList);
    }

    CZNTProgram program;
    CFBDDoc* fbd = nullptr;
    CZNTFuncCounter* counter1 = nullptr;
    CZNTFuncCounter* counter2 = nullptr;

private:
    unsigned mui_Number = 0;
};

TEST_F(WordRefresh, ALoadedSubtractionFetchesNothingUntilItsNameIsSet)
{
    auto* sub = addBlock(new CZNTFuncSubtraction(QPoint(100, 500), 0, fbd));
    wire(counter1, 3, sub, 1);
    wire(counter2, 3, sub, 2);
    EXPECT_EQ(sub->mfi_GetResult(), 20 - 30);
    // As loading leaves them: the names are not stored.
    sub->mf_SetValueName(1, QString());
    sub->mf_SetValueName(2, QString());
    counter1->mf_SetCount(1);
    refresh();
    EXPECT_EQ(sub->mfi_GetValueA(), 20);
    EXPECT_EQ(sub->mfi_GetResult(), -10);
    unwire(sub, 2);
    EXPECT_EQ(sub->mfi_GetValueB(), 0);
    EXPECT_EQ(sub->mfi_GetResult(), -10);
    sub->mf_SetValueName(1, QStringLiteral("Count"));
    refresh();
    EXPECT_EQ(sub->mfi_GetValueA(), 1);
    EXPECT_EQ(sub->mfi_GetResult(), 1);
}

} // namespace

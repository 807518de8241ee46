// Monitor records written into the diagram's blocks: the formula's operands
// and result, the division's quotient and remainder, the SMS block's status.
#include "common/fbdwiring.h"

#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/wordsource.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/register.h"
#include "linkbox/monitorrecords.h"
#include "model/fbddoc.h"
#include "online/monitorapply.h"

#include <gtest/gtest.h>

namespace {

using kal::testfakes::AddBlock;

// The device letter and number copied from the block are what tie the record to it; the values
// fill the record from index 0 in the order given.
std::unique_ptr<CMonSignal> MonitorValuesRecord(int kind, const CZNTBlockItem* block, int state,
                                                std::initializer_list<int> values)
{
    auto record = kal::link::MonitorCreateRecord(kind);
    record->mi_DeviceLetter = int(block->mfui_GetDeviceLetter());
    record->mi_DeviceNo = int(block->mfui_GetDeviceNo());
    record->mi_State = state;
    int i = 0;
    for (int v : values)
        record->mfri_Value(i++) = v;
    return record;
}

TEST(MonitorValues, FormulaTakesFourOperandsAndItsResultAsSignedWords)
{
    CFBDDoc doc;
    auto* calc = AddBlock(doc, new CZNTFuncCalculation(QPoint(0, 0), 1, &doc), 1);
    struct Case {
        std::initializer_list<int> values;
        int a, b, c, d, result;
    };
    // The second row gives words as unsigned numbers: 0xFFFB is 65531, and 65531 - 65536 = -5. In
    // the same way 0x8000 becomes -32768 and 0xFFFF becomes -1, while 0x7FFF stays 32767.
    const Case cases[] = {
        {{-5, 7, 300, -2, 1234}, -5, 7, 300, -2, 1234},
        {{0xFFFB, 0x8000, 0x7FFF, 0, 0xFFFF}, -5, -32768, 32767, 0, -1},
    };
    for (const Case& c : cases) {
        // The same block serves both rows, so the second record must replace the values the first
        // one left.
        auto record = MonitorValuesRecord(30, calc, 1, c.values);
        kal::online::ApplyMonitorResult(doc, *record);
        EXPECT_EQ(calc->mfi_GetValue(1), c.a);
        EXPECT_EQ(calc->mfi_GetValue(2), c.b);
        EXPECT_EQ(calc->mfi_GetValue(3), c.c);
        EXPECT_EQ(calc->mfi_GetValue(4), c.d);
        EXPECT_EQ(calc->mfi_GetResult(), c.result);
        EXPECT_EQ(calc->mfi_GetIconState(), 1);
    }
}

TEST(MonitorValues, DivisionTakesQuotientAndRemainder)
{
    CFBDDoc doc;
    auto* div = AddBlock(doc, new CZNTFuncDivision(QPoint(0, 0), 1, &doc), 1);
    // The values are dividend, divisor, quotient and remainder: -14 * 7 - 2 = -100. The remainder
    // has the dividend's sign.
    auto record = MonitorValuesRecord(29, div, 0, {-100, 7, -14, -2});
    kal::online::ApplyMonitorResult(doc, *record);
    qint32 q = 0, r = 0;
    div->mfi_GetResult(q, r);
    EXPECT_EQ(q, -14);
    EXPECT_EQ(r, -2);
    // The record's state reaches the icon unchanged; here it is 0, where the other tests send 1.
    EXPECT_EQ(div->mfi_GetIconState(), 0);
}

TEST(MonitorValues, SmsStatusIsTheLowWordBelow32)
{
    RegisterDisplayClasses(); // the program's word sources
    CFBDDoc doc;
    auto* sms = AddBlock(doc, new CZNTFuncGSMSMS(QPoint(0, 0), 1, &doc), 1);
    struct Case {
        int value, status;
    };
    // Only the low 16 bits count: 0x10005 gives 5. The result is kept up to 31, and 32 becomes 0.
    // For -1 the low word is 65535, so it is 0 as well. As the block is shared, the 0 for 32 must
    // also overwrite the 31 before it.
    for (const Case& c : {Case{0x10005, 5}, Case{31, 31}, Case{32, 0}, Case{-1, 0}}) {
        kal::online::ApplyMonitorResult(doc, *MonitorValuesRecord(36, sms, 1, {c.value}));
        // No case expects -7, so a read that leaves the variable alone is noticed.
        qint32 status = -7;
        EXPECT_TRUE(kal::arith::ReadSourceValue(sms, 45, status));
        EXPECT_EQ(status, c.status) << c.value;
        EXPECT_EQ(sms->mfi_GetIconState(), 1);
    }
}

} // namespace

// Word-input sources: following wires into and out of a user function's
// sub-sheet, values by value kind, references that survive removing and
// re-wiring, renumbering and pasting, and the refresh after a dialog's OK.
#include "kinds/typecodes.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/refresh.h"
#include "blocks/arith/register.h"
#include "blocks/arith/subtraction.h"
#include "fakefbd.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

constexpr int kUserFunc = 9900;

// Main sheet: a delay timer B02 and user function F9900. Its sub-sheet holds
// a counter B03 feeding the output signal behind the function's pin 2, and
// input signals I01, I02 behind its pins 0 and 1.
class WordSources : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterArithClasses();
        timer = doc.source(TypeCode::Delay, 2, 2);
        timer->values = {{9, 20}, {0, 5}, {10, 30}, {1, 6}};
        uf = doc.userFunc(kUserFunc, kUserFunc);
        counter = doc.source(TypeCode::Counter, 3, 3, kUserFunc);
        counter->values = {{15, 100}, {6, 42}};
        auto* out = doc.signal('O', 1, 11001, kUserFunc);
        doc.slot(uf, 2, out);
        doc.wire(counter, 1, out, 0);
        subIn1 = doc.signal('I', 1, 10001, kUserFunc);
        subIn2 = doc.signal('I', 2, 10002, kUserFunc);
        doc.slot(uf, 0, subIn1);
        doc.slot(uf, 1, subIn2);
        doc.wire(timer, 1, uf, 0);
    }
    QString monitor(const CZNTBlockItem* block) { return kal::platform::fromCp1251(block->mfC_GetMonitorText()); }

    FakeFbdDoc doc;
    FakeItem* timer = nullptr;
    FakeItem* uf = nullptr;
    FakeItem* counter = nullptr;
    FakeItem* subIn1 = nullptr;
    FakeItem* subIn2 = nullptr;
};

TEST_F(WordSources, ASourceInsideTheSubSheetFeedsAMainSheetBlockByItsValueKind)
{
    auto* add = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 0), 1, &doc), 1);
    *add->mfs_GetInputB() = {0, 0, 1};
    add->mf_SetValue(2, 1);
    doc.wire(uf, 2, add, 1);
    add->mf_WireConnected(1);
    EXPECT_EQ(*add->mfs_GetInputA(), (_compareInput{'B', 3, 15}));
    EXPECT_EQ(add->mfi_GetValueA(), 100);
    EXPECT_EQ(add->mfi_GetResult(), 101);
    EXPECT_EQ(add->mfC_GetValueName(1), QStringLiteral("Count"));
    EXPECT_EQ(add->mfui_GetConnectDevIsA(1), 309u);

    // The dialog chose the current count: the refresh fetches that kind.
    add->mfs_GetInputA()->mi_Value = 6;
    kal::arith::RefreshWordBlocks(&doc, std::array<unsigned, 1> {TypeCode::Addition}, kal::arith::ZNTRefreshForm::Map);
    EXPECT_EQ(add->mfi_GetValueA(), 42);
    EXPECT_EQ(add->mfC_GetValueName(1), QStringLiteral("CurCount"));
    EXPECT_EQ(add->mfi_GetResult(), 43);

    // Renumbering the counter keeps the reference and its kind.
    counter->mf_SetDeviceNum(7);
    add->mf_UpdateReNumBlk();
    EXPECT_EQ(*add->mfs_GetInputA(), (_compareInput{'B', 7, 6}));
    EXPECT_EQ(monitor(add).section('\n', 0, 0), QStringLiteral("B07:CurCount"));
    counter->values[6] = 50;
    add->mf_ValueUpdation();
    EXPECT_EQ(add->mfi_GetValueA(), 50);

    // A saved reference comes back with its kind, and the value follows it.
    doc.unwire(add, 1);
    add->mf_WireDeleted(1);
    EXPECT_EQ(*add->mfs_GetInputA(), _compareInput{});
    EXPECT_EQ(add->mfi_GetValueA(), 0);
    EXPECT_EQ(add->mfi_GetResult(), 51) << "removing a wire leaves the result";
    doc.wire(uf, 2, add, 1);
    add->mf_WireConnected(1);
    EXPECT_EQ(*add->mfs_GetInputA(), (_compareInput{'B', 7, 6}));
    EXPECT_EQ(add->mfi_GetValueA(), 50);
}

TEST_F(WordSources, ABlockInsideTheSubSheetReachesOutToTheMainSheet)
{
    auto* calc = doc.add(std::make_unique<CZNTFuncCalculation>(QPoint(0, 0), 4, &doc), 4, kUserFunc);
    doc.wire(subIn1, 0, calc, 1);
    calc->mf_WireConnected(1);
    EXPECT_EQ(*calc->mfs_GetInputA(), (_compareInput{'B', 2, 9}));
    EXPECT_EQ(calc->mfi_GetValue(1), 20);

    // An analog input signal reached out of the sub-sheet is a source ...
    auto* analog = doc.signal('I', 5, 10005, 0, "ANALOG INPUT PT100");
    analog->analog = 321;
    doc.wire(analog, 0, uf, 1);
    doc.wire(subIn2, 0, calc, 2);
    calc->mf_WireConnected(2);
    EXPECT_EQ(*calc->mfs_GetInputB(), (_compareInput{'I', 5, 8}));
    EXPECT_EQ(calc->mfi_GetValue(2), 321);
    EXPECT_EQ(monitor(calc).section('\n', 1, 1), QStringLiteral("I05:SigAnalogPTVal"));

    // ... a plain one is not, and an unwired function pin leads nowhere.
    auto* digital = doc.signal('I', 6, 10006, 0);
    doc.unwire(uf, 1);
    doc.wire(digital, 0, uf, 1);
    doc.unwire(calc, 2);
    calc->mf_WireDeleted(2);
    calc->mf_WireConnected(2);
    EXPECT_EQ(*calc->mfs_GetInputB(), _compareInput{});
    doc.unwire(uf, 1);
    calc->mf_WireConnected(2);
    EXPECT_EQ(*calc->mfs_GetInputB(), _compareInput{});
    EXPECT_EQ(calc->mfC_GetInputs().mfi_TimeSlot(1), -1);
}

TEST_F(WordSources, RefreshPoliciesOfTheBlocks)
{
    // Input A is a constant, B is wired to the timer's set on-delay.
    auto* add = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 0), 1, &doc), 1);
    auto* sub = doc.add(std::make_unique<CZNTFuncSubtraction>(QPoint(0, 100), 5, &doc), 5);
    for (CZNTArithBlock* block : {static_cast<CZNTArithBlock*>(add), static_cast<CZNTArithBlock*>(sub)}) {
        *block->mfs_GetInputA() = {0, 0, 5};
        block->mf_SetValue(1, 5);
        doc.wire(timer, 1, block, 2);
        block->mf_WireConnected(2);
    }
    timer->values[9] = 21;
    const std::array<unsigned, 2> types {TypeCode::Addition, TypeCode::Subtraction};

    // The id-list form needs two items; the map form runs for any.
    kal::arith::RefreshWordBlocks(&doc, types, kal::arith::ZNTRefreshForm::IdList);
    EXPECT_EQ(add->mfi_GetValueB(), 21);
    EXPECT_EQ(add->mfi_GetResult(), 26);
    EXPECT_EQ(sub->mfi_GetValueB(), 20) << "the subtraction refresh ends at unwired input A";
    EXPECT_EQ(sub->mfi_GetResult(), -15);

    // Wired to a function whose output leads nowhere, input A ends every refresh.
    doc.unwire(counter, 1);
    doc.wire(uf, 2, add, 1);
    add->mf_WireConnected(1);
    EXPECT_EQ(*add->mfs_GetInputA(), (_compareInput{0, 0, 5})) << "connecting changes nothing";
    timer->values[9] = 22;
    add->mf_ValueUpdation();
    EXPECT_EQ(add->mfi_GetValueB(), 21);
    EXPECT_EQ(add->mfi_GetResult(), 26);
}

TEST_F(WordSources, ConnectionsDuringAWriteAPasteAndFromSpecialSources)
{
    auto* add = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 0), 1, &doc), 1);

    // During a program write the reference keeps its third field.
    doc.mfr_ProgramData().mb_ProgramWritten = 1;
    *add->mfs_GetInputA() = {0, 0, 10};
    doc.wire(timer, 1, add, 1);
    add->mf_WireConnected(1);
    EXPECT_EQ(*add->mfs_GetInputA(), (_compareInput{'B', 2, 10}));
    EXPECT_EQ(add->mfi_GetValueA(), 30);
    doc.mfr_ProgramData().mb_ProgramWritten = 0;

    // An SMS block's status is taken when wired and not refreshed after.
    auto* sms = doc.source(TypeCode::GSMSMS, 8, 8);
    sms->values = {{45, 3}};
    doc.wire(sms, 1, add, 2);
    add->mf_WireConnected(2);
    EXPECT_EQ(add->mfi_GetValueB(), 3);
    sms->values[45] = 4;
    add->mf_ValueUpdation();
    EXPECT_EQ(add->mfi_GetValueB(), 3);

    // After a paste: wired inputs are resolved again, unwired ones forget
    // their source but keep their value.
    *add->mfs_GetInputA() = {'B', 99, 9};
    doc.pasting = true;
    add->mf_ResetBlkParams();
    EXPECT_EQ(*add->mfs_GetInputA(), (_compareInput{'B', 2, 9}));
    EXPECT_EQ(add->mfi_GetValueB(), 4) << "re-linking takes the status again";
    doc.pasting = false;
    doc.unwire(add, 2);
    add->mf_ResetBlkParams();
    EXPECT_EQ(*add->mfs_GetInputB(), _compareInput{});
    EXPECT_EQ(add->mfi_GetValueB(), 4);
}

TEST_F(WordSources, ReferencesKeepTheirKindWithinOneSourceType)
{
    auto* add = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 0), 1, &doc), 1);
    auto* other = doc.source(TypeCode::Delay, 6, 6);
    other->values = {{9, 70}, {0, 7}};
    doc.wire(timer, 1, add, 1);
    add->mf_WireConnected(1);
    add->mfs_GetInputA()->mi_Value = 0; // "CurOnDelay" chosen in the dialog

    // Removed and wired to another delay timer: that timer's default kind.
    doc.unwire(add, 1);
    add->mf_WireDeleted(1);
    doc.wire(other, 1, add, 1);
    add->mf_WireConnected(1);
    EXPECT_EQ(*add->mfs_GetInputA(), (_compareInput{'B', 6, 9}));
    EXPECT_EQ(add->mfi_GetValueA(), 70);

    // Moved without removal to a source of the same type: the kind stays.
    add->mfs_GetInputA()->mi_Value = 0;
    doc.unwire(add, 1);
    doc.wire(timer, 1, add, 1);
    add->mf_WireConnected(1);
    EXPECT_EQ(*add->mfs_GetInputA(), (_compareInput{'B', 2, 0}));
    EXPECT_EQ(add->mfi_GetValueA(), 5);

    // The enable input keeps the device on its wire.
    doc.wire(timer, 1, add, 0);
    add->mf_WireConnected(0);
    EXPECT_EQ(add->mfC_GetInputs().mC_Enable.mi_SourceType, 'B');
    EXPECT_EQ(add->mfC_GetInputs().mC_Enable.mi_SourceNo, 2);
}

// A sensor's value is named after the sensor ("SigAnalogPTVal"): the name the
// input takes when wired is the one its refreshes fetch by, so the value
// follows the sensor in the addition block (which names it again from its
// value kind) and in the blocks that keep the name they hold.
TEST_F(WordSources, ASensorFedInputFollowsTheSensorAtEveryRefresh)
{
    auto* sensor = doc.signal('I', 5, 10005, 0, "ANALOG INPUT PT100");
    sensor->analog = 250;
    auto* add = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 0), 1, &doc), 1);
    auto* sub = doc.add(std::make_unique<CZNTFuncSubtraction>(QPoint(0, 100), 5, &doc), 5);
    for (CZNTArithBlock* block : {static_cast<CZNTArithBlock*>(add), static_cast<CZNTArithBlock*>(sub)}) {
        doc.wire(sensor, 0, block, 1);
        block->mf_WireConnected(1);
        EXPECT_EQ(block->mfi_GetValueA(), 250);
    }
    sensor->analog = 260;
    kal::arith::RefreshWordBlocks(&doc, std::array<unsigned, 2> {TypeCode::Addition, TypeCode::Subtraction},
                                  kal::arith::ZNTRefreshForm::Map);
    for (CZNTArithBlock* block : {static_cast<CZNTArithBlock*>(add), static_cast<CZNTArithBlock*>(sub)}) {
        EXPECT_EQ(block->mfi_GetValueA(), 260) << block->IsA();
        EXPECT_EQ(block->mfC_GetValueName(1), QStringLiteral("SigAnalogPTVal")) << block->IsA();
    }
    EXPECT_EQ(add->mfi_GetResult(), 260);
    EXPECT_EQ(sub->mfi_GetResult(), 260);
}

// Only the division dialog's OK limits -32768 / -1; on the wiring paths the
// block's own rule gives Q = 32768, R = 0.
TEST_F(WordSources, MinusWordRangeOverMinusOneIsNotLimitedOnTheWiringPaths)
{
    auto* dividend = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 0), 7, &doc), 7);
    dividend->mf_SetResult(-32768);
    auto* div = doc.add(std::make_unique<CZNTFuncDivision>(QPoint(0, 100), 8, &doc), 8);
    *div->mfs_GetInputB() = {0, 0, -1};
    div->mf_SetValue(2, -1);
    doc.wire(dividend, 4, div, 1);
    div->mf_WireConnected(1);
    qint32 q = 0, r = 0;
    div->mfi_GetResult(q, r);
    EXPECT_EQ(q, 32768);
    EXPECT_EQ(r, 0);
    div->mf_SetResult(0, 0);
    div->mf_ValueUpdation();
    div->mfi_GetResult(q, r);
    EXPECT_EQ(q, 32768);

    // A single block in the document: the id-list refresh does nothing.
    FakeFbdDoc lone;
    auto* only = lone.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 0), 1, &lone), 1);
    only->mf_SetResult(5);
    kal::arith::RefreshWordBlocks(&lone, std::array<unsigned, 1> {TypeCode::Addition}, kal::arith::ZNTRefreshForm::IdList);
    EXPECT_EQ(only->mfi_GetResult(), 5);
    kal::arith::RefreshWordBlocks(&lone, std::array<unsigned, 1> {TypeCode::Addition}, kal::arith::ZNTRefreshForm::Map);
    EXPECT_EQ(only->mfi_GetResult(), 0) << "the map form refreshes it: 0 + 0";
}

TEST_F(WordSources, ARetentiveTimerInMinutesAndSecondsNamesTheKinds)
{
    doc.controllerType = 3;
    auto* ret = doc.source(TypeCode::RetTimer, 9, 9);
    ret->displayMode = 1;
    ret->values = {{18, 12}};
    auto* add = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 0), 1, &doc), 1);
    doc.wire(ret, 1, add, 2);
    add->mf_WireConnected(2);
    add->mfC_GetComnInput().mi_TimeDispMode = 0;
    add->mfps_GetInputB();
    EXPECT_EQ(add->mfC_GetComnInput().mi_TimeDispMode, 1) << "the getter takes the timer's display mode";
    add->mf_PrepareMonitorStr(0);
    EXPECT_EQ(monitor(add).section('\n', 1, 1), QStringLiteral("B09:SetMinute"));
    EXPECT_EQ(kal::platform::fromCp1251(add->mfC_GetParamString()).section('\n', 1, 1).section(' ', -2),
              QStringLiteral("SetHour (B09)"))
        << "the parameter text always names hours and minutes";

    // The formula block names its inputs' values in its parameter text as in
    // its monitor text, by the display mode.
    auto* calc = doc.add(std::make_unique<CZNTFuncCalculation>(QPoint(0, 0), 4, &doc), 4);
    doc.wire(ret, 1, calc, 1);
    calc->mf_WireConnected(1);
    calc->mf_PrepareMonitorStr(0);
    EXPECT_EQ(monitor(calc).section('\n', 0, 0), QStringLiteral("B09:SetMinute"));
    EXPECT_EQ(kal::platform::fromCp1251(calc->mfC_GetParamString()).section('\n', 0, 0).section(' ', -2),
              QStringLiteral("SetMinute (B09)"));
}

} // namespace

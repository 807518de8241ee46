// The analog blocks' monitor and parameter texts: new blocks, the gain's
// formula, the analog output's live values, and inputs wired to sources on a
// real program.
#include "analogprogram.h"
#include "appstate/zntapp.h"
#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/register.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/register.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/logicclasses.h"
#include "common/fbdwiring.h"
#include "common/testrunstate.h"
#include "model/fakes.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/sig.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The block hands out its text as Windows-1251 bytes. Decoding them here lets the tests compare
// with Cyrillic literals read through fromUtf8.
QString monitor(const CZNTBlockItem& block)
{
    return kal::platform::fromCp1251(block.mfC_GetMonitorText());
}

QString params(const CZNTBlockItem& block)
{
    return kal::platform::fromCp1251(block.mfC_GetParamString());
}

// The blocks have no document and mf_PrepareMonitorStr is not called, so this checks the text a
// block has straight after construction. The analog output has none yet, hence its empty string.
TEST(AnalogTexts, NewBlocks)
{
    struct Row {
        std::unique_ptr<CZNTBlockItem> block;
        const char* text;
    };
    // Each row owns its block through a unique_ptr, so a row cannot be copied and the loop below
    // has to take it by reference.
    Row rows[] = {
        {std::make_unique<CZNTFuncCompare>(QPoint(), 1, nullptr), "0 = 0"},
        {std::make_unique<CZNTFuncZoneCmp>(QPoint(), 1, nullptr), "Дата: 0\nМаленький: 0\nБольшой: 0"},
        {std::make_unique<CZNTFuncSchmitt>(QPoint(), 1, nullptr), "Дата: 0\nОт ON к OFF : 0\nОт OFF к ON : 0"},
        {std::make_unique<CZNTFuncGain>(QPoint(), 1, nullptr), "y =  1 x\nval = 0"},
        {std::make_unique<CZNTFuncPWM>(QPoint(), 1, nullptr), "Период: 0/10\n Режим: 0%"},
        {std::make_unique<CZNTFuncSpeedDetect>(QPoint(), 1, nullptr), "0\n0\nПериод: \n0/100\nСкорость: 0"},
        {std::make_unique<CZNTFuncUDCounter>(QPoint(), 1, nullptr), "0/0"},
        {std::make_unique<CZNTFuncPID>(QPoint(), 1, nullptr),
         "Установленное значение: 0  \nЗначение процесса: 0 \nУправляющее воздействие: 0 \nКод ошибки: 0"},
        {std::make_unique<CZNTFuncAnalogOutput>(QPoint(), 1, nullptr), ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(monitor(*row.block), QString::fromUtf8(row.text)) << row.block->IsA();
}

TEST(AnalogTexts, GainFormulaLine)
{
    // a, b and c are the terms of y = (a/b)x + c.
    struct Row {
        int a, b, c;
        const char* line;
    };
    // A zero a drops the x term, so 0, 3, 5 reads "y =  5". A whole quotient is printed as one
    // number: -6 / -1 gives 6. Otherwise the fraction stays unreduced with its sign in front, so 3
    // / -4 becomes -(3/4), and 6/4 is not shortened to 3/2.
    const Row rows[] = {
        {1, 1, 0, "y =  1 x"},       {0, 1, -7, "y =  -7"},          {0, 3, 5, "y =  5"},
        {-6, -1, 0, "y =  6 x"},     {6, -1, 0, "y =  -6 x"},        {6, 4, 0, "y =  (6/4)x"},
        {3, -4, 10, "y =  -(3/4)x + 10"}, {2, 1, -3, "y =  2 x - 3"},
    };
    for (const Row& row : rows) {
        CZNTFuncGain gain(QPoint(), 1, nullptr);
        gain.mf_SetParams(row.a, row.b, row.c, 32767, -32768);
        // The value is set directly and not worked out from the formula, so each row ends in "val
        // = 120" whatever its a, b and c are.
        gain.mf_SetAnalogValue(120);
        EXPECT_EQ(monitor(gain), QString::fromUtf8(row.line) + QStringLiteral("\nval = 120")) << row.line;
        EXPECT_EQ(params(gain), QString::fromUtf8(row.line));
        // Argument 1 asks for the text without a live value: the formula line stays and the number
        // turns into ###.
        gain.mf_PrepareMonitorStr(1);
        EXPECT_TRUE(monitor(gain).endsWith(QStringLiteral("val = ###")));
    }
    CZNTFuncGain gain(QPoint(), 1, nullptr);
    // The gain is the whole part of a / b, cut towards zero: 7 / 2 = 3.5 gives 3, and -3.5 below
    // gives -3, not -4.
    gain.mf_SetParams(7, 2, 0, 0, 0);
    EXPECT_EQ(gain.mfi_GetGain(), 3);
    gain.mf_SetParams(-7, 2, 0, 0, 0);
    EXPECT_EQ(gain.mfi_GetGain(), -3);
    // A zero divisor must not be divided by; the gain then reads as 1.
    gain.mf_SetParams(7, 0, 0, 0, 0);
    EXPECT_EQ(gain.mfi_GetGain(), 1);
}

TEST(AnalogTexts, AnalogOutputShowsLiveValuesOnlyWhileRunning)
{
    FakeDoc doc(101);
    // The run state points to the document and the ScopedRun guards use the run state, so they are
    // declared in this order and go away in reverse.
    TestRunState state({&doc});
    CZNTFuncAnalogOutput block(QPoint(), 1, &doc);
    // The second argument picks the unit of the output value: 1 prints milliamperes with three
    // decimals, 0 prints volts with four.
    block.mf_SetMonitoredValues(250, 1, 12.5f);
    {
        ScopedRun running(state, true, false);
        block.mf_PrepareMonitorStr(0);
        EXPECT_EQ(monitor(block), QString::fromUtf8("1 канал \nIn: 250\nOut: 12.500 mA "));
        block.mf_SetMonitoredValues(250, 0, 2.5f);
        // Channels are stored from 0 and shown from 1, so channel 1 reads "2 канал" and the
        // default one above reads "1 канал".
        block.mf_SetChannel(1);
        block.mf_PrepareMonitorStr(0);
        EXPECT_EQ(monitor(block), QString::fromUtf8("2 канал \nIn: 250\nOut: 02.5000 V "));
    }
    {
        // With the two flags swapped the input value is still live, but the Out line is left out
        // altogether.
        ScopedRun running(state, false, true);
        block.mf_PrepareMonitorStr(0);
        EXPECT_EQ(monitor(block), QString::fromUtf8("2 канал \nIn: 250"));
    }
    // Both runs have ended, so the 250 set earlier no longer appears: In falls back to 0 and Out
    // to ###. The parameter text is the same string.
    block.mf_PrepareMonitorStr(1);
    EXPECT_EQ(monitor(block), QString::fromUtf8("2 канал\nIn: 0\nOut: ###"));
    EXPECT_EQ(params(block), QString::fromUtf8("2 канал\nIn: 0\nOut: ###"));
}

// A program with a counter and a TC input signal to wire to the analog blocks.
class AnalogOnProgram : public AnalogProgram {
protected:
    void SetUp() override
    {
        AnalogProgram::SetUp();
        counter = add(new CZNTFuncCounter(QPoint(100, 100), 0, fbd));
        // The tests look for "B01" and source number 1, so setting up stops here if the counter
        // got another number.
        ASSERT_EQ(counter->mfui_GetDeviceNo(), 1u);
        tc = new CZNTSig(QPoint(40, 40), "ANALOG INPUT TC", 'I', 3, 1, 0, fbd);
        // The id has to match the key the signal is added under below.
        tc->mf_SetId(10003);
        tc->mf_SetWndId(0);
        // The TC signal takes the place of the slot's vacant one.
        if (CZNTBlockItem* vacant = fbd->mfpC_GetBlockItem(10003)) {
            // Removing the item only takes it out of the document, so it is deleted by hand. The
            // id must be free before the new signal is added.
            fbd->mf_RemoveBlockItem(10003);
            delete vacant;
        }
        ASSERT_TRUE(fbd->mf_AddBlockItem(10003, tc));
    }

    CZNTFuncCounter* counter = nullptr;
    CZNTSig* tc = nullptr;
};

TEST_F(AnalogOnProgram, CompareWithAWiredInputShowsTheSourceFirst)
{
    auto* compare = add(new CZNTFuncCompare(QPoint(300, 100), 0, fbd));
    // Pin 3 is the counter's word output and pin 1 is the compare block's input A.
    wire(counter, 3, compare, 1);
    const QStringList lines = monitor(*compare).split(QLatin1Char('\n'));
    // The size is asserted, not just expected, because the checks below index both lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("B01:"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" =")));
    EXPECT_EQ(lines[1], QStringLiteral("0"));
    EXPECT_EQ(compare->mfs_GetInputA()->mi_SourceType, 'B');

    // Unwiring turns the input back into the constant; wiring again brings
    // back the value kind it had.
    const int kind = compare->mfs_GetInputA()->mi_Value;
    // The deletion zeroes the whole record, which is why the kind was read first. Only the block's
    // own handlers are called from here on; no second wire is drawn.
    compare->mf_WireDeleted(1);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(*compare->mfs_GetInputA(), (_compareInput{0, 0, 0}));
    compare->mf_WireConnected(1);
    EXPECT_EQ(*compare->mfs_GetInputA(), (_compareInput{'B', 1, kind}));
}

TEST_F(AnalogOnProgram, ThermocoupleSourceIsNamedByItsIcon)
{
    auto* compare = add(new CZNTFuncCompare(QPoint(300, 100), 0, fbd));
    // Pin 2 is input B, so the source shows on the second line while the unwired A stays 0.
    wire(tc, 0, compare, 2);
    EXPECT_EQ(monitor(*compare), QStringLiteral("0 =\nI03:SigAnalogTCVal"));
    auto* pid = add(new CZNTFuncPID(QPoint(300, 300), 0, fbd));
    // Input B is input 2 of the PID, which puts it on pin 2 + 2 = 4.
    wire(tc, 0, pid, 4);
    EXPECT_TRUE(monitor(*pid).contains(QStringLiteral("\nI03: SigAnalogTCVal \n"))) << monitor(*pid).toStdString();
    EXPECT_EQ(pid->mfs_GetInputB()->mi_SourceNo, 3);
}

TEST_F(AnalogOnProgram, InputsSitOnTheirOwnPins)
{
    // Input n of the PID and speed detection is pin n + 2, the counter's
    // set count pin 4, the analog output's value pin 0: their bit pins
    // leave the word inputs alone.
    auto* speed = add(new CZNTFuncSpeedDetect(QPoint(300, 100), 0, fbd));
    // Pin 3 is input 1 + 2, that is A; B must keep source type 0.
    wire(counter, 3, speed, 3);
    EXPECT_EQ(speed->mfs_GetInputA()->mi_SourceNo, 1);
    EXPECT_EQ(speed->mfs_GetInputB()->mi_SourceType, 0);

    auto* ud = add(new CZNTFuncUDCounter(QPoint(300, 300), 0, fbd));
    wire(counter, 3, ud, 4);
    EXPECT_EQ(ud->mfs_GetSetCount()->mi_SourceType, 'B');
    EXPECT_TRUE(monitor(*ud).startsWith(QStringLiteral("0/B01:")));

    auto* out = add(new CZNTFuncAnalogOutput(QPoint(300, 500), 0, fbd));
    wire(counter, 3, out, 0);
    EXPECT_EQ(out->mfps_GetInputA()->mi_SourceNo, 1);
}

TEST_F(AnalogOnProgram, CounterNamesItsDirectionWhenOnlyOneCountInputIsWired)
{
    auto* ud = add(new CZNTFuncUDCounter(QPoint(300, 300), 0, fbd));
    // Loaded from the string table, so the test does not repeat the wording of the direction.
    const QString up = kal::platform::LoadString(61827);
    EXPECT_EQ(params(*ud), QString::fromUtf8("Посчитываемое значение =  0\n"));
    // The wires add up on the same block. Pin 0 alone names the direction as up; once pin 1 is
    // wired as well, neither direction stands alone and the line is empty again.
    wire(counter, 2, ud, 0);
    EXPECT_EQ(params(*ud), QString::fromUtf8("Посчитываемое значение =  0\n") + up);
    wire(counter, 2, ud, 1);
    EXPECT_EQ(params(*ud), QString::fromUtf8("Посчитываемое значение =  0\n"));
}

} // namespace

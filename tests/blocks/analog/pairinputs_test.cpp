// The PID and speed detection blocks' word inputs on a real program: the
// display mode its names take when retentive timers of both modes feed it
// (that of the timer on the first input).
#include "blocks/analog/pid.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/arith/register.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/rettimer.h"
#include "common/fbdwiring.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace kal::testfakes;

namespace {

// Wires two retentive timers, one switched to another time unit, to the two word inputs of a block
// and checks the names in its monitor text. The fixture registers the block classes, creates a
// program and places a PID block. Wiring goes in two steps, the wire itself and then the notice to
// the block that a pin was connected. After that the inputs are read and the monitor text is
// built, in that order.
class PairInputs : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterArithClasses();
        RegisterLogicClasses();
        program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
        ASSERT_TRUE(program);
        fbd = program.mp_Fbd.get();
        ASSERT_EQ(fbd->mfi_Series(), 1);
        pid = AddBlock(*fbd, new CZNTFuncPID(QPoint(300, 100), 1, fbd), 1);
    }
    void wire(CZNTBlockItem* from, int toPin)
    {
        int out = PinOfType(from, PIN_WORD_OUT);
        AddWire(*fbd, from, out, pid, toPin);
        pid->mf_WireConnected(toPin);
    }
    QString monitor()
    {
        pid->mf_PrepareMonitorStr(0);
        return kal::platform::fromCp1251(pid->mfC_GetMonitorText());
    }

    CZNTProgram program;
    CFBDDoc* fbd = nullptr;
    CZNTFuncPID* pid = nullptr;
};

TEST_F(PairInputs, NamesFollowTheTimerOnTheSetValue)
{
    auto* hours = AddBlock(*fbd, new CZNTFuncRetTimer(QPoint(100, 300), 2, fbd), 2);
    auto* minutes = AddBlock(*fbd, new CZNTFuncRetTimer(QPoint(100, 400), 3, fbd), 3);
    minutes->mf_SetTimeUnit(1);
    // Pins 3 and 4 belong to inputs 1 and 2, so the hours timer feeds the first input and decides
    // the name for both.
    wire(hours, 3);
    wire(minutes, 4);
    pid->mfs_GetInput(1)->mi_Value = 18;
    pid->mfs_GetInput(2)->mi_Value = 18;
    // The returned records are dropped; the calls are made for their effect on the block before
    // its text is built, first input first.
    pid->mfps_GetInputA();
    pid->mfps_GetInputB();
    // B03 is the timer set to the other unit, yet its value is named SetHour as well, after B02 on
    // the first input.
    EXPECT_EQ(monitor().section(QLatin1Char('\n'), 0, 1), "B02: SetHour \nB03: SetHour ");
}

TEST_F(PairInputs, SpeedDetectionNamesFollowTheTimerOnTheUpperThreshold)
{
    auto* speed = AddBlock(*fbd, new CZNTFuncSpeedDetect(QPoint(300, 300), 4, fbd), 4);
    auto* hours = AddBlock(*fbd, new CZNTFuncRetTimer(QPoint(100, 300), 2, fbd), 2);
    auto* minutes = AddBlock(*fbd, new CZNTFuncRetTimer(QPoint(100, 400), 3, fbd), 3);
    minutes->mf_SetTimeUnit(1);
    // The same wiring as in the fixture's helper, which serves only the PID block: timer 2 goes to
    // pin 3, timer 3 to pin 4.
    for (auto [timer, pin] : {std::pair<CZNTBlockItem*, int>{hours, 3}, {minutes, 4}}) {
        AddWire(*fbd, timer, PinOfType(timer, PIN_WORD_OUT), speed, pin);
        speed->mf_WireConnected(pin);
    }
    speed->mfs_GetInput(1)->mi_Value = 18;
    speed->mfs_GetInput(2)->mi_Value = 18;
    speed->mfps_GetInputA();
    speed->mfps_GetInputB();
    speed->mf_PrepareMonitorStr(0);
    const QString text = kal::platform::fromCp1251(speed->mfC_GetMonitorText());
    EXPECT_TRUE(text.contains("B03:SetHour")) << text.toStdString();
    // The name of the second timer's own unit must not appear anywhere in the text.
    EXPECT_FALSE(text.contains("SetMinute")) << text.toStdString();
}

} // namespace

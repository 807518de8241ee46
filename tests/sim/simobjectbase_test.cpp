// Word inputs read from the values other blocks offer, and the range alarm of
// temperature input signals.
#include "simfixture.h"

#include "sim/simarith.h"
#include "sim/simcontrol.h"
#include "sim/simsig.h"
#include "sim/simtimers.h"

#include <gtest/gtest.h>


using namespace simtest;

namespace {

// Exposes the word-input fetch every block uses.
class SimBaseWordProbe : public CSimCode {
public:
    using CSimCode::GetInputActualValue;
};

} // namespace

TEST(SimObjectBase, WordInputsReadConstantsAnalogInputsAndBlockValues)
{
    Engine e;
    auto& delay = e.add<CSimFuncDelay>(2, 2);
    delay.mi_OnDelay = 12;
    delay.mi_OffDelay = 34;
    auto& flicker = e.add<CSimFuncFlicker>(3, 3);
    flicker.mi_OnTime = 7;
    flicker.mi_OffTime = 8;
    flicker.mi_Mode = 0;
    flicker.mi_Limit = 9;
    auto& cycles = e.add<CSimFuncFlicker>(4, 4);
    cycles.mi_Mode = 1;
    cycles.mi_Limit = 9;
    e.add<CSimFuncCounter>(5, 5).mus_SetCount = 321;
    auto& hours = e.add<CSimFuncRetTimer>(6, 6);
    hours.mi_SetMajor = 3;
    hours.mi_SetMinor = 45;
    e.add<CSimFuncDelayedAlt>(7, 7).mi_Delay = 55;
    auto& delayedShot = e.add<CSimFuncDelayedOneShot>(8, 8);
    delayedShot.mi_Delay = 11;
    delayedShot.mi_OneShot = 22;
    e.add<CSimFuncSpeedDetect>(9, 9).mi_Period = 100;
    e.add<CSimFuncPulseWidMod>(10, 10).mi_Period = 40;
    e.add<CSimFuncPID>(11, 11);
    // The formula is in postfix form: AB+ adds the first two inputs, 3 + 4 = 7, which is read back
    // as kind 43.
    auto& formula = e.add<CSimFuncCalculation>(12, 12);
    formula.mC_Enable = in(0);
    formula.mC_In[0] = constant(3);
    formula.mC_In[1] = constant(4);
    formula.mC_Formula = "AB+";
    auto& sum = e.add<CSimFuncAddition>(13, 13);
    sum.mC_Enable = in(0);
    sum.mC_A = constant(5);
    sum.mC_B = constant(6);
    // 17 / 5 leaves the quotient 3, read as kind 41, and the remainder 2, read as kind 40.
    auto& quotient = e.add<CSimFuncDivision>(14, 14);
    quotient.mC_Enable = in(0);
    quotient.mC_A = constant(17);
    quotient.mC_B = constant(5);
    // start() would perform the first scan with input 0 still off. Loading by hand lets the enable
    // input be set before the blocks run.
    e.load();
    e.scan.mb_RunReq = 1;
    e.set('I', 0, 1);
    e.scan.mf_ScanOnce();
    e.step();
    e.scan.mf_SetAnalogX(3, -5);
    e.scan.mf_SetAnalogX(4, 300);

    // The probe is not part of the loaded program, so it has to be given the scan whose images and
    // objects it reads.
    SimBaseWordProbe probe;
    probe.mf_SetpScan(&e.scan);
    struct Case {
        CCmpInput input;
        int result;
        int value;
        int extra;
    };
    CCmpInput otherLetter;
    otherLetter.SetDevicePara(-1, 'R', 11, 0);
    CCmpInput analogJ;
    analogJ.SetDevicePara(-1, 'J', 4, 0);
    const Case cases[] = {
        {constant(1234), 1, 1234, 0},
        {analog(3), 1, -5, 0},
        {analogJ, 1, 300, 0},
        {otherLetter, 0, 0, 0},
        {blockValue(99, 35), 0, 0, 0},
        {blockValue(2, 35), 0, 0, 0},
        {blockValue(2, 9), 1, 12, 0},
        {blockValue(2, 10), 1, 34, 0},
        {blockValue(3, 12), 1, 7, 0},
        {blockValue(3, 13), 1, 8, 0},
        {blockValue(3, 14), 1, 0, 0},
        {blockValue(4, 14), 1, 9, 1},
        {blockValue(5, 15), 1, 321, 0},
        {blockValue(6, 18), 1, 3, 0},
        {blockValue(6, 19), 1, 45, 0},
        {blockValue(7, 28), 1, 55, 0},
        {blockValue(8, 22), 1, 11, 0},
        {blockValue(8, 24), 1, 22, 0},
        {blockValue(9, 30), 1, 100, 0},
        {blockValue(10, 33), 1, 40, 0},
        {blockValue(11, 48), 1, 0, 0},
        {blockValue(12, 43), 1, 7, 0},
        {blockValue(13, 35), 1, 11, 0},
        {blockValue(14, 41), 1, 3, 0},
        {blockValue(14, 40), 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << char(c.input.mi_Letter ? c.input.mi_Letter : '0') << c.input.mui_Number
                                        << " kind " << c.input.mui_Value);
        // No row expects -77, so an output the fetch leaves untouched shows up even where 0 is
        // expected.
        int value = -77, extra = -77;
        EXPECT_EQ(probe.GetInputActualValue(c.input, value, extra), c.result);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(extra, c.extra);
    }

    // A preset current value is read back; a stop and a new start clear it.
    e.scan.mfpC_FindObject(2)->mf_SetCurrentValue(0, 5);
    int value = 0, extra = 0;
    EXPECT_EQ(probe.GetInputActualValue(blockValue(2, 0), value, extra), 1);
    EXPECT_EQ(value, 5);
    // Stop and start each take a scan to happen. Afterwards the kind is still offered, with result
    // 1, but its value is back at 0.
    e.scan.mb_RunReq = 0;
    e.step();
    e.scan.mb_RunReq = 1;
    e.step();
    EXPECT_EQ(probe.GetInputActualValue(blockValue(2, 0), value, extra), 1);
    EXPECT_EQ(value, 0);
}

TEST(SimObjectBase, ConsumerKeepsItsResultWhenAnInputGivesNoValue)
{
    Engine e;
    // This block exists but offers no kind 35, so it serves as the second bad source below; block
    // 99 does not exist at all.
    e.add<CSimFuncDelay>(2, 2);
    auto& sum = e.add<CSimFuncAddition>(13, 13);
    sum.mC_Enable = in(0);
    sum.mC_A = constant(5);
    sum.mC_B = constant(6);
    e.load();
    e.scan.mb_RunReq = 1;
    e.set('I', 0, 1);
    e.scan.mf_ScanOnce();
    e.step();
    auto& loaded = e.loadedAs<CSimFuncAddition>(13);
    // 5 + 6 = 11 is the result that has to survive the changes below.
    ASSERT_EQ(loaded.mi_Result, 11);

    // Parameters changed online: the inputs now name nothing that gives a value.
    for (const CCmpInput& bad : {blockValue(99, 35), blockValue(2, 35)}) {
        CSimFuncAddition changed;
        changed.mi_ObjectId = 13;
        changed.SetOutputDevice('B', 13);
        changed.mC_Enable = in(0);
        changed.mC_A = bad;
        changed.mC_B = constant(6);
        loaded.Move(changed);
        e.step();
        // A failed fetch leaves 0 in its output, so a block that ignored the return value would
        // now show 0 + 6 = 6. The 11 also shows that Move does not reset the result.
        EXPECT_EQ(loaded.mi_Result, 11);
    }
}

TEST(SimObjectBase, TemperatureInputRaisesItsRangeAlarm)
{
    struct Case {
        int scale; // 0 Celsius, 1 Fahrenheit
        bool pt100;
        int value;
        int alarm;
    };
    // Both limits belong to the allowed range: each group checks the limit itself, which raises
    // nothing, and the value one step beyond it, which does. The limits depend on the scale as
    // well as on the sensor, so 2001 alarms for a PT100 in Celsius but lies within its Fahrenheit
    // range up to 3920.
    const Case cases[] = {
        {0, true, -500, 0},  {0, true, -501, 1},  {0, true, 2000, 0},  {0, true, 2001, 1},
        {0, false, -50, 0},  {0, false, -51, 1},  {0, false, 450, 0},  {0, false, 451, 1},
        {1, true, -580, 0},  {1, true, -581, 1},  {1, true, 3920, 0},  {1, true, 3921, 1},
        {1, false, -580, 0}, {1, false, -581, 1}, {1, false, 7520, 0}, {1, false, 7521, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << (c.pt100 ? " PT100 " : " TC ") << c.value);
        Engine e;
        // The scale is part of the header that load() hands to the engine, so it has to be set
        // before start().
        e.header.mi_TempScale = c.scale;
        auto& sig = e.add<CSimSig>(1, 0);
        // add() has already given the object a B output, which is replaced here by the input it
        // stands for.
        sig.SetOutputDevice('I', 2);
        sig.mC_Source = CSimDevice('I', 2);
        (c.pt100 ? sig.mb_PT100 : sig.mb_Thermo) = 1;
        e.start();
        e.scan.mf_SetAnalogX(2, static_cast<std::int16_t>(c.value));
        // The relay starts at the opposite value, so the scan has to clear the alarm as well as
        // raise it.
        e.set('M', 18, 1 - c.alarm);
        e.step();
        EXPECT_EQ(e.bit('M', 18), c.alarm);
    }

    // A first-series controller watches no range.
    Engine first(2);
    auto& sig = first.add<CSimSig>(1, 0);
    sig.SetOutputDevice('I', 2);
    sig.mC_Source = CSimDevice('I', 2);
    sig.mb_PT100 = 1;
    first.start();
    // 5000 lies above the PT100 limits of both scales, 2000 and 3920, and would raise the alarm on
    // the controller type used above.
    first.scan.mf_SetAnalogX(2, 5000);
    first.step();
    EXPECT_EQ(first.bit('M', 18), 0);
}

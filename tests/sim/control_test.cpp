/*
 * Checks the counting, comparing, scaling, timing and analog output blocks, and the little that
 * the PID block does. Inputs set between scans take effect at the next step(), whose argument is
 * the simulated time in milliseconds. Most of these blocks carry state from scan to scan, so the
 * order of the steps within a test matters, and a reference from loadedAs() is kept to watch that
 * state change. Some tests put a value straight into a block with mf_SetCurrentValue(), whose
 * first argument is a code that differs between block kinds.
 */
#include "sim/simcontrol.h"
#include "simfixture.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {
// The second scan, with the input off again, is what makes the next call a new rising edge.
void pulse(Engine& e, unsigned input)
{
    e.set('I', input, 1);
    e.step();
    e.set('I', input, 0);
    e.step();
}
} // namespace

TEST(SimCounter, CountsRisingEdgesUpToTheSetCount)
{
    Engine e;
    auto& c = e.add<CSimFuncCounter>(1, 1);
    c.mus_SetCount = 3;
    c.mC_Count = in(1);
    c.mC_Reset = in(2);
    auto& zero = e.add<CSimFuncCounter>(2, 2); // set count 0: on from the first scan
    zero.mus_SetCount = 0;
    e.start();
    EXPECT_EQ(e.bit('B', 2), 1);
    const auto& loaded = e.loadedAs<CSimFuncCounter>(1);
    for (unsigned n = 1; n <= 5; ++n) {
        pulse(e, 1);
        // Pulses 4 and 5 leave the count at 3, so it stops at the set count instead of running on.
        EXPECT_EQ(loaded.mfui_GetCurCount(), n < 3 ? n : 3u);
        EXPECT_EQ(e.bit('B', 1), n >= 3 ? 1 : 0);
    }
    e.set('I', 2, 1);
    e.step();
    EXPECT_EQ(loaded.mfui_GetCurCount(), 0u);
    EXPECT_EQ(e.bit('B', 1), 0);
    // The reset has to be released first, or it would hold the count at 0.
    e.set('I', 2, 0);
    // Puts the count at 2, so that a single pulse completes the set count of 3.
    e.scan.m_ThreadSimCode[1]->mf_SetCurrentValue(0, 2);
    pulse(e, 1);
    EXPECT_EQ(loaded.mfui_GetCurCount(), 3u);
    int value = 0, extra = 0;
    // The return value 1 tells that the block offers a value of this kind; the value itself
    // arrives through the reference.
    EXPECT_EQ(loaded.mfi_GetWordValue(15, value, extra), 1);
    EXPECT_EQ(value, 3);
}

TEST(SimUDCounter, CountsBothWaysAndFreezesWithoutItsSetCount)
{
    Engine e;
    auto& c = e.add<CSimFuncUDCounter>(1, 1);
    c.mC_Up = in(1);
    c.mC_Down = in(2);
    c.mC_Reset = in(3);
    c.mC_Preset = in(4);
    c.mC_SetCount = constant(2);
    auto& frozen = e.add<CSimFuncUDCounter>(2, 2);
    frozen.mC_Up = in(1);
    frozen.mC_SetCount = blockValue(60, 6); // block 60 is not loaded
    e.start();
    const auto& loaded = e.loadedAs<CSimFuncUDCounter>(1);
    pulse(e, 1);
    pulse(e, 1);
    EXPECT_EQ(loaded.mfi_GetCurCount(), 2);
    EXPECT_EQ(e.bit('B', 1), 1);
    pulse(e, 2);
    EXPECT_EQ(loaded.mfi_GetCurCount(), 1);
    EXPECT_EQ(e.bit('B', 1), 0);
    // Edges on both inputs in one scan cancel.
    e.set('I', 1, 1);
    e.set('I', 2, 1);
    e.step();
    EXPECT_EQ(loaded.mfi_GetCurCount(), 1);
    // The preset input loads the set count: the count goes from 1 to 2 without a pulse, and the
    // output follows.
    e.set('I', 4, 1);
    e.step();
    EXPECT_EQ(loaded.mfi_GetCurCount(), 2);
    EXPECT_EQ(e.bit('B', 1), 1);
    // The preset input is still on here, so the 0 shows that it does not undo the reset.
    e.set('I', 3, 1);
    e.step();
    EXPECT_EQ(loaded.mfi_GetCurCount(), 0);
    EXPECT_EQ(e.bit('B', 1), 0);
    // Block 2 had the same three rising edges on I1 as block 1, so only its missing set count can
    // have kept it at 0.
    EXPECT_EQ(e.loadedAs<CSimFuncUDCounter>(2).mfi_GetCurCount(), 0);

    e.set('I', 3, 0);
    e.set('I', 4, 0);
    e.scan.m_ThreadSimCode[1]->mf_SetCurrentValue(21, 32767);
    pulse(e, 1);
    EXPECT_EQ(loaded.mfi_GetCurCount(), 32767); // no step past the top
}

TEST(SimCompare, OperatorsAndEnable)
{
    // Equal operands tell the codes apart: 0 and 3 give 0 for 4 and 4, while 1, 2 and 4 give 1.
    // Code 9 stands for an unknown operator, which leaves the output off.
    struct Case {
        int op, a, b, expected;
    } cases[] = {{0, 5, 4, 1}, {0, 4, 4, 0}, {1, 4, 4, 1}, {2, 4, 4, 1}, {3, 4, 4, 0},
                 {4, 4, 4, 1}, {4, 5, 4, 0}, {5, 3, 4, 1}, {9, 3, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " " << c.a << "," << c.b);
        Engine e;
        auto& cmp = e.add<CSimFuncCompare>(1, 1);
        cmp.mi_Operator = c.op;
        cmp.mC_A = constant(c.a);
        cmp.mC_B = constant(c.b);
        e.start();
        EXPECT_EQ(e.bit('B', 1), c.expected);
        EXPECT_EQ(e.loadedAs<CSimFuncCompare>(1).mfi_GetAinput(), c.a);
    }
    // A wired enable that is off keeps the last output.
    Engine e;
    auto& cmp = e.add<CSimFuncCompare>(1, 1);
    cmp.mi_Operator = 0;
    cmp.mC_Enable = in(1);
    cmp.mC_A = analog(2);
    cmp.mC_B = constant(10);
    e.start();
    // The output first has to be switched on by 11 > 10 with the enable on. The later 0 > 10 would
    // switch it off, so a 1 at the end can only be the held state.
    e.set('I', 1, 1);
    e.scan.mf_SetAnalogX(2, 11);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 1);
    e.set('I', 1, 0);
    e.scan.mf_SetAnalogX(2, 0);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 1);
}

TEST(SimZoneCompare, InsideOutsideAndEmptyZones)
{
    // Option 0 is on inside the zone with both bounds included, as the rows for 1 and 10 show;
    // option 1 gives the opposite. A lower bound above the upper one, such as 10..5, makes the
    // zone empty.
    struct Case {
        int option, a, b, c, expected;
    } cases[] = {
        {0, 5, 1, 10, 1}, {0, 1, 1, 10, 1}, {0, 10, 1, 10, 1}, {0, 0, 1, 10, 0}, {0, 11, 1, 10, 0},
        {1, 5, 1, 10, 0}, {1, 11, 1, 10, 1},
        {0, 7, 10, 5, 0}, {0, -100, 10, 5, 0}, {1, 7, 10, 5, 1}, // empty zone: everything is outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << ": " << c.a << " in " << c.b << ".." << c.c);
        Engine e;
        auto& z = e.add<CSimFuncZoneCmp>(1, 1);
        z.mi_Option = c.option;
        z.mC_A = constant(c.a);
        z.mC_B = constant(c.b);
        z.mC_C = constant(c.c);
        e.start();
        EXPECT_EQ(e.bit('B', 1), c.expected);
    }
}

TEST(SimSchmitt, SwitchesAtTheThresholdsAndHoldsBetween)
{
    Engine e;
    auto& s = e.add<CSimFuncSchmitt>(1, 1);
    s.mC_A = analog(1);
    s.mC_B = constant(100); // off
    s.mC_C = constant(50);  // on
    e.start(); // A = 0 is at or below the on threshold
    EXPECT_EQ(e.bit('B', 1), 1);
    // The steps depend on each other: 75 gives 1 after the output was on and 0 after 100 has
    // switched it off. 99 and 51 probe the last values before each threshold.
    const struct {
        int a, expected;
    } steps[] = {{75, 1}, {99, 1}, {100, 0}, {75, 0}, {51, 0}, {50, 1}, {60, 1}, {120, 0}};
    for (const auto& st : steps) {
        e.scan.mf_SetAnalogX(1, static_cast<std::int16_t>(st.a));
        e.step();
        EXPECT_EQ(e.bit('B', 1), st.expected) << st.a;
    }
    // Rising hysteresis: on at C = 100, off at B = 50.
    Engine up;
    auto& r = up.add<CSimFuncSchmitt>(1, 1);
    r.mC_A = analog(1);
    r.mC_B = constant(50);
    r.mC_C = constant(100);
    up.start();
    // With C above B the directions are reversed. The output is off at the initial A = 0, so 99
    // still gives 0, 100 switches it on, 51 holds it and 50 switches it off.
    for (const auto& st : {std::pair{99, 0}, {100, 1}, {51, 1}, {50, 0}}) {
        up.scan.mf_SetAnalogX(1, static_cast<std::int16_t>(st.first));
        up.step();
        EXPECT_EQ(up.bit('B', 1), st.second) << st.first;
    }
}

TEST(SimGain, ScalesClampsAndKeepsItsValueWhileDisabled)
{
    // The value is x * numerator / denominator + offset, then clamped: 1000 * 5 / 1 + 100 = 5100.
    // Cut to 16 bits, 0x1FFFF is -1, which turns 100 into -100. With upper 20 and lower 40 a value
    // of 30 ends at 20.
    struct Case {
        int x, num, den, offset, upper, lower, expected;
    } cases[] = {
        {10, 3, 0, 0, 1000, -1000, 30}, // a denominator of 0 counts as 1
        {10, 3, 0, 0, 20, 40, 20},      // upper below lower: the upper clamp
        {-7, 1, 2, 0, 1000, -1000, -3}, // truncating toward zero
        {1000, 5, 1, 100, 32767, -32768, 5100},
        {1000, 5, 1, 0, 300, 0, 300},
        {-1000, 1, 1, 0, 300, 0, 0},
        {32767, 32767, 1, 0, 32767, -32768, 32767},
        {100, 0x1FFFF, 1, 0, 32767, -32768, -100}, // parameters count as 16-bit values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "*" << c.num << "/" << c.den << "+" << c.offset);
        Engine e;
        auto& g = e.add<CSimFuncGain>(1, 1);
        g.mC_Analog = CSimDevice(kal::sim::kLetterAnalog, 3, 10003);
        g.mi_Numerator = c.num;
        g.mi_Denominator = c.den;
        g.mi_Offset = c.offset;
        g.mi_Upper = c.upper;
        g.mi_Lower = c.lower;
        e.scan.mf_SetAnalogX(3, static_cast<std::int16_t>(c.x));
        e.start();
        // Setting the analog value again gives the scan below its input even if start() resets the
        // inputs.
        e.scan.mf_SetAnalogX(3, static_cast<std::int16_t>(c.x));
        e.step();
        EXPECT_EQ(e.loadedAs<CSimFuncGain>(1).mfi_GetCurValue(), c.expected);
        EXPECT_EQ(e.bit('B', 1), 1);
    }
    Engine e;
    auto& g = e.add<CSimFuncGain>(1, 1);
    g.mC_Enable = in(1);
    g.mC_Analog = CSimDevice(kal::sim::kLetterAnalog, 1, -1);
    g.mi_Upper = 1000;
    e.start();
    // The 77 put in from outside outlasts a scan with the enable off, although the output is 0:
    // the disabled block keeps its value but not its output.
    e.scan.m_ThreadSimCode[1]->mf_SetCurrentValue(7, 77);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 0);
    EXPECT_EQ(e.loadedAs<CSimFuncGain>(1).mfi_GetCurValue(), 77);
}

TEST(SimSpeedDetect, CountsPulsesPerPeriodAndSwitchesAtItsEnd)
{
    Engine e;
    auto& s = e.add<CSimFuncSpeedDetect>(1, 1);
    s.mC_Pulse = in(1);
    s.mC_Reset = in(2);
    s.mC_Upper = constant(5);
    s.mC_Lower = constant(2);
    s.mi_Period = 100; // 1 s
    e.start();         // the gate is unwired: the first period starts at once
    const auto& loaded = e.loadedAs<CSimFuncSpeedDetect>(1);
    // Plays exactly one period: 50 scans of 20 ms are 1000 ms, or 100 units of 10 ms. The input is
    // on in the even scans below 2 * pulses, so 6 pulses use scans 0, 2, 4, 6, 8 and 10, and at
    // most 25 fit. The last scan is left out of the range check because it completes the period.
    auto second = [&](int pulses) {
        // 50 scans of 20 ms: a pulse takes two scans.
        for (int i = 0; i < 50; ++i) {
            e.set('I', 1, i < 2 * pulses && i % 2 == 0 ? 1 : 0);
            e.step(20);
            if (i < 49) {
                EXPECT_LT(loaded.mfui_GetCurPeriod(), 100u);
            }
        }
    };
    second(6);
    EXPECT_EQ(loaded.mi_LastCount, 6);
    EXPECT_EQ(e.bit('B', 1), 1);
    second(4); // between the thresholds: holds
    EXPECT_EQ(loaded.mi_LastCount, 4);
    EXPECT_EQ(e.bit('B', 1), 1);
    // A count equal to the lower threshold already switches off, and the 3 after it lies between
    // the thresholds and keeps the output off.
    second(2);
    EXPECT_EQ(e.bit('B', 1), 0);
    second(3);
    EXPECT_EQ(e.bit('B', 1), 0);
    int value = 0, extra = 0;
    EXPECT_EQ(loaded.mfi_GetWordValue(32, value, extra), 1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(loaded.mfi_GetUpThreshold(), 5);
    EXPECT_EQ(loaded.mfi_GetLowThreshold(), 2);

    // The reset clears the last count as well as the period, and it stops the measurement even
    // though the unwired gate would let it run.
    e.set('I', 2, 1);
    e.step();
    EXPECT_EQ(loaded.mi_LastCount, 0);
    EXPECT_EQ(loaded.mfui_GetCurPeriod(), 0u);
    EXPECT_EQ(loaded.mi_Running, 0);
}

TEST(SimSpeedDetect, WiredGateStartsAPeriodOnItsRisingEdge)
{
    Engine e;
    auto& s = e.add<CSimFuncSpeedDetect>(1, 1);
    s.mC_Gate = in(3);
    s.mC_Pulse = in(1);
    s.mC_Upper = constant(1);
    s.mC_Lower = constant(0);
    s.mi_Period = 10;
    e.start();
    const auto& loaded = e.loadedAs<CSimFuncSpeedDetect>(1);
    // This is twice the period of 100 ms, yet nothing starts, because a wired gate waits for its
    // rising edge.
    e.step(200);
    EXPECT_EQ(loaded.mi_Running, 0);
    e.set('I', 3, 1);
    e.step();
    EXPECT_EQ(loaded.mi_Running, 1);
    e.step(50);
    // The 5 units of 10 ms all come from this step, so the scan that saw the edge added no time.
    EXPECT_EQ(loaded.mfui_GetCurPeriod(), 5u);
    // Switching the gate off ends the period early and drops the time counted so far.
    e.set('I', 3, 0);
    e.step();
    EXPECT_EQ(loaded.mi_Running, 0);
    EXPECT_EQ(loaded.mfui_GetCurPeriod(), 0u);
}

TEST(SimPulseWidthModulation, OnForTheDutyPartOfEachPeriod)
{
    Engine e;
    auto& p = e.add<CSimFuncPulseWidMod>(1, 1);
    p.mi_Period = 10;
    p.mC_Duty = constant(30);
    e.start();
    const auto& loaded = e.loadedAs<CSimFuncPulseWidMod>(1);
    // A period unit is 100 ms here, and a duty of 30 % of 10 units gives the limit 3. The limit
    // itself still counts as on, so the output is on for C = 0 to 3. The scan made by start()
    // already shows C = 0, which is why the very first pass makes no step.
    for (int period = 0; period < 2; ++period) {
        for (int c = 0; c < 10; ++c) {
            if (c > 0 || period > 0)
                e.step(100);
            EXPECT_EQ(static_cast<int>(loaded.mfui_GetCurPeriod()), c);
            EXPECT_EQ(e.bit('B', 1), c <= 3 ? 1 : 0) << "C = " << c;
        }
        // C reads 0 in two scans running: in this one, which closes the period with the output
        // off, and in the next, which opens a new period with the output on. One cycle therefore
        // takes 11 scans.
        e.step(100); // C reaches 10: off, and the next scan starts again
        EXPECT_EQ(e.bit('B', 1), 0);
        EXPECT_EQ(loaded.mfui_GetCurPeriod(), 0u);
    }
}

TEST(SimPulseWidthModulation, DutyLimitsForceTheOutput)
{
    // A duty of 0 has to be off even at C = 0, where the comparison with the limit would give on,
    // and 100 has to stay on even in the scan that closes the period. Twelve scans pass the end of
    // the 4-unit period more than once.
    for (const auto& [duty, expected] : {std::pair{0, 0}, {-5, 0}, {100, 1}, {150, 1}}) {
        SCOPED_TRACE(duty);
        Engine e;
        auto& p = e.add<CSimFuncPulseWidMod>(1, 1);
        p.mi_Period = 4;
        p.mC_Duty = constant(duty);
        e.start();
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(e.bit('B', 1), expected) << i;
            e.step(100);
        }
        EXPECT_EQ(e.loadedAs<CSimFuncPulseWidMod>(1).mi_Duty, duty < 0 ? 0 : duty > 100 ? 100 : duty);
    }
    // Disabled: off, period 0; a preset goes on from its value.
    Engine e;
    auto& p = e.add<CSimFuncPulseWidMod>(1, 1);
    p.mi_Period = 10;
    p.mC_Enable = in(1);
    p.mC_Duty = constant(50);
    e.start();
    EXPECT_EQ(e.bit('B', 1), 0);
    e.set('I', 1, 1);
    e.step();
    e.scan.m_ThreadSimCode[1]->mf_SetCurrentValue(34, 7);
    // Steps shorter than a unit add up: after 40 and 80 ms the period stays at 7, and the third
    // step passes 100 ms and makes it 8.
    e.step(40);
    EXPECT_EQ(e.loadedAs<CSimFuncPulseWidMod>(1).mfui_GetCurPeriod(), 7u);
    e.step(40);
    EXPECT_EQ(e.loadedAs<CSimFuncPulseWidMod>(1).mfui_GetCurPeriod(), 7u);
    e.step(40);
    EXPECT_EQ(e.loadedAs<CSimFuncPulseWidMod>(1).mfui_GetCurPeriod(), 8u);
}

TEST(SimAnalogOutput, ConvertsTheValueToMilliampsOrVolts)
{
    // In current mode the output is 4 + value * 0.008, so 1000 gives 12 mA; in voltage mode it is
    // value / 400, so 1000 gives 2.5 V. The value is first limited to 0..2020 or 0..4040, which
    // caps the output at 20.16 mA or 10.1 V.
    struct Case {
        int value, current;
        float expected;
    } cases[] = {
        {1000, 1, 12.0f}, {0, 1, 4.0f},    {2020, 1, 20.16f}, {5000, 1, 20.16f}, {-5, 1, 4.0f},
        {5000, 0, 10.1f}, {1000, 0, 2.5f}, {4040, 0, 10.1f},  {-1, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.current ? " current" : " voltage"));
        Engine e;
        auto& a = e.add<CSimFuncAnalogOutput>(1, 1);
        a.mC_Value = constant(c.value);
        a.mC_Mode = in(1);
        a.mC_Enable = in(2);
        e.start();
        e.set('I', 1, c.current);
        e.set('I', 2, 1);
        e.step();
        const auto& loaded = e.loadedAs<CSimFuncAnalogOutput>(1);
        EXPECT_NEAR(loaded.mf_Output, c.expected, 1e-4);
        // The reported input is the wired value before limiting, so 5000 stays 5000.
        EXPECT_EQ(loaded.mfi_GetCurInputValue(), c.value);
        EXPECT_EQ(loaded.mfb_GetCurModeInput(), c.current != 0);
        e.set('I', 2, 0);
        e.step();
        // Off means a true 0, even in current mode, where an enabled block gives 4 for the value
        // 0.
        EXPECT_EQ(loaded.mf_Output, 0.0f);
    }
}

TEST(SimPID, CarriesItsValuesOnly)
{
    Engine e;
    auto& pid = e.add<CSimFuncPID>(1, 1);
    pid.mC_Pin[0] = in(1);
    e.start();
    // The output is forced on by hand, so the 0 after the scan shows that the block switches it
    // off and does not just leave it alone.
    e.set('B', 1, 1);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 0);
    auto& loaded = e.loadedAs<CSimFuncPID>(1);
    EXPECT_EQ(loaded.mC_Pin[0].mui_Letter, 0u); // the pin devices are not taken over
    loaded.mf_SetCurrentValue(47, 321);
    EXPECT_EQ(loaded.mfi_GetCurValue(), 321);
    EXPECT_EQ(loaded.mfi_GetCurSetInput(), 0);
    EXPECT_EQ(loaded.mfi_GetCurProcessInput(), 0);
    // Starting from -1 makes sure that the 0 checked below was written by the call.
    int value = -1, extra = 0;
    EXPECT_EQ(loaded.mfi_GetWordValue(48, value, extra), 1);
    EXPECT_EQ(value, 0);
}

// Timer presets and the flicker's time mode.
#include "simfixture.h"

#include "sim/simtimers.h"

#include <gtest/gtest.h>

using namespace simtest;

// A preset counts as time already passed, so each block here is put just short of its goal and one
// or two more steps must finish the phase. What a kind number selects depends on the block.
TEST(SimTimerPresets, PresetsMoveTheRunningPhase)
{
    {   // retentive: kinds 16 and 17 set the accumulated time; reaching the set value turns on
        Engine e;
        auto& r = e.add<CSimFuncRetTimer>(1, 1);
        r.mC_In = in(0);
        r.mi_SetMajor = 1;
        r.mi_SetMinor = 30;
        e.start();
        auto& loaded = e.loadedAs<CSimFuncRetTimer>(1);
        // Kind 16 sets the hours and kind 17 the minutes, which gives 1:29 against a set value of
        // 1:30. The 60000 ms step with the input on adds the missing minute.
        loaded.mf_SetCurrentValue(16, 1);
        loaded.mf_SetCurrentValue(17, 29);
        loaded.mf_SetCurrentValue(5, 7); // other kinds ignored
        EXPECT_EQ(int(loaded.mfui_GetCurHour()), 1);
        EXPECT_EQ(int(loaded.mfui_GetCurMinute()), 29);
        e.set('I', 0, 1);
        e.step();
        EXPECT_EQ(e.bit('B', 1), 0);
        e.step(60000);
        EXPECT_EQ(e.bit('B', 1), 1);
        EXPECT_EQ(int(loaded.mfui_GetCurMinute()), 30);
    }
    {   // delayed one-shot: kind 23 moves the delay on
        Engine e;
        auto& d = e.add<CSimFuncDelayedOneShot>(1, 1);
        d.mC_In = in(0);
        d.mi_TimeUnit = 1;
        d.mi_Delay = 10;
        d.mi_OneShot = 5;
        e.start();
        e.set('I', 0, 1);
        e.step();
        auto& loaded = e.loadedAs<CSimFuncDelayedOneShot>(1);
        // The delay now stands at 8 of 10 units of 100 ms, so two more steps turn the output on.
        // Kind 25 below then puts the pulse at 4 of 5, one step before its end.
        loaded.mf_SetCurrentValue(23, 8);
        e.step(100);
        EXPECT_EQ(int(loaded.mfui_GetCurDelay()), 9);
        EXPECT_EQ(e.bit('B', 1), 0);
        e.step(100);
        EXPECT_EQ(e.bit('B', 1), 1);
        loaded.mf_SetCurrentValue(25, 4);
        e.step(100);
        EXPECT_EQ(e.bit('B', 1), 0);
    }
    {   // delayed alternate: any kind moves the delay on
        Engine e;
        auto& a = e.add<CSimFuncDelayedAlt>(1, 1);
        a.mC_In = in(0);
        a.mi_TimeUnit = 1;
        a.mi_Delay = 10;
        e.start();
        e.set('I', 0, 1);
        e.step();
        auto& loaded = e.loadedAs<CSimFuncDelayedAlt>(1);
        loaded.mf_SetCurrentValue(0, 9);
        e.step(100);
        EXPECT_EQ(e.bit('B', 1), 1);
    }
    {   // flicker: kind 3 moves the on phase on
        Engine e;
        auto& f = e.add<CSimFuncFlicker>(1, 1);
        f.mC_In = in(0);
        f.mi_OnTime = 10;
        f.mi_OffTime = 10;
        f.mi_TimeUnit = 2;
        e.start();
        e.set('I', 0, 1);
        e.step();
        ASSERT_EQ(e.bit('B', 1), 1);
        auto& loaded = e.loadedAs<CSimFuncFlicker>(1);
        // With 9 of 10 units gone, one 100 ms step ends the on phase. Kind 4 does the same for the
        // off phase, and the output comes back on.
        loaded.mf_SetCurrentValue(3, 9);
        EXPECT_EQ(int(loaded.mfui_GetCurOnTime()), 9);
        e.step(100);
        EXPECT_EQ(e.bit('B', 1), 0);
        loaded.mf_SetCurrentValue(4, 9);
        e.step(100);
        EXPECT_EQ(e.bit('B', 1), 1);
    }
}

TEST(SimTimerPresets, FlickerTimeModeStopsAtItsLimit)
{
    Engine e;
    auto& f = e.add<CSimFuncFlicker>(1, 1);
    f.mC_In = in(0);
    f.mi_OnTime = 2;
    f.mi_OffTime = 2;
    f.mi_Mode = 2;
    f.mi_Limit = 10; // 1 s of flickering
    e.start();
    e.set('I', 0, 1);
    e.step();
    auto& loaded = e.loadedAs<CSimFuncFlicker>(1);
    // With two steps on and two off, the output would be on again at steps 12 and 13 and off at 15
    // even without a limit. The final bit alone therefore proves little; the last step seen on
    // must lie before step 10.
    int lastOn = -1;
    for (int i = 1; i <= 15; ++i) {
        e.step(100);
        if (e.bit('B', 1))
            lastOn = i;
    }
    EXPECT_EQ(e.bit('B', 1), 0);
    // In this mode the counter holds elapsed time units. It stays at 10 although 15 steps have
    // passed, and goes back to 0 once a scan sees the input off.
    EXPECT_EQ(int(loaded.mfui_GetCurTC()), 10);
    EXPECT_LT(lastOn, 10);
    e.set('I', 0, 0);
    e.step();
    EXPECT_EQ(int(loaded.mfui_GetCurTC()), 0);
}

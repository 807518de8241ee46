/*
 * Checks the timing of the simulated timer blocks to the millisecond by moving the fixture's
 * Engine on in chosen steps. A typical test adds one block with id 1 and output B1, sets it up,
 * starts the run, and then alternates input changes with steps. An input change has its effect in
 * the scan of the next step, and timing counts from the scan that sees the edge. Results are read
 * from the output bit and from the current values of the loaded object. One test needs no engine
 * and calls the random number generator directly.
 */
#include "sim/simtimers.h"
#include "simfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace simtest;

namespace simtimers {

// I1 set to `bit`, and the scan that sees it.
void inputI1(Engine& e, int bit)
{
    // Setting the input runs no scan. The step is what lets the block see the edge, so times in
    // the tests count from the end of this call.
    e.set('I', 1, bit);
    e.step();
}

// Block B01 of kind T with its input wired to I1, set up by `set`; the run
// started.
template <class T, class Set> void startedOnI1(Engine& e, Set set)
{
    T& block = e.add<T>(1, 1);
    set(block);
    // Wired after `set` has run, so a setup function cannot choose another input. The start comes
    // last, when settings and wiring are complete.
    block.mC_In = in(1);
    e.start();
}

} // namespace simtimers

using simtimers::inputI1;
using simtimers::startedOnI1;

TEST(SimDelay, OnDelayOfFiveAt100msTurnsOnAfter500ms)
{
    Engine e;
    startedOnI1<CSimFuncDelay>(e, [&](CSimFuncDelay& d) {
        d.mi_OnDelay = 5;
        d.mi_TimeUnit = 2;
    });
    e.set('I', 1, 1);
    e.step(10); // rising edge at this scan
    const auto& loaded = e.loadedAs<CSimFuncDelay>(1);
    // Unit code 2 is 100 ms for this block, so the delay is 500 ms. The value reads 1 to 4 over
    // these steps; 99 ms more make 499 and leave the output off, and the last millisecond turns it
    // on.
    for (int ms = 100; ms < 500; ms += 100) {
        e.step(100);
        EXPECT_EQ(e.bit('B', 1), 0) << ms;
        EXPECT_EQ(loaded.mfui_GetCurOnDelay(), static_cast<unsigned>(ms / 100));
    }
    e.step(99);
    EXPECT_EQ(e.bit('B', 1), 0);
    e.step(1);
    EXPECT_EQ(e.bit('B', 1), 1);
    EXPECT_EQ(loaded.mfui_GetCurOnDelay(), 5u);
}

// An input already on when the run starts is no edge: the delay waits for
// it to go off and on again, also when the run is stopped and started with
// the input held on.
TEST(SimDelay, AnInputOnAtRunStartNeedsANewEdge)
{
    Engine e;
    auto& d = e.add<CSimFuncDelay>(1, 1);
    d.mi_OnDelay = 5;
    d.mi_TimeUnit = 2;
    d.mC_In = in(1);
    e.set('I', 1, 1);
    e.start();
    const auto& loaded = e.loadedAs<CSimFuncDelay>(1);
    // This is twice the 500 ms delay, so the output would be on by now if the start of the run had
    // counted as an edge.
    e.step(1000);
    EXPECT_EQ(e.bit('B', 1), 0);
    EXPECT_EQ(loaded.mfui_GetCurOnDelay(), 0u);

    inputI1(e, 0);
    inputI1(e, 1);
    e.step(500);
    EXPECT_EQ(e.bit('B', 1), 1);

    // The run request is acted on in a scan, so a step is needed after each change. Without the
    // step in between, the engine would never see the request at 0 and the run would not stop.
    e.scan.mb_RunReq = 0;
    e.step();
    e.scan.mb_RunReq = 1;
    e.step();
    e.step(1000);
    EXPECT_EQ(e.bit('B', 1), 0);
    EXPECT_EQ(loaded.mfui_GetCurOnDelay(), 0u);
}

TEST(SimDelay, SpeedFactorShortensRealTime)
{
    Engine e;
    startedOnI1<CSimFuncDelay>(e, [&](CSimFuncDelay& d) {
        d.mi_OnDelay = 5;
        d.mi_TimeUnit = 2;
        // With a factor of 10, the 500 ms delay passes in 50 ms of stepped time. After the edge,
        // 39 ms stand for 390 ms and leave the output off, while 39 + 11 = 50 ms complete the
        // delay.
        e.scan.mf_SetAdvance(10);
    });
    e.set('I', 1, 1);
    e.step(10);
    e.step(39);
    EXPECT_EQ(e.bit('B', 1), 0);
    e.step(11); // 50 ms of real time after the edge
    EXPECT_EQ(e.bit('B', 1), 1);
}

TEST(SimDelay, OffDelayRetriggerKeepsTheOutputOn)
{
    Engine e;
    auto& d = e.add<CSimFuncDelay>(1, 1);
    d.mi_OffDelay = 3;
    d.mi_TimeUnit = 3; // seconds
    d.mC_In = in(1);
    d.mC_Reset = in(2);
    e.start();
    inputI1(e, 1);
    EXPECT_EQ(e.bit('B', 1), 1); // no on-delay
    inputI1(e, 0);
    // Two of the three seconds pass, so the output is still held on and the off-delay reads 2.
    e.step(2000);
    EXPECT_EQ(e.bit('B', 1), 1);
    EXPECT_EQ(e.loadedAs<CSimFuncDelay>(1).mfui_GetCurOffDelay(), 2u);
    // The returning input throws away the 2 s already counted. The next fall starts again from 0
    // and needs the full 3 s.
    inputI1(e, 1); // back during the off-delay
    EXPECT_EQ(e.bit('B', 1), 1);
    EXPECT_EQ(e.loadedAs<CSimFuncDelay>(1).mfui_GetCurOffDelay(), 0u);
    inputI1(e, 0);
    e.step(3000);
    EXPECT_EQ(e.bit('B', 1), 0);
    inputI1(e, 1);
    // The input is still on here, so the output goes off because of the reset alone.
    e.set('I', 2, 1); // reset wins
    e.step();
    EXPECT_EQ(e.bit('B', 1), 0);
}

TEST(SimDelay, PresetMovesTheStartBack)
{
    Engine e;
    startedOnI1<CSimFuncDelay>(e, [&](CSimFuncDelay& d) {
        d.mi_OnDelay = 10;
        d.mi_TimeUnit = 2;
    });
    inputI1(e, 1);
    // Sets 8 of 10 units just after the edge. Another 150 ms make 9.5 units, which read as 9
    // because only whole units are shown, and the last 50 ms reach 10.
    e.loaded(1)->mf_SetCurrentValue(0, 8);
    e.step(150);
    EXPECT_EQ(e.loadedAs<CSimFuncDelay>(1).mfui_GetCurOnDelay(), 9u);
    e.step(50);
    EXPECT_EQ(e.bit('B', 1), 1);
}

TEST(SimOneShot, FixedPulseIgnoresEdgesAndClearOptionEndsItEarly)
{
    // The pulse lasts 1000 ms from the first edge. Without the clear option it outlives the input,
    // which is off at 300 ms; with the option it ends there.
    for (int clear : {0, 1}) {
        SCOPED_TRACE(clear);
        Engine e;
        startedOnI1<CSimFuncOneShot>(e, [&](CSimFuncOneShot& o) {
            o.mi_Time = 10;
            o.mi_TimeUnit = 2;
            o.mi_ClearOption = clear;
        });
        inputI1(e, 1);
        EXPECT_EQ(e.bit('B', 1), 1);
        e.set('I', 1, 0);
        e.step(300);
        EXPECT_EQ(e.bit('B', 1), clear ? 0 : 1);
        // The scan at 600 ms sees this edge. If it restarted the pulse, the output would stay on
        // until 1600 ms; the check at 1200 ms finds it off.
        e.set('I', 1, 1); // a second edge during the pulse
        e.step(300);
        e.set('I', 1, 0);
        e.step(300);
        e.step(300);
        EXPECT_EQ(e.bit('B', 1), 0);
    }
}

TEST(SimOneShot, CurrentValueWhileAndAfterThePulse)
{
    // After the pulse, the current value stays at the full 10 while the input is held and reads 0
    // once it has been released. With the clear option, a release also ends the pulse at once, so
    // the last case shows 0 at both points.
    struct Case {
        int clear;
        bool holdInput;
        int outMidway;
        unsigned curMidway, curAfter;
    } cases[] = {{0, true, 1, 5, 10}, {0, false, 1, 5, 0}, {1, true, 1, 5, 10}, {1, false, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clear " << c.clear << " hold " << c.holdInput);
        Engine e;
        startedOnI1<CSimFuncOneShot>(e, [&](CSimFuncOneShot& o) {
            o.mi_Time = 10;
            o.mi_TimeUnit = 2;
            o.mi_ClearOption = c.clear;
        });
        inputI1(e, 1);
        if (!c.holdInput)
            e.set('I', 1, 0);
        e.step(500);
        const auto& loaded = e.loadedAs<CSimFuncOneShot>(1);
        EXPECT_EQ(e.bit('B', 1), c.outMidway);
        EXPECT_EQ(loaded.mfui_GetCurOneShot(), c.curMidway);
        e.step(500);
        EXPECT_EQ(e.bit('B', 1), 0);
        EXPECT_EQ(loaded.mfui_GetCurOneShot(), c.curAfter);
    }
}

// Moving the start back means turning units into milliseconds, and the blocks number their units
// differently. With the wrong coding, the 8 units set here would not read 9 after exactly one unit
// of the block.
TEST(SimTimedPulse, PresetMovesTheStartBackInTheBlocksOwnTimeUnit)
{
    // Unit codes that mean different lengths in the two codings.
    struct Case {
        const char* name;
        std::function<void(Engine&)> add;
        std::uint64_t unitMs;
    } cases[] = {
        {"one-shot, code 3",
         [](Engine& e) {
             auto& o = e.add<CSimFuncOneShot>(1, 1);
             o.mi_Time = 10;
             o.mi_TimeUnit = 3;
             o.mC_In = in(1);
         },
         1000},
        {"random one-shot, code 0",
         [](Engine& e) {
             auto& r = e.add<CSimFuncRandomOneShot>(1, 1);
             // Equal bounds leave one possible length, so the random block gives a pulse of
             // exactly 10 units.
             r.mui_Upper = r.mui_Lower = 10;
             r.mi_TimeUnit = 0;
             r.mC_In = in(1);
         },
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        c.add(e);
        e.start();
        inputI1(e, 1);
        ASSERT_EQ(e.bit('B', 1), 1);
        e.loaded(1)->mf_SetCurrentValue(5, 8); // the kind does not matter
        const auto& pulse = e.loadedAs<CSimFuncTimedPulse>(1);
        EXPECT_EQ(pulse.mfui_GetCurOneShot(), 8u);
        e.step(c.unitMs);
        EXPECT_EQ(pulse.mfui_GetCurOneShot(), 9u);
        // One millisecond short of the tenth unit the output must still be on. The next step
        // completes it, and the value stays at 10 because the input is still on.
        e.step(c.unitMs - 1);
        EXPECT_EQ(e.bit('B', 1), 1);
        e.step(1);
        EXPECT_EQ(e.bit('B', 1), 0);
        EXPECT_EQ(pulse.mfui_GetCurOneShot(), 10u);
    }
}

TEST(SimPulse, OneScanOnTheChosenEdge)
{
    // Mode 0 answers the falling edge, mode 1 the rising edge and mode 2 both.
    struct Case {
        unsigned mode;
        int onRise, onFall;
    } cases[] = {{0, 0, 1}, {1, 1, 0}, {2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Engine e;
        startedOnI1<CSimFuncPulse>(e, [&](CSimFuncPulse& p) {
            p.mui_Mode = c.mode;
        });
        inputI1(e, 1);
        EXPECT_EQ(e.bit('B', 1), c.onRise);
        // One more scan with the input unchanged must end the pulse, however little time passes.
        e.step();
        EXPECT_EQ(e.bit('B', 1), 0);
        inputI1(e, 0);
        EXPECT_EQ(e.bit('B', 1), c.onFall);
    }
}

TEST(SimFlicker, CycleModeTurnsOnThreeTimesThenWaitsForTheInput)
{
    Engine e;
    startedOnI1<CSimFuncFlicker>(e, [&](CSimFuncFlicker& f) {
        f.mi_OnTime = 2;
        f.mi_OffTime = 2;
        f.mi_Mode = 1;
        f.mi_Limit = 3;
        f.mi_TimeUnit = 2;
    });
    e.set('I', 1, 1);
    int turnsOn = 0, last = 0;
    // 200 steps of 20 ms make 4000 ms, enough for ten periods of 400 ms, so stopping at three is
    // due to the limit. The steps are much shorter than the 200 ms phases, so no change of the
    // output is missed.
    for (int i = 0; i < 200; ++i) {
        e.step(20);
        const int now = e.bit('B', 1);
        turnsOn += now == 1 && last == 0;
        last = now;
    }
    const auto& loaded = e.loadedAs<CSimFuncFlicker>(1);
    EXPECT_EQ(turnsOn, 3);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(loaded.mfui_GetCurTC(), 3u);
    // Taking the input away clears the cycle count.
    inputI1(e, 0);
    EXPECT_EQ(loaded.mfui_GetCurTC(), 0u);
}

TEST(SimFlicker, UnwiredInputRunsFromTheFirstScan)
{
    Engine e;
    auto& f = e.add<CSimFuncFlicker>(1, 1);
    f.mi_OnTime = 1;
    f.mi_OffTime = 1;
    f.mi_TimeUnit = 2;
    e.start();
    // The output is on straight after the start, before any step, so an input with no wire counts
    // as on.
    EXPECT_EQ(e.bit('B', 1), 1);
    e.step(100);
    EXPECT_EQ(e.bit('B', 1), 0);
    e.step(100);
    EXPECT_EQ(e.bit('B', 1), 1);
    // The count goes up each time the output turns on: once at the start and once after 200 ms.
    EXPECT_EQ(e.loadedAs<CSimFuncFlicker>(1).mfui_GetCurTC(), 2u);
}

TEST(SimRetentiveTimer, AccumulatesOverSeveralOnPeriods)
{
    Engine e;
    auto& r = e.add<CSimFuncRetTimer>(1, 1);
    r.mi_SetMajor = 0;
    r.mi_SetMinor = 2; // 0:02 in hours:minutes
    r.mC_In = in(1);
    r.mC_Reset = in(2);
    e.start();
    // Keeps the input on for six steps of 10 s, one minute in all, and then takes it away.
    auto minuteOn = [&] {
        inputI1(e, 1);
        for (int i = 0; i < 6; ++i)
            e.step(10000);
        inputI1(e, 0);
    };
    minuteOn();
    EXPECT_EQ(e.bit('B', 1), 0);
    EXPECT_EQ(e.loadedAs<CSimFuncRetTimer>(1).mfui_GetCurMinute(), 1u);
    e.step(600000); // input off: nothing accumulates
    minuteOn();
    // The second minute completes 0:02 despite the long pause. The input is already off again at
    // this check, so the output holds until the reset, which also clears the time.
    EXPECT_EQ(e.bit('B', 1), 1);
    e.set('I', 2, 1);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 0);
    EXPECT_EQ(e.loadedAs<CSimFuncRetTimer>(1).mfui_GetCurMinute(), 0u);
}

TEST(SimRandomOneShot, DrawsBetweenLowerAndUpperMinusOne)
{
    std::set<int> seen;
    // The draw is random, so many fresh engines are run. Each length must lie between 5 and 9, as
    // the upper bound 10 is left out, and at least three different lengths must turn up.
    for (int run = 0; run < 200; ++run) {
        Engine e;
        startedOnI1<CSimFuncRandomOneShot>(e, [&](CSimFuncRandomOneShot& r) {
            r.mui_Upper = 10;
            r.mui_Lower = 5;
            r.mi_TimeUnit = 1;
        });
        inputI1(e, 1);
        const int drawn = e.loadedAs<CSimFuncRandomOneShot>(1).mi_Drawn;
        ASSERT_GE(drawn, 5);
        ASSERT_LE(drawn, 9);
        seen.insert(drawn);
        // The pulse must last as long as the number drawn: for 7 units of 100 ms it is still on at
        // 699 ms and off at 700 ms.
        e.step(static_cast<std::uint64_t>(drawn) * 100 - 1);
        EXPECT_EQ(e.bit('B', 1), 1);
        e.step(1);
        EXPECT_EQ(e.bit('B', 1), 0);
    }
    EXPECT_GE(seen.size(), 3u);
}

TEST(SimRandomOneShot, GeneratorRangesHoldAtTheEdges)
{
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(CSimCode::GenerateRandomValue(7, 7), 7u);
        // A first argument below the second makes the range wrap: it runs from 32760 to 32766 and
        // goes on with 0 to 2. The first argument is the end and is itself left out.
        const unsigned wrap = CSimCode::GenerateRandomValue(3, 32760);
        EXPECT_TRUE(wrap < 3 || (wrap >= 32760 && wrap <= 32766)) << wrap;
        const unsigned top = CSimCode::GenerateRandomValue(4, 32767); // no division by zero
        EXPECT_TRUE(top < 4 || top == 32767) << top;
        // With an end of 0 nothing is left past the wrap, so 32767 is the one possible result.
        const unsigned zero = CSimCode::GenerateRandomValue(0, 32767);
        EXPECT_EQ(zero, 32767u);
    }
}

TEST(SimDelayedOneShot, FallingEdgeOptionStartsOnTheFallingEdge)
{
    Engine e;
    startedOnI1<CSimFuncDelayedOneShot>(e, [&](CSimFuncDelayedOneShot& d) {
        d.mi_Delay = 2;
        d.mi_OneShot = 3;
        d.mi_TimeUnit = 1; // 100 ms
        d.mi_StartOption = 1;
    });
    inputI1(e, 1);
    e.step(500);
    EXPECT_EQ(e.bit('B', 1), 0); // the rising edge starts nothing
    inputI1(e, 0);
    // The delay is 200 ms from the falling edge, so the output is off at 150 ms and on at 200 ms.
    // The 300 ms pulse counts from there: still on after 299 ms, off one millisecond later.
    e.step(150);
    EXPECT_EQ(e.bit('B', 1), 0);
    e.step(50);
    EXPECT_EQ(e.bit('B', 1), 1);
    e.step(299);
    EXPECT_EQ(e.bit('B', 1), 1);
    e.step(1);
    EXPECT_EQ(e.bit('B', 1), 0);
}

TEST(SimDelayedAlt, TogglesOncePerLongEnoughOnPeriod)
{
    Engine e;
    startedOnI1<CSimFuncDelayedAlt>(e, [&](CSimFuncDelayedAlt& d) {
        d.mi_Delay = 3;
        d.mi_TimeUnit = 1;
    });
    // Holds the input on for the given time and then takes it away. The checks follow the scan
    // that sees the input off, so they also show that the output keeps its state without the
    // input.
    auto onFor = [&](std::uint64_t ms) {
        inputI1(e, 1);
        e.step(ms);
        inputI1(e, 0);
    };
    // 200 ms is short of the 300 ms delay and changes nothing. The 300 ms period turns the output
    // on, and the 900 ms one turns it off again.
    onFor(200);
    EXPECT_EQ(e.bit('B', 1), 0);
    onFor(300);
    EXPECT_EQ(e.bit('B', 1), 1);
    onFor(900);
    EXPECT_EQ(e.bit('B', 1), 0);
}

TEST(SimTimers, CurrentValuesStartFromZeroAfterStopAndStart)
{
    Engine e;
    startedOnI1<CSimFuncDelay>(e, [&](CSimFuncDelay& d) {
        d.mi_OnDelay = 50;
    });
    inputI1(e, 1);
    // No unit is set here, and 1000 ms read as 10, so the default unit is 100 ms. The delay of 50
    // units is still running when the stop comes.
    e.step(1000);
    EXPECT_EQ(e.loadedAs<CSimFuncDelay>(1).mfui_GetCurOnDelay(), 10u);
    e.scan.mb_RunReq = 0;
    e.step();
    EXPECT_EQ(e.loadedAs<CSimFuncDelay>(1).mfui_GetCurOnDelay(), 0u);
    e.scan.mb_RunReq = 1;
    // The input has stayed on since before the stop, so the new run sees no edge and the value
    // remains 0.
    e.step();
    EXPECT_EQ(e.loadedAs<CSimFuncDelay>(1).mfui_GetCurOnDelay(), 0u);
}

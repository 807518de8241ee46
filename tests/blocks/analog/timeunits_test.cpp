// The time units of timers that feed an analog block: which pairs are
// locked against a unit change, the wire-delete flag by series, locks freed
// when a Schmitt trigger loses a wire, and deleted timers left alone.
#include "analogprogram.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/register.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/refresh.h"
#include "blocks/arith/register.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/logicclasses.h"
#include "common/fbdwiring.h"
#include "model/fakes.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"

#include <gtest/gtest.h>

namespace {

// Delay timer pins: 2 bit output, 3 word output. Units 1 10 ms, 2 100 ms, 3 1 s.
constexpr int kBitOut = 2;
constexpr int kWordOut = 3;

// Wiring alone is not relied on to compare units: each test wires its timers first and then calls
// unitsChanged, which sets the locks and flags it checks.
class TimeUnits : public AnalogProgram {
protected:
    // Takes units from 1 to 3. The timers share one position, as only their wiring matters here.
    CZNTFuncDelay* timer(unsigned unit)
    {
        auto* delay = add(new CZNTFuncDelay(QPoint(50, 50), 0, fbd));
        delay->mf_SetTimeUnit(int(unit));
        return delay;
    }
    // What a timer dialog does after a unit change.
    void unitsChanged() { kal::arith::UpdateTimeUnitsOfDocument(fbd); }
};

TEST_F(TimeUnits, DifferentUnitsOnPulseWidthModulationRaiseTheFlagAndLockBoth)
{
    struct Case {
        unsigned first, second;
        bool flag;
    };
    // Units 1 and 3 differ and raise the flag, 2 and 2 agree and do not. The lock is expected in
    // both cases, because changing either timer could break a pair that agrees now.
    for (const Case& c : {Case{1, 3, true}, Case{2, 2, false}}) {
        CZNTFuncDelay* a = timer(c.first);
        CZNTFuncDelay* b = timer(c.second);
        auto* pwm = add(new CZNTFuncPWM(QPoint(300, 100), 0, fbd));
        wire(a, kBitOut, pwm, 0);
        wire(b, kWordOut, pwm, 1);
        unitsChanged();
        EXPECT_EQ(pwm->mfb_GetWireDelete(), c.flag) << c.first << " " << c.second;
        EXPECT_TRUE(a->mfb_GetTimeUnitLock());
        EXPECT_TRUE(b->mfb_GetTimeUnitLock());
        // A pin records its unit counted from 0, so a timer of unit 1 gives 0 and one of unit 2
        // gives 1.
        EXPECT_EQ(pwm->mfi_GetPinTimeUnit(0), qint32(c.first) - 1);
    }
}

TEST_F(TimeUnits, OneTimerIsLockedOnTwoWordInputsButNotOnEnableAndAWordInput)
{
    CZNTFuncDelay* both = timer(2);
    auto* compare = add(new CZNTFuncCompare(QPoint(300, 100), 0, fbd));
    // One timer on inputs A and B counts as a pair and is locked, although its two ends cannot
    // differ in unit.
    wire(both, kWordOut, compare, 1);
    wire(both, kWordOut, compare, 2);
    CZNTFuncDelay* enableAndA = timer(2);
    auto* other = add(new CZNTFuncCompare(QPoint(300, 300), 0, fbd));
    // Here the bit output drives the enable pin 0, and that does not make a pair with the word
    // input.
    wire(enableAndA, kBitOut, other, 0);
    wire(enableAndA, kWordOut, other, 1);
    unitsChanged();
    EXPECT_TRUE(both->mfb_GetTimeUnitLock());
    EXPECT_FALSE(enableAndA->mfb_GetTimeUnitLock());
}

TEST_F(TimeUnits, TheCountersFlagDependsOnTheSeries)
{
    for (int series : {0, 1}) {
        // The target decides the series for the whole document, so it is set before the check
        // runs.
        fbd->mf_SetTargetPLC(series ? 3 : 0);
        CZNTFuncDelay* up = timer(1);
        CZNTFuncDelay* set = timer(3);
        auto* counter = add(new CZNTFuncUDCounter(QPoint(300, 100), 0, fbd));
        wire(up, kBitOut, counter, 0);
        wire(set, kWordOut, counter, 4);
        unitsChanged();
        // The same mismatch of units 1 and 3 raises the flag for series 1 only, while the timer is
        // locked in both.
        EXPECT_EQ(counter->mfb_GetWireDelete(), series == 1) << series;
        EXPECT_TRUE(up->mfb_GetTimeUnitLock());
    }
}

TEST_F(TimeUnits, ASchmittTriggersWireDeletionFreesOnlyTimersNoPairNeeds)
{
    // shared is in two pairs, with partner on the compare block and with own on the Schmitt
    // trigger, so losing one pair must not free it.
    CZNTFuncDelay* shared = timer(2);
    CZNTFuncDelay* partner = timer(3);
    CZNTFuncDelay* own = timer(1);
    auto* compare = add(new CZNTFuncCompare(QPoint(300, 100), 0, fbd));
    wire(shared, kWordOut, compare, 1);
    wire(partner, kWordOut, compare, 2);
    auto* schmitt = add(new CZNTFuncSchmitt(QPoint(300, 300), 0, fbd));
    wire(shared, kWordOut, schmitt, 1);
    wire(own, kWordOut, schmitt, 2);
    unitsChanged();
    // Without a lock at this point the EXPECT_FALSE below would pass without proving anything.
    ASSERT_TRUE(own->mfb_GetTimeUnitLock());
    schmitt->mf_WireDeleted(2);
    EXPECT_FALSE(own->mfb_GetTimeUnitLock());
    EXPECT_TRUE(shared->mfb_GetTimeUnitLock()) << "the compare block still needs it";
    EXPECT_TRUE(partner->mfb_GetTimeUnitLock());
    // A pin without a timer reads -1, since 0 already stands for the first unit.
    EXPECT_EQ(schmitt->mfi_GetPinTimeUnit(2), -1);
    EXPECT_EQ(schmitt->mfpC_GetSourceTimer(2), nullptr);
}

TEST_F(TimeUnits, ADeletedTimerIsNeverTouched)
{
    CZNTFuncDelay* a = timer(1);
    CZNTFuncDelay* b = timer(3);
    auto* schmitt = add(new CZNTFuncSchmitt(QPoint(300, 300), 0, fbd));
    wire(a, kWordOut, schmitt, 1);
    wire(b, kWordOut, schmitt, 2);
    unitsChanged();
    // The id is read while the timer still exists, and the timer leaves the document before it is
    // deleted.
    const int id = a->mfi_GetId();
    fbd->mf_RemoveBlockItem(id);
    delete a;
    // The trigger was not told that its wire is gone, yet it must return null and not the pointer
    // to the deleted timer.
    EXPECT_EQ(schmitt->mfpC_GetSourceTimer(1), nullptr);
    schmitt->mf_WireDeleted(2); // releases and relocks the recorded timers
    schmitt->mf_SetConnect();
    // With one timer deleted and pin 2 forgotten no pair is left, so the surviving timer has to be
    // free.
    EXPECT_FALSE(b->mfb_GetTimeUnitLock());
}

} // namespace

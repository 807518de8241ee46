/*
 * Checks the simulated clock and its summer time switching. A rule goes into the engine's header
 * before load(), which works out the start and end for the year of e.wall and sets relay M5 to
 * match. After that step(ms) moves the clock, shifts it at a switch point and updates M5. A test
 * that sets the clock after load() has to keep to the same year or have the switch points worked
 * out again.
 */
#include "simfixture.h"

#include <gtest/gtest.h>

using namespace simtest;
using kal::sim::MakeTime;

namespace {
// For code 0 the day arguments are days of the month; for code 4 they count Sundays, so (4, 3, 2,
// 11, 1) means the second Sunday of March to the first of November. Codes 1 to 3 are used without
// dates. The adjustment is in minutes.
CSimSummer rule(int code, int startMonth = 0, int startDay = 0, int endMonth = 0, int endDay = 0, int adjust = 0)
{
    CSimSummer s;
    s.mi_On = 1;
    s.ms_Rule = static_cast<std::int16_t>(code);
    s.ms_StartMonth = static_cast<std::int16_t>(startMonth);
    s.ms_StartDay = static_cast<std::int16_t>(startDay);
    s.ms_EndMonth = static_cast<std::int16_t>(endMonth);
    s.ms_EndDay = static_cast<std::int16_t>(endDay);
    s.ms_Adjust = static_cast<std::int16_t>(adjust);
    return s;
}

void setClock(Engine& e, int y, int mo, int d, int h, int mi, int s)
{
    const std::uint16_t words[6] = {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(mo),
                                    static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(h),
                                    static_cast<std::uint16_t>(mi), static_cast<std::uint16_t>(s)};
    e.scan.mf_SetTime(words);
}

std::vector<int> clockWords(const Engine& e)
{
    std::uint16_t w[6];
    e.scan.mf_GetTime(w);
    return {w[0], w[1], w[2], w[3], w[4], w[5]};
}
} // namespace

// The end is given in summer time and so includes the adjustment: the fixed rule with 30 minutes
// starts at 02:00 but ends at 02:30.
TEST(SimSummerTime, StartAndEndOfEveryRuleOverTwoYears)
{
    struct Case {
        const char* name;
        CSimSummer rule;
        int year;
        std::int64_t start, end;
    } cases[] = {
        {"fixed", rule(0, 4, 15, 9, 30, 30), 2026, MakeTime(2026, 4, 15, 2, 0, 0), MakeTime(2026, 9, 30, 2, 30, 0)},
        {"fixed", rule(0, 4, 15, 9, 30, 30), 2027, MakeTime(2027, 4, 15, 2, 0, 0), MakeTime(2027, 9, 30, 2, 30, 0)},
        {"UK", rule(1), 2026, MakeTime(2026, 3, 29, 1, 0, 0), MakeTime(2026, 10, 25, 2, 0, 0)},
        {"UK", rule(1), 2027, MakeTime(2027, 3, 28, 1, 0, 0), MakeTime(2027, 10, 31, 2, 0, 0)},
        {"US", rule(2), 2026, MakeTime(2026, 4, 5, 2, 0, 0), MakeTime(2026, 10, 25, 3, 0, 0)},
        {"US", rule(2), 2027, MakeTime(2027, 4, 4, 2, 0, 0), MakeTime(2027, 10, 31, 3, 0, 0)},
        {"EU", rule(3), 2026, MakeTime(2026, 3, 29, 1, 0, 0), MakeTime(2026, 10, 25, 2, 0, 0)},
        {"EU", rule(3), 2027, MakeTime(2027, 3, 28, 1, 0, 0), MakeTime(2027, 10, 24, 2, 0, 0)},
        {"Sundays", rule(4, 3, 2, 11, 1, 60), 2026, MakeTime(2026, 3, 8, 2, 0, 0), MakeTime(2026, 11, 1, 3, 0, 0)},
        {"Sundays", rule(4, 3, 2, 11, 1, 60), 2027, MakeTime(2027, 3, 14, 2, 0, 0), MakeTime(2027, 11, 7, 3, 0, 0)},
        // The 29th of February 2026 is the 1st of March, a Sunday; a sixth Sunday does not exist.
        {"Sundays past the month", rule(4, 2, 5, 2, 6), 2026, MakeTime(2026, 3, 1, 2, 0, 0), MakeTime(2026, 3, 3, 2, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.year);
        Engine e;
        // A wall time in January lets load() pick the year under test with both switch points
        // still ahead.
        e.wall = MakeTime(c.year, 1, 10, 12, 0, 0);
        e.header.mC_Summer = c.rule;
        e.load();
        EXPECT_EQ(e.scan.mfC_GetSummer(), c.start);
        EXPECT_EQ(e.scan.mfC_SetWinter(), c.end);
    }
}

TEST(SimSummerTime, UnknownRuleSwitchesSummerTimeOff)
{
    Engine e;
    e.header.mC_Summer = rule(9);
    e.load();
    // rule() sets mi_On to 1, so the 0 can only come from loading.
    EXPECT_EQ(e.scan.mC_Header.mC_Summer.mi_On, 0);
}

TEST(SimSummerTime, RelayAtLoadFollowsTheClock)
{
    struct Case {
        std::int64_t wall;
        CSimSummer rule;
        int m05;
    } cases[] = {
        {MakeTime(2026, 7, 1, 0, 0, 0), rule(3), 1},
        {MakeTime(2026, 12, 1, 0, 0, 0), rule(3), 0},
        // Southern rule: start after end in the year.
        {MakeTime(2026, 1, 15, 0, 0, 0), rule(0, 10, 1, 3, 1), 1},
        {MakeTime(2026, 6, 15, 0, 0, 0), rule(0, 10, 1, 3, 1), 0},
    };
    for (const Case& c : cases) {
        Engine e;
        e.wall = c.wall;
        e.header.mC_Summer = c.rule;
        e.load();
        EXPECT_EQ(e.bit('M', 5), c.m05);
    }
}

TEST(SimSummerTime, ClockMovesForwardAndBackOnce)
{
    Engine e;
    e.header.mC_Summer = rule(3);
    e.load();
    setClock(e, 2026, 3, 29, 0, 59, 30);
    // These calls have to follow setClock(), so that the switch points and M5 rest on the time
    // just set and not on the one used by load().
    e.scan.mf_SetSummer();
    e.scan.mf_SetWinter();
    e.scan.mf_InitM05();
    e.step(30000);
    // 00:59:30 plus 30 s reaches the start at 01:00, and the clock jumps to 02:00. The rule was
    // built with an adjustment of 0, yet the hour is added; under the fixed rule 0 means no shift.
    EXPECT_EQ(clockWords(e), (std::vector<int>{2026, 3, 29, 2, 0, 0}));
    EXPECT_EQ(e.bit('M', 5), 1);

    setClock(e, 2026, 10, 25, 1, 59, 30);
    e.step(30000);
    EXPECT_EQ(clockWords(e), (std::vector<int>{2026, 10, 25, 1, 0, 0}));
    EXPECT_EQ(e.bit('M', 5), 0);
    // The repeated hour ends at 02:00 again without a second change.
    for (int i = 0; i < 60; ++i)
        e.step(60000);
    // The 60 steps of one minute lead from 01:00 to 02:00; a second change would show 01:00 here.
    EXPECT_EQ(clockWords(e), (std::vector<int>{2026, 10, 25, 2, 0, 0}));
}

TEST(SimSummerTime, ZeroAdjustmentKeepsTheClockButSwitchesTheRelay)
{
    Engine e;
    e.header.mC_Summer = rule(0, 5, 1, 9, 1, 0);
    e.wall = MakeTime(2026, 4, 30, 12, 0, 0);
    e.load();
    // The wall time was already in 2026, so the start worked out by load() still holds and needs
    // no new calculation.
    setClock(e, 2026, 5, 1, 1, 59, 59);
    e.step(1000);
    EXPECT_EQ(clockWords(e), (std::vector<int>{2026, 5, 1, 2, 0, 0}));
    EXPECT_EQ(e.bit('M', 5), 1);
}

TEST(SimSummerTime, NewYearRecomputesTheSwitchPoints)
{
    Engine e;
    e.header.mC_Summer = rule(1);
    e.wall = MakeTime(2026, 12, 31, 23, 59, 0);
    e.load();
    // The minute ends at midnight, and the step itself has to renew the switch points, as nothing
    // else is called.
    e.step(60000);
    EXPECT_EQ(clockWords(e)[0], 2027);
    EXPECT_EQ(e.scan.mfC_GetSummer(), MakeTime(2027, 3, 28, 1, 0, 0));
}

TEST(SimClock, SpeedFactorAdvancesTheClock)
{
    Engine e;
    e.load();
    // At factor 60 a step of 1000 ms counts as 60 s, which takes the clock from 12:00:00 to
    // 12:01:00.
    e.scan.mf_SetAdvance(60);
    setClock(e, 2026, 6, 1, 12, 0, 0);
    e.step(1000);
    EXPECT_EQ(clockWords(e), (std::vector<int>{2026, 6, 1, 12, 1, 0}));
    EXPECT_TRUE(e.scan.mfb_MinuteChanged());
}

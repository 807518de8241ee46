/*
 * Runs time switch, message, compare and display blocks in a simulated engine and checks the
 * output bits they produce. A test adds its blocks to an Engine, fills in their rows or inputs,
 * then calls start() before it steps simulated time and reads the bits back. The time tests set
 * either the engine's wall clock before the start or the scan's clock while it runs.
 */
#include "sim/simcontrol.h"
#include "sim/simdisplay.h"
#include "sim/simtimeswitch.h"
#include "simfixture.h"

#include <gtest/gtest.h>

using namespace simtest;
using kal::sim::MakeTime;

namespace {
// Builds a row of kind 0 for the given weekdays. They index mi_Weekday from 0 for Sunday, so {1}
// is Monday and {3} Wednesday; the index isn't checked here, so keep to 0 to 6.
CSimclkRowInfo weekly(std::initializer_list<int> weekdays, int hour, int minute, int action)
{
    CSimclkRowInfo row;
    row.mi_Kind = 0;
    for (int d : weekdays)
        row.mi_Weekday[d] = 1;
    // With all week flags set, the weekday and the time decide when the row applies.
    for (int& w : row.mi_Week)
        w = 1;
    row.mi_Hour = hour;
    row.mi_Minute = minute;
    row.mi_Action = action;
    return row;
}

CSimclkRowInfo dated(int year, int month, int day, int hour, int minute, int action)
{
    CSimclkRowInfo row;
    row.mi_Kind = 1;
    row.mi_Year = year;
    row.mi_Month = month;
    row.mi_Day = day;
    row.mi_Hour = hour;
    row.mi_Minute = minute;
    row.mi_Action = action;
    return row;
}

// Runs the engine minute by minute, with a second scan in each minute so the
// block has seen the minute that the clock shows.
template <class Check> void everyMinute(Engine& e, int minutes, Check check)
{
    for (int i = 0; i < minutes; ++i) {
        e.step(60000);
        e.step(10);
        // The fields run year, month, day, hour, minute, second, so indexes 2 to 4 are the day,
        // hour and minute.
        std::uint16_t t[6];
        e.scan.mf_GetTime(t);
        check(t[2], t[3], t[4]);
    }
}
} // namespace

TEST(SimTimeSwitch, WeeklyRowsOverSimulatedDays)
{
    Engine e;
    e.wall = MakeTime(2026, 5, 31, 23, 58, 0); // a Sunday
    auto& rtc = e.add<CSimFuncRTC>(1, 1);
    rtc.mC_Rows = {weekly({1}, 8, 0, 1), weekly({1}, 17, 0, 0)};
    e.start();
    EXPECT_EQ(e.bit('B', 1), 0);
    int changes = 0, last = 0;
    everyMinute(e, 9 * 24 * 60, [&](int day, int hour, int minute) {
        // The run covers nine days from Sunday 31 May, so its Mondays are 1 and 8 June.
        const bool monday = day == 1 || day == 8;
        const int expected = monday && hour >= 8 && hour < 17 ? 1 : 0;
        ASSERT_EQ(e.bit('B', 1), expected) << "June " << day << " " << hour << ":" << minute;
        changes += e.bit('B', 1) != last;
        last = e.bit('B', 1);
    });
    // Two Mondays, with one change at 8:00 and one at 17:00, make four.
    EXPECT_EQ(changes, 4);
}

TEST(SimTimeSwitch, DatedRowReplacesTheWeeklyRowsForTheWholeDay)
{
    Engine e;
    e.wall = MakeTime(2026, 12, 24, 8, 0, 0);
    auto& rtc = e.add<CSimFuncRTC>(1, 1);
    const std::initializer_list<int> everyDay = {0, 1, 2, 3, 4, 5, 6};
    rtc.mC_Rows = {weekly(everyDay, 9, 0, 1), weekly(everyDay, 9, 30, 0),
                   dated(2054, 12, 25, 10, 0, 1),  // every 25 December
                   dated(2027, 12, 26, 9, 0, 0)};  // another year: never today
    e.start();
    std::vector<std::pair<int, int>> switched; // (day, hh*100+mm) of each change
    int last = 0;
    everyMinute(e, 50 * 60, [&](int day, int hour, int minute) {
        if (e.bit('B', 1) != last)
            switched.emplace_back(day, hour * 100 + minute);
        last = e.bit('B', 1);
    });
    // On the 25th the dated row suppresses both weekly rows, so the output goes ON at 10:00 and
    // stays ON overnight. On the 26th the weekly ON at 9:00 therefore changes nothing, and 9:30 is
    // the next change.
    const std::vector<std::pair<int, int>> expected = {{24, 900}, {24, 930}, {25, 1000}, {26, 930}};
    EXPECT_EQ(switched, expected);
}

TEST(SimTimeSwitch, OffWinsOverOnAtTheSameMinute)
{
    for (bool datedRows : {false, true}) {
        SCOPED_TRACE(datedRows ? "dated" : "weekly");
        Engine e;
        e.wall = MakeTime(2026, 6, 1, 7, 59, 0);
        auto& rtc = e.add<CSimFuncRTC>(1, 1);
        if (datedRows)
            rtc.mC_Rows = {dated(2026, 6, 1, 8, 0, 0), dated(2026, 6, 1, 8, 0, 1), dated(2026, 6, 1, 7, 0, 1)};
        else
            rtc.mC_Rows = {weekly({1}, 8, 0, 0), weekly({1}, 8, 0, 1), weekly({1}, 7, 59, 1)};
        e.start();
        // The weekly set has an ON row for 7:59, the starting minute, so the output is ON at once.
        // The dated ON row for 7:00 has already passed and isn't made up for.
        EXPECT_EQ(e.bit('B', 1), datedRows ? 0 : 1);
        // Forced ON, so that the final 0 must come from the OFF row at 8:00 in both cases.
        e.set('B', 1, 1);
        everyMinute(e, 2, [](int, int, int) {});
        EXPECT_EQ(e.bit('B', 1), 0);
    }
}

TEST(SimTimeSwitch, ClockSetByThePortIsEvaluatedAtOnce)
{
    Engine e;
    auto& rtc = e.add<CSimFuncRTC>(1, 1);
    rtc.mC_Rows = {weekly({3}, 6, 30, 1)}; // Wednesday 06:30
    e.start();
    e.step();
    const std::uint16_t wednesday[6] = {2026, 6, 3, 6, 30, 20};
    e.scan.mf_SetTime(wednesday);
    e.step(10);
    EXPECT_EQ(e.bit('B', 1), 1);
    // Between two evaluations the output holds whatever sets it.
    e.set('B', 1, 0);
    // Still 06:30, so the matching row doesn't switch the output ON a second time.
    e.step(10);
    EXPECT_EQ(e.bit('B', 1), 0);
}

TEST(SimMessages, RemoteCommandValueFeedsOtherBlocksAndClears)
{
    Engine e;
    auto& smr = e.add<CSimFuncSMR>(5, 5);
    smr.mC_Clear = in(1);
    auto& cmp = e.add<CSimFuncCompare>(6, 6);
    cmp.mi_Operator = 2;
    // The comparison and the display read the same value of block 5; the other operand is the
    // constant 123.
    cmp.mC_A.SetDevicePara(5, 'B', 5, 51);
    cmp.mC_B.SetDevicePara(-1, 0, 0, 123);
    auto& display = e.add<CSimFuncDisplay>(7, 7);
    display.mC_Word.SetDevicePara(5, 'B', 5, 51);
    e.start();
    EXPECT_EQ(e.bit('B', 6), 0);
    e.scan.m_ThreadSimCode[5]->mf_SetCurrentValue(0, 123);
    e.set('B', 5, 1); // the port forces the output
    e.step();
    EXPECT_EQ(e.bit('B', 6), 1);
    EXPECT_EQ(QByteArray(e.scan.m_LCDRK1buff[0], 6), QByteArray("   123"));
    EXPECT_EQ(e.bit('B', 5), 1);
    e.set('I', 1, 1);
    e.step();
    EXPECT_EQ(e.loadedAs<CSimFuncSMR>(5).mfui_GetCurOutput(), 0u);
    EXPECT_EQ(e.bit('B', 5), 0);
}

TEST(SimMessages, CallDetectionStaysOffUnlessForced)
{
    Engine e;
    auto& call = e.add<CSimFuncCallDetect>(1, 1);
    call.mC_Clear = in(1);
    e.start();
    e.step();
    EXPECT_EQ(e.bit('B', 1), 0);
    e.set('B', 1, 1);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 1);
    e.set('I', 1, 1);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 0);
}

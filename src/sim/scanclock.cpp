// The simulated real-time clock: calendar arithmetic, the summer-time switch
// points of each rule and the clock change at their minute.
#include "sim/scan.h"

using namespace kal::sim;

namespace {
// Days since 1970-01-01, negative before it. For that date itself the year becomes 1969, era 4,
// yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 = 0.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d)
{
    // Years are counted from March, which puts the leap day at the end of the year, where it
    // shifts no other month.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int yearOf(std::int64_t t)
{
    int y, mo, d, h, mi, s;
    SplitTime(t, y, mo, d, h, mi, s);
    return y;
}

// The day among first..last (stepping by one in either direction) that is
// the first Sunday met.
std::int64_t sundayAmong(int year, int month, int first, int last, int hour)
{
    // The callers' ranges span at least seven days, so a Sunday is always met. Counting down from
    // 31 finds the last one: March 2023 stops at the 26th.
    const int step = first <= last ? 1 : -1;
    std::int64_t t = 0;
    for (int day = first;; day += step) {
        t = MakeTime(year, month, day, hour, 0, 0);
        if (WeekdayOf(t) == 0 || day == last)
            break;
    }
    return t;
}

// The n-th Sunday counting from the 1st to the 31st; past the last Sunday
// the 31st as the calendar normalises it.
std::int64_t nthSunday(int year, int month, int n, int hour)
{
    // For n = 4 in October 2023 the Sundays 1, 8, 15 and 22 are counted and the 22nd is returned.
    int count = 0;
    std::int64_t t = 0;
    for (int day = 1; day <= 31; ++day) {
        t = MakeTime(year, month, day, hour, 0, 0);
        if (WeekdayOf(t) == 0 && ++count == n)
            break;
    }
    return t;
}
} // namespace

namespace kal::sim {
std::int64_t MakeTime(int year, int month, int day, int hour, int minute, int second)
{
    // Out-of-range months and days roll over as a calendar would.
    const std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
    // Month 14 of 2023 gives m0 = 13, so the year becomes 2024 and the month 2; month 0 is
    // December of the year before.
    const std::int64_t y = year + FloorDiv(m0, 12);
    const std::int64_t m = m0 - FloorDiv(m0, 12) * 12 + 1;
    // The day is added as a plain offset from the 1st, so April 31 comes out as May 1.
    const std::int64_t days = daysFromCivil(y, m, 1) + (static_cast<std::int64_t>(day) - 1);
    return days * 86400 + static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second;
}

void SplitTime(std::int64_t t, int& year, int& month, int& day, int& hour, int& minute, int& second)
{
    // Rounding down keeps the rest between 0 and 86399 for negative times too: t = -1 gives day -1
    // and 23:59:59.
    const std::int64_t days = FloorDiv(t, 86400);
    std::int64_t rest = t - days * 86400;
    hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    minute = static_cast<int>(rest / 60);
    second = static_cast<int>(rest % 60);
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. On the era's last day, 146096 - 100 + 4
    // - 1 = 145999 gives year 399; without the last term it would be 400, outside the era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March = 0, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}
} // namespace kal::sim

void CScan::mf_RTC2R11()
{
    int y, mo, d, h, mi, s;
    SplitTime(mll_SimClock, y, mo, d, h, mi, s);
    ms_R[11] = static_cast<std::int16_t>(y);
    ms_R[12] = static_cast<std::int16_t>(mo);
    ms_R[13] = static_cast<std::int16_t>(d);
    ms_R[14] = static_cast<std::int16_t>(h);
    ms_R[15] = static_cast<std::int16_t>(mi);
    ms_R[16] = static_cast<std::int16_t>(s);
}

// Reads the registers, not the clock value, so a value written to R11 to R16 by mf_SetWordImage is
// what comes out.
void CScan::mf_GetTime(std::uint16_t out[6]) const
{
    for (int i = 0; i < 6; ++i)
        out[i] = static_cast<std::uint16_t>(ms_R[11 + i]);
}

void CScan::mf_SetTime(const std::uint16_t in[6])
{
    mll_CreateTime = MakeTime(in[0], in[1], in[2], in[3], in[4], in[5]);
    mll_SimClock = mll_CreateTime;
    // Moves together with mll_CreateTime, since mf_CopyRTC adds the time elapsed since this tick
    // to that base. mull_StartTickCount is left alone, so the blocks' time does not jump when the
    // clock is set.
    mull_StartClockCount = m_Ticks();
    mf_RTC2R11();
}

void CScan::mf_SetClock(std::int64_t clock)
{
    int y, mo, d, h, mi, s;
    SplitTime(clock, y, mo, d, h, mi, s);
    const std::uint16_t words[6] = {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(mo),
                                    static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(h),
                                    static_cast<std::uint16_t>(mi), static_cast<std::uint16_t>(s)};
    mf_SetTime(words);
}

void CScan::mf_SetSummer()
{
    CSimSummer& rule = mC_Header.mC_Summer;
    if (rule.mi_On == 0)
        return;
    const int year = yearOf(mll_SimClock);
    switch (rule.ms_Rule) {
    case 0: mll_SummerStart = MakeTime(year, rule.ms_StartMonth, rule.ms_StartDay, 2, 0, 0); break;
    case 1:
    case 3: mll_SummerStart = sundayAmong(year, 3, 31, 21, 1); break;
    case 2: mll_SummerStart = sundayAmong(year, 4, 1, 9, 2); break;
    // Here ms_StartDay is not a date but which Sunday of the month is meant.
    case 4: mll_SummerStart = nthSunday(year, rule.ms_StartMonth, rule.ms_StartDay, 2); break;
    default: rule.mi_On = 0; break;
    }
}

void CScan::mf_SetWinter()
{
    CSimSummer& rule = mC_Header.mC_Summer;
    if (rule.mi_On == 0)
        return;
    const int year = yearOf(mll_SimClock);
    // The end is compared with a clock that still shows summer time, so for rules 0 and 4 the
    // shift is added: with 60 minutes, 2:00 becomes 3:00.
    const std::int64_t adjust = static_cast<std::int64_t>(rule.ms_Adjust) * 60;
    switch (rule.ms_Rule) {
    case 0: mll_SummerEnd = MakeTime(year, rule.ms_EndMonth, rule.ms_EndDay, 2, 0, 0) + adjust; break;
    case 1: mll_SummerEnd = sundayAmong(year, 10, 31, 21, 2); break;
    case 2: mll_SummerEnd = sundayAmong(year, 10, 31, 21, 3); break;
    case 3: mll_SummerEnd = nthSunday(year, 10, 4, 2); break;
    case 4: mll_SummerEnd = nthSunday(year, rule.ms_EndMonth, rule.ms_EndDay, 2) + adjust; break;
    default: rule.mi_On = 0; break;
    }
}

void CScan::mf_SetSwitchPoints()
{
    // Both points must be known before mf_InitM05 compares the clock with them.
    mf_SetWinter();
    mf_SetSummer();
    mf_InitM05();
}

void CScan::mf_InitM05()
{
    if (mC_Header.mC_Summer.mi_On == 0)
        return;
    const std::int64_t c = mll_SimClock;
    // When summer time runs over the new year, the test is turned round: with the end in April and
    // the start in October, July gives 0 and January gives 1.
    if (mll_SummerStart < mll_SummerEnd)
        mB_M[5] = mll_SummerStart <= c && c <= mll_SummerEnd ? 1 : 0;
    else
        mB_M[5] = mll_SummerEnd <= c && c <= mll_SummerStart ? 0 : 1;
}

// Called when the minute changed. A switch point passed since the last
// update counts (with a speed factor the clock skips seconds). The
// switch happens once per point: forward only while winter time is shown and
// back only while summer time is, so the repeated hour after the change back
// does not change the clock again.
void CScan::mf_AdvanceClock()
{
    const CSimSummer& rule = mC_Header.mC_Summer;
    if (rule.mi_On == 0 || mb_MinuteChanged == 0)
        return;
    const std::int64_t shift = rule.ms_Rule >= 1 && rule.ms_Rule <= 3 ? 3600 : static_cast<std::int64_t>(rule.ms_Adjust) * 60;
    const std::int64_t c = mll_SimClock;
    const std::int64_t before = mll_ClockBefore;
    // The earlier end is excluded, so a point counts in one update only: a step from 01:59:50 to
    // 02:00:50 reaches 02:00:00, the next step does not.
    auto reached = [&](std::int64_t point) { return before < point && point <= c; };
    if (mB_M[5] == 0 && reached(mll_SummerStart)) {
        mB_M[5] = 1;
        mf_SetClock(c + shift);
    } else if (mB_M[5] == 1 && reached(mll_SummerEnd)) {
        mB_M[5] = 0;
        mf_SetClock(c - shift);
    }
}

void CScan::mf_CopyRTC()
{
    // Taken from the registers before mf_RTC2R11 overwrites them, to detect the change below.
    const int minute = ms_R[15];
    const int year = ms_R[11];
    mb_MinuteChanged = 0;
    const std::uint64_t now = m_Ticks();
    const std::uint64_t since = now >= mull_StartClockCount ? now - mull_StartClockCount : 0;
    // Worked out from the base each time rather than added up per scan, so the cut-off fractions
    // do not accumulate: 2500 ms at factor 4 are 10 seconds.
    const std::int64_t elapsed = static_cast<std::int64_t>(since * mui_Advance.load() / 1000);
    const std::int64_t clock = mll_CreateTime + elapsed;
    if (clock == mll_SimClock)
        return;
    mll_ClockBefore = mll_SimClock;
    mll_SimClock = clock;
    mf_RTC2R11();
    if (ms_R[15] != minute) {
        mb_MinuteChanged = 1;
        mf_AdvanceClock();
    }
    // The switch points hold for one year only, so a new year needs its own; M05 keeps its value.
    if (ms_R[11] != year) {
        mf_SetWinter();
        mf_SetSummer();
    }
}

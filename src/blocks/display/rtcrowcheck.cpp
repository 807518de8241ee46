/*
 * Passes or refuses a row by its stored numbers alone and changes nothing: the time is tested
 * first, then the weekly flags or the date, as the row type selects.
 */
#include "blocks/display/rtcrowcheck.h"

#include <QDate>

#include <algorithm>

namespace kal::display {

bool RtcDayFitsMonth(int day, int month)
{
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return false;
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30)
        return false;
    return !(month == 2 && day > 29);
}

bool RtcRowIsSettable(const CZNTrtcRowInfo& row)
{
    if (row.m_nHour < 0 || row.m_nHour > 23 || row.m_nMinute < 0 || row.m_nMinute > 59)
        return false;
    const auto set = [](int flag) { return flag != 0; };
    if (row.m_nRowType == 0)
        return std::any_of(row.m_nWeekDay.begin(), row.m_nWeekDay.end(), set)
            && std::any_of(row.m_nWeekOfMonth.begin(), row.m_nWeekOfMonth.end(), set);
    // Month 0 repeats every month, so days 1 to 31 all pass; in a yearly row 29 February passes
    // and 30 February does not.
    if (row.m_nYear == CZNTrtcRowInfo::kRepeatYear)
        return row.m_nMonth == 0 ? row.m_nDay >= 1 && row.m_nDay <= 31 : RtcDayFitsMonth(row.m_nDay, row.m_nMonth);
    return row.m_nYear >= kFirstRowYear && row.m_nYear <= kLastRowYear
        && QDate(row.m_nYear, row.m_nMonth, row.m_nDay).isValid();
}

} // namespace kal::display

#pragma once
// The texts a time-switch row is shown with: in the block's parameter
// list, in the time-switch dialog's grid and in CSV files.
#include "model/rtcrowinfo.h"

#include <QString>

namespace kal::display {

// A row's day flags are Sunday first; day i of a Monday-first week is flag kFlagOfDay[i].
inline constexpr int kFlagOfDay[7] = {1, 2, 3, 4, 5, 6, 0};

// "7 : 05", "12 : 30".
QString RtcTimeText(int hour, int minute);
QString RtcOnOffText(int onOff);
// Month 1..12 as "Январь" ... "Декабрь"; empty for any other value.
QString RtcMonthName(int month);
// "Каждый месяц  15 " (month 0), "Каждый год  1  Январь" (year 2054 with a
// month); empty otherwise.
QString RtcRepeatingDateText(int day, int month, int year);
// A date row's date: a single date in `dateFormat` (0 year/month/day,
// 1 day.month.year, 2 month/day/year), else the repeating text.
QString RtcDateText(const CZNTrtcRowInfo& row, int dateFormat);
// A weekly row's days, Sunday first; "ЕЖЕДНЕВНО" for all seven.
QString RtcDaysText(const CZNTrtcRowInfo& row);
// A weekly row's weeks: "ЕЖЕНЕДЕЛЬНО" for all five, else "1,3,НЕДЕЛЯ(ЛИ)".
QString RtcWeeksText(const CZNTrtcRowInfo& row);

// The four texts of a row's grid line and CSV fields.
struct ZNTRtcRowTexts {
    QString onOff, time, date, week;
};
ZNTRtcRowTexts RtcRowTexts(const CZNTrtcRowInfo& row, int dateFormat);

inline bool RtcIsDateRow(const CZNTrtcRowInfo& row) { return row.m_nRowType == 1; }
bool RtcIsEveryDay(const CZNTrtcRowInfo& row);
bool RtcIsEveryWeek(const CZNTrtcRowInfo& row);

} // namespace kal::display

/*
 * Puts a row's numbers into the words shown for it. RtcRowTexts joins the pieces and picks the
 * date texts or the day and week texts by the kind of row; the smaller functions can also be
 * called alone, as the row dialogs do. Nothing is stored between calls.
 */
#include "blocks/display/rtctexts.h"

#include "model/doc.h"
#include "platform/strings.h"

#include <algorithm>

namespace kal::display {

using kal::platform::LoadString;

namespace {
// Day words in the row's flag order, Sunday first.
constexpr unsigned kSundayFirstDayWords[7] = {32876, 32850, 32851, 32859, 32863, 32864, 32866};
} // namespace

QString RtcTimeText(int hour, int minute)
{
    // Only the minute is padded: 9 and 5 give "9 : 05".
    return minute < 10 ? QString::asprintf("%d : 0%d", hour, minute) : QString::asprintf("%d : %d", hour, minute);
}

QString RtcOnOffText(int onOff) { return onOff == 1 ? QStringLiteral("ON") : QStringLiteral("OFF"); }

QString RtcMonthName(int month)
{
    // Month 1 loads string 33030 and month 12 string 33041; other numbers give an empty text.
    return month >= 1 && month <= 12 ? LoadString(unsigned(33029 + month)) : QString();
}

QString RtcRepeatingDateText(int day, int month, int year)
{
    // Month 0 decides before the year is looked at; a single date falls through to the empty text.
    if (month == 0)
        return QStringLiteral("%1  %2 ").arg(LoadString(33042)).arg(day);
    if (year == CZNTrtcRowInfo::kRepeatYear && month >= 1 && month <= 12)
        return QStringLiteral("%1  %2  %3").arg(LoadString(33043)).arg(day).arg(RtcMonthName(month));
    return {};
}

QString RtcDateText(const CZNTrtcRowInfo& row, int dateFormat)
{
    if (row.m_nMonth != 0 && row.m_nYear != CZNTrtcRowInfo::kRepeatYear)
        return CZNTDoc::mfC_FormatDate(row.m_nDay, row.m_nMonth, row.m_nYear, dateFormat);
    return RtcRepeatingDateText(row.m_nDay, row.m_nMonth, row.m_nYear);
}

bool RtcIsEveryDay(const CZNTrtcRowInfo& row)
{
    return std::all_of(row.m_nWeekDay.begin(), row.m_nWeekDay.end(), [](qint32 f) { return f == 1; });
}

bool RtcIsEveryWeek(const CZNTrtcRowInfo& row)
{
    return std::all_of(row.m_nWeekOfMonth.begin(), row.m_nWeekOfMonth.end(), [](qint32 f) { return f == 1; });
}

QString RtcDaysText(const CZNTrtcRowInfo& row)
{
    if (RtcIsEveryDay(row))
        return LoadString(32886);
    QString text;
    // Words follow the flag order, so Sunday leads when it is set.
    for (int d = 0; d < 7; ++d)
        if (row.m_nWeekDay[size_t(d)] == 1)
            text += LoadString(kSundayFirstDayWords[d]);
    return text;
}

QString RtcWeeksText(const CZNTrtcRowInfo& row)
{
    if (RtcIsEveryWeek(row))
        return LoadString(32878);
    QString text;
    // Weeks 1 and 3 give "1,3," before the closing word; with no week set, that word stands alone.
    for (int w = 0; w < 5; ++w)
        if (row.m_nWeekOfMonth[size_t(w)] == 1)
            text += QStringLiteral("%1,").arg(w + 1);
    return text + LoadString(32877);
}

ZNTRtcRowTexts RtcRowTexts(const CZNTrtcRowInfo& row, int dateFormat)
{
    ZNTRtcRowTexts t;
    t.onOff = RtcOnOffText(row.m_nOnOff);
    t.time = RtcTimeText(row.m_nHour, row.m_nMinute);
    if (RtcIsDateRow(row)) {
        t.date = RtcDateText(row, dateFormat);
        // A date row has no weeks, so this column gets the same fixed string 32887 that the date
        // dialog stores.
        t.week = LoadString(32887);
    } else {
        t.date = RtcDaysText(row);
        t.week = RtcWeeksText(row);
    }
    return t;
}

} // namespace kal::display

// The time switch: its rows are evaluated once per simulated minute.
#include "sim/simtimeswitch.h"

#include "sim/scan.h"

using kal::sim::FloorDiv;
using kal::sim::WeekdayOf;

// Switches an output by calendar rows, and carries two message blocks that act on their clearing
// input. The time switch turns the simulated clock into a minute number and, when that changes,
// tests its rows with the date and week matchers. A matching row writes the output once, and
// between matches nothing is written, so the output holds. The message blocks share mfb_Clear,
// which must run before mf_BeginStep.
bool CSimclkRowInfo::mfb_DateMatches(int year, int month, int day) const
{
    const bool everyYear = mi_Year == kEveryYear;
    // Month 0 is a wildcard only together with kEveryYear: such a row with day 15 matches the 15th
    // of every month.
    return (mi_Year == year || everyYear) && (mi_Month == month || (everyYear && mi_Month == 0)) && mi_Day == day;
}

bool CSimclkRowInfo::mfb_WeekMatches(int weekday, int weekOfMonth) const
{
    // The range checks come first because both values index fixed arrays.
    return weekday >= 0 && weekday < 7 && weekOfMonth >= 0 && weekOfMonth < 5 && mi_Week[weekOfMonth] != 0 &&
           mi_Weekday[weekday] != 0;
}

void CSimFuncRTC::mf_Execute()
{
    mf_BeginStep();
    const std::int64_t minute = FloorDiv(mpC_Scan->mfC_GetSimRTC(), 60);
    // mf_PreExecute sets the stored minute to -1, so the first scan evaluates without waiting for
    // a minute change.
    if (mpC_Scan->mfb_MinuteChanged() || minute != mll_LastMinute) {
        mll_LastMinute = minute;
        mf_Evaluate();
    }
    mf_EndStep();
}

// Dated rows whose date is today replace the weekly rows for the whole day;
// at one minute the off rows act after the on rows, so off wins.
void CSimFuncRTC::mf_Evaluate()
{
    std::uint16_t t[6];
    mpC_Scan->mf_GetTime(t);
    const int year = t[0], month = t[1], day = t[2], hour = t[3], minute = t[4];
    const int weekday = WeekdayOf(mpC_Scan->mfC_GetSimRTC());
    // Days 1-7 give 0, day 8 gives 1 and day 29 gives 4, the index into mi_Week.
    const int week = (day - 1) / 7;
    auto atThisMinute = [&](const CSimclkRowInfo& row) { return row.mi_Hour == hour && row.mi_Minute == minute; };

    bool datedToday = false;
    for (int action : {1, 0})
        for (const CSimclkRowInfo& row : mC_Rows) {
            if (row.mi_Kind == 0 || !row.mfb_DateMatches(year, month, day))
                continue;
            // Set before the time and action are tested, so a dated row for another hour still
            // suppresses the weekly rows.
            datedToday = true;
            if (row.mi_Action == action && atThisMinute(row))
                mf_WriteOutput(action);
        }
    if (datedToday)
        return;
    for (int action : {1, 0})
        for (const CSimclkRowInfo& row : mC_Rows)
            if (row.mi_Kind != 1 && row.mi_Action == action && atThisMinute(row) && row.mfb_WeekMatches(weekday, week))
                mf_WriteOutput(action);
}

void CSimFuncRTC::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncRTC*>(&other))
        mC_Rows = o->mC_Rows;
}

// ---- SMS remote command and call detection --------------------------------------

void CSimFuncMessage::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncMessage*>(&other)) {
        mC_Pin0 = o->mC_Pin0;
        mC_Clear = o->mC_Clear;
        mf_MarkKey(mC_Pin0);
        mf_MarkKey(mC_Clear);
    }
}

int CSimFuncMessage::mfi_GetDependId(int index) const
{
    return index == 0 ? mC_Pin0.mi_SourceId : index == 1 ? mC_Clear.mi_SourceId : -1;
}

// The clearing acts before the previous-scan bookkeeping, unlike other blocks.
bool CSimFuncMessage::mfb_Clear() const
{
    if (!mfi_ReadBit(mC_Clear))
        return false;
    mf_WriteOutput(0);
    return true;
}

void CSimFuncSMR::mf_Execute()
{
    // Clearing resets the stored value as well as the output bit.
    if (mfb_Clear())
        mf_SetCurnOutput(0);
    mf_BeginStep();
    mf_SetCurnOutput(static_cast<int>(mfui_GetCurOutput()));
    mf_EndStep();
}

int CSimFuncSMR::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    // Kind 51 is the one value offered; for others value stays untouched and the answer is 0.
    if (kind != 51)
        return 0;
    value = static_cast<int>(mfui_GetCurOutput());
    return 1;
}

void CSimFuncCallDetect::mf_Execute()
{
    mfb_Clear();
    mf_BeginStep();
    mf_EndStep();
}

void CSimFuncCallDetect::Move(const CSimCode& other)
{
    // The base copies and marks the two pins, leaving just the ring count here.
    CSimFuncMessage::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncCallDetect*>(&other))
        mi_Rings = o->mi_Rings;
}

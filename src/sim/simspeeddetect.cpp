// Speed detection: rising edges of the pulse input counted over a fixed
// period and compared with two thresholds at the end of each period.
#include "sim/scan.h"
#include "sim/simcontrol.h"

#include <climits>

// Measures pulse rate one period at a time and switches its output on the result. Each scan deals
// with reset first, then the gate, then counts and times; a finished period goes to
// mf_EndOfPeriod, which turns the running count into mi_LastCount and judges it. Each return path
// calls mf_EndStep to close the step.
void CSimFuncSpeedDetect::mf_PreExecute()
{
    mf_SetCurPeriod(0);
    mi_Running = 0;
    mi_LastCount = 0;
    mi_Pulses = 0;
}

void CSimFuncSpeedDetect::mf_Execute()
{
    mf_BeginStep();
    if (mfi_ReadBit(mC_Reset)) {
        mf_WriteOutput(0);
        mf_SetCurPeriod(0);
        mi_Running = mi_LastCount = mi_Pulses = 0;
        mf_EndStep();
        return;
    }
    // Gate off abandons the period but, unlike reset, keeps the output and mi_LastCount.
    if (!mfi_ReadBit(mC_Gate, 1)) {
        mf_SetCurPeriod(0);
        mi_Running = 0;
        mf_EndStep();
        return;
    }
    // Counted before the timing below, so an edge on the scan that ends a period still belongs to
    // that period.
    if (mfb_Rising(mC_Pulse) && mi_Pulses < INT_MAX)
        ++mi_Pulses;
    const bool haveA = mfb_ReadWord(mC_Upper, mi_A);
    const bool haveB = mfb_ReadWord(mC_Lower, mi_B);
    if (!haveA || !haveB) {
        mf_EndStep();
        return;
    }
    const std::int64_t now = mfll_Now();
    if (!mi_Running) {
        // After a reset with the gate held on, timing waits for a new gate edge; an empty gate
        // starts at once.
        if (mfb_Rising(mC_Gate) || mC_Gate.mb_IsEmpty()) {
            mll_Start = now;
            mf_SetCurPeriod(0);
            mi_Running = 1;
            mi_Pulses = 0;
        }
    } else if (!kal::sim::TimingEnded(now, mll_Start, mi_Period, 10)) {
        mf_SetCurPeriod(kal::sim::ElapsedUnits(now, mll_Start, 10));
    } else {
        mf_EndOfPeriod();
        mll_Start = now;
        mf_SetCurPeriod(0);
    }
    mf_EndStep();
}

void CSimFuncSpeedDetect::mf_EndOfPeriod()
{
    mi_LastCount = mi_Pulses;
    mi_Pulses = 0;
    const int m = mi_LastCount, upper = mi_A, lower = mi_B;
    const int out = mfi_OwnOutput();
    int next = out;
    // With upper 10 and lower 5, a count of 12 gives 1, 5 gives 0, and 7 keeps the present output.
    if (lower < upper) {
        if (m >= upper)
            next = 1;
        else if (m <= lower)
            next = 0;
    } else if (lower > upper) {
        // Swapped thresholds invert the sense: upper 5, lower 10 turns on at 4 and off at 10.
        if (m <= upper)
            next = 1;
        else if (m >= lower)
            next = 0;
    } else {
        next = m == upper ? 1 : 0;
    }
    mf_Switch(next);
}

void CSimFuncSpeedDetect::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncSpeedDetect*>(&other)) {
        mC_Gate = o->mC_Gate;
        mC_Reset = o->mC_Reset;
        mC_Pulse = o->mC_Pulse;
        mC_Upper = o->mC_Upper;
        mC_Lower = o->mC_Lower;
        // Only settings are copied, not the running count or period state.
        mi_Period = o->mi_Period;
        for (const CSimDevice* d : {&mC_Gate, &mC_Reset, &mC_Pulse})
            mf_MarkKey(*d);
    }
}

int CSimFuncSpeedDetect::mfi_GetDependId(int index) const
{
    switch (index) {
    case 0: return mC_Gate.mi_SourceId;
    case 1: return mC_Pulse.mi_SourceId;
    case 2: return mC_Reset.mi_SourceId;
    case 3: return mC_Upper.mi_SourceId;
    case 4: return mC_Lower.mi_SourceId;
    default: return -1;
    }
}

int CSimFuncSpeedDetect::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    switch (kind) {
    case 30: value = mi_Period; return 1;
    case 31: value = static_cast<int>(mfui_GetCurPeriod()); return 1;
    case 32: value = mi_LastCount; return 1;
    default: return 0;
    }
}

// The flicker: an on/off blinker, continuous, for a number of cycles or for
// a time.
#include "sim/scan.h"
#include "sim/simtimers.h"

#include <climits>

using kal::sim::ElapsedUnits;
using kal::sim::StartUnitsAgo;
using kal::sim::TimingEnded;
using kal::sim::UnitFactorA;

void CSimFuncFlicker::mf_AllocWorking()
{
    mi_RegOn = mfi_AllocRegister();
    mi_RegOff = mfi_AllocRegister();
    mi_RegTC = mfi_AllocRegister();
}

// Returns the block to idle. A start stamp of -1 marks a phase that is not being timed, and
// mf_Execute keeps to this when it changes phase.
void CSimFuncFlicker::mf_PreExecute()
{
    mi_Running = 0;
    mi_CycleDone = 0;
    mll_ModeStart = mll_OnStart = mll_OffStart = -1;
    mf_SetCurOnTime(0);
    mf_SetCurOffTime(0);
    mf_SetCurTC(0);
}

void CSimFuncFlicker::mf_Execute()
{
    mf_BeginStep();
    const std::int64_t u = UnitFactorA(mi_TimeUnit);
    const std::int64_t now = mfll_Now();
    const int in = mfi_ReadBit(mC_In, 1); // an unwired input counts as on
    const int outBefore = mfi_OwnOutput();
    int curOn = static_cast<int>(mfui_GetCurOnTime());
    int curOff = static_cast<int>(mfui_GetCurOffTime());
    int count = static_cast<int>(mfui_GetCurTC());
    // The three exits of the step all go through here, so changes to the local copies reach the
    // working registers.
    auto finish = [&] {
        mf_SetCurOnTime(curOn);
        mf_SetCurOffTime(curOff);
        mf_SetCurTC(count);
        mf_EndStep();
    };

    const bool limited = mi_Mode == 1 || mi_Mode == 2;
    // Time mode stops here. Cycle mode goes on, because its count already stands at the limit
    // while the last pulse is still running.
    if (limited && count >= mi_Limit) {
        if (mi_Mode == 2) {
            // Moving the start back keeps the elapsed time at the limit. The full count holds the
            // block here until the input goes off and clears it, so a steady input does not
            // restart the blinking.
            mll_ModeStart = StartUnitsAgo(now, mi_Limit, u);
            mi_Running = 0;
            if (!in)
                curOn = curOff = count = 0;
            finish();
            return;
        }
        count = mi_Limit;
    }
    // mi_Running is still 1 after the last cycle. Once the input goes off, the values are cleared
    // and the branch for a lost input below ends the run.
    if (mi_CycleDone) {
        if (in) {
            finish();
            return;
        }
        mi_CycleDone = 0;
        curOn = curOff = count = 0;
    }

    if (!mi_Running && in) {
        mi_Running = 1;
        if (mi_OnTime != 0)
            mf_WriteOutput(1);
        mll_ModeStart = mll_OnStart = now;
        mll_OffStart = -1;
        // In continuous and cycle mode the compare at the end of the step makes this 1 for the
        // first pulse.
        count = 0;
    } else if (mi_Running && !in) {
        mf_WriteOutput(0);
        mi_Running = 0;
        curOn = curOff = count = 0;
    } else if (mi_Running) {
        if (mfi_OwnOutput() == 1) {
            curOn = ElapsedUnits(now, mll_OnStart, u);
            if (TimingEnded(now, mll_OnStart, mi_OnTime, u) || curOn > mi_OnTime) {
                mf_WriteOutput(0);
                mll_OffStart = now;
                mll_OnStart = -1;
                curOn = mi_OnTime;
            }
        } else {
            curOff = ElapsedUnits(now, mll_OffStart, u);
            if (TimingEnded(now, mll_OffStart, mi_OffTime, u) || curOff > mi_OffTime) {
                mll_OnStart = now;
                mll_OffStart = -1;
                curOn = curOff = 0;
                // The count rises as a pulse starts, so with a limit of 3 the third pulse and its
                // off phase still run in full before the block stops.
                if (mi_Mode == 1 && count >= mi_Limit)
                    mi_CycleDone = 1;
                else if (mi_OnTime != 0)
                    mf_WriteOutput(1);
            }
        }
        // Time mode measures the whole run across both phases, so the limit can cut a pulse short.
        if (mi_Mode == 2) {
            count = ElapsedUnits(now, mll_ModeStart, u);
            if (count >= mi_Limit) {
                mf_WriteOutput(0);
                count = mi_Limit;
            }
        }
    }
    // Continuous and cycle mode count the turns from off to on.
    if (mi_Mode != 2 && outBefore == 0 && mfi_OwnOutput() == 1 && count < INT_MAX)
        ++count;
    finish();
}

void CSimFuncFlicker::mf_SetCurrentValue(int kind, int value)
{
    const std::int64_t u = UnitFactorA(mi_TimeUnit);
    // The next step works the time out again from the start stamp, so the stamp has to move with
    // the register: a value of 5 puts it 5 units before now.
    const std::int64_t back = StartUnitsAgo(mfll_Now(), value, u);
    if (kind == 3) {
        mf_SetCurOnTime(value);
        mll_OnStart = back;
    } else if (kind == 4) {
        mf_SetCurOffTime(value);
        mll_OffStart = back;
    } else if (kind == 5) {
        mf_SetCurTC(value);
        if (mi_Mode == 2)
            mll_ModeStart = back;
    }
}

void CSimFuncFlicker::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncFlicker*>(&other)) {
        mi_OnTime = o->mi_OnTime;
        mi_OffTime = o->mi_OffTime;
        mi_Mode = o->mi_Mode;
        mi_Limit = o->mi_Limit;
        mC_In = o->mC_In;
        mi_TimeUnit = o->mi_TimeUnit;
        mf_MarkKey(mC_In);
    }
}

int CSimFuncFlicker::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    switch (kind) {
    case 3: value = static_cast<int>(mfui_GetCurOnTime()); return 1;
    case 4: value = static_cast<int>(mfui_GetCurOffTime()); return 1;
    case 5: value = static_cast<int>(mfui_GetCurTC()); extra = mi_Mode; return 1;
    case 12: value = mi_OnTime; return 1;
    case 13: value = mi_OffTime; return 1;
    // Continuous mode has no limit in force and reports 0.
    case 14: value = mi_Mode == 0 ? 0 : mi_Limit; extra = mi_Mode; return 1;
    default: return 0;
    }
}

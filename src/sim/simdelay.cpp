// On-delay and off-delay timer.
#include "sim/scan.h"
#include "sim/simtimers.h"

using kal::sim::ElapsedUnits;
using kal::sim::StartUnitsAgo;
using kal::sim::TimingEnded;
using kal::sim::UnitFactorA;

void CSimFuncDelay::mf_AllocWorking()
{
    mi_RegOn = mfi_AllocRegister();
    mi_RegOff = mfi_AllocRegister();
}

void CSimFuncDelay::mf_PreExecute()
{
    mi_State = 0;
    mll_OnStart = mll_OffStart = -1;
    // The engine starts a run with cleared previous images, which would make
    // an input already on look like a rising edge.
    mi_WaitForOff = mfi_ReadBitInit(mC_In);
    mf_SetCurOnDelay(0);
    mf_SetCurOffDelay(0);
}

void CSimFuncDelay::mf_Execute()
{
    mf_BeginStep();
    const std::int64_t u = UnitFactorA(mi_TimeUnit);
    const std::int64_t now = mfll_Now();
    int curOn = static_cast<int>(mfui_GetCurOnDelay());
    int curOff = static_cast<int>(mfui_GetCurOffDelay());
    const int in = mfi_ReadBit(mC_In);
    // The first scan with the input off lifts the block that mf_PreExecute may have set; from then
    // on a rising edge can start the timer.
    if (!in)
        mi_WaitForOff = 0;
    // Reset is tested before the state machine, so it drops the output and both counts in whatever
    // state the timer is. An input that stays on through the reset has no new rising edge and must
    // go off and on again to start the timer.
    if (mfi_ReadBit(mC_Reset)) {
        mf_WriteOutput(0);
        mi_State = 0;
        curOn = curOff = 0;
    } else {
        if (mi_OnDelay == 0 && mi_OffDelay == 0) {
            mf_WriteOutput(in); // a plain wire
            mf_EndStep();
            return;
        }
        switch (mi_State) {
        case 0: {
            if (mfb_Rising(mC_In) && !mi_WaitForOff) {
                mll_OnStart = now;
                mf_WriteOutput(mi_OnDelay == 0 ? 1 : 0);
                // Without an on-delay, state 1 is skipped and the output goes on in the very scan
                // that sees the edge.
                mi_State = mi_OnDelay == 0 ? 2 : 1;
            } else {
                mf_WriteOutput(0);
            }
            curOn = curOff = 0;
            break;
        }
        case 1:
            // An input that drops too early ends the attempt with the output still off. Partial
            // times do not add up, since the next edge sets a new start.
            if (!in) {
                mi_State = 0;
                curOn = 0;
            } else if (!TimingEnded(now, mll_OnStart, mi_OnDelay, u)) {
                curOn = ElapsedUnits(now, mll_OnStart, u);
            } else {
                mf_WriteOutput(1);
                mi_State = 2;
                curOn = mi_OnDelay;
            }
            break;
        case 2:
            if (!in) {
                if (mi_OffDelay != 0) {
                    mi_State = 3;
                    // curOff is 0 here unless mf_SetCurrentValue preset it, and a preset counts as
                    // time already run: with an off-delay of 10 and a preset of 4, 6 units remain.
                    mll_OffStart = StartUnitsAgo(now, curOff, u);
                } else {
                    mf_WriteOutput(0);
                    mi_State = 0;
                }
            }
            break;
        default:
            // State 3 runs the off-delay with the output still on. If the input returns in time,
            // the output never drops and the next release times the whole delay again.
            if (in) {
                mi_State = 2;
                curOff = 0;
            } else if (!TimingEnded(now, mll_OffStart, mi_OffDelay, u)) {
                curOff = ElapsedUnits(now, mll_OffStart, u);
            } else {
                mf_WriteOutput(0);
                mi_State = 0;
                curOn = curOff = 0;
            }
            break;
        }
    }
    mf_SetCurOnDelay(curOn);
    mf_SetCurOffDelay(curOff);
    mf_EndStep();
}

// The start time has to move with the register, because the timing states compute the count from
// the start and would overwrite a changed register in the next scan.
void CSimFuncDelay::mf_SetCurrentValue(int kind, int value)
{
    const std::int64_t u = UnitFactorA(mi_TimeUnit);
    if (kind == 0) {
        mf_SetCurOnDelay(value);
        mll_OnStart = StartUnitsAgo(mfll_Now(), value, u);
    } else if (kind == 1) {
        mf_SetCurOffDelay(value);
        mll_OffStart = StartUnitsAgo(mfll_Now(), value, u);
    }
}

void CSimFuncDelay::Move(const CSimCode& other)
{
    CSimFuncInReset::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncDelay*>(&other)) {
        mi_OnDelay = o->mi_OnDelay;
        mi_OffDelay = o->mi_OffDelay;
        mi_TimeUnit = o->mi_TimeUnit;
    }
}

int CSimFuncDelay::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    switch (kind) {
    case 0: value = static_cast<int>(mfui_GetCurOnDelay()); return 1;
    case 1: value = static_cast<int>(mfui_GetCurOffDelay()); return 1;
    case 9: value = mi_OnDelay; return 1;
    case 10: value = mi_OffDelay; return 1;
    default: return 0;
    }
}

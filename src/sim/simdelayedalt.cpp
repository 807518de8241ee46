// The delayed toggle: each input-on period that lasts the delay inverts the
// output once.
#include "sim/scan.h"
#include "sim/simtimers.h"

using kal::sim::ElapsedUnits;
using kal::sim::StartUnitsAgo;
using kal::sim::TimingEnded;
using kal::sim::UnitFactorB;

void CSimFuncDelayedAlt::mf_PreExecute()
{
    mf_SetCurnDelay(0);
    mi_State = 0;
    mll_Start = -1;
    mi_Phase = 0;
}

void CSimFuncDelayedAlt::mf_Execute()
{
    mf_BeginStep();
    const std::int64_t u = UnitFactorB(mi_TimeUnit);
    const std::int64_t now = mfll_Now();
    int cur = static_cast<int>(mfui_GetCurDelay());
    if (mfi_ReadBit(mC_Reset)) {
        mi_State = 0;
        mi_Phase = 0;
        cur = 0;
    } else if (!mfi_ReadBit(mC_In)) {
        mi_Phase = 0;
        cur = 0;
    } else {
        if (mi_Phase == 0) {
            // Timing needs an edge, not a level: after a reset with the input held on, the phase
            // stays 0 and nothing is timed until the input goes off and on again.
            if (mfb_Rising(mC_In)) {
                mll_Start = now;
                mi_Phase = 1;
                cur = 0;
            }
        }
        // This is no else branch, so the scan that sees the edge already makes the first timing
        // test.
        if (mi_Phase == 1) {
            cur = ElapsedUnits(now, mll_Start, u);
            if (TimingEnded(now, mll_Start, mi_Delay, u)) {
                // Phase 2 then holds until the input goes off or a reset comes, which limits each
                // input period to one toggle. An input that drops during phase 1 leaves mi_State
                // alone, so the output keeps its value.
                mi_State = mfi_OwnOutput() ? 0 : 1;
                mi_Phase = 2;
                cur = mi_Delay;
            }
        }
    }
    mf_WriteOutput(mi_State);
    mf_SetCurnDelay(cur);
    mf_EndStep();
}

void CSimFuncDelayedAlt::mf_SetCurrentValue(int kind, int value)
{
    mf_SetCurnDelay(value);
    // Phase 1 recomputes the count from mll_Start, so the register alone would not hold the new
    // value.
    mll_Start = StartUnitsAgo(mfll_Now(), value, UnitFactorB(mi_TimeUnit));
}

void CSimFuncDelayedAlt::Move(const CSimCode& other)
{
    CSimFuncInReset::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncDelayedAlt*>(&other)) {
        mi_TimeUnit = o->mi_TimeUnit;
        mi_Delay = o->mi_Delay;
    }
}

int CSimFuncDelayedAlt::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    if (kind == 28) {
        value = mi_Delay;
        return 1;
    }
    if (kind == 29) {
        value = static_cast<int>(mfui_GetCurDelay());
        return 1;
    }
    return 0;
}

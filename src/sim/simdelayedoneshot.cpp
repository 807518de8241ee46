// A pulse of fixed length after a delay that starts on an edge of the input.
#include "sim/scan.h"
#include "sim/simtimers.h"

using kal::sim::ElapsedUnits;
using kal::sim::StartUnitsAgo;
using kal::sim::TimingEnded;
using kal::sim::UnitFactorB;

void CSimFuncDelayedOneShot::mf_AllocWorking()
{
    // The one-shot register comes before the delay register.
    mi_RegOneShot = mfi_AllocRegister();
    mi_RegDelay = mfi_AllocRegister();
}

void CSimFuncDelayedOneShot::mf_PreExecute()
{
    mf_SetCurDelay(0);
    mf_SetCurOneShot(0);
    mll_Start = -1;
    mi_Mirror = 0;
    mi_Phase = 0;
    mi_PrevOption = mi_StartOption;
}

void CSimFuncDelayedOneShot::mf_Execute()
{
    mf_BeginStep();
    const std::int64_t u = UnitFactorB(mi_TimeUnit);
    const std::int64_t now = mfll_Now();
    // Both counts start at 0 in every scan, so the waiting phases 0 and 3 and a reset write zeros
    // without further code.
    int curDelay = 0, curOneShot = 0;
    auto write = [&](int bit) {
        mf_WriteOutput(bit);
        mi_Mirror = bit;
    };
    if (mfi_ReadBit(mC_Reset)) {
        write(0);
        mll_Start = -1;
        mi_Phase = 0;
    } else {
        if (mi_StartOption != mi_PrevOption)
            mi_Phase = 0; // changed online
        // Edges are looked for only while waiting, so a new edge during the delay or the pulse
        // neither restarts nor lengthens it. Phase 3, after a pulse, accepts an edge just as phase
        // 0 does.
        if (mi_Phase == 0 || mi_Phase == 3) {
            if (mi_StartOption == 0 ? mfb_Rising(mC_In) : mfb_Falling(mC_In)) {
                mll_Start = now;
                mi_Phase = 1;
            }
        }
        if (mi_Phase == 1) {
            curDelay = ElapsedUnits(now, mll_Start, u);
            if (TimingEnded(now, mll_Start, mi_Delay, u)) {
                write(1);
                // The pulse is timed from the scan that turned the output on, not from the input
                // edge. With a delay of 10 and a pulse of 5, an edge at 0 turns the output on at
                // 10 and off at 15.
                mll_Start = now;
                curDelay = mi_Delay;
                mi_Phase = 2;
            }
        }
        // Entered in the same scan in which the delay ends, so the delay count stays at its full
        // value while the pulse count begins.
        if (mi_Phase == 2) {
            write(1);
            curDelay = mi_Delay;
            curOneShot = ElapsedUnits(now, mll_Start, u);
            if (TimingEnded(now, mll_Start, mi_OneShot, u)) {
                write(0);
                mll_Start = -1;
                curOneShot = 0;
                mi_Phase = 3;
            }
        }
    }
    mi_PrevOption = mi_StartOption;
    mf_SetCurDelay(curDelay);
    mf_SetCurOneShot(curOneShot);
    mf_EndStep();
}

void CSimFuncDelayedOneShot::mf_SetCurrentValue(int kind, int value)
{
    // Delay and pulse take turns with the one mll_Start, so the same backdated start serves a
    // preset of either count.
    const std::int64_t back = StartUnitsAgo(mfll_Now(), value, UnitFactorB(mi_TimeUnit));
    if (kind == 23)
        mf_SetCurDelay(value);
    else if (kind == 25)
        mf_SetCurOneShot(value);
    mll_Start = back;
}

void CSimFuncDelayedOneShot::Move(const CSimCode& other)
{
    CSimFuncInReset::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncDelayedOneShot*>(&other)) {
        mi_TimeUnit = o->mi_TimeUnit;
        mi_Delay = o->mi_Delay;
        mi_OneShot = o->mi_OneShot;
        mi_StartOption = o->mi_StartOption;
    }
}

int CSimFuncDelayedOneShot::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    switch (kind) {
    case 22: value = mi_Delay; return 1;
    case 23: value = static_cast<int>(mfui_GetCurDelay()); return 1;
    case 24: value = mi_OneShot; return 1;
    case 25: value = static_cast<int>(mfui_GetCurOneShot()); return 1;
    default: return 0;
    }
}

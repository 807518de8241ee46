// One-shot timer: a pulse of fixed length, or at most that long with the
// clear option; and what it shares with the random one-shot.
#include "linkbox/sim/scan.h"
#include "linkbox/sim/simtimers.h"

using kal::sim::ElapsedUnits;
using kal::sim::StartUnitsAgo;
using kal::sim::TimingEnded;

void CSimFuncTimedPulse::mf_Write(int bit)
{
    // Output and mi_Running change together here, so mi_Running tells whether a pulse is under
    // way.
    mf_WriteOutput(bit);
    mi_Running = bit ? 1 : 0;
}

void CSimFuncTimedPulse::mf_Stop()
{
    mf_Write(0);
    // -1 stands for no start time.
    mll_Start = -1;
}

void CSimFuncTimedPulse::mf_PreExecute()
{
    mf_SetCurOneShot(0);
    mll_Start = -1;
    mi_Running = 0;
}

void CSimFuncTimedPulse::mf_SetCurrentValue(int kind, int value)
{
    mf_SetCurOneShot(value);
    // The start is moved back by the given value, so elapsed time carries on from it.
    mll_Start = StartUnitsAgo(mfll_Now(), value, mfll_Unit());
}

void CSimFuncOneShot::mf_Execute()
{
    mf_BeginStep();
    const std::int64_t u = mfll_Unit();
    const std::int64_t now = mfll_Now();
    int cur = static_cast<int>(mfui_GetCurOneShot());
    int rising = 0, falling = 0;
    mpC_Scan->GetPEdgeImage(mC_In, rising);
    mpC_Scan->GetNEdgeImage(mC_In, falling);
    const int in = mfi_ReadBit(mC_In);
    // Taken before the branches below can move mll_Start, so they all judge the pulse as it stood
    // when the step began.
    const bool ended = TimingEnded(now, mll_Start, mi_Time, u);
    if (mfi_ReadBit(mC_Reset)) {
        mf_Stop();
        cur = 0;
    } else if (mi_ClearOption != 0) {
        // With the clear option a falling input cuts the pulse short and clears the time. If the
        // pulse ends by itself while the input is on, the time stays at mi_Time until the input
        // falls.
        if (falling) {
            mf_Stop();
            cur = 0;
        } else if (rising) {
            mll_Start = StartUnitsAgo(now, cur, u);
            mf_Write(1);
        } else if (in && mi_Running) {
            if (!ended) {
                cur = ElapsedUnits(now, mll_Start, u);
            } else {
                mf_Stop();
                cur = mi_Time;
            }
        }
    } else if (mi_Running) {
        // Without the clear option the pulse runs its full length whatever the input does; edges
        // during it are ignored. At the end the time shows mi_Time while the input is still on,
        // otherwise 0.
        if (!ended) {
            cur = ElapsedUnits(now, mll_Start, u);
        } else {
            mf_Stop();
            cur = in ? mi_Time : 0;
        }
    } else if (falling) {
        cur = 0;
    } else if (rising) {
        // The start lies cur units back, so a current value set beforehand shortens the pulse.
        mll_Start = StartUnitsAgo(now, cur, u);
        mf_Write(1);
    }
    mf_SetCurOneShot(cur);
    mf_EndStep();
}

void CSimFuncOneShot::Move(const CSimCode& other)
{
    CSimFuncTimedPulse::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncOneShot*>(&other)) {
        mi_Time = o->mi_Time;
        mi_ClearOption = o->mi_ClearOption;
        mi_TimeUnit = o->mi_TimeUnit;
    }
}

int CSimFuncOneShot::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    if (kind == 2) {
        value = static_cast<int>(mfui_GetCurOneShot());
        return 1;
    }
    if (kind == 11) {
        value = mi_Time;
        return 1;
    }
    return 0;
}

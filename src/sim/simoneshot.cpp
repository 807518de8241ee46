// One-shot timer: a pulse of fixed length, or at most that long with the
// clear option; and what it shares with the random one-shot.
#include "sim/scan.h"
#include "sim/simtimers.h"

using kal::sim::ElapsedUnits;
using kal::sim::StartUnitsAgo;
using kal::sim::TimingEnded;

// Sets the output and mi_Running together, so a running pulse and a set output stay the same
// thing.
void CSimFuncTimedPulse::mf_Write(int bit)
{
    mf_WriteOutput(bit);
    mi_Running = bit ? 1 : 0;
}

// The current value is left alone; the caller decides what it shows after the pulse.
void CSimFuncTimedPulse::mf_Stop()
{
    mf_Write(0);
    mll_Start = -1;
}

// A current value already present counts as time passed: starting at 3 with a length of 10 leaves
// 7 units.
void CSimFuncTimedPulse::mf_Start(std::int64_t now, int cur)
{
    mll_Start = StartUnitsAgo(now, cur, mfll_Unit());
    mf_Write(1);
}

// Updates cur only while time is left. At the end it stops the pulse and leaves cur to the caller.
bool CSimFuncTimedPulse::mfb_TimeOut(std::int64_t now, int length, int& cur)
{
    const std::int64_t u = mfll_Unit();
    if (!TimingEnded(now, mll_Start, length, u)) {
        cur = ElapsedUnits(now, mll_Start, u);
        return false;
    }
    mf_Stop();
    return true;
}

void CSimFuncTimedPulse::mf_PreExecute()
{
    mf_SetCurOneShot(0);
    mll_Start = -1;
    mi_Running = 0;
}

void CSimFuncTimedPulse::mf_SetCurrentValue(int kind, int value)
{
    // The kind is not looked at, since there is one current value. The start moves too, or the
    // next running step would overwrite the value.
    mf_SetCurOneShot(value);
    mll_Start = StartUnitsAgo(mfll_Now(), value, mfll_Unit());
}

void CSimFuncOneShot::mf_Execute()
{
    mf_BeginStep();
    const std::int64_t now = mfll_Now();
    int cur = static_cast<int>(mfui_GetCurOneShot());
    const bool rising = mfb_Rising(mC_In);
    const bool falling = mfb_Falling(mC_In);
    const int in = mfi_ReadBit(mC_In);
    if (mfi_ReadBit(mC_Reset)) {
        mf_Stop();
        cur = 0;
    } else if (mi_ClearOption != 0) {
        // With the clear option a falling input ends the pulse early.
        if (falling) {
            mf_Stop();
            cur = 0;
        } else if (rising) {
            mf_Start(now, cur);
        } else if (in && mi_Running && mfb_TimeOut(now, mi_Time, cur)) {
            cur = mi_Time;
        }
    } else if (mi_Running) {
        // Without the option the pulse runs its full length, whatever edges come meanwhile.
        // Afterwards the full time stays shown until the input falls.
        if (mfb_TimeOut(now, mi_Time, cur))
            cur = in ? mi_Time : 0;
    } else if (falling) {
        cur = 0;
    } else if (rising) {
        mf_Start(now, cur);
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

// The retentive timer accumulates input-on time as hours:minutes or
// minutes:seconds; only the reset and a run stop clear it.
#include "sim/scan.h"
#include "sim/simtimers.h"

void CSimFuncRetTimer::mf_AllocWorking()
{
    mi_RegMajor = mfi_AllocRegister();
    mi_RegMinor = mfi_AllocRegister();
}

void CSimFuncRetTimer::mf_PreExecute()
{
    mi_State = 0;
    mf_SetCurHour(0);
    mf_SetCurMinute(0);
}

void CSimFuncRetTimer::mf_Execute()
{
    mf_BeginStep();
    // Reset goes first and returns, so no time counts while it is on. State 0 makes the next scan
    // with the input on take a fresh base.
    if (mfi_ReadBit(mC_Reset)) {
        mf_WriteOutput(0);
        mi_State = 0;
        mf_SetCurHour(0);
        mf_SetCurMinute(0);
        mf_EndStep();
        return;
    }
    const std::int64_t now = mfll_Now();
    const int in = mfi_ReadBit(mC_In);
    int major = static_cast<int>(mfui_GetCurHour());
    int minor = static_cast<int>(mfui_GetCurMinute());
    // The first scan with the input on only sets the base, so the time the input was off is not
    // counted.
    if (in && mi_State == 0) {
        mi_State = 1;
        mll_Base = now;
    } else if (in) {
        const std::int64_t unit = mi_Mode == 0 ? 60000 : 1000;
        if (now - mll_Base >= unit) {
            // Moving the base by one unit instead of to now keeps the remainder. With a unit of
            // 1000, a scan 2500 ms after the base counts one second and leaves 1500 ms, so the
            // next scan counts another.
            mll_Base += unit; // at most one minor unit per scan
            // The count stops at 32767:59 instead of wrapping.
            if (!(major >= 32767 && minor >= 59)) {
                if (++minor >= 60) {
                    minor = 0;
                    if (major < 32767)
                        ++major;
                }
            }
        }
    } else if (mi_State == 1) {
        // The whole units stay in the registers, but the part of a unit since mll_Base is dropped.
        mi_State = 0;
    }
    mf_SetCurHour(major);
    mf_SetCurMinute(minor);
    // Both times are compared in minor units: a setting of 1:30 is 90. A setting of 0:00 is met at
    // once, even before the input comes on.
    const std::int64_t total = static_cast<std::int64_t>(major) * 60 + minor;
    const std::int64_t target = static_cast<std::int64_t>(mi_SetMajor) * 60 + mi_SetMinor;
    mf_WriteOutput(total >= target ? 1 : 0);
    mf_EndStep();
}

// Takes the same kinds 16 and 17 that mfi_GetWordValue reports and ignores others. mll_Base is
// untouched, so the unit in progress runs on.
void CSimFuncRetTimer::mf_SetCurrentValue(int kind, int value)
{
    if (kind == 16)
        mf_SetCurHour(value);
    else if (kind == 17)
        mf_SetCurMinute(value);
}

void CSimFuncRetTimer::Move(const CSimCode& other)
{
    CSimFuncInReset::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncRetTimer*>(&other)) {
        mi_SetMajor = o->mi_SetMajor;
        mi_SetMinor = o->mi_SetMinor;
        mi_Mode = o->mi_Mode;
    }
}

int CSimFuncRetTimer::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    switch (kind) {
    case 16: value = static_cast<int>(mfui_GetCurHour()); return 1;
    case 17: value = static_cast<int>(mfui_GetCurMinute()); return 1;
    case 18: value = mi_SetMajor; return 1;
    case 19: value = mi_SetMinor; return 1;
    default: return 0;
    }
}

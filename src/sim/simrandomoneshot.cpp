// A one-shot whose length is drawn anew at every rising edge.
#include "sim/scan.h"
#include "sim/simtimers.h"

#include <climits>

void CSimFuncRandomOneShot::mf_Execute()
{
    mf_BeginStep();
    const std::int64_t now = mfll_Now();
    int cur = static_cast<int>(mfui_GetCurOneShot());
    const bool rising = mfb_Rising(mC_In);
    const bool falling = mfb_Falling(mC_In);
    // Tested before the rising edge, so a reset that is on keeps a new pulse from starting; a
    // falling input ends a running pulse early.
    if (mfi_ReadBit(mC_Reset) || falling) {
        mf_Stop();
        mi_Drawn = 0;
        cur = 0;
    } else if (rising) {
        const unsigned drawn = GenerateRandomValue(mui_Upper, mui_Lower);
        // The draw is unsigned, and a value above INT_MAX would not fit the int field, so it is
        // capped.
        mi_Drawn = drawn > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(drawn);
        mf_Start(now, cur);
    } else if (mfi_ReadBit(mC_In) && mi_Running && mfb_TimeOut(now, mi_Drawn, cur)) {
        // Pins the current value to exactly the drawn length at time-out, however late the scan
        // came.
        cur = mi_Drawn;
    }
    mf_SetCurOneShot(cur);
    mf_EndStep();
}

void CSimFuncRandomOneShot::Move(const CSimCode& other)
{
    CSimFuncTimedPulse::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncRandomOneShot*>(&other)) {
        // The drawn length is copied along with the settings, so the receiver's own draw is
        // replaced by the source's.
        mi_Drawn = o->mi_Drawn;
        mi_TimeUnit = o->mi_TimeUnit;
        mui_Upper = o->mui_Upper;
        mui_Lower = o->mui_Lower;
    }
}

int CSimFuncRandomOneShot::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    if (kind == 26) {
        value = mi_Drawn;
        return 1;
    }
    if (kind == 27) {
        value = static_cast<int>(mfui_GetCurOneShot());
        return 1;
    }
    return 0;
}

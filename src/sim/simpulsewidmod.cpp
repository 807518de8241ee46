// Pulse-width modulation: a period of P steps of 100 ms whose first part,
// by the duty in percent, switches the output on.
#include "sim/scan.h"
#include "sim/simcontrol.h"

namespace {
constexpr std::int64_t kStepMs = 100;
}

void CSimFuncPulseWidMod::mf_Execute()
{
    mf_BeginStep();
    if (!mfi_ReadBit(mC_Enable, 1)) {
        mi_Running = 0;
        mf_SetCurPeriod(0);
        mf_Switch(0);
        mf_EndStep();
        return;
    }
    int duty = 0, extra = 0;
    if (!GetInputActualValue(mC_Duty, duty, extra)) {
        mf_EndStep();
        return;
    }
    int forced = -1; // -1: normal switching, else the forced output
    if (duty <= 0) {
        duty = 0;
        forced = 0;
    } else if (duty >= 100) {
        duty = 100;
        forced = 1;
    }
    mi_Duty = duty;
    const double period = mi_Period;
    const double onTime = duty == 0 ? period : period * duty / 100.0;

    int c = static_cast<int>(mfui_GetCurPeriod());
    const std::int64_t now = mfll_Now();
    if (!mi_Running) {
        mi_Running = 1;
        mll_StepStart = now;
    } else if (now - mll_StepStart >= kStepMs) {
        mll_StepStart += kStepMs;
        if (c < 32767)
            ++c;
    }

    if (forced >= 0)
        mf_Switch(forced);
    if (c >= mi_Period) {
        if (forced < 0)
            mf_Switch(0);
        c = 0;
        mi_Running = 0; // the next scan starts a new period
    } else if (forced < 0) {
        mf_Switch(c <= onTime ? 1 : 0);
    }
    mf_SetCurPeriod(c);
    mf_EndStep();
}

void CSimFuncPulseWidMod::mf_SetCurrentValue(int kind, int value)
{
    // The step start marks the running 100 ms step, not the period's start:
    // moving it back by the preset would make the following scans count one
    // step each until it caught up. The period goes on from the value.
    mf_SetCurPeriod(value);
    mll_StepStart = mfll_Now();
}

void CSimFuncPulseWidMod::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncPulseWidMod*>(&other)) {
        mC_Enable = o->mC_Enable;
        mC_Duty = o->mC_Duty;
        mi_Period = o->mi_Period;
        mf_MarkKey(mC_Enable);
    }
}

int CSimFuncPulseWidMod::mfi_GetDependId(int index) const
{
    return index == 0 ? mC_Enable.mi_SourceId : index == 1 ? mC_Duty.mi_SourceId : -1;
}

int CSimFuncPulseWidMod::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    if (kind == 33)
        value = mi_Period;
    else if (kind == 34)
        value = static_cast<int>(mfui_GetCurPeriod());
    else
        return 0;
    return 1;
}

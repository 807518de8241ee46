// The values 1..14 a monitor record carries, from the simulator's object of
// its block: one filler per record kind, in one table.
#include "sim/simmonitorvalues.h"

#include "kinds/monitorkinds.h"
#include "sim/simarith.h"
#include "sim/simcontrol.h"
#include "sim/simdisplay.h"
#include "sim/simtimers.h"
#include "sim/simtimeswitch.h"

#include <cmath>
#include <cstdint>

namespace {
template <class T> const T* as(const CSimCode& object) { return dynamic_cast<const T*>(&object); }

bool fillDelay(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncDelay>(object)) {
        v[0] = o->mi_OnDelay;
        v[1] = o->mi_OffDelay;
        v[2] = static_cast<int>(o->mfui_GetCurOnDelay());
        v[3] = static_cast<int>(o->mfui_GetCurOffDelay());
        return true;
    }
    return false;
}

bool fillOneShot(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncOneShot>(object)) {
        v[0] = o->mi_Time;
        v[1] = static_cast<int>(o->mfui_GetCurOneShot());
        return true;
    }
    return false;
}

bool fillFlicker(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncFlicker>(object)) {
        v[0] = o->mi_OnTime;
        v[1] = o->mi_OffTime;
        v[2] = o->mi_Limit;
        v[3] = static_cast<int>(o->mfui_GetCurOnTime());
        v[4] = static_cast<int>(o->mfui_GetCurOffTime());
        v[5] = static_cast<int>(o->mfui_GetCurTC());
        return true;
    }
    return false;
}

bool fillRetTimer(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncRetTimer>(object)) {
        v[0] = o->mi_SetMajor;
        v[1] = o->mi_SetMinor;
        v[2] = static_cast<int>(o->mfui_GetCurHour());
        v[3] = static_cast<int>(o->mfui_GetCurMinute());
        return true;
    }
    return false;
}

bool fillRandomOneShot(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncRandomOneShot>(object)) {
        v[0] = o->mi_Drawn;
        v[1] = static_cast<int>(o->mfui_GetCurOneShot());
        return true;
    }
    return false;
}

bool fillDelayOneShot(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncDelayedOneShot>(object)) {
        v[0] = o->mi_Delay;
        v[1] = static_cast<int>(o->mfui_GetCurDelay());
        v[2] = o->mi_OneShot;
        v[3] = static_cast<int>(o->mfui_GetCurOneShot());
        return true;
    }
    return false;
}

bool fillDelayAlt(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncDelayedAlt>(object)) {
        v[0] = static_cast<int>(o->mfui_GetCurDelay());
        v[1] = o->mi_Delay;
        return true;
    }
    return false;
}

bool fillCounter(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncCounter>(object)) {
        v[0] = o->mus_SetCount;
        v[1] = static_cast<int>(o->mfui_GetCurCount());
        return true;
    }
    return false;
}

bool fillCompare(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncCompare>(object)) {
        v[0] = o->mfi_GetAinput();
        v[1] = o->mfi_GetBinput();
        return true;
    }
    return false;
}

bool fillGain(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncGain>(object)) {
        v[0] = o->mfi_GetCurValue();
        v[1] = o->mi_Numerator;
        v[2] = o->mi_Denominator;
        v[3] = o->mi_Offset;
        v[4] = o->mi_Upper;
        v[5] = o->mi_Lower;
        return true;
    }
    return false;
}

bool fillDisplay(const CSimCode& object, int* v)
{
    const auto* o = as<CSimFuncDisplay>(object);
    if (!o)
        return false;
    v[0] = o->mfi_GetWinput();
    v[1] = o->mi_TextMode;
    v[2] = o->mi_Speed;
    v[3] = o->mi_STime;
    v[4] = o->mi_GMin;
    v[5] = o->mi_GMax;
    v[6] = o->mi_LG;
    v[7] = o->mi_BarGraph;
    v[8] = o->mi_Option;
    v[9] = o->mi_X;
    v[10] = o->mi_Y;
    v[11] = o->mi_Length;
    v[12] = static_cast<int>(o->mC_Text.size());
    v[13] = o->mi_BarLevel;
    return true;
}

// The zone compare and the Schmitt trigger: their three inputs.
template <class T> bool fillThree(const CSimCode& object, int* v)
{
    const auto* o = as<CSimFuncCmp3>(object);
    if (!as<T>(object) || !o)
        return false;
    v[0] = o->mfi_GetAinput();
    v[1] = o->mfi_GetBinput();
    v[2] = o->mfi_GetCinput();
    return true;
}

bool fillUDCounter(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncUDCounter>(object)) {
        v[0] = o->mfi_GetSetCount();
        v[1] = o->mfi_GetCurCount();
        return true;
    }
    return false;
}

bool fillSpeedDetect(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncSpeedDetect>(object)) {
        v[0] = o->mfi_GetUpThreshold();
        v[1] = o->mfi_GetLowThreshold();
        v[2] = o->mi_Period;
        v[3] = static_cast<int>(o->mfui_GetCurPeriod());
        v[4] = o->mi_LastCount;
        return true;
    }
    return false;
}

bool fillPwm(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncPulseWidMod>(object)) {
        v[0] = o->mi_Period;
        v[1] = static_cast<int>(o->mfui_GetCurPeriod());
        v[2] = o->mi_Duty;
        return true;
    }
    return false;
}

// Addition, subtraction and multiplication: both inputs and the result.
template <class T> bool fillArith(const CSimCode& object, int* v)
{
    const auto* o = as<CSimFuncArithResult>(object);
    if (!as<T>(object) || !o)
        return false;
    v[0] = o->mfi_GetAinput();
    v[1] = o->mfi_GetBinput();
    v[2] = o->mi_Result;
    return true;
}

bool fillDivision(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncDivision>(object)) {
        v[0] = o->mfi_GetAinput();
        v[1] = o->mfi_GetBinput();
        // Quotient in the low half, remainder in the high half.
        v[2] = static_cast<int>((static_cast<std::uint32_t>(o->mi_Quotient) & 0xFFFFu) |
                                ((static_cast<std::uint32_t>(o->mi_Remainder) & 0xFFFFu) << 16));
        return true;
    }
    return false;
}

bool fillCalculation(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncCalculation>(object)) {
        v[0] = o->mfi_GetAinput();
        v[1] = o->mfi_GetBinput();
        v[2] = o->mfi_GetCinput();
        v[3] = o->mfi_GetDinput();
        v[4] = o->mi_Result;
        return true;
    }
    return false;
}

bool fillControlDisplay(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncCtrlDisplay>(object)) {
        for (int i = 0; i < 4; ++i) {
            v[i] = static_cast<int>(o->mC_Entry[i].mui_Number);
            v[4 + i] = o->mi_Arrow[i];
        }
        v[8] = o->mi_FirstDisplay;
        return true;
    }
    return false;
}

bool fillAnalogOutput(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncAnalogOutput>(object)) {
        v[0] = o->mfb_GetCurModeInput() ? 1 : 0;
        v[1] = o->mfi_GetCurInputValue();
        v[2] = static_cast<int>(std::lround(o->mf_Output * 100.0f)); // hundredths of mA or V
        return true;
    }
    return false;
}

bool fillPid(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncPID>(object)) {
        v[0] = o->mfi_GetCurSetInput();
        v[1] = o->mfi_GetCurProcessInput();
        v[2] = o->mfi_GetCurValue();
        v[3] = 0;
        return true;
    }
    return false;
}

bool fillSmr(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncSMR>(object)) {
        v[0] = static_cast<int>(o->mfui_GetCurOutput());
        return true;
    }
    return false;
}

struct MonitorValuesKind {
    int kind;
    bool (*fill)(const CSimCode& object, int* values);
};

constexpr MonitorValuesKind kKinds[] = {
    {MonitorKind::Delay, fillDelay},
    {MonitorKind::OneShot, fillOneShot},
    {MonitorKind::Flicker, fillFlicker},
    {MonitorKind::Counter, fillCounter},
    {MonitorKind::Compare, fillCompare},
    {MonitorKind::Gain, fillGain},
    {MonitorKind::Display, fillDisplay},
    {MonitorKind::ZoneCmp, fillThree<CSimFuncZoneCmp>},
    {MonitorKind::Schmitt, fillThree<CSimFuncSchmitt>},
    {MonitorKind::RetTimer, fillRetTimer},
    {MonitorKind::UDCounter, fillUDCounter},
    {MonitorKind::SpeedDetect, fillSpeedDetect},
    {MonitorKind::PWM, fillPwm},
    {MonitorKind::Addition, fillArith<CSimFuncAddition>},
    {MonitorKind::Subtraction, fillArith<CSimFuncSubtraction>},
    {MonitorKind::Multiplication, fillArith<CSimFuncMultiplication>},
    {MonitorKind::Division, fillDivision},
    {MonitorKind::Calculation, fillCalculation},
    {MonitorKind::RandomOneShot, fillRandomOneShot},
    {MonitorKind::DelayOneShot, fillDelayOneShot},
    {MonitorKind::DelayAlt, fillDelayAlt},
    {MonitorKind::ControlDisplay, fillControlDisplay},
    {MonitorKind::AnalogOutput, fillAnalogOutput},
    {MonitorKind::PID, fillPid},
    {MonitorKind::SMR, fillSmr},
};
} // namespace

bool SimFillBlockMonitorValues(const CSimCode& object, int kind, int* values)
{
    for (const MonitorValuesKind& k : kKinds) {
        if (k.kind == kind)
            return k.fill(object, values);
    }
    return false;
}

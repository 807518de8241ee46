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

void fillDelay(const CSimFuncDelay& o, int* v)
{
    v[0] = o.mi_OnDelay;
    v[1] = o.mi_OffDelay;
    v[2] = static_cast<int>(o.mfui_GetCurOnDelay());
    v[3] = static_cast<int>(o.mfui_GetCurOffDelay());
}

void fillOneShot(const CSimFuncOneShot& o, int* v)
{
    v[0] = o.mi_Time;
    v[1] = static_cast<int>(o.mfui_GetCurOneShot());
}

void fillFlicker(const CSimFuncFlicker& o, int* v)
{
    v[0] = o.mi_OnTime;
    v[1] = o.mi_OffTime;
    v[2] = o.mi_Limit;
    v[3] = static_cast<int>(o.mfui_GetCurOnTime());
    v[4] = static_cast<int>(o.mfui_GetCurOffTime());
    v[5] = static_cast<int>(o.mfui_GetCurTC());
}

void fillRetTimer(const CSimFuncRetTimer& o, int* v)
{
    v[0] = o.mi_SetMajor;
    v[1] = o.mi_SetMinor;
    v[2] = static_cast<int>(o.mfui_GetCurHour());
    v[3] = static_cast<int>(o.mfui_GetCurMinute());
}

void fillRandomOneShot(const CSimFuncRandomOneShot& o, int* v)
{
    v[0] = o.mi_Drawn;
    v[1] = static_cast<int>(o.mfui_GetCurOneShot());
}

void fillDelayOneShot(const CSimFuncDelayedOneShot& o, int* v)
{
    v[0] = o.mi_Delay;
    v[1] = static_cast<int>(o.mfui_GetCurDelay());
    v[2] = o.mi_OneShot;
    v[3] = static_cast<int>(o.mfui_GetCurOneShot());
}

void fillDelayAlt(const CSimFuncDelayedAlt& o, int* v)
{
    v[0] = static_cast<int>(o.mfui_GetCurDelay());
    v[1] = o.mi_Delay;
}

void fillCounter(const CSimFuncCounter& o, int* v)
{
    v[0] = o.mus_SetCount;
    v[1] = static_cast<int>(o.mfui_GetCurCount());
}

void fillCompare(const CSimFuncCompare& o, int* v)
{
    v[0] = o.mfi_GetAinput();
    v[1] = o.mfi_GetBinput();
}

void fillGain(const CSimFuncGain& o, int* v)
{
    v[0] = o.mfi_GetCurValue();
    v[1] = o.mi_Numerator;
    v[2] = o.mi_Denominator;
    v[3] = o.mi_Offset;
    v[4] = o.mi_Upper;
    v[5] = o.mi_Lower;
}

void fillDisplay(const CSimFuncDisplay& o, int* v)
{
    v[0] = o.mfi_GetWinput();
    v[1] = o.mi_TextMode;
    v[2] = o.mi_Speed;
    v[3] = o.mi_STime;
    v[4] = o.mi_GMin;
    v[5] = o.mi_GMax;
    v[6] = o.mi_LG;
    v[7] = o.mi_BarGraph;
    v[8] = o.mi_Option;
    v[9] = o.mi_X;
    v[10] = o.mi_Y;
    v[11] = o.mi_Length;
    v[12] = static_cast<int>(o.mC_Text.size());
    v[13] = o.mi_BarLevel;
}

// The zone compare and the Schmitt trigger: their three inputs.
void fillThree(const CSimFuncCmp3& o, int* v)
{
    v[0] = o.mfi_GetAinput();
    v[1] = o.mfi_GetBinput();
    v[2] = o.mfi_GetCinput();
}

void fillUDCounter(const CSimFuncUDCounter& o, int* v)
{
    v[0] = o.mfi_GetSetCount();
    v[1] = o.mfi_GetCurCount();
}

void fillSpeedDetect(const CSimFuncSpeedDetect& o, int* v)
{
    v[0] = o.mfi_GetUpThreshold();
    v[1] = o.mfi_GetLowThreshold();
    v[2] = o.mi_Period;
    v[3] = static_cast<int>(o.mfui_GetCurPeriod());
    v[4] = o.mi_LastCount;
}

void fillPwm(const CSimFuncPulseWidMod& o, int* v)
{
    v[0] = o.mi_Period;
    v[1] = static_cast<int>(o.mfui_GetCurPeriod());
    v[2] = o.mi_Duty;
}

// Addition, subtraction and multiplication: both inputs and the result.
void fillArith(const CSimFuncArithResult& o, int* v)
{
    v[0] = o.mfi_GetAinput();
    v[1] = o.mfi_GetBinput();
    v[2] = o.mi_Result;
}

void fillDivision(const CSimFuncDivision& o, int* v)
{
    v[0] = o.mfi_GetAinput();
    v[1] = o.mfi_GetBinput();
    // Quotient in the low half, remainder in the high half.
    v[2] = static_cast<int>((static_cast<std::uint32_t>(o.mi_Quotient) & 0xFFFFu) |
                            ((static_cast<std::uint32_t>(o.mi_Remainder) & 0xFFFFu) << 16));
}

void fillCalculation(const CSimFuncCalculation& o, int* v)
{
    v[0] = o.mfi_GetAinput();
    v[1] = o.mfi_GetBinput();
    v[2] = o.mfi_GetCinput();
    v[3] = o.mfi_GetDinput();
    v[4] = o.mi_Result;
}

void fillControlDisplay(const CSimFuncCtrlDisplay& o, int* v)
{
    for (int i = 0; i < 4; ++i) {
        v[i] = static_cast<int>(o.mC_Entry[i].mui_Number);
        v[4 + i] = o.mi_Arrow[i];
    }
    v[8] = o.mi_FirstDisplay;
}

void fillAnalogOutput(const CSimFuncAnalogOutput& o, int* v)
{
    v[0] = o.mfb_GetCurModeInput() ? 1 : 0;
    v[1] = o.mfi_GetCurInputValue();
    v[2] = static_cast<int>(std::lround(o.mf_Output * 100.0f)); // hundredths of mA or V
}

void fillPid(const CSimFuncPID& o, int* v)
{
    v[0] = o.mfi_GetCurSetInput();
    v[1] = o.mfi_GetCurProcessInput();
    v[2] = o.mfi_GetCurValue();
    v[3] = 0;
}

void fillSmr(const CSimFuncSMR& o, int* v)
{
    v[0] = static_cast<int>(o.mfui_GetCurOutput());
}

// The filler `F` of a kind whose object is a `T`; false for another object.
template <class T, auto F> bool Filler(const CSimCode& object, int* values)
{
    const auto* o = dynamic_cast<const T*>(&object);
    if (!o)
        return false;
    F(*o, values);
    return true;
}

struct MonitorValuesKind {
    int kind;
    bool (*fill)(const CSimCode& object, int* values);
};

constexpr MonitorValuesKind kKinds[] = {
    {MonitorKind::Delay, Filler<CSimFuncDelay, fillDelay>},
    {MonitorKind::OneShot, Filler<CSimFuncOneShot, fillOneShot>},
    {MonitorKind::Flicker, Filler<CSimFuncFlicker, fillFlicker>},
    {MonitorKind::Counter, Filler<CSimFuncCounter, fillCounter>},
    {MonitorKind::Compare, Filler<CSimFuncCompare, fillCompare>},
    {MonitorKind::Gain, Filler<CSimFuncGain, fillGain>},
    {MonitorKind::Display, Filler<CSimFuncDisplay, fillDisplay>},
    {MonitorKind::ZoneCmp, Filler<CSimFuncZoneCmp, fillThree>},
    {MonitorKind::Schmitt, Filler<CSimFuncSchmitt, fillThree>},
    {MonitorKind::RetTimer, Filler<CSimFuncRetTimer, fillRetTimer>},
    {MonitorKind::UDCounter, Filler<CSimFuncUDCounter, fillUDCounter>},
    {MonitorKind::SpeedDetect, Filler<CSimFuncSpeedDetect, fillSpeedDetect>},
    {MonitorKind::PWM, Filler<CSimFuncPulseWidMod, fillPwm>},
    {MonitorKind::Addition, Filler<CSimFuncAddition, fillArith>},
    {MonitorKind::Subtraction, Filler<CSimFuncSubtraction, fillArith>},
    {MonitorKind::Multiplication, Filler<CSimFuncMultiplication, fillArith>},
    {MonitorKind::Division, Filler<CSimFuncDivision, fillDivision>},
    {MonitorKind::Calculation, Filler<CSimFuncCalculation, fillCalculation>},
    {MonitorKind::RandomOneShot, Filler<CSimFuncRandomOneShot, fillRandomOneShot>},
    {MonitorKind::DelayOneShot, Filler<CSimFuncDelayedOneShot, fillDelayOneShot>},
    {MonitorKind::DelayAlt, Filler<CSimFuncDelayedAlt, fillDelayAlt>},
    {MonitorKind::ControlDisplay, Filler<CSimFuncCtrlDisplay, fillControlDisplay>},
    {MonitorKind::AnalogOutput, Filler<CSimFuncAnalogOutput, fillAnalogOutput>},
    {MonitorKind::PID, Filler<CSimFuncPID, fillPid>},
    {MonitorKind::SMR, Filler<CSimFuncSMR, fillSmr>},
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

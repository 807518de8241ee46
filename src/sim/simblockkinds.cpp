#include "sim/simblockkinds.h"

#include "kinds/typecodes.h"
#include "sim/scan.h"
#include "sim/simarith.h"
#include "sim/simcontrol.h"
#include "sim/simdisplay.h"
#include "sim/simfactory.h"
#include "sim/simtimeswitch.h"

#include <cmath>
#include <utility>

namespace {
template <class T> const T* as(const CSimCode& object) { return dynamic_cast<const T*>(&object); }

bool fillArith(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncArithResult>(object)) {
        v[0] = o->mfi_GetAinput();
        v[1] = o->mfi_GetBinput();
        v[2] = o->mi_Result;
        return true;
    }
    return false;
}

bool fillThree(const CSimCode& object, int* v)
{
    if (const auto* o = as<CSimFuncCmp3>(object)) {
        v[0] = o->mfi_GetAinput();
        v[1] = o->mfi_GetBinput();
        v[2] = o->mfi_GetCinput();
        return true;
    }
    return false;
}

bool fillDisplay(const CSimFuncDisplay& o, int* v)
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
    return true;
}
} // namespace

void SimRegisterControlAndDisplayKinds()
{
    static const SimObjectKind kinds[] = {
        {TypeCode::Counter, SimMakeObject<CSimFuncCounter>},        {TypeCode::Compare, SimMakeObject<CSimFuncCompare>},
        {TypeCode::RTC, SimMakeObject<CSimFuncRTC>},            {TypeCode::Gain, SimMakeObject<CSimFuncGain>},
        {TypeCode::Schmitt, SimMakeObject<CSimFuncSchmitt>},        {TypeCode::ZoneCmp, SimMakeObject<CSimFuncZoneCmp>},
        {TypeCode::Display, SimMakeObject<CSimFuncDisplay>},        {TypeCode::UDCounter, SimMakeObject<CSimFuncUDCounter>},
        {TypeCode::SpeedDetect, SimMakeObject<CSimFuncSpeedDetect>},    {TypeCode::PWM, SimMakeObject<CSimFuncPulseWidMod>},
        {TypeCode::Addition, SimMakeObject<CSimFuncAddition>},       {TypeCode::Subtraction, SimMakeObject<CSimFuncSubtraction>},
        {TypeCode::Multiplication, SimMakeObject<CSimFuncMultiplication>}, {TypeCode::Division, SimMakeObject<CSimFuncDivision>},
        {TypeCode::Calculation, SimMakeObject<CSimFuncCalculation>},    {TypeCode::PID, SimMakeObject<CSimFuncPID>},
        {TypeCode::AnalogOutput, SimMakeObject<CSimFuncAnalogOutput>},   {TypeCode::SMR, SimMakeObject<CSimFuncSMR>},
        {TypeCode::CallDetect, SimMakeObject<CSimFuncCallDetect>},     {TypeCode::ControlDisplay, SimMakeObject<CSimFuncCtrlDisplay>},
    };
    SimRegisterObjectKinds(kinds);
}

bool SimFillBlockMonitorValues(const CSimCode& object, int kind, int* v)
{
    switch (kind) {
    case 9:
        if (const auto* o = as<CSimFuncCounter>(object)) {
            v[0] = o->mus_SetCount;
            v[1] = static_cast<int>(o->mfui_GetCurCount());
            return true;
        }
        return false;
    case 10:
        if (const auto* o = as<CSimFuncCompare>(object)) {
            v[0] = o->mfi_GetAinput();
            v[1] = o->mfi_GetBinput();
            return true;
        }
        return false;
    case 11:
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
    case 13:
        if (const auto* o = as<CSimFuncDisplay>(object))
            return fillDisplay(*o, v);
        return false;
    case 14:
        return as<CSimFuncZoneCmp>(object) && fillThree(object, v);
    case 15:
        return as<CSimFuncSchmitt>(object) && fillThree(object, v);
    case 23:
        if (const auto* o = as<CSimFuncUDCounter>(object)) {
            v[0] = o->mfi_GetSetCount();
            v[1] = o->mfi_GetCurCount();
            return true;
        }
        return false;
    case 24:
        if (const auto* o = as<CSimFuncSpeedDetect>(object)) {
            v[0] = o->mfi_GetUpThreshold();
            v[1] = o->mfi_GetLowThreshold();
            v[2] = o->mi_Period;
            v[3] = static_cast<int>(o->mfui_GetCurPeriod());
            v[4] = o->mi_LastCount;
            return true;
        }
        return false;
    case 25:
        if (const auto* o = as<CSimFuncPulseWidMod>(object)) {
            v[0] = o->mi_Period;
            v[1] = static_cast<int>(o->mfui_GetCurPeriod());
            v[2] = o->mi_Duty;
            return true;
        }
        return false;
    case 26:
        return as<CSimFuncAddition>(object) && fillArith(object, v);
    case 27:
        return as<CSimFuncSubtraction>(object) && fillArith(object, v);
    case 28:
        return as<CSimFuncMultiplication>(object) && fillArith(object, v);
    case 29:
        if (const auto* o = as<CSimFuncDivision>(object)) {
            v[0] = o->mfi_GetAinput();
            v[1] = o->mfi_GetBinput();
            // Quotient in the low half, remainder in the high half.
            v[2] = static_cast<int>((static_cast<std::uint32_t>(o->mi_Quotient) & 0xFFFFu) |
                                    ((static_cast<std::uint32_t>(o->mi_Remainder) & 0xFFFFu) << 16));
            return true;
        }
        return false;
    case 30:
        if (const auto* o = as<CSimFuncCalculation>(object)) {
            v[0] = o->mfi_GetAinput();
            v[1] = o->mfi_GetBinput();
            v[2] = o->mfi_GetCinput();
            v[3] = o->mfi_GetDinput();
            v[4] = o->mi_Result;
            return true;
        }
        return false;
    case 35:
        if (const auto* o = as<CSimFuncCtrlDisplay>(object)) {
            for (int i = 0; i < 4; ++i) {
                v[i] = static_cast<int>(o->mC_Entry[i].mui_Number);
                v[4 + i] = o->mi_Arrow[i];
            }
            v[8] = o->mi_FirstDisplay;
            return true;
        }
        return false;
    case 37:
        if (const auto* o = as<CSimFuncAnalogOutput>(object)) {
            v[0] = o->mfb_GetCurModeInput() ? 1 : 0;
            v[1] = o->mfi_GetCurInputValue();
            v[2] = static_cast<int>(std::lround(o->mf_Output * 100.0f)); // hundredths of mA or V
            return true;
        }
        return false;
    case 38:
        if (const auto* o = as<CSimFuncPID>(object)) {
            v[0] = o->mfi_GetCurSetInput();
            v[1] = o->mfi_GetCurProcessInput();
            v[2] = o->mfi_GetCurValue();
            v[3] = 0;
            return true;
        }
        return false;
    case 39:
        if (const auto* o = as<CSimFuncSMR>(object)) {
            v[0] = static_cast<int>(o->mfui_GetCurOutput());
            return true;
        }
        return false;
    default:
        return false;
    }
}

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

using namespace MonitorKind;

// Like the other fillers, this writes straight into the caller's array without a bounds check, so
// the array must have room for the slots of the kind. Set times come from the block's settings,
// current times from its getters.
void fillDelay(const CSimFuncDelay& o, int* v)
{
    v[DelayValue::SetOn] = o.mi_OnDelay;
    v[DelayValue::SetOff] = o.mi_OffDelay;
    v[DelayValue::CurrentOn] = static_cast<int>(o.mfui_GetCurOnDelay());
    v[DelayValue::CurrentOff] = static_cast<int>(o.mfui_GetCurOffDelay());
}

// Current is the pulse time that CSimFuncOneShot::mf_Execute stored last; it can stay at the set
// time after the pulse while the input is still on.
void fillOneShot(const CSimFuncOneShot& o, int* v)
{
    v[OneShotValue::Set] = o.mi_Time;
    v[OneShotValue::Current] = static_cast<int>(o.mfui_GetCurOneShot());
}

// SetCount is the stored limit even in continuous mode, where the flicker's own mfi_GetWordValue
// reports 0. CurrentCount means pulses in continuous and cycle mode but elapsed time units in time
// mode, and no slot here tells the mode.
void fillFlicker(const CSimFuncFlicker& o, int* v)
{
    v[FlickerValue::SetOn] = o.mi_OnTime;
    v[FlickerValue::SetOff] = o.mi_OffTime;
    v[FlickerValue::SetCount] = o.mi_Limit;
    v[FlickerValue::CurrentOn] = static_cast<int>(o.mfui_GetCurOnTime());
    v[FlickerValue::CurrentOff] = static_cast<int>(o.mfui_GetCurOffTime());
    v[FlickerValue::CurrentCount] = static_cast<int>(o.mfui_GetCurTC());
}

// The set time and the current time are each split over two slots, first and second part in the
// same order.
void fillRetTimer(const CSimFuncRetTimer& o, int* v)
{
    v[RetTimerValue::SetFirst] = o.mi_SetMajor;
    v[RetTimerValue::SetSecond] = o.mi_SetMinor;
    v[RetTimerValue::CurrentFirst] = static_cast<int>(o.mfui_GetCurHour());
    v[RetTimerValue::CurrentSecond] = static_cast<int>(o.mfui_GetCurMinute());
}

// The length given is mi_Drawn, not a range it may have come from.
void fillRandomOneShot(const CSimFuncRandomOneShot& o, int* v)
{
    v[RandomOneShotValue::Drawn] = o.mi_Drawn;
    v[RandomOneShotValue::Current] = static_cast<int>(o.mfui_GetCurOneShot());
}

// The delay and the pulse are timed apart, so each has its own pair of set and current values.
void fillDelayOneShot(const CSimFuncDelayedOneShot& o, int* v)
{
    v[DelayOneShotValue::SetDelay] = o.mi_Delay;
    v[DelayOneShotValue::CurrentDelay] = static_cast<int>(o.mfui_GetCurDelay());
    v[DelayOneShotValue::SetPulse] = o.mi_OneShot;
    v[DelayOneShotValue::CurrentPulse] = static_cast<int>(o.mfui_GetCurOneShot());
}

void fillDelayAlt(const CSimFuncDelayedAlt& o, int* v)
{
    v[DelayAltValue::CurrentDelay] = static_cast<int>(o.mfui_GetCurDelay());
    v[DelayAltValue::SetDelay] = o.mi_Delay;
}

// Shares the slot layout of CounterValue with fillUDCounter, so a change to those slots affects
// both.
void fillCounter(const CSimFuncCounter& o, int* v)
{
    v[CounterValue::Set] = o.mus_SetCount;
    v[CounterValue::Current] = static_cast<int>(o.mfui_GetCurCount());
}

// Only the two compared inputs go into the values; the result of the compare travels as the
// record's status.
void fillCompare(const CSimFuncCompare& o, int* v)
{
    v[CompareValue::A] = o.mfi_GetAinput();
    v[CompareValue::B] = o.mfi_GetBinput();
}

// The settings are given as stored, not as Scale uses them: a denominator of 0 is reported as 0
// although Scale divides by 1, and crossed clamps are reported as they stand.
void fillGain(const CSimFuncGain& o, int* v)
{
    v[GainValue::Output] = o.mfi_GetCurValue();
    v[GainValue::Numerator] = o.mi_Numerator;
    v[GainValue::Denominator] = o.mi_Denominator;
    v[GainValue::Offset] = o.mi_Offset;
    v[GainValue::Upper] = o.mi_Upper;
    v[GainValue::Lower] = o.mi_Lower;
}

// Fills fourteen slots, as many as a record carries, so there is no room for another value. The
// text itself is not among them.
void fillDisplay(const CSimFuncDisplay& o, int* v)
{
    v[DisplayValue::Word] = o.mfi_GetWinput();
    v[DisplayValue::TextMode] = o.mi_TextMode;
    v[DisplayValue::Speed] = o.mi_Speed;
    v[DisplayValue::ScrollTime] = o.mi_STime;
    v[DisplayValue::GraphMin] = o.mi_GMin;
    v[DisplayValue::GraphMax] = o.mi_GMax;
    v[DisplayValue::GraphLevels] = o.mi_LG;
    v[DisplayValue::BarGraph] = o.mi_BarGraph;
    v[DisplayValue::Option] = o.mi_Option;
    v[DisplayValue::X] = o.mi_X;
    v[DisplayValue::Y] = o.mi_Y;
    v[DisplayValue::Length] = o.mi_Length;
    // The size of the stored text, kept apart from the Length setting above.
    v[DisplayValue::TextLength] = static_cast<int>(o.mC_Text.size());
    v[DisplayValue::BarLevel] = o.mi_BarLevel;
}

// The zone compare and the Schmitt trigger: their three inputs.
void fillThree(const CSimFuncCmp3& o, int* v)
{
    // Taking the common base class lets one filler serve both blocks; their table rows still check
    // for the exact kind of block.
    v[ThreeInputValue::A] = o.mfi_GetAinput();
    v[ThreeInputValue::B] = o.mfi_GetBinput();
    v[ThreeInputValue::C] = o.mfi_GetCinput();
}

// Unlike fillCounter, the set count comes through a getter here and not from a plain member.
void fillUDCounter(const CSimFuncUDCounter& o, int* v)
{
    v[CounterValue::Set] = o.mfi_GetSetCount();
    v[CounterValue::Current] = o.mfi_GetCurCount();
}

// Besides the running period this gives mi_LastCount, which is a plain member and not a working
// register value.
void fillSpeedDetect(const CSimFuncSpeedDetect& o, int* v)
{
    v[SpeedDetectValue::Upper] = o.mfi_GetUpThreshold();
    v[SpeedDetectValue::Lower] = o.mfi_GetLowThreshold();
    v[SpeedDetectValue::SetPeriod] = o.mi_Period;
    v[SpeedDetectValue::CurrentPeriod] = static_cast<int>(o.mfui_GetCurPeriod());
    v[SpeedDetectValue::LastCount] = o.mi_LastCount;
}

void fillPwm(const CSimFuncPulseWidMod& o, int* v)
{
    v[PwmValue::SetPeriod] = o.mi_Period;
    v[PwmValue::CurrentPeriod] = static_cast<int>(o.mfui_GetCurPeriod());
    v[PwmValue::Duty] = o.mi_Duty;
}

// Addition, subtraction and multiplication: both inputs and the result.
void fillArith(const CSimFuncArithResult& o, int* v)
{
    // The result is read from the base class, so the three arithmetic blocks need no filler of
    // their own.
    v[ArithValue::A] = o.mfi_GetAinput();
    v[ArithValue::B] = o.mfi_GetBinput();
    v[ArithValue::Result] = o.mi_Result;
}

// Quotient and remainder are 16-bit signed values.
void fillDivision(const CSimFuncDivision& o, int* v)
{
    v[DivisionValue::A] = o.mfi_GetAinput();
    v[DivisionValue::B] = o.mfi_GetBinput();
    // The cast keeps the low 16 bits and their sign, so a stored 65535 is reported as -1.
    v[DivisionValue::Quotient] = static_cast<std::int16_t>(o.mi_Quotient);
    v[DivisionValue::Remainder] = static_cast<std::int16_t>(o.mi_Remainder);
}

// The result is the stored one and is not worked out again from the four inputs.
void fillCalculation(const CSimFuncCalculation& o, int* v)
{
    v[CalculationValue::A] = o.mfi_GetAinput();
    v[CalculationValue::B] = o.mfi_GetBinput();
    v[CalculationValue::C] = o.mfi_GetCinput();
    v[CalculationValue::D] = o.mfi_GetDinput();
    v[CalculationValue::Result] = o.mi_Result;
}

void fillControlDisplay(const CSimFuncCtrlDisplay& o, int* v)
{
    // Entry and Arrow are each the first of four slots in a row, so the slot numbers must leave
    // three free places after both. An entry is given by its device number alone, without the
    // letter.
    for (int i = 0; i < 4; ++i) {
        v[ControlDisplayValue::Entry + i] = static_cast<int>(o.mC_Entry[i].mui_Number);
        v[ControlDisplayValue::Arrow + i] = o.mi_Arrow[i];
    }
    v[ControlDisplayValue::FirstDisplay] = o.mi_FirstDisplay;
}

void fillAnalogOutput(const CSimFuncAnalogOutput& o, int* v)
{
    v[AnalogOutputValue::Mode] = o.mfb_GetCurModeInput() ? 1 : 0;
    v[AnalogOutputValue::Input] = o.mfi_GetCurInputValue();
    // The output is carried in hundredths, rounded to the nearest with halves away from zero: 2.5
    // gives 250 and 0.125 gives 13.
    v[AnalogOutputValue::Output] = static_cast<int>(std::lround(o.mf_Output * 100.0f));
}

void fillPid(const CSimFuncPID& o, int* v)
{
    v[PidValue::SetValue] = o.mfi_GetCurSetInput();
    v[PidValue::ProcessValue] = o.mfi_GetCurProcessInput();
    v[PidValue::Manipulated] = o.mfi_GetCurValue();
    // No error state is read from the block, so this slot is a fixed 0.
    v[PidValue::ErrorCode] = 0;
}

void fillSmr(const CSimFuncSMR& o, int* v)
{
    v[SmrValue::Output] = static_cast<int>(o.mfui_GetCurOutput());
}

// The filler `F` of a kind whose object is a `T`; false for another object.
template <class T, auto F> bool Filler(const CSimCode& object, int* values)
{
    // The cast checks the object's real class, so a record whose kind does not match its block is
    // refused before any value is written.
    const auto* o = dynamic_cast<const T*>(&object);
    if (!o)
        return false;
    F(*o, values);
    return true;
}

// Each row pairs a record kind with a Filler instance. Those instances all have the same plain
// function type, which is what lets fillers for different classes share one table.
struct MonitorValuesKind {
    int kind;
    bool (*fill)(const CSimCode& object, int* values);
};

// A new kind needs a filler and one row. The class in the row decides which objects are accepted,
// even where rows share a filler. Analog signal and clock have no row, as fillFromObject handles
// them before it gets here.
constexpr MonitorValuesKind kFillers[] = {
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

// Searches the table in order and lets the first row of the kind decide, so a second row for the
// same kind would never be reached.
bool SimFillBlockMonitorValues(const CSimCode& object, int kind, int* values)
{
    for (const MonitorValuesKind& k : kFillers) {
        if (k.kind == kind)
            return k.fill(object, values);
    }
    // A kind without a row leaves the values as the caller set them.
    return false;
}

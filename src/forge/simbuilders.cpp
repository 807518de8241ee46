/*
 * Builds the simulation object of a function block from the values the block holds. A builder has
 * Make create the empty object for its type code, fills in pins, word inputs and settings, and
 * hands back a raw pointer that the caller then owns. The SimBuild passed along supplies the
 * controller type and the owning block, and takes the error text when a boolean expression is
 * refused. A null result means that no object was built: the factory gave none of the expected
 * class, the expression was refused, or the block has no counterpart in the simulation. For the
 * first series several settings are replaced by fixed values, whatever the block holds.
 */
#include "forge/simbuilders.h"

#include "forge/devicerefs.h"
#include "kinds/typecodes.h"
#include "sim/simarith.h"
#include "sim/simcontrol.h"
#include "sim/simdisplay.h"
#include "sim/simfactory.h"
#include "sim/simlogic.h"
#include "sim/simsig.h"
#include "sim/simtimers.h"
#include "sim/simtimeswitch.h"

#include <memory>

namespace kal::forge {

namespace {

// The device on a wired pin and the object that drives it; unwired: empty.
CSimDevice Device(const PinSource& p) { return p.wired ? CSimDevice(p.letter, p.number, p.sourceId) : CSimDevice(); }

// A word input as the block keeps it, read from the object on its pin.
CCmpInput CompareWord(const _compareInput& input, const PinSource& pin)
{
    // An unwired pin gives source id -1, yet the type, number and value of the input are still
    // handed over, so what was entered without a wire is not lost.
    CCmpInput word;
    word.SetDevicePara(pin.wired ? pin.sourceId : -1, input.mi_SourceType, unsigned(input.mi_SourceNo),
                       unsigned(input.mi_Value));
    return word;
}

// True for controller types 0, 1 and 2. A negative type counts as not first series, so the block's
// own settings are then used.
bool FirstSeries(const SimBuild& b) { return b.plcType >= 0 && b.plcType <= 2; }

// The empty object of a kind with its id and output device.
template <class T> std::unique_ptr<T> Make(int typeCode, const RecordHead& head, const SimBuild& b)
{
    // The factory returns the base class, so the cast checks that the type code really yields a T.
    // On a mismatch, or when the factory returns null, the object stays with this pointer, which
    // deletes it on return.
    std::unique_ptr<CSimCode> object(SimCreateObject(typeCode));
    auto* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        return nullptr;
    // Ownership moves from the base pointer to the typed one returned below; without the release
    // both would delete the same object.
    object.release();
    typed->mi_ObjectId = head.objectId;
    typed->SetOutputDevice(head.letter, head.number);
    typed->mpC_Block = b.block;
    return std::unique_ptr<T>(typed);
}

// Shared start of the blocks whose pin 0 is the input and pin 1 the reset. The result carries the
// ownership, while out is a borrowed, typed pointer to the same object for setting the remaining
// fields. On failure out is left untouched, so callers must start it at nullptr and test it before
// use.
template <class T, size_t N> CSimCode* InReset(int typeCode, const RecordHead& head, const std::array<PinSource, N>& in,
                                               SimBuild& b, T** out)
{
    auto o = Make<T>(typeCode, head, b);
    if (!o)
        return nullptr;
    o->mC_In = Device(in[0]);
    o->mC_Reset = Device(in[1]);
    *out = o.get();
    return o.release();
}
} // namespace

CSimCode* SimSIG(const SignalValues& v, SimBuild& b)
{
    // The icon name alone tells the two temperature inputs from other signals. They get an object
    // even though they are not on the output side.
    const bool pt100 = v.iconName == "ANALOG INPUT PT100";
    const bool thermo = v.iconName == "ANALOG INPUT TC";
    if (!pt100 && !thermo && !v.outputSide)
        return nullptr; // an input signal has no object
    auto o = Make<CSimSig>(TypeCode::Sig, v.head, b);
    if (!o)
        return nullptr;
    if (pt100 || thermo) {
        // A temperature input is its own source: it reads the device the block itself stands for,
        // with -1 as source id because no other object drives it.
        o->mC_Source = CSimDevice(v.head.letter, v.head.number, -1);
        (pt100 ? o->mb_PT100 : o->mb_Thermo) = 1;
    } else {
        o->mC_Source = Device(v.source);
    }
    return o.release();
}

CSimCode* SimBOOL(const BoolValues& v, SimBuild& b)
{
    // The check takes a modifiable text while the values are const, so it works on a copy. That
    // copy, as the check leaves it, is what the object receives further down.
    QByteArray expression = v.expression;
    EncodeContext ctx{b.plcType};
    if (!mfi_CheckBOOLexp(expression, ctx)) {
        // Passing the message on lets the caller tell a refused expression from a null for another
        // reason; no object has been created at this point.
        b.error = ctx.error;
        return nullptr;
    }
    auto o = Make<CSimFuncBool>(TypeCode::FuncBool, v.head, b);
    if (!o)
        return nullptr;
    for (int i = 0; i < 4; ++i)
        o->mC_In[i] = Device(v.in[size_t(i)]);
    o->mC_Expression = expression;
    return o.release();
}

CSimCode* SimSETRESET(const SetResetValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncSetReset>(TypeCode::SetReset, v.head, b);
    if (!o)
        return nullptr;
    o->mC_Set = Device(v.in[0]);
    o->mC_Reset = Device(v.in[1]);
    o->mi_Priority = v.priority;
    // The first series ignores the stored retentive choice and always gets option 0.
    o->mi_OutputOption = FirstSeries(b) ? 0 : v.retentive;
    return o.release();
}

CSimCode* SimDELAY(const DelayValues& v, SimBuild& b)
{
    CSimFuncDelay* o = nullptr;
    CSimCode* object = InReset(TypeCode::Delay, v.head, v.in, b, &o);
    if (o) {
        // For the first series the time unit is fixed at 2, as in the one-shot and flicker blocks;
        // the two delays are taken over unchanged.
        o->mi_TimeUnit = FirstSeries(b) ? 2 : int(v.timeUnit);
        o->mi_OnDelay = int(v.onDelay);
        o->mi_OffDelay = int(v.offDelay);
    }
    return object;
}

CSimCode* SimRETTIMER(const RetTimerValues& v, SimBuild& b)
{
    CSimFuncRetTimer* o = nullptr;
    CSimCode* object = InReset(TypeCode::RetTimer, v.head, v.in, b, &o);
    if (o) {
        o->mi_Mode = FirstSeries(b) ? 0 : v.mode;
        // The mode just stored picks the pair of values, so it must be set first. Mode 0 takes
        // hour and minute; with another mode, minute2 = 5 and second = 30 give major 5 and minor
        // 30. A first series controller always has mode 0 and so hour and minute.
        o->mi_SetMajor = int(o->mi_Mode ? v.minute2 : v.hour);
        o->mi_SetMinor = int(o->mi_Mode ? v.second : v.minute);
    }
    return object;
}

CSimCode* SimONESHOT(const OneShotValues& v, SimBuild& b)
{
    CSimFuncOneShot* o = nullptr;
    CSimCode* object = InReset(TypeCode::OneShot, v.head, v.in, b, &o);
    if (o) {
        o->mi_ClearOption = v.resetOption;
        o->mi_TimeUnit = FirstSeries(b) ? 2 : int(v.timeUnit);
        o->mi_Time = int(v.time);
    }
    return object;
}

CSimCode* SimPULSE(const PulseValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncPulse>(TypeCode::Pulse, v.head, b);
    if (!o)
        return nullptr;
    o->mC_In = Device(v.in);
    o->mui_Mode = v.option;
    return o.release();
}

CSimCode* SimALT(const PinsValues& v, SimBuild& b)
{
    CSimFuncAlt* o = nullptr;
    // Two pins of the general pin list are passed on as input and reset; the block has no further
    // settings to fill in, so the typed pointer goes unused.
    const std::array<PinSource, 2> in{v.in[0], v.in[1]};
    return InReset(TypeCode::Alt, v.head, in, b, &o);
}

CSimCode* SimFLICKER(const FlickerValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncFlicker>(TypeCode::Flicker, v.head, b);
    if (!o)
        return nullptr;
    o->mC_In = Device(v.in);
    o->mi_TimeUnit = FirstSeries(b) ? 2 : int(v.timeUnit);
    o->mi_OnTime = int(v.onTime);
    o->mi_OffTime = int(v.offTime);
    o->mi_Mode = int(v.mode);
    o->mi_Limit = int(v.count);
    return o.release();
}

CSimCode* SimCOUNTER(const CounterValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncCounter>(TypeCode::Counter, v.head, b);
    if (!o)
        return nullptr;
    o->mC_Count = Device(v.in[0]);
    o->mC_Reset = Device(v.in[1]);
    // The count is cut to 16 bits: 65535 is kept, while 65537 would be held as 1.
    o->mus_SetCount = std::uint16_t(v.count);
    return o.release();
}

namespace {
// N is the number of inputs of the gate class, and the pin list must hold at least that many. Pins
// beyond N are ignored, as with the exclusive or, which reads two.
template <class T, int N> CSimCode* Gate(unsigned typeCode, const PinsValues& v, SimBuild& b)
{
    auto o = Make<T>(int(typeCode), v.head, b);
    if (!o)
        return nullptr;
    for (int i = 0; i < N; ++i)
        o->mC_In[i] = Device(v.in[size_t(i)]);
    return o.release();
}
} // namespace

CSimCode* SimGATE(unsigned typeCode, const PinsValues& v, SimBuild& b)
{
    switch (typeCode) {
    case TypeCode::And: return Gate<CSimFuncAND, 4>(typeCode, v, b);
    case TypeCode::Nand: return Gate<CSimFuncNAND, 4>(typeCode, v, b);
    case TypeCode::Or: return Gate<CSimFuncOR, 4>(typeCode, v, b);
    case TypeCode::Nor: return Gate<CSimFuncNOR, 4>(typeCode, v, b);
    case TypeCode::XOr: return Gate<CSimFuncXOR, 2>(typeCode, v, b);
    case TypeCode::Not: {
        auto o = Make<CSimFuncNOT>(TypeCode::Not, v.head, b);
        if (o)
            o->mC_In = Device(v.in[0]);
        // Releasing an empty pointer gives null, so a failed Make needs no separate return here.
        return o.release();
    }
    case TypeCode::Shift: {
        auto o = Make<CSimFuncShift>(TypeCode::Shift, v.head, b);
        if (!o)
            return nullptr;
        o->mC_Data = Device(v.in[0]);
        o->mC_Shift = Device(v.in[1]);
        o->mC_SetDev = Device(v.in[2]);
        o->mC_ResetDev = Device(v.in[3]);
        return o.release();
    }
    default:
        // A type code that is not one of these gates has no object here.
        return nullptr;
    }
}

CSimCode* SimDELAYEDALT(const DelayAltValues& v, SimBuild& b)
{
    CSimFuncDelayedAlt* o = nullptr;
    CSimCode* object = InReset(TypeCode::DelayAlt, v.head, v.in, b, &o);
    if (o) {
        o->mi_TimeUnit = v.timeUnit;
        o->mi_Delay = int(v.delay);
    }
    return object;
}

CSimCode* SimDELAYEDONESHOT(const DelayOneShotValues& v, SimBuild& b)
{
    CSimFuncDelayedOneShot* o = nullptr;
    CSimCode* object = InReset(TypeCode::DelayOneShot, v.head, v.in, b, &o);
    if (o) {
        o->mi_TimeUnit = v.timeUnit;
        o->mi_Delay = int(v.delay);
        o->mi_OneShot = int(v.oneShot);
        o->mi_StartOption = v.delayStart;
    }
    return object;
}

CSimCode* SimRANDOMONESHOT(const RandomOneShotValues& v, SimBuild& b)
{
    CSimFuncRandomOneShot* o = nullptr;
    CSimCode* object = InReset(TypeCode::RandomOneShot, v.head, v.in, b, &o);
    if (o) {
        o->mi_TimeUnit = v.timeUnit;
        o->mui_Upper = v.upper;
        o->mui_Lower = v.lower;
        o->mi_Drawn = v.storedOneShot;
    }
    return object;
}

CSimCode* SimARITH(unsigned typeCode, const ArithValues& v, SimBuild& b)
{
    // T is the common base of the arithmetic blocks, and the type code decides which derived class
    // the factory creates. The casts below find out which result fields that class has.
    auto o = Make<CSimFuncOperands>(int(typeCode), v.head, b);
    if (!o)
        return nullptr;
    o->mC_Enable = Device(v.in[0]);
    o->mC_A = CompareWord(v.a, v.in[1]);
    o->mC_B = CompareWord(v.b, v.in[2]);
    if (auto* result = dynamic_cast<CSimFuncArithResult*>(o.get()))
        result->mi_Result = v.result;
    if (auto* division = dynamic_cast<CSimFuncDivision*>(o.get())) {
        // A division keeps two results, so the stored result goes to the quotient and the
        // remainder is set beside it.
        division->mi_Quotient = v.result;
        division->mi_Remainder = v.remainder;
    }
    return o.release();
}

CSimCode* SimCALCULATION(const FormulaValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncCalculation>(TypeCode::Calculation, v.head, b);
    if (!o)
        return nullptr;
    o->mC_Enable = Device(v.in[0]);
    for (int i = 0; i < 4; ++i)
        o->mC_In[i] = CompareWord(v.inputs[size_t(i)], v.in[size_t(i) + 1]);
    o->mC_Formula = v.postfix;
    o->mi_StackStart = v.stackTop;
    return o.release();
}

CSimCode* SimCOMPARE(const CompareValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncCompare>(TypeCode::Compare, v.head, b);
    if (!o)
        return nullptr;
    o->mC_Enable = Device(v.in[0]);
    o->mC_A = CompareWord(v.a, v.in[1]);
    o->mC_B = CompareWord(v.b, v.in[2]);
    o->mi_Operator = int(v.op);
    return o.release();
}

namespace {
// Common part of the blocks with an enable pin and three word inputs. The object stays owned by
// the caller's o; the returned pointer is borrowed and serves as a success test.
template <class T> T* Three(int typeCode, const Compare3Values& v, SimBuild& b, std::unique_ptr<T>& o)
{
    o = Make<T>(typeCode, v.head, b);
    if (!o)
        return nullptr;
    o->mC_Enable = Device(v.in[0]);
    o->mC_A = CompareWord(v.a, v.in[1]);
    o->mC_B = CompareWord(v.b, v.in[2]);
    o->mC_C = CompareWord(v.c, v.in[3]);
    return o.get();
}
} // namespace

CSimCode* SimZONECMP(const Compare3Values& v, SimBuild& b)
{
    std::unique_ptr<CSimFuncZoneCmp> o;
    if (Three(TypeCode::ZoneCmp, v, b, o))
        o->mi_Option = int(v.option);
    return o.release();
}

CSimCode* SimSCHMITT(const Compare3Values& v, SimBuild& b)
{
    std::unique_ptr<CSimFuncSchmitt> o;
    // The result can be ignored: on failure o is empty and the release below returns null.
    Three(TypeCode::Schmitt, v, b, o);
    return o.release();
}

CSimCode* SimGAIN(const GainValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncGain>(TypeCode::Gain, v.head, b);
    if (!o)
        return nullptr;
    o->mC_Enable = Device(v.in[0]);
    CSimDevice analog = Device(v.in[1]);
    if (analog.mui_Letter == 'I' || analog.mui_Letter == 'J')
        analog.mui_Letter = kAnalogLetter;
    o->mC_Analog = analog;
    o->mi_Numerator = v.numerator;
    o->mi_Denominator = v.denominator;
    o->mi_Offset = v.offset;
    o->mi_Upper = v.positiveClamp;
    o->mi_Lower = v.negativeClamp;
    return o.release();
}

CSimCode* SimUDCOUNTER(const UDCounterValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncUDCounter>(TypeCode::UDCounter, v.head, b);
    if (!o)
        return nullptr;
    o->mC_Up = Device(v.in[0]);
    o->mC_Down = Device(v.in[1]);
    o->mC_Reset = Device(v.in[2]);
    o->mC_Preset = Device(v.in[3]);
    // The preset value is a word input on pin 4, after the four signal pins.
    o->mC_SetCount = CompareWord(v.setCount, v.in[4]);
    return o.release();
}

CSimCode* SimSPEEDDETECT(const SpeedDetectValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncSpeedDetect>(TypeCode::SpeedDetect, v.head, b);
    if (!o)
        return nullptr;
    o->mC_Gate = Device(v.in[0]);
    o->mC_Pulse = Device(v.in[1]);
    o->mC_Reset = Device(v.in[2]);
    o->mC_Upper = CompareWord(v.a, v.in[1]);
    o->mC_Lower = CompareWord(v.b, v.in[2]);
    o->mi_Period = int(v.period);
    o->mi_LastCount = int(v.currentSpeed);
    return o.release();
}

CSimCode* SimPULSEWIDMOD(const PwmValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncPulseWidMod>(TypeCode::PWM, v.head, b);
    if (!o)
        return nullptr;
    o->mC_Enable = Device(v.in[0]);
    o->mC_Duty = CompareWord(v.a, v.in[1]);
    o->mi_Period = int(v.period);
    return o.release();
}

CSimCode* SimPID(const PidValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncPID>(TypeCode::PID, v.head, b);
    if (!o)
        return nullptr;
    for (int i = 0; i < 3; ++i)
        o->mC_Pin[i] = Device(v.in[size_t(i)]);
    return o.release();
}

CSimCode* SimANALOGOUTPUT(const AnalogOutputValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncAnalogOutput>(TypeCode::AnalogOutput, v.head, b);
    if (!o)
        return nullptr;
    // Here the word value is on pin 0 and the enable input comes last, on pin 2, unlike the
    // arithmetic and compare blocks, which have enable on pin 0.
    o->mC_Value = CompareWord(v.a, v.in[0]);
    o->mC_Mode = Device(v.in[1]);
    o->mC_Enable = Device(v.in[2]);
    return o.release();
}

CSimCode* SimDISPLAY(const DisplayValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncDisplay>(TypeCode::Display, v.head, b);
    if (!o)
        return nullptr;
    bool word = false;
    // A display held in the display manager gets no enable device, and its word counts as present
    // when its type or number is not zero. Otherwise the enable comes from the pin and the wiring
    // flag decides about the word.
    if (v.inDisplayManager()) {
        o->mi_WinId = -12;
        o->mi_CtrlDisplay = int(v.controlDisplay);
        word = v.word.mi_SourceType != 0 || v.word.mi_SourceNo != 0;
        if (word)
            o->mC_Word.SetDevicePara(v.wordSourceId, v.word.mi_SourceType, unsigned(v.word.mi_SourceNo),
                                     unsigned(v.word.mi_Value));
    } else {
        o->mC_Enable = Device(v.in);
        word = v.wordWired;
        if (word)
            o->mC_Word.SetDevicePara(v.wordSourceId, v.word.mi_SourceType, unsigned(v.word.mi_SourceNo),
                                     unsigned(v.word.mi_Value));
    }
    o->mi_X = int(v.x);
    o->mi_Y = int(v.y);
    o->mi_Ratio = int(v.ratio);
    o->mi_Option = v.option;
    o->mC_Text = v.text;
    const bool dateOrTime = v.textDateTime == 1 || v.textDateTime == 2;
    o->mi_Content = dateOrTime ? int(v.textDateTime) : 0;
    // The first series stops here with a length of 10 and text mode 0. Speed, bar graph and the
    // other fields below keep what the factory gave them, and the text is not cleared for a date
    // or time.
    if (FirstSeries(b)) {
        o->mi_Length = 10;
        o->mi_TextMode = 0;
        return o.release();
    }
    o->mi_Length = int(v.length);
    // A word forces text mode 0, but the speed is still set from the block: with
    // fixedFlickerScroll 2 and scrollVal 5, a display with a word gets mode 0 and speed 5, one
    // without a word mode 2 and speed 5.
    o->mi_TextMode = word ? 0 : int(v.fixedFlickerScroll);
    o->mi_Speed = v.fixedFlickerScroll == 1 ? int(v.flickerVal) : v.fixedFlickerScroll == 2 ? int(v.scrollVal) : 0;
    // Must follow the assignments above, since it overrides them: a date or time replaces the text
    // and is shown in mode 0.
    if (dateOrTime) {
        o->mC_Text.clear();
        o->mi_TextMode = 0;
    }
    o->mi_LG = int(v.barLength);
    o->mi_STime = int(v.stime);
    o->mi_GMax = v.gmax;
    o->mi_GMin = v.gmin;
    o->mi_BarGraph = v.barGraph;
    if (v.barGraph == 1)
        o->mC_Text.clear();
    return o.release();
}

CSimCode* SimCONTROLDISPLAY(const ControlDisplayValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncCtrlDisplay>(TypeCode::ControlDisplay, v.head, b);
    if (!o)
        return nullptr;
    for (int k = 0; k < 4; ++k) {
        o->mi_Arrow[k] = v.keys[size_t(k)];
        // Only the low 16 bits of the target are the number of the C device, so 0x30005 gives 5.
        // The key index takes the place of the source id.
        o->mC_Entry[k] = CSimDevice('C', unsigned(v.targets[size_t(k)] & 0xFFFF), k);
    }
    o->mi_FirstDisplay = v.firstScreen;
    return o.release();
}

CSimCode* SimRTC(const TimeSwitchValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncRTC>(TypeCode::RTC, v.head, b);
    if (!o)
        return nullptr;
    // The rows are sized once before filling, so the reference taken in the loop stays valid. A
    // switch without rows gives an object with an empty list.
    o->mC_Rows.resize(v.rows.size());
    for (size_t i = 0; i < v.rows.size(); ++i) {
        const TimeSwitchRow& row = v.rows[i];
        CSimclkRowInfo& r = o->mC_Rows[i];
        r.mi_Kind = row.kind;
        r.mi_Year = row.year;
        r.mi_Month = row.month;
        r.mi_Day = row.day;
        // Both copies run to the end of the source, so the target arrays must be at least as long
        // as the row's weekday and week lists.
        std::copy(row.weekday.begin(), row.weekday.end(), r.mi_Weekday);
        std::copy(row.week.begin(), row.week.end(), r.mi_Week);
        r.mi_Action = row.on;
        r.mi_Hour = row.hour;
        r.mi_Minute = row.minute;
    }
    return o.release();
}

CSimCode* SimSMR(const SmrValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncSMR>(TypeCode::SMR, v.head, b);
    if (!o)
        return nullptr;
    o->mC_Pin0 = Device(v.in[0]);
    o->mC_Clear = Device(v.in[1]);
    return o.release();
}

CSimCode* SimCD(const CallDetectValues& v, SimBuild& b)
{
    auto o = Make<CSimFuncCallDetect>(TypeCode::CallDetect, v.head, b);
    if (!o)
        return nullptr;
    o->mC_Pin0 = Device(v.in[0]);
    o->mC_Clear = Device(v.in[1]);
    o->mi_Rings = v.ringNumber;
    return o.release();
}

} // namespace kal::forge

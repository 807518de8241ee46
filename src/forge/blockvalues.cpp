/*
 * Turns one diagram block into either its record bytes or its simulator object. EncodeBlockRecord
 * and BuildSimObject both start at FindKind, which looks the block's type code up in kRecordKinds
 * and checks its class. The function pointer in the matching row then has a ValuesOf function copy
 * the block's settings and wiring into a plain struct, and hands that struct to an encoder or a
 * simulator builder. The ValuesOf functions cast without checking, so they depend on the lookup
 * having come first. Nothing is cached: each call reads the block again and sees its current
 * state.
 */
#include "forge/blockvalues.h"

#include "forge/simbuilders.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/calculation.h"
#include "blocks/display/calldetect.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/rtc.h"
#include "blocks/display/smr.h"
#include "blocks/arith/arithblock.h"
#include "blocks/arith/division.h"
#include "blocks/arith/singleresult.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "kinds/typecodes.h"
#include "model/controldisplay.h"
#include "model/pin.h"
#include "model/sig.h"

namespace kal::forge {

namespace {
// Unchecked, unlike Is below: a wrong T is undefined behaviour, not a null result. Use it only
// where the block's class is already settled, as it is after FindKind.
template <class T> const T& As(const CZNTBlockItem& block) { return static_cast<const T&>(block); }

// Index and pin number are the same here, so in[2] is the far end of pin 2. A pin with nothing
// connected still takes up its slot, with wired false, and later pins do not move up.
template <size_t N> std::array<PinSource, N> PinsOf(const CZNTBlockItem& block)
{
    std::array<PinSource, N> pins{};
    for (size_t i = 0; i < N; ++i)
        pins[i] = PinOf(block, int(i));
    return pins;
}

using Encoder = int (*)(CZNTBlockItem&, EncodeContext&, std::uint8_t*);
using Builder = CSimCode* (*)(CZNTBlockItem&, SimBuild&);
using KindCheck = bool (*)(const CZNTBlockItem&);

// A block answers a type code only from its own class; anything else that
// claims the code is not read as that kind.
template <class T> bool Is(const CZNTBlockItem& block) { return dynamic_cast<const T*>(&block) != nullptr; }

// One row of the kind table. The type code selects the row, the class check confirms it, and the
// two functions do the work. Both function pointers must be filled in, because the callers invoke
// them without a null test.
struct RecordKind {
    unsigned typeCode;
    KindCheck is;
    Encoder encode;
    Builder build;
};

// The record and the simulator object of one kind, both from its values.
#define KAL_FORGE_KIND(Name, Values, Enc, Sim)                                                          \
    int Name##Record(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return Enc(Values(b), c, d); } \
    CSimCode* Name##Object(CZNTBlockItem& b, SimBuild& s) { return Sim(Values(b), s); }
// For kinds that share one encoder: the block's own type code goes along as the first argument,
// since the values alone do not say whether they came from, say, an AND or an OR.
#define KAL_FORGE_CODED_KIND(Name, Values, Enc, Sim)                                                    \
    int Name##Record(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d)                               \
    {                                                                                                   \
        return Enc(b.IsA(), Values(b), c, d);                                                           \
    }                                                                                                   \
    CSimCode* Name##Object(CZNTBlockItem& b, SimBuild& s) { return Sim(b.IsA(), Values(b), s); }

// Each line defines two functions, here SignalRecord and SignalObject, whose names the table below
// uses. A new kind therefore needs a line here, or a handwritten pair like the one for SMS, as
// well as its row in the table.
KAL_FORGE_KIND(Signal, SignalValuesOf, EncSIG, SimSIG)
KAL_FORGE_KIND(Bool, BoolValuesOf, EncBOOL, SimBOOL)
KAL_FORGE_KIND(SetReset, SetResetValuesOf, EncSETRESET, SimSETRESET)
KAL_FORGE_KIND(Delay, DelayValuesOf, EncDELAY, SimDELAY)
KAL_FORGE_KIND(OneShot, OneShotValuesOf, EncONESHOT, SimONESHOT)
KAL_FORGE_KIND(Pulse, PulseValuesOf, EncPULSE, SimPULSE)
KAL_FORGE_KIND(Alt, PinsValuesOf, EncALT, SimALT)
KAL_FORGE_KIND(Flicker, FlickerValuesOf, EncFLICKER, SimFLICKER)
KAL_FORGE_KIND(Counter, CounterValuesOf, EncCOUNTER, SimCOUNTER)
KAL_FORGE_KIND(RetTimer, RetTimerValuesOf, EncRetTimer, SimRETTIMER)
KAL_FORGE_KIND(DelayAlt, DelayAltValuesOf, EncDELAYEDALT, SimDELAYEDALT)
KAL_FORGE_KIND(DelayOneShot, DelayOneShotValuesOf, EncDELAYEDONESHOT, SimDELAYEDONESHOT)
KAL_FORGE_KIND(RandomOneShot, RandomOneShotValuesOf, EncRANDOMONESHOT, SimRANDOMONESHOT)
KAL_FORGE_KIND(Formula, FormulaValuesOf, EncCALCULATION, SimCALCULATION)
KAL_FORGE_KIND(Compare, CompareValuesOf, EncCOMPARE, SimCOMPARE)
KAL_FORGE_KIND(ZoneCmp, ZoneCmpValuesOf, EncZONECMP, SimZONECMP)
KAL_FORGE_KIND(Schmitt, SchmittValuesOf, EncSCHMITT, SimSCHMITT)
KAL_FORGE_KIND(Gain, GainValuesOf, EncGAIN, SimGAIN)
KAL_FORGE_KIND(AnalogOutput, AnalogOutputValuesOf, EncANALOGOUTPUT, SimANALOGOUTPUT)
KAL_FORGE_KIND(Pid, PidValuesOf, EncPID, SimPID)
KAL_FORGE_KIND(Pwm, PwmValuesOf, EncPULSEWIDMOD, SimPULSEWIDMOD)
KAL_FORGE_KIND(SpeedDetect, SpeedDetectValuesOf, EncSPEEDDETECT, SimSPEEDDETECT)
KAL_FORGE_KIND(UDCounter, UDCounterValuesOf, EncUDCounter, SimUDCOUNTER)
KAL_FORGE_KIND(Display, DisplayValuesOf, EncDISPLAY, SimDISPLAY)
KAL_FORGE_KIND(ControlDisplay, ControlDisplayValuesOf, EncCONTROLDISPLAY, SimCONTROLDISPLAY)
KAL_FORGE_KIND(CallDetect, CallDetectValuesOf, EncCD, SimCD)
KAL_FORGE_KIND(TimeSwitch, TimeSwitchValuesOf, EncRTC, SimRTC)
KAL_FORGE_KIND(Smr, SmrValuesOf, EncSMR, SimSMR)
int SmsRecord(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncGSMSMS(SmsValuesOf(b), c, d); }
// The simulator keeps no object for a message it cannot send.
CSimCode* SmsObject(CZNTBlockItem&, SimBuild&) { return nullptr; }
// GateRecord and GateObject serve seven rows of the table, from AND to shift, and the Arith pair
// serves four. The toggle also reads PinsValuesOf but has an encoder of its own, so it is not a
// coded kind.
KAL_FORGE_CODED_KIND(Gate, PinsValuesOf, EncGATE, SimGATE)
KAL_FORGE_CODED_KIND(Arith, ArithValuesOf, EncARITH, SimARITH)

// Kinds of the diagram with a record; the others are encoded from their
// values alone until their block classes exist.
constexpr RecordKind kRecordKinds[] = {
    {TypeCode::Sig, Is<CZNTSig>, SignalRecord, SignalObject},
    {TypeCode::FuncBool, Is<CZNTFuncBool>, BoolRecord, BoolObject},
    {TypeCode::SetReset, Is<CZNTFuncSetReset>, SetResetRecord, SetResetObject},
    {TypeCode::Delay, Is<CZNTFuncDelay>, DelayRecord, DelayObject},
    {TypeCode::OneShot, Is<CZNTFuncOneShot>, OneShotRecord, OneShotObject},
    {TypeCode::Pulse, Is<CZNTFuncPulse>, PulseRecord, PulseObject},
    {TypeCode::Alt, Is<CZNTFuncAlt>, AltRecord, AltObject},
    {TypeCode::Flicker, Is<CZNTFuncFlicker>, FlickerRecord, FlickerObject},
    {TypeCode::Counter, Is<CZNTFuncCounter>, CounterRecord, CounterObject},
    {TypeCode::Compare, Is<CZNTFuncCompare>, CompareRecord, CompareObject},
    {TypeCode::Gain, Is<CZNTFuncGain>, GainRecord, GainObject},
    {TypeCode::Schmitt, Is<CZNTFuncSchmitt>, SchmittRecord, SchmittObject},
    {TypeCode::ZoneCmp, Is<CZNTFuncZoneCmp>, ZoneCmpRecord, ZoneCmpObject},
    {TypeCode::Display, Is<CZNTFuncDisplay>, DisplayRecord, DisplayObject},
    {TypeCode::And, Is<CZNTFuncAnd>, GateRecord, GateObject},
    {TypeCode::Nand, Is<CZNTFuncNand>, GateRecord, GateObject},
    {TypeCode::Or, Is<CZNTFuncOr>, GateRecord, GateObject},
    {TypeCode::Nor, Is<CZNTFuncNor>, GateRecord, GateObject},
    {TypeCode::XOr, Is<CZNTFuncXOr>, GateRecord, GateObject},
    {TypeCode::Not, Is<CZNTFuncNot>, GateRecord, GateObject},
    {TypeCode::RetTimer, Is<CZNTFuncRetTimer>, RetTimerRecord, RetTimerObject},
    {TypeCode::UDCounter, Is<CZNTFuncUDCounter>, UDCounterRecord, UDCounterObject},
    {TypeCode::DelayAlt, Is<CZNTFuncDelayAlt>, DelayAltRecord, DelayAltObject},
    {TypeCode::DelayOneShot, Is<CZNTFuncDelayOneShot>, DelayOneShotRecord, DelayOneShotObject},
    {TypeCode::RandomOneShot, Is<CZNTFuncRandomOneShot>, RandomOneShotRecord, RandomOneShotObject},
    {TypeCode::SpeedDetect, Is<CZNTFuncSpeedDetect>, SpeedDetectRecord, SpeedDetectObject},
    {TypeCode::PWM, Is<CZNTFuncPWM>, PwmRecord, PwmObject},
    {TypeCode::Addition, Is<CZNTArithBlock>, ArithRecord, ArithObject},
    {TypeCode::Subtraction, Is<CZNTArithBlock>, ArithRecord, ArithObject},
    {TypeCode::Multiplication, Is<CZNTArithBlock>, ArithRecord, ArithObject},
    {TypeCode::Division, Is<CZNTFuncDivision>, ArithRecord, ArithObject},
    {TypeCode::Shift, Is<CZNTFuncShift>, GateRecord, GateObject},
    {TypeCode::Calculation, Is<CZNTFuncCalculation>, FormulaRecord, FormulaObject},
    {TypeCode::GSMSMS, Is<CZNTFuncGSMSMS>, SmsRecord, SmsObject},
    {TypeCode::PID, Is<CZNTFuncPID>, PidRecord, PidObject},
    {TypeCode::AnalogOutput, Is<CZNTFuncAnalogOutput>, AnalogOutputRecord, AnalogOutputObject},
    {TypeCode::SMR, Is<CZNTFnSMR>, SmrRecord, SmrObject},
    {TypeCode::CallDetect, Is<CZNTFnCallDetect>, CallDetectRecord, CallDetectObject},
    {TypeCode::RTC, Is<CZNTFuncRTC>, TimeSwitchRecord, TimeSwitchObject},
    {TypeCode::ControlDisplay, Is<CZNTControlDisplay>, ControlDisplayRecord, ControlDisplayObject},
};

// Finds the table row for a block, or null when no row fits. The result points into the constant
// table, so it stays valid and must not be freed.
const RecordKind* FindKind(const CZNTBlockItem& block)
{
    for (const RecordKind& kind : kRecordKinds) {
        // The first row with the block's code decides. If the class check then fails, the answer
        // is null at once and later rows are not tried, so a second row with the same code would
        // have no effect.
        if (kind.typeCode == block.IsA())
            return kind.is(block) ? &kind : nullptr;
    }
    // Reached when no row carries the block's type code.
    return nullptr;
}
} // namespace

// Gathers the identity that the values of each kind begin with. The device letter and number come
// back through reference arguments and start out as 0.
RecordHead HeadOf(const CZNTBlockItem& block)
{
    RecordHead head;
    head.objectId = block.mfi_GetId();
    block.mf_GetDeviceInfo(head.letter, head.number);
    head.windowId = block.mfi_GetWndId();
    return head;
}

// Follows the wire on one pin to the device at its other end. Readers should test wired before
// they use the remaining fields.
PinSource PinOf(const CZNTBlockItem& block, int pin)
{
    PinSource source;
    // An unconnected pin is an ordinary case, not an error: wired stays false and sourceId stays
    // -1.
    if (!block.mfb_GetConnectDeviceInfo(pin, source.letter, source.number))
        return source;
    source.wired = true;
    // Asked for only once the pin is known to be connected, so that an unconnected pin keeps its
    // -1.
    block.mfb_GetConnectDeviceId(pin, source.sourceId);
    return source;
}

SignalValues SignalValuesOf(const CZNTBlockItem& block)
{
    SignalValues v;
    v.head = HeadOf(block);
    const CZNTPin* pin0 = block.mfpC_GetPinObj(0);
    // A block without a pin 0 object counts as not driven from the diagram; the null test has to
    // come before the call.
    v.outputSide = pin0 && pin0->mfb_IsInputPin();
    v.source = PinOf(block, 0);
    // Only the fact that pin 1 is wired is kept; the device at its other end is dropped.
    v.pin1Wired = PinOf(block, 1).wired;
    // Device type 1 alone counts as analog; any other value gives false.
    v.analog = block.mfb_GetDeviceType() == 1;
    v.iconName = block.mfC_GetIconName();
    return v;
}

// Works through the base class without a cast, because it serves several unrelated classes: the
// gates, the shift and the toggle. Four pins are read whatever the kind, and the retain option is
// read for all of them although only the toggle uses it.
PinsValues PinsValuesOf(const CZNTBlockItem& block)
{
    PinsValues v;
    v.head = HeadOf(block);
    v.in = PinsOf<4>(block);
    v.keepState = block.mfi_GetRetainOption();
    return v;
}

BoolValues BoolValuesOf(const CZNTBlockItem& block)
{
    BoolValues v;
    v.head = HeadOf(block);
    v.in = PinsOf<4>(block);
    // Passed on just as the getter returns it; no blanks are removed at this point.
    v.expression = As<CZNTFuncBool>(block).mfC_GetLogicalExp();
    return v;
}

SetResetValues SetResetValuesOf(const CZNTBlockItem& block)
{
    const auto& b = As<CZNTFuncSetReset>(block);
    // The positions matter more than the getter names: the value of mfb_GetOutputSignal lands in
    // the field called retentive.
    return {HeadOf(block), PinsOf<2>(block), b.mfb_GetPriority(), b.mfb_GetOutputSignal()};
}

DelayValues DelayValuesOf(const CZNTBlockItem& block)
{
    const auto& b = As<CZNTFuncDelay>(block);
    return {HeadOf(block), PinsOf<2>(block), b.mfui_GetTimeUnit(), b.mfui_GetOnDelay(), b.mfui_GetOffDelay()};
}

RetTimerValues RetTimerValuesOf(const CZNTBlockItem& block)
{
    const auto& b = As<CZNTFuncRetTimer>(block);
    // The time unit becomes mode, which tells hour:minute (0) from minute:second. All four times
    // are copied whichever mode is set, and hour:minute has its own minute field, so minute and
    // minute2 must not be swapped.
    return {HeadOf(block), PinsOf<2>(block), b.mfi_GetTimeUnit(), b.mfui_GetHour(), b.mfui_GetMinute(),
            b.mfui_GetMinute2(), b.mfui_GetSecond()};
}

OneShotValues OneShotValuesOf(const CZNTBlockItem& block)
{
    const auto& b = As<CZNTFuncOneShot>(block);
    return {HeadOf(block), PinsOf<2>(block), b.mfb_GetOneShotOpt(), b.mfui_GetTimeUnit(), b.mfui_GetOneShot()};
}

PulseValues PulseValuesOf(const CZNTBlockItem& block)
{
    return {HeadOf(block), PinOf(block, 0), As<CZNTFuncPulse>(block).mfui_GetOption()};
}

FlickerValues FlickerValuesOf(const CZNTBlockItem& block)
{
    const auto& b = As<CZNTFuncFlicker>(block);
    // The braces stop after offTime, which leaves mode and count at 0 until mf_GetOption fills
    // both through its reference arguments.
    FlickerValues v{HeadOf(block), PinOf(block, 0), b.mfui_GetTimeUnit(), b.mfui_GetOnTime(), b.mfui_GetOffTime()};
    b.mf_GetOption(v.mode, v.count);
    return v;
}

CounterValues CounterValuesOf(const CZNTBlockItem& block)
{
    return {HeadOf(block), PinsOf<2>(block), As<CZNTFuncCounter>(block).mfui_GetCount()};
}

DelayAltValues DelayAltValuesOf(const CZNTBlockItem& block)
{
    const auto& b = As<CZNTFuncDelayAlt>(block);
    // The time unit is an int here but unsigned in DelayValues. Braces refuse a conversion between
    // the two at run time, so a getter whose type changes stops compiling instead of converting
    // silently.
    return {HeadOf(block), PinsOf<2>(block), b.mfi_GetTimeUnit(), b.mfui_GetDelayTime()};
}

DelayOneShotValues DelayOneShotValuesOf(const CZNTBlockItem& block)
{
    const auto& b = As<CZNTFuncDelayOneShot>(block);
    return {HeadOf(block), PinsOf<2>(block), b.mfi_GetTimeUnit(), b.mfui_GetDelayTime(), b.mfui_GetOneShotTime(),
            b.mfi_GetDelayStart()};
}

RandomOneShotValues RandomOneShotValuesOf(const CZNTBlockItem& block)
{
    const auto& b = As<CZNTFuncRandomOneShot>(block);
    // Upper comes before lower, matching the struct; both are unsigned, so a swap would compile.
    // The drawn time ends up in storedOneShot.
    return {HeadOf(block), PinsOf<2>(block), b.mfi_GetTimeUnit(), b.mfui_GetUpperThreshold(),
            b.mfui_GetLowerThreshold(), b.mfi_GetDrawnTime()};
}

// Takes a non-const block, unlike the readers above, because the operands are fetched through a
// non-const reference. They are copied, so later changes to the block do not reach the values.
ArithValues ArithValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTArithBlock&>(block);
    ArithValues v{HeadOf(block), PinsOf<3>(block), *b.mfps_GetInputA(), *b.mfps_GetInputB()};
    // The type code chooses the cast. Division delivers a result and a remainder together through
    // reference arguments, while the other kinds have a single result.
    if (block.IsA() == TypeCode::Division) {
        static_cast<const CZNTFuncDivision&>(block).mfi_GetResult(v.result, v.remainder);
    } else {
        // A block whose code is not Division must be a CZNTSingleResultBlock for this cast to
        // hold. The remainder keeps its default of 0.
        v.result = static_cast<const CZNTSingleResultBlock&>(block).mfi_GetResult();
    }
    return v;
}

FormulaValues FormulaValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTFuncCalculation&>(block);
    FormulaValues v;
    v.head = HeadOf(block);
    v.in = PinsOf<5>(block);
    // The order A, B, C, D fixes the indexes 0 to 3 of inputs, while in has five entries, one for
    // each of pins 0 to 4.
    v.inputs = {*b.mfps_GetInputA(), *b.mfps_GetInputB(), *b.mfps_GetInputC(), *b.mfps_GetInputD()};
    v.formula = b.mfs_GetFormula();
    // The postfix form and the stack top are taken from the block as it holds them; nothing here
    // derives them from the formula, so they are only as current as the block keeps them.
    v.postfix = b.mfC_GetPostfix();
    v.stackTop = b.mfi_GetStackTop();
    return v;
}

// Uses the same lookup as encoding and building, so the three agree on which blocks are known.
// True does not promise a record: the encoder may still return 0.
bool HasRecordKind(const CZNTBlockItem& block) { return FindKind(block) != nullptr; }

// An unknown kind gives null and leaves build untouched, whereas EncodeBlockRecord reports an
// error for the same block. A caller cannot tell from the null alone whether the kind was unknown
// or its builder returned nothing.
CSimCode* BuildSimObject(CZNTBlockItem& block, SimBuild& build)
{
    const RecordKind* kind = FindKind(block);
    return kind ? kind->build(block, build) : nullptr;
}

// Does not reset ctx.error itself, so a caller that reuses a context should clear it first;
// otherwise an old error could be taken for one from this block.
int EncodeBlockRecord(CZNTBlockItem& block, EncodeContext& ctx, std::uint8_t* dest)
{
    const RecordKind* kind = FindKind(block);
    // The error is set here because no encoder runs for an unknown kind, and a bare 0 would look
    // like a block that simply has no record. Nothing is written to dest in this case.
    if (!kind) {
        ctx.error = kErrFbdData;
        return 0;
    }
    return kind->encode(block, ctx, dest);
}

} // namespace kal::forge

#include "forge/blockvalues.h"

#include "blocks/arith/calculation.h"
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
#include "model/pin.h"
#include "model/sig.h"

namespace kal::forge {

namespace {
template <class T> const T& As(const CZNTBlockItem& block) { return static_cast<const T&>(block); }

template <size_t N> std::array<PinSource, N> PinsOf(const CZNTBlockItem& block)
{
    std::array<PinSource, N> pins{};
    for (size_t i = 0; i < N; ++i)
        pins[i] = PinOf(block, int(i));
    return pins;
}

using Encoder = int (*)(CZNTBlockItem&, EncodeContext&, std::uint8_t*);
using KindCheck = bool (*)(const CZNTBlockItem&);

// A block answers a type code only from its own class; anything else that
// claims the code is not read as that kind.
template <class T> bool Is(const CZNTBlockItem& block) { return dynamic_cast<const T*>(&block) != nullptr; }

struct RecordKind {
    unsigned typeCode;
    KindCheck is;
    Encoder encode;
};

int Signal(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncSIG(SignalValuesOf(b), c, d); }
int Bool(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncBOOL(BoolValuesOf(b), c, d); }
int SetReset(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncSETRESET(SetResetValuesOf(b), c, d); }
int Delay(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncDELAY(DelayValuesOf(b), c, d); }
int OneShot(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncONESHOT(OneShotValuesOf(b), c, d); }
int Pulse(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncPULSE(PulseValuesOf(b), c, d); }
int Alt(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncALT(PinsValuesOf(b), c, d); }
int Flicker(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncFLICKER(FlickerValuesOf(b), c, d); }
int Counter(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncCOUNTER(CounterValuesOf(b), c, d); }
int Gate(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncGATE(b.IsA(), PinsValuesOf(b), c, d); }
int RetTimer(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncRetTimer(RetTimerValuesOf(b), c, d); }
int DelayAlt(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncDELAYEDALT(DelayAltValuesOf(b), c, d); }
int DelayOneShot(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d)
{
    return EncDELAYEDONESHOT(DelayOneShotValuesOf(b), c, d);
}
int RandomOneShot(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d)
{
    return EncRANDOMONESHOT(RandomOneShotValuesOf(b), c, d);
}
int Arith(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncARITH(b.IsA(), ArithValuesOf(b), c, d); }
int Formula(CZNTBlockItem& b, EncodeContext& c, std::uint8_t* d) { return EncCALCULATION(FormulaValuesOf(b), c, d); }

// Kinds of the diagram with a record; the others are encoded from their
// values alone until their block classes exist.
constexpr RecordKind kRecordKinds[] = {
    {301, Is<CZNTSig>, Signal},
    {302, Is<CZNTFuncBool>, Bool},
    {303, Is<CZNTFuncSetReset>, SetReset},
    {304, Is<CZNTFuncDelay>, Delay},
    {305, Is<CZNTFuncOneShot>, OneShot},
    {306, Is<CZNTFuncPulse>, Pulse},
    {307, Is<CZNTFuncAlt>, Alt},
    {308, Is<CZNTFuncFlicker>, Flicker},
    {309, Is<CZNTFuncCounter>, Counter},
    {316, Is<CZNTFuncAnd>, Gate},
    {317, Is<CZNTFuncNand>, Gate},
    {318, Is<CZNTFuncOr>, Gate},
    {319, Is<CZNTFuncNor>, Gate},
    {320, Is<CZNTFuncXOr>, Gate},
    {321, Is<CZNTFuncNot>, Gate},
    {322, Is<CZNTFuncRetTimer>, RetTimer},
    {326, Is<CZNTFuncDelayAlt>, DelayAlt},
    {327, Is<CZNTFuncDelayOneShot>, DelayOneShot},
    {328, Is<CZNTFuncRandomOneShot>, RandomOneShot},
    {331, Is<CZNTArithBlock>, Arith},
    {332, Is<CZNTArithBlock>, Arith},
    {333, Is<CZNTArithBlock>, Arith},
    {334, Is<CZNTFuncDivision>, Arith},
    {335, Is<CZNTFuncShift>, Gate},
    {336, Is<CZNTFuncCalculation>, Formula},
};

const RecordKind* FindKind(const CZNTBlockItem& block)
{
    for (const RecordKind& kind : kRecordKinds) {
        if (kind.typeCode == block.IsA())
            return kind.is(block) ? &kind : nullptr;
    }
    return nullptr;
}
} // namespace

RecordHead HeadOf(const CZNTBlockItem& block)
{
    RecordHead head;
    head.objectId = block.mfi_GetId();
    block.mf_GetDeviceInfo(head.letter, head.number);
    head.windowId = block.mfi_GetWndId();
    return head;
}

PinSource PinOf(const CZNTBlockItem& block, int pin)
{
    PinSource source;
    if (!block.mfb_GetConnectDeviceInfo(pin, source.letter, source.number))
        return source;
    source.wired = true;
    block.mfb_GetConnectDeviceId(pin, source.sourceId);
    return source;
}

SignalValues SignalValuesOf(const CZNTBlockItem& block)
{
    SignalValues v;
    v.head = HeadOf(block);
    const CZNTPin* pin0 = block.mfpC_GetPinObj(0);
    v.outputSide = pin0 && pin0->mfb_IsInputPin();
    v.source = PinOf(block, 0);
    v.pin1Wired = PinOf(block, 1).wired;
    v.analog = block.mfb_GetDeviceType() == 1;
    v.iconName = block.mfC_GetIconName();
    return v;
}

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
    v.expression = As<CZNTFuncBool>(block).mfC_GetLogicalExp();
    return v;
}

SetResetValues SetResetValuesOf(const CZNTBlockItem& block)
{
    const auto& b = As<CZNTFuncSetReset>(block);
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
    return {HeadOf(block), PinsOf<2>(block), b.mfi_GetTimeUnit(), b.mfui_GetUpperThreshold(),
            b.mfui_GetLowerThreshold(), b.mfi_GetDrawnTime()};
}

ArithValues ArithValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTArithBlock&>(block);
    ArithValues v{HeadOf(block), PinsOf<3>(block), *b.mfps_GetInputA(), *b.mfps_GetInputB()};
    if (block.IsA() == 334) {
        static_cast<const CZNTFuncDivision&>(block).mfi_GetResult(v.result, v.remainder);
    } else {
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
    v.inputs = {*b.mfps_GetInputA(), *b.mfps_GetInputB(), *b.mfps_GetInputC(), *b.mfps_GetInputD()};
    v.formula = b.mfs_GetFormula();
    v.postfix = b.mfC_GetPostfix();
    v.stackTop = b.mfi_GetStackTop();
    return v;
}

bool HasRecordKind(const CZNTBlockItem& block) { return FindKind(block) != nullptr; }

int EncodeBlockRecord(CZNTBlockItem& block, EncodeContext& ctx, std::uint8_t* dest)
{
    const RecordKind* kind = FindKind(block);
    if (!kind) {
        ctx.error = kErrFbdData;
        return 0;
    }
    return kind->encode(block, ctx, dest);
}

} // namespace kal::forge

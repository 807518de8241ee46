#include "forge/encodesim.h"

#include "forge/blockvalues.h"
#include "forge/encode.h"
#include "linkbox/sim/simarith.h"
#include "linkbox/sim/simcontrol.h"
#include "linkbox/sim/simfactory.h"
#include "linkbox/sim/simlogic.h"
#include "linkbox/sim/simsig.h"
#include "linkbox/sim/simtimers.h"
#include "model/blockitem.h"

#include <memory>

using namespace kal::forge;

namespace {
CSimDevice Device(const PinSource& p) { return p.wired ? CSimDevice(p.letter, p.number, p.sourceId) : CSimDevice(); }

CCmpInput Word(const _compareInput& input, const PinSource& pin)
{
    CCmpInput word;
    word.SetDevicePara(pin.wired ? pin.sourceId : -1, input.mi_SourceType, unsigned(input.mi_SourceNo),
                       unsigned(input.mi_Value));
    return word;
}

bool FirstSeries(int plcType) { return plcType >= 0 && plcType <= 2; }

// The empty object of the block's kind with its id and output device.
template <class T> std::unique_ptr<T> Make(CZNTBlockItem& block)
{
    std::unique_ptr<CSimCode> object(SimCreateObject(int(block.IsA())));
    auto* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        return nullptr;
    object.release();
    typed->mi_ObjectId = block.mfi_GetId();
    typed->SetOutputDevice(block.mfui_GetDeviceLetter(), block.mfui_GetDeviceNo());
    typed->mpC_Block = &block;
    return std::unique_ptr<T>(typed);
}

template <class T> void InReset(T& o, const std::array<PinSource, 2>& in)
{
    o.mC_In = Device(in[0]);
    o.mC_Reset = Device(in[1]);
}

struct Build {
    CZNTBlockItem& block;
    int plcType;
    int error = 0;
};

CSimCode* Signal(Build& b)
{
    const SignalValues v = SignalValuesOf(b.block);
    auto o = Make<CSimSig>(b.block);
    if (!o)
        return nullptr;
    if (v.iconName == "ANALOG INPUT PT100" || v.iconName == "ANALOG INPUT TC") {
        o->mC_Source = CSimDevice(v.head.letter, v.head.number, -1);
        (v.iconName == "ANALOG INPUT PT100" ? o->mb_PT100 : o->mb_Thermo) = 1;
    } else if (!v.outputSide) {
        return nullptr;
    } else {
        o->mC_Source = Device(v.source);
    }
    return o.release();
}

CSimCode* Bool(Build& b)
{
    BoolValues v = BoolValuesOf(b.block);
    EncodeContext ctx{b.plcType};
    if (!mfi_CheckBOOLexp(v.expression, ctx)) {
        b.error = ctx.error;
        return nullptr;
    }
    auto o = Make<CSimFuncBool>(b.block);
    if (!o)
        return nullptr;
    for (int i = 0; i < 4; ++i)
        o->mC_In[i] = Device(v.in[size_t(i)]);
    o->mC_Expression = v.expression;
    return o.release();
}

CSimCode* SetReset(Build& b)
{
    const SetResetValues v = SetResetValuesOf(b.block);
    auto o = Make<CSimFuncSetReset>(b.block);
    if (!o)
        return nullptr;
    o->mC_Set = Device(v.in[0]);
    o->mC_Reset = Device(v.in[1]);
    o->mi_Priority = v.priority;
    o->mi_OutputOption = FirstSeries(b.plcType) ? 0 : v.retentive;
    return o.release();
}

CSimCode* Delay(Build& b)
{
    const DelayValues v = DelayValuesOf(b.block);
    auto o = Make<CSimFuncDelay>(b.block);
    if (!o)
        return nullptr;
    InReset(*o, v.in);
    o->mi_TimeUnit = FirstSeries(b.plcType) ? 2 : int(v.timeUnit);
    o->mi_OnDelay = int(v.onDelay);
    o->mi_OffDelay = int(v.offDelay);
    return o.release();
}

CSimCode* RetTimer(Build& b)
{
    const RetTimerValues v = RetTimerValuesOf(b.block);
    auto o = Make<CSimFuncRetTimer>(b.block);
    if (!o)
        return nullptr;
    InReset(*o, v.in);
    o->mi_Mode = FirstSeries(b.plcType) ? 0 : v.mode;
    o->mi_SetMajor = int(o->mi_Mode ? v.minute2 : v.hour);
    o->mi_SetMinor = int(o->mi_Mode ? v.second : v.minute);
    return o.release();
}

CSimCode* OneShot(Build& b)
{
    const OneShotValues v = OneShotValuesOf(b.block);
    auto o = Make<CSimFuncOneShot>(b.block);
    if (!o)
        return nullptr;
    InReset(*o, v.in);
    o->mi_ClearOption = v.resetOption;
    o->mi_TimeUnit = FirstSeries(b.plcType) ? 2 : int(v.timeUnit);
    o->mi_Time = int(v.time);
    return o.release();
}

CSimCode* Pulse(Build& b)
{
    const PulseValues v = PulseValuesOf(b.block);
    auto o = Make<CSimFuncPulse>(b.block);
    if (!o)
        return nullptr;
    o->mC_In = Device(v.in);
    o->mui_Mode = v.option;
    return o.release();
}

CSimCode* Alt(Build& b)
{
    const PinsValues v = PinsValuesOf(b.block);
    auto o = Make<CSimFuncAlt>(b.block);
    if (!o)
        return nullptr;
    o->mC_In = Device(v.in[0]);
    o->mC_Reset = Device(v.in[1]);
    return o.release();
}

CSimCode* Flicker(Build& b)
{
    const FlickerValues v = FlickerValuesOf(b.block);
    auto o = Make<CSimFuncFlicker>(b.block);
    if (!o)
        return nullptr;
    o->mC_In = Device(v.in);
    o->mi_TimeUnit = FirstSeries(b.plcType) ? 2 : int(v.timeUnit);
    o->mi_OnTime = int(v.onTime);
    o->mi_OffTime = int(v.offTime);
    o->mi_Mode = int(v.mode);
    o->mi_Limit = int(v.count);
    return o.release();
}

CSimCode* Counter(Build& b)
{
    const CounterValues v = CounterValuesOf(b.block);
    auto o = Make<CSimFuncCounter>(b.block);
    if (!o)
        return nullptr;
    o->mC_Count = Device(v.in[0]);
    o->mC_Reset = Device(v.in[1]);
    o->mus_SetCount = std::uint16_t(v.count);
    return o.release();
}

template <class T, int N> CSimCode* Gate(Build& b)
{
    const PinsValues v = PinsValuesOf(b.block);
    auto o = Make<T>(b.block);
    if (!o)
        return nullptr;
    for (int i = 0; i < N; ++i)
        o->mC_In[i] = Device(v.in[size_t(i)]);
    return o.release();
}

CSimCode* Not(Build& b)
{
    auto o = Make<CSimFuncNOT>(b.block);
    if (!o)
        return nullptr;
    o->mC_In = Device(PinOf(b.block, 0));
    return o.release();
}

CSimCode* Shift(Build& b)
{
    const PinsValues v = PinsValuesOf(b.block);
    auto o = Make<CSimFuncShift>(b.block);
    if (!o)
        return nullptr;
    o->mC_Data = Device(v.in[0]);
    o->mC_Shift = Device(v.in[1]);
    o->mC_SetDev = Device(v.in[2]);
    o->mC_ResetDev = Device(v.in[3]);
    return o.release();
}

CSimCode* DelayedAlt(Build& b)
{
    const DelayAltValues v = DelayAltValuesOf(b.block);
    auto o = Make<CSimFuncDelayedAlt>(b.block);
    if (!o)
        return nullptr;
    InReset(*o, v.in);
    o->mi_TimeUnit = v.timeUnit;
    o->mi_Delay = int(v.delay);
    return o.release();
}

CSimCode* DelayedOneShot(Build& b)
{
    const DelayOneShotValues v = DelayOneShotValuesOf(b.block);
    auto o = Make<CSimFuncDelayedOneShot>(b.block);
    if (!o)
        return nullptr;
    InReset(*o, v.in);
    o->mi_TimeUnit = v.timeUnit;
    o->mi_Delay = int(v.delay);
    o->mi_OneShot = int(v.oneShot);
    o->mi_StartOption = v.delayStart;
    return o.release();
}

CSimCode* RandomOneShot(Build& b)
{
    const RandomOneShotValues v = RandomOneShotValuesOf(b.block);
    auto o = Make<CSimFuncRandomOneShot>(b.block);
    if (!o)
        return nullptr;
    InReset(*o, v.in);
    o->mi_TimeUnit = v.timeUnit;
    o->mui_Upper = v.upper;
    o->mui_Lower = v.lower;
    o->mi_Drawn = v.storedOneShot;
    return o.release();
}

CSimCode* Arith(Build& b)
{
    const ArithValues v = ArithValuesOf(b.block);
    std::unique_ptr<CSimFuncOperands> o = Make<CSimFuncOperands>(b.block);
    if (!o)
        return nullptr;
    o->mC_Enable = Device(v.in[0]);
    o->mC_A = Word(v.a, v.in[1]);
    o->mC_B = Word(v.b, v.in[2]);
    if (auto* result = dynamic_cast<CSimFuncArithResult*>(o.get()))
        result->mi_Result = v.result;
    if (auto* division = dynamic_cast<CSimFuncDivision*>(o.get())) {
        division->mi_Quotient = v.result;
        division->mi_Remainder = v.remainder;
    }
    return o.release();
}

CSimCode* Formula(Build& b)
{
    const FormulaValues v = FormulaValuesOf(b.block);
    auto o = Make<CSimFuncCalculation>(b.block);
    if (!o)
        return nullptr;
    o->mC_Enable = Device(v.in[0]);
    for (int i = 0; i < 4; ++i)
        o->mC_In[i] = Word(v.inputs[size_t(i)], v.in[size_t(i) + 1]);
    o->mC_Formula = v.postfix;
    o->mi_StackStart = v.stackTop;
    return o.release();
}

struct SimKind {
    unsigned typeCode;
    CSimCode* (*build)(Build&);
};

constexpr SimKind kSimKinds[] = {
    {301, Signal}, {302, Bool}, {303, SetReset}, {304, Delay}, {305, OneShot}, {306, Pulse}, {307, Alt},
    {308, Flicker}, {309, Counter}, {316, Gate<CSimFuncAND, 4>}, {317, Gate<CSimFuncNAND, 4>},
    {318, Gate<CSimFuncOR, 4>}, {319, Gate<CSimFuncNOR, 4>}, {320, Gate<CSimFuncXOR, 2>}, {321, Not},
    {322, RetTimer}, {326, DelayedAlt}, {327, DelayedOneShot}, {328, RandomOneShot}, {331, Arith},
    {332, Arith}, {333, Arith}, {334, Arith}, {335, Shift}, {336, Formula},
};
} // namespace

CSimCode* CEncodeSim::mfi_EncodeEachBlock(CZNTBlockItem* block)
{
    if (!HasRecordKind(*block))
        return nullptr;
    for (const SimKind& kind : kSimKinds) {
        if (kind.typeCode != block->IsA())
            continue;
        Build build{*block, CEncode::mfi_GetPLCType()};
        CSimCode* object = kind.build(build);
        if (build.error)
            mf_SetError(unsigned(build.error));
        return object;
    }
    return nullptr;
}

void CEncodeSim::mf_SetError(unsigned code)
{
    if (mpC_Encode)
        CEncode::mui_CGError = code;
}

// ---- the simulator step of the coding object

void CEncode::mf_EncodeSimHeader(const __UserProgramInfo* info)
{
    CSimCodeHeader& h = mC_SimCodeHeader;
    h.mi_ControllerType = info->mi_TargetPLC;
    std::copy(info->mB_TimeStamp.begin(), info->mB_TimeStamp.end(), h.mC_Stamp.begin());
    h.mC_Name = info->mC_ProgramName;
    h.mC_Summer.mi_On = info->mi_SummerOn;
    h.mC_Summer.ms_Adjust = std::int16_t(info->mi_SummerShift);
    h.mC_Summer.ms_Rule = std::int16_t(info->mi_SummerRule);
    h.mC_Summer.ms_StartMonth = std::int16_t(info->mi_SummerStartMonth);
    h.mC_Summer.ms_StartDay = std::int16_t(info->mi_SummerStartDay);
    h.mC_Summer.ms_EndMonth = std::int16_t(info->mi_SummerEndMonth);
    h.mC_Summer.ms_EndDay = std::int16_t(info->mi_SummerEndDay);
    h.mi_DateFormat = info->mi_DateFormat;
}

void CEncode::mf_RemoveSimCode(CSimCodeMap& objects)
{
    std::lock_guard lock(mf_Lock());
    for (auto& [id, object] : objects)
        delete object;
    objects.clear();
    mi_SimCodeStatus = 0;
}

int CEncode::mfi_GenerateSimulatorCode(const __UserProgramInfo* info, CZNTBlockMap& blocks, CZNTConnectMap&)
{
    std::lock_guard lock(mf_Lock());
    CEncodeSim sim(this);
    mf_EncodeSimHeader(info);
    mf_RemoveSimCode(m_SimExecuteCode);
    for (const auto& entry : blocks) {
        CSimCode* object = sim.mfi_EncodeEachBlock(entry.value);
        if (object) {
            delete m_SimExecuteCode[object->mi_ObjectId];
            m_SimExecuteCode[object->mi_ObjectId] = object;
        } else if (entry.value->IsA() != 337 && mui_CGError) {
            return int(mui_CGError);
        }
    }
    mi_SimCodeStatus = 1;
    return 1;
}

CSimCode* CEncode::mfpC_EncodeSimSingleObject(CZNTBlockItem* block)
{
    std::lock_guard lock(mf_Lock());
    std::uint8_t scratch[260] = {};
    if (mfi_EncodePLCSingleObject(block, scratch) == 0)
        return nullptr;
    CEncodeSim sim(this);
    return sim.mfi_EncodeEachBlock(block);
}

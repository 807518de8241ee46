// A decoded block's values against its diagram block's: the items the
// controller keeps for the kind, in a fixed order, the first difference
// giving its code. A described kind compares by its layout (recordlayout.h).
#include "forge/blockvalues.h"
#include "forge/midobjects.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"

namespace kal::forge {

namespace {

template <class V> bool ReadAs(CZNTBlockItem& block, V& out, V (*read)(const CZNTBlockItem&))
{
    if (!HasRecordKind(block))
        return false;
    out = read(block);
    return true;
}
template <class V> bool ReadWord(CZNTBlockItem& block, V& out, V (*read)(CZNTBlockItem&))
{
    if (!HasRecordKind(block))
        return false;
    out = read(block);
    return true;
}
} // namespace

int CompareMid(const TimeSwitchValues& mid, const TimeSwitchValues& block, unsigned, int)
{
    if ((mid.maintenance == 1) != (block.maintenance == 1))
        return 1;
    if (mid.rows.size() != block.rows.size())
        return 2;
    for (size_t i = 0; i < mid.rows.size(); ++i) {
        if (CMidFuncRTC::mfi_CompareTime(RowInfoOf(block.rows[i]), RowInfoOf(mid.rows[i])) != 0)
            return 3;
    }
    return 0;
}

int CompareMid(const FormulaValues& mid, const FormulaValues& block, unsigned, int)
{
    Diff d;
    d.eq(mid.formula, Squeezed(block.formula), 2);
    for (int i = 0; i < 4; ++i)
        d.eq(mid.inputs[size_t(i)], block.inputs[size_t(i)], 3 + i);
    return d;
}

int CompareMid(const GainValues& mid, const GainValues& block, unsigned, int)
{
    return Diff()
        .eq16(mid.numerator, block.numerator, 2)
        .eq16(mid.denominator, block.denominator, 3)
        .eq16(mid.offset, block.offset, 4)
        .eq16(mid.positiveClamp, block.positiveClamp, 5)
        .eq16(mid.negativeClamp, block.negativeClamp, 6);
}

int CompareMid(const AnalogOutputValues& mid, const AnalogOutputValues& block, unsigned, int)
{
    return Diff().eq(mid.a, block.a, 2).eq16(mid.channel, block.channel, 3);
}

int CompareMid(const PidValues& mid, const PidValues& block, unsigned, int)
{
    return Diff()
        .eq(mid.sv, block.sv, 2)
        .eq(mid.pv, block.pv, 3)
        .eq16(mid.sampling, block.sampling, 4)
        .eq16(mid.noiseFilter, block.noiseFilter, 5)
        .eq16(mid.autoTuning, block.autoTuning, 6)
        .eq16(mid.proportionalGain, block.proportionalGain, 7)
        .eq16(mid.integration, block.integration, 8)
        .eq16(mid.derivative, block.derivative, 9)
        .eq16(mid.derivativeGain, block.derivativeGain, 10)
        .eq16(mid.lowerLimit, block.lowerLimit, 11)
        .eq16(mid.upperLimit, block.upperLimit, 12)
        .eq16(mid.direction, block.direction, 13)
        .eq16(mid.response, block.response, 14)
        .eq16(mid.afterAutoTuning, block.afterAutoTuning, 15);
}

bool DiagramValues(CZNTBlockItem& block, PinsValues& out) { return ReadAs(block, out, PinsValuesOf); }
bool DiagramValues(CZNTBlockItem& block, BoolValues& out) { return ReadAs(block, out, BoolValuesOf); }
bool DiagramValues(CZNTBlockItem& block, SetResetValues& out) { return ReadAs(block, out, SetResetValuesOf); }
bool DiagramValues(CZNTBlockItem& block, DelayValues& out) { return ReadAs(block, out, DelayValuesOf); }
bool DiagramValues(CZNTBlockItem& block, RetTimerValues& out) { return ReadAs(block, out, RetTimerValuesOf); }
bool DiagramValues(CZNTBlockItem& block, OneShotValues& out) { return ReadAs(block, out, OneShotValuesOf); }
bool DiagramValues(CZNTBlockItem& block, PulseValues& out) { return ReadAs(block, out, PulseValuesOf); }
bool DiagramValues(CZNTBlockItem& block, FlickerValues& out) { return ReadAs(block, out, FlickerValuesOf); }
bool DiagramValues(CZNTBlockItem& block, CounterValues& out) { return ReadAs(block, out, CounterValuesOf); }
bool DiagramValues(CZNTBlockItem& block, DelayAltValues& out) { return ReadAs(block, out, DelayAltValuesOf); }
bool DiagramValues(CZNTBlockItem& block, DelayOneShotValues& out) { return ReadAs(block, out, DelayOneShotValuesOf); }
bool DiagramValues(CZNTBlockItem& block, RandomOneShotValues& out) { return ReadAs(block, out, RandomOneShotValuesOf); }

bool DiagramValues(CZNTBlockItem& block, ArithValues& out) { return ReadWord(block, out, ArithValuesOf); }
bool DiagramValues(CZNTBlockItem& block, FormulaValues& out) { return ReadWord(block, out, FormulaValuesOf); }
bool DiagramValues(CZNTBlockItem& block, CompareValues& out) { return ReadWord(block, out, CompareValuesOf); }
bool DiagramValues(CZNTBlockItem& block, GainValues& out) { return ReadWord(block, out, GainValuesOf); }
bool DiagramValues(CZNTBlockItem& block, AnalogOutputValues& out) { return ReadWord(block, out, AnalogOutputValuesOf); }
bool DiagramValues(CZNTBlockItem& block, PidValues& out) { return ReadWord(block, out, PidValuesOf); }
bool DiagramValues(CZNTBlockItem& block, PwmValues& out) { return ReadWord(block, out, PwmValuesOf); }
bool DiagramValues(CZNTBlockItem& block, SpeedDetectValues& out) { return ReadWord(block, out, SpeedDetectValuesOf); }
bool DiagramValues(CZNTBlockItem& block, UDCounterValues& out) { return ReadWord(block, out, UDCounterValuesOf); }

bool DiagramValues(CZNTBlockItem& block, Compare3Values& out)
{
    return ReadWord(block, out, block.IsA() == TypeCode::ZoneCmp ? ZoneCmpValuesOf : SchmittValuesOf);
}

} // namespace kal::forge

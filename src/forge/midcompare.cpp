// A decoded block's values against its diagram block's: the items the
// controller keeps for the kind, in a fixed order, the first difference
// giving its code. A described kind compares by its layout (recordlayout.h).
#include "forge/blockvalues.h"
#include "forge/midobjects.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"

namespace kal::forge {

namespace {
bool Second(int plcType) { return IsSecondSeries(plcType); }

// An item of a control-display screen that shows an analog input keeps only
// its bar graph for the comparison: no key check, ratio or passwords.
bool ScreenItemOfAnAnalogInput(const DisplayValues& mid, bool source)
{
    return source && mid.inDisplayManager() && mid.word.mi_Value == 8;
}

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

int CompareMid(const DisplayValues& mid, const DisplayValues& block, unsigned, int plcType)
{
    Diff d;
    d.eq(mid.x, block.x, 2).eq(mid.y, block.y, 3).eq(mid.word, block.word, 4);
    if (d)
        return d;
    const bool source = mid.word.mi_SourceType != 0 || mid.word.mi_SourceNo != 0;
    if (!Second(plcType)) {
        // A gain's value is compared by the ratio the record carries, and by
        // nothing else.
        if (mid.word.mi_Value == 7)
            return d.eq(mid.ratio, block.ratio, 4);
        if (source)
            return d.flag(mid.option, block.option, 7);
        d.eq(mid.textDateTime, block.textDateTime, 5);
        return mid.textDateTime == 0 ? d.eq(mid.text, RightTrimmed(block.text), 5) : d.flag(mid.option, block.option, 7);
    }
    const bool key = mid.keyCombination == 1;
    if (source && mid.word.mi_Value == 46) {
        d.flag(mid.keyCombination, block.keyCombination, 5);
        if (key)
            d.eq(mid.level, block.level, 6);
        return d.eq(mid.stime, block.stime, 7);
    }
    if (ScreenItemOfAnAnalogInput(mid, source)) {
        d.flag(mid.barGraph, block.barGraph, 6);
        return mid.barGraph == 1 ? d.eq(mid.gmin, block.gmin, 7).eq(mid.gmax, block.gmax, 8).eq(mid.barLength, block.barLength, 9) : d;
    }
    if (source) {
        d.flag(mid.keyCombination, block.keyCombination, 5).flag(mid.barGraph, block.barGraph, 6);
        if (key)
            return d.eq(mid.level, block.level, 7).eq(mid.ratio, block.ratio, 8);
        if (mid.barGraph == 1)
            return d.eq(mid.gmin, block.gmin, 7).eq(mid.gmax, block.gmax, 8).eq(mid.barLength, block.barLength, 9);
        return d.eq(mid.ratio, block.ratio, 7);
    }
    d.eq(mid.textDateTime, block.textDateTime, 5);
    if (mid.textDateTime == 0) {
        d.eq(mid.text, RightTrimmed(block.text), 6).eq(mid.length, block.length, 7);
        d.eq(mid.fixedFlickerScroll, block.fixedFlickerScroll, 8);
        if (mid.fixedFlickerScroll == 1)
            d.eq(mid.flickerVal, block.flickerVal, 9);
        if (mid.fixedFlickerScroll == 2)
            d.eq(mid.scrollVal, block.scrollVal, 10);
        return d;
    }
    d.flag(mid.keyCombination, block.keyCombination, 5);
    return key ? d.eq(mid.level, block.level, 6) : d;
}

bool ComparesDisplayPasswords(const DisplayValues& mid, int plcType)
{
    const bool source = mid.word.mi_SourceType != 0 || mid.word.mi_SourceNo != 0;
    if (!Second(plcType) || mid.keyCombination != 1 || ScreenItemOfAnAnalogInput(mid, source))
        return false;
    return source || mid.textDateTime != 0;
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

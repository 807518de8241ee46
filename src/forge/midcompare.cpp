// A decoded block's values against its diagram block's: the items the
// controller keeps for the kind, in a fixed order, the first difference
// giving its code. A described kind compares by its layout (recordlayout.h).
#include "forge/blockvalues.h"
#include "forge/midobjects.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"

namespace kal::forge {

namespace {

// Leaves out untouched and returns false for a block without a record kind, so the reader runs
// only on blocks that have one. This one serves the readers that take the block as const.
template <class V> bool ReadAs(CZNTBlockItem& block, V& out, V (*read)(const CZNTBlockItem&))
{
    if (!HasRecordKind(block))
        return false;
    out = read(block);
    return true;
}
// The same guard for readers that take a non-const block. A function pointer's parameter types
// must match exactly here, so one template could not accept both sorts of reader.
template <class V> bool ReadWord(CZNTBlockItem& block, V& out, V (*read)(CZNTBlockItem&))
{
    if (!HasRecordKind(block))
        return false;
    out = read(block);
    return true;
}
} // namespace

// The type of out picks the overload, and with it the reader, so generic code can ask for any
// listed value type by the same name. A new value type needs its own overload.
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

// From here on the readers take the block as non-const, hence ReadWord.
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
    // Two kinds share Compare3Values, so the value type alone cannot pick the reader and the
    // block's type code has to. Any block other than ZoneCmp that passes the record kind check is
    // read by SchmittValuesOf.
    return ReadWord(block, out, block.IsA() == TypeCode::ZoneCmp ? ZoneCmpValuesOf : SchmittValuesOf);
}

} // namespace kal::forge

// The values of a diagram block as the encoder reads them, for verify to
// compare a decoded block with (its kind's layout says how, recordlayout.h).
#include "forge/blockvalues.h"
#include "forge/midobjects.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"

namespace kal::forge {

namespace {
// The values `read` takes from a diagram block that code generation writes
// as its type's kind; false, and `out` untouched, for any other block.
template <class V, class Read> bool ReadAs(CZNTBlockItem& block, V& out, Read read)
{
    // The check comes before the read, so `read` never runs on a block that is written as some
    // other kind or not at all. The caller has to test the result: after false, `out` still holds
    // whatever it held before the call.
    if (!HasRecordKind(block))
        return false;
    // The whole set is replaced, so nothing from an earlier block survives in a reused `out`.
    out = read(block);
    return true;
}
} // namespace

// The type of `out` picks the overload, and with it the reader. The check in ReadAs is given the
// block but not the set wanted, so the caller must pass the set that belongs to the block's kind.
// Each reader's name has to stand for a single function, because ReadAs deduces its type from the
// name alone.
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

bool DiagramValues(CZNTBlockItem& block, ArithValues& out) { return ReadAs(block, out, ArithValuesOf); }
bool DiagramValues(CZNTBlockItem& block, FormulaValues& out) { return ReadAs(block, out, FormulaValuesOf); }
bool DiagramValues(CZNTBlockItem& block, CompareValues& out) { return ReadAs(block, out, CompareValuesOf); }
bool DiagramValues(CZNTBlockItem& block, GainValues& out) { return ReadAs(block, out, GainValuesOf); }
bool DiagramValues(CZNTBlockItem& block, AnalogOutputValues& out) { return ReadAs(block, out, AnalogOutputValuesOf); }
bool DiagramValues(CZNTBlockItem& block, PidValues& out) { return ReadAs(block, out, PidValuesOf); }
bool DiagramValues(CZNTBlockItem& block, PwmValues& out) { return ReadAs(block, out, PwmValuesOf); }
bool DiagramValues(CZNTBlockItem& block, SpeedDetectValues& out) { return ReadAs(block, out, SpeedDetectValuesOf); }
bool DiagramValues(CZNTBlockItem& block, UDCounterValues& out) { return ReadAs(block, out, UDCounterValuesOf); }

bool DiagramValues(CZNTBlockItem& block, Compare3Values& out)
{
    // Two block types share this set, so the type of `out` cannot choose the reader and the
    // block's own type does. Whatever is not a ZoneCmp is read as a Schmitt block, so another type
    // sharing the set would need its own case here.
    return ReadAs(block, out, block.IsA() == TypeCode::ZoneCmp ? ZoneCmpValuesOf : SchmittValuesOf);
}

// One set serves both controller series, and no series is passed in. DisplayCompare later picks
// the fields that count by the controller type, and its text comparisons trim the block's text on
// the right themselves.
bool DiagramValues(CZNTBlockItem& block, DisplayValues& out) { return ReadAs(block, out, DisplayValuesOf); }
bool DiagramValues(CZNTBlockItem& block, ControlDisplayValues& out) { return ReadAs(block, out, ControlDisplayValuesOf); }
bool DiagramValues(CZNTBlockItem& block, CallDetectValues& out) { return ReadAs(block, out, CallDetectValuesOf); }
bool DiagramValues(CZNTBlockItem& block, SmrValues& out) { return ReadAs(block, out, SmrValuesOf); }
bool DiagramValues(CZNTBlockItem& block, SmsValues& out) { return ReadAs(block, out, SmsValuesOf); }
bool DiagramValues(CZNTBlockItem& block, TimeSwitchValues& out) { return ReadAs(block, out, TimeSwitchValuesOf); }

} // namespace kal::forge

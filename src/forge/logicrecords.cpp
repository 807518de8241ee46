// Records of the bit-logic blocks, the timers and the counters: each logic
// kind's layout, once, with the tail of the kinds whose fields hang on one
// another.
#include "forge/blockrecords.h"
#include "forge/expressiontail.h"
#include "forge/recordframe.h"
#include "forge/recordlayout.h"
#include "forge/recordreader.h"
#include "kinds/typecodes.h"

namespace kal::forge {

namespace {

using enum FieldType;

// The expression as tokens from byte 19 on; refused when it does not check.
constexpr RecordLayout<BoolValues> kBool[] = {
    {TypeCode::FuncBool, 1, 19, 4, {},
     ExpressionTail<BoolValues, &BoolValues::expression, 19, kBoolTokens, mfi_CheckBOOLexp, 2>()}};

// The two inputs take bytes 7 to 12, so the priority flag at 13 is the last byte of the 14-byte
// record. The retentive option names no offset of its own.
constexpr RecordField<SetResetValues> kSetResetFields[] = {
    Field(13, Flag, &SetResetValues::priority).Compared(2).Listed(0),
    VariantField(&SetResetValues::retentive, 40).Compared(3).OnSecondSeries().Listed(1),
};
constexpr RecordLayout<SetResetValues> kSetReset[] = {{TypeCode::SetReset, 2, 14, 2, kSetResetFields}};

// Each time constant takes three bytes, a code and its value: 13 to 15 and 16 to 18, which ends
// the record at 19. The unit points at byte 13 again because it is part of the on-delay's
// constant, not a byte of its own. It still has its own compare code, so a difference in unit is
// told apart from one in time.
constexpr RecordField<DelayValues> kDelayFields[] = {
    Field(13, Time, &DelayValues::onDelay).Compared(2).Listed(0),
    Field(16, Time, &DelayValues::offDelay).Compared(3).Listed(1),
    Field(13, UnitA, &DelayValues::timeUnit).Compared(4).OnSecondSeries().Listed(2),
};
constexpr RecordLayout<DelayValues> kDelay[] = {{TypeCode::Delay, 3, 19, 2, kDelayFields}};

// Hours and minutes, or on the second series minutes and seconds, by the
// timer's display mode.
int RetTimerEncode(const RetTimerValues& v, RecordBuilder& r, EncodeContext& ctx, int length)
{
    // The mode counts only on the second series; a first-series record gets hours and minutes
    // whatever the mode says. With mode 1, minute2 5 and second 30, the second series gets 5
    // minutes at byte 13 and 30 seconds at byte 16.
    if (v.mode != 0 && IsSecondSeries(ctx.plcType)) {
        r.constant(13, kConstMinutes, int(v.minute2));
        r.constant(16, kConstSeconds, int(v.second));
    } else {
        r.constant(13, kConstHours, int(v.hour));
        r.constant(16, kConstMinutes, int(v.minute));
    }
    // Both branches fill the same two places, so the length from the layout stands.
    return length;
}

// Minutes are coded as 0x66 only where they come first, in the minute and
// second mode.
int RetTimerDecode(const RecordReader& rec, CMidFunc<RetTimerValues>& m)
{
    RetTimerValues& v = m.mv;
    // The record has no field for the mode; the code of the first constant gives it away. It must
    // be set before the next two lines, which use it to choose the members they fill. The pair for
    // the other mode is not touched.
    v.mode = rec.byte(13) == kConstMinutes ? 1 : 0;
    (v.mode ? v.minute2 : v.hour) = rec.num(13);
    (v.mode ? v.second : v.minute) = rec.num(16);
    // Returning 0 accepts the record; a code other than minutes at byte 13 is taken as hours.
    return 0;
}

// The first series keeps hours and minutes only; the second the mode and
// the two values the mode shows.
int RetTimerCompare(const RetTimerValues& mid, const RetTimerValues& block, int plcType)
{
    Diff d;
    // The mode is left out here because the first series does not store it, so a block set to
    // minutes and seconds is still compared by its hours and minutes.
    if (!IsSecondSeries(plcType))
        return d.eq(mid.hour, block.hour, 2).eq(mid.minute, block.minute, 3);
    // Compared ahead of the values, because the decoded mode decides which pair is looked at. The
    // block's values for the other mode are not in the record and are not compared. With the mode
    // in front, the values' codes move up by one, to 3 and 4.
    d.flag(mid.mode, block.mode, 2);
    if (mid.mode == 0)
        return d.eq(mid.hour, block.hour, 3).eq(mid.minute, block.minute, 4);
    return d.eq(mid.minute2, block.minute2, 3).eq(mid.second, block.second, 4);
}

// The block takes the two values its mode shows, then the mode.
void RetTimerList(const RetTimerValues& v, std::vector<qint64>& values)
{
    // Writes by index without growing the vector, so it must already hold at least two entries.
    // The third, the mode, is placed by the field table below.
    values[0] = v.mode ? v.minute2 : v.hour;
    values[1] = v.mode ? v.second : v.minute;
}

// A Tail field is here for its place in the list. It has no compare code, since RetTimerCompare
// checks the mode itself.
constexpr RecordField<RetTimerValues> kRetTimerFields[] = {
    Field(13, Tail, &RetTimerValues::mode).Listed(2),
};
// The two inputs end at byte 12 and the two constants at byte 18, hence 19. This tail has a fourth
// function for the list, because which members are listed depends on the mode.
constexpr RecordLayout<RetTimerValues> kRetTimer[] = {{TypeCode::RetTimer, 22, 19, 2, kRetTimerFields, {RetTimerEncode, RetTimerDecode, RetTimerCompare, RetTimerList}}};

// The reset option takes byte 13, which moves the time to bytes 14 to 16 and the end to 17. The
// list runs in another order than the record: time first, then the reset option, then the unit.
constexpr RecordField<OneShotValues> kOneShotFields[] = {
    Field(13, Flag, &OneShotValues::resetOption).Compared(3).Listed(1),
    Field(14, Time, &OneShotValues::time).Compared(2).Listed(0),
    Field(14, UnitA, &OneShotValues::timeUnit).Compared(4).OnSecondSeries().Listed(2),
};
constexpr RecordLayout<OneShotValues> kOneShot[] = {{TypeCode::OneShot, 4, 17, 2, kOneShotFields}};

// The rising, falling and both edges; further options have no record.
constexpr int kEdgeCodes[] = {1, 0, 2};
// The option is the index into the codes, so the first two are swapped in the record: option 0 is
// stored as 1, option 1 as 0, and option 2 as 2.
constexpr ByteMap kEdges{kEdgeCodes, 2};
// With a single input in bytes 7 to 9, the option comes at byte 10 and completes the 11-byte
// record.
constexpr RecordField<PulseValues> kPulseFields[] = {
    MappedField(10, &PulseValues::option, kEdges).Compared(2).Listed(0),
};
constexpr RecordLayout<PulseValues> kPulse[] = {{TypeCode::Pulse, 5, 11, 1, kPulseFields}};

// The toggle first: the gates follow it.
constexpr RecordField<PinsValues> kAltFields[] = {
    VariantField(&PinsValues::keepState, 26).Compared(2).OnSecondSeries().Listed(0),
};
// The order matters: EncALT takes entry 0 and kGates starts at entry 1, so a new gate belongs
// after the toggle. The gates have no fields, and their length follows from the inputs at three
// bytes each from byte 7: four give 19, two give 13 and one gives 10.
constexpr RecordLayout<PinsValues> kPins[] = {
    {TypeCode::Alt, 6, 13, 2, kAltFields},
    {TypeCode::And, 16, 19, 4, {}},
    {TypeCode::Nand, 18, 19, 4, {}},
    {TypeCode::Or, 17, 19, 4, {}},
    {TypeCode::Nor, 19, 19, 4, {}},
    {TypeCode::XOr, 20, 13, 2, {}},
    {TypeCode::Not, 21, 10, 1, {}},
    {TypeCode::Shift, 33, 19, 4, {}},
};
// A view into kPins, not a copy, so a row added at the end of that table becomes a gate without a
// change here.
constexpr std::span<const RecordLayout<PinsValues>> kGates = std::span(kPins).subspan(1);

// The third constant counts cycles or times the flashing, by the mode.
int FlickerEncode(const FlickerValues& v, RecordBuilder& r, EncodeContext& ctx, int length)
{
    // Any other mode writes nothing at byte 16, but the record still has its full length. In mode
    // 2 the count is a time and takes the block's one unit, the same that the on and off times
    // use.
    if (v.mode == 1)
        r.constant(16, kConstNumber, int(v.count));
    else if (v.mode == 2)
        r.constant(16, TimeCodeA(ctx.plcType, v.timeUnit), int(v.count));
    return length;
}

// A time code counts time, the number code cycles; anything else, nothing.
int FlickerDecode(const RecordReader& rec, CMidFunc<FlickerValues>& m)
{
    FlickerValues& v = m.mv;
    const int option = rec.byte(16);
    // The code at byte 16 is the only trace of the mode. The unit is not taken from it; the field
    // at byte 13 supplies that.
    v.mode = option == 0x64 || option == 0x65 || option == 0x68 ? 2 : option == kConstNumber ? 1 : 0;
    // The count is read even when the mode comes out as 0; FlickerCompare then ignores it.
    v.count = rec.num(16);
    return 0;
}

// A block whose mode is neither cycles nor time writes no count.
int FlickerCompare(const FlickerValues& mid, const FlickerValues& block, int)
{
    Diff d;
    // A block with mode 3, for example, is compared as mode 0, because its record decodes to 0.
    // Without this, a block would differ from its own record.
    d.eq(mid.mode, block.mode == 1 || block.mode == 2 ? block.mode : 0u, 4);
    // The count means something only with cycles or time, so a count left over in a block with
    // neither does not make a difference.
    if (mid.mode != 0)
        d.eq(mid.count, block.count, 5);
    return d;
}

// The one input ends at byte 9, so the three constants start at 10, 13 and 16. The unit stands
// last in the list although it belongs to the second constant, and mode and count both come from
// the third.
constexpr RecordField<FlickerValues> kFlickerFields[] = {
    Field(10, Time, &FlickerValues::onTime).Compared(2).Listed(0),
    Field(13, Time, &FlickerValues::offTime).Compared(3).Listed(1),
    Field(13, UnitA, &FlickerValues::timeUnit).Compared(4).OnSecondSeries().Listed(4),
    Field(16, Tail, &FlickerValues::mode).Listed(2),
    Field(16, Tail, &FlickerValues::count).Listed(3),
};
// There is no list function in this tail: mode and count are listed directly as they stand,
// whatever the mode.
constexpr RecordLayout<FlickerValues> kFlicker[] = {{TypeCode::Flicker, 7, 19, 1, kFlickerFields, {FlickerEncode, FlickerDecode, FlickerCompare}}};

// The count is one constant in bytes 13 to 15, after the two inputs, which gives the length of 16.
constexpr RecordField<CounterValues> kCounterFields[] = {
    Field(13, Number, &CounterValues::count).Compared(2).Listed(0),
};
constexpr RecordLayout<CounterValues> kCounter[] = {{TypeCode::Counter, 8, 16, 2, kCounterFields}};

// The unit shares the constant at byte 13 with the delay. Unlike the UnitA fields above, the UnitB
// fields are not limited to the second series.
constexpr RecordField<DelayAltValues> kDelayAltFields[] = {
    Field(13, Time, &DelayAltValues::delay).Compared(2).Listed(0),
    Field(13, UnitB, &DelayAltValues::timeUnit).Compared(3).Listed(1),
};
constexpr RecordLayout<DelayAltValues> kDelayAlt[] = {{TypeCode::DelayAlt, 39, 16, 2, kDelayAltFields}};

// The one-byte choice at 13 shifts the two times to 14 and 17, and the record ends at 20. The unit
// is tied to the second time, at 17. In the list and in the compare codes the choice comes last,
// although it is first in the record.
constexpr RecordField<DelayOneShotValues> kDelayOneShotFields[] = {
    Field(13, Choice, &DelayOneShotValues::delayStart).Compared(5).Listed(3),
    Field(14, Time, &DelayOneShotValues::delay).Compared(2).Listed(0),
    Field(17, Time, &DelayOneShotValues::oneShot).Compared(3).Listed(1),
    Field(17, UnitB, &DelayOneShotValues::timeUnit).Compared(4).Listed(2),
};
constexpr RecordLayout<DelayOneShotValues> kDelayOneShot[] = {{TypeCode::DelayOneShot, 38, 20, 2, kDelayOneShotFields}};

// The upper limit comes first in the record, at 13, and the lower one at 16. Exchanging the
// offsets would swap the limits of programs already stored. The unit is tied to the lower limit's
// constant.
constexpr RecordField<RandomOneShotValues> kRandomOneShotFields[] = {
    Field(13, Time, &RandomOneShotValues::upper).Compared(2).Listed(0),
    Field(16, Time, &RandomOneShotValues::lower).Compared(3).Listed(1),
    Field(16, UnitB, &RandomOneShotValues::timeUnit).Compared(4).Listed(2),
};
constexpr RecordLayout<RandomOneShotValues> kRandomOneShot[] = {{TypeCode::RandomOneShot, 37, 19, 2, kRandomOneShotFields}};
} // namespace

// The compiler picks the specialization by the values type in the return type. The spans point at
// tables with static lifetime, so callers may keep them. A kind with a values type of its own
// needs a line here as well as its table.
template <> std::span<const RecordLayout<BoolValues>> LayoutsOf() { return kBool; }
template <> std::span<const RecordLayout<SetResetValues>> LayoutsOf() { return kSetReset; }
template <> std::span<const RecordLayout<DelayValues>> LayoutsOf() { return kDelay; }
template <> std::span<const RecordLayout<RetTimerValues>> LayoutsOf() { return kRetTimer; }
template <> std::span<const RecordLayout<OneShotValues>> LayoutsOf() { return kOneShot; }
template <> std::span<const RecordLayout<PulseValues>> LayoutsOf() { return kPulse; }
// Gives the toggle and the gates together, since they share a values type; a row has to be found
// by its type code.
template <> std::span<const RecordLayout<PinsValues>> LayoutsOf() { return kPins; }
template <> std::span<const RecordLayout<FlickerValues>> LayoutsOf() { return kFlicker; }
template <> std::span<const RecordLayout<CounterValues>> LayoutsOf() { return kCounter; }
template <> std::span<const RecordLayout<DelayAltValues>> LayoutsOf() { return kDelayAlt; }
template <> std::span<const RecordLayout<DelayOneShotValues>> LayoutsOf() { return kDelayOneShot; }
template <> std::span<const RecordLayout<RandomOneShotValues>> LayoutsOf() { return kRandomOneShot; }

// A result of 0 has two meanings: the signal needs no record, or it was refused and the context
// holds an error. The caller has to look at the error to tell them apart.
int EncSIG(const SignalValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    // On the output side, 'O' and 'P' need a wire to get a record, while other letters get one
    // regardless. On the input side only 'B' gets one. The remaining analog inputs are just
    // checked: I8 passes without a record, while I9 or a letter other than 'I' and 'J' sets the
    // error.
    const unsigned letter = v.head.letter;
    bool record = false;
    if (v.outputSide)
        record = v.source.wired || v.pin1Wired || (letter != 'O' && letter != 'P');
    else if (letter == 'B')
        record = true;
    else if (v.analog && ((letter == 'I' && v.head.number > 8) || (letter != 'I' && letter != 'J')))
        ctx.error = kErrAnalogSignal;
    if (!record)
        return 0;
    RecordBuilder r(v.head, kSignalRecordKind, ctx);
    // The builder can refuse the signal's head, and then nothing may be written to the
    // destination.
    if (!r.ok())
        return 0;
    // Only an output-side signal has a source to store, in bytes 7 to 9. The length is 10 either
    // way.
    if (v.outputSide)
        r.pin(7, v.source);
    return r.finish(10, dest);
}

// Entry 0 is enough for these kinds because each table has a single row; EncALT relies on the
// toggle being first in a shared one.
int EncBOOL(const BoolValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kBool[0], v, ctx, dest); }
int EncSETRESET(const SetResetValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kSetReset[0], v, ctx, dest); }
int EncDELAY(const DelayValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kDelay[0], v, ctx, dest); }
int EncRetTimer(const RetTimerValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kRetTimer[0], v, ctx, dest); }
int EncONESHOT(const OneShotValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kOneShot[0], v, ctx, dest); }
int EncPULSE(const PulseValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kPulse[0], v, ctx, dest); }
int EncALT(const PinsValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kPins[0], v, ctx, dest); }
int EncFLICKER(const FlickerValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kFlicker[0], v, ctx, dest); }
int EncCOUNTER(const CounterValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kCounter[0], v, ctx, dest); }
int EncDELAYEDALT(const DelayAltValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kDelayAlt[0], v, ctx, dest); }
int EncDELAYEDONESHOT(const DelayOneShotValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    return EncodeRecord(kDelayOneShot[0], v, ctx, dest);
}
int EncRANDOMONESHOT(const RandomOneShotValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    return EncodeRecord(kRandomOneShot[0], v, ctx, dest);
}

// The gates share one values type, so the values do not tell which gate is meant; the type code
// selects the row. The search runs over kGates, which leaves the toggle out.
int EncGATE(unsigned typeCode, const PinsValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    return EncodeRecordOfType(kGates, typeCode, v, ctx, dest);
}

} // namespace kal::forge

#pragma once
// A record kind described once: the record kind it is written as, its
// length, its pins, and each field after them (where it lies, how it is
// stored, which member of the kind's values holds it, the code a comparison
// gives when it differs, and its place among the values a block takes over
// from a program read back). The encoder, the decoder, the comparison of a
// read-back with its diagram and the listing of a read-back's values all walk
// the one description, so they cannot disagree on a kind. The few fields
// whose place or form hangs on another field (a timer's display mode, the
// Boolean block's expression) are written and read by the kind's tail,
// which sits beside its table.
#include "forge/blockrecords.h"
#include "forge/devicerefs.h"
#include "forge/recordframe.h"
#include "kinds/typecodes.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

template <class V> class CMidFunc;

namespace kal::forge {

struct RecordReader;

enum class FieldType {
    Flag,    // one byte, or its bit: 1 when the value is not 0
    Choice,  // one byte, or its bit: 1 when the value is 1
    Byte,    // one byte: the value's low byte, plus the field's bias; read back less it
    Word,    // two bytes, low first: a signed 16-bit number
    Mapped,  // one byte: the value's code in the field's map (a value past it: see ByteMap)
    Number,  // a number constant
    Signed,  // a number constant read back as a signed 16-bit number
    Coded,   // a constant under the field's own code
    Time,    // a time constant, coded by the kind's time unit
    UnitA,   // the timers' time unit, kept as the code of the time constant at `at`
    UnitB,   // the delayed and random blocks' time unit, kept the same way
    Variant, // the value 1 writes the record as the field's other kind on the second series
    Input,   // a word input: a constant, an input or a block's value, feeding the field's pin
    Pin,     // the device on the wire of the field's pin, where the pin is not one of the layout's
    AnalogPin, // an input's analog value on the field's pin, only when wired; another source is refused
    CodecRef, // a reference written and read by the field's codec
    Sibling, // the number of a device of the block's own letter, as its reference; 0 none
    Phone,   // a telephone number in its 16-byte field; one too long has no record (kErrFbdData)
    Tail,    // written and read by the kind's tail
};

// How a reference field's value is written and read back.
struct RefCodec {
    DevRef (*write)(qint64 value);
    // False for a reference no program writes.
    bool (*read)(const std::uint8_t* ref, qint64& value);
};

// The codes a mapped field is written as, by value; a code read back that
// is none of them reads as `fallback`. A value past the map has no record,
// or where the map `passes` others, is written as it is.
struct ByteMap {
    std::span<const int> codes;
    int fallback;
    bool passes = false;

    bool holds(qint64 value) const { return value >= 0 && value < qint64(codes.size()); }
    int valueOf(int code) const
    {
        const auto it = std::find(codes.begin(), codes.end(), code);
        return it == codes.end() ? fallback : int(it - codes.begin());
    }
};

template <class V>
struct RecordField {
    using Member = std::variant<unsigned V::*, int V::*, std::array<int, 4> V::*>;

    int at = 0;
    FieldType type = FieldType::Tail;
    Member member{};
    int compareCode = 0;           // 0: not compared
    bool secondSeriesOnly = false; // compared on the second series only
    int listed = -1;               // place among the values a block takes over; -1 none
    const ByteMap* map = nullptr;  // of a mapped field
    int otherKind = 0;             // of a variant field
    int code = 0;                  // of a coded field
    _compareInput V::*word = nullptr; // of an input field, which has no `member`
    std::array<_compareInput, 4> V::*words = nullptr; // or of one kept in an array, with `index`
    int pin = 0;                   // of an input or a pin field: the block's pin it feeds
    int bias = 0;                  // of a byte field
    const RefCodec* codec = nullptr; // of a reference field
    int index = 0;                 // of a member that is an array: the element
    int lowBits = 0;               // compared by these low bits only; 0: the whole value
    QByteArray V::*text = nullptr; // of a phone field, which has no `member`
    int bit = 0;                   // of a flag or a choice kept in one bit of its byte: that bit
    bool eitherSeries = false;     // of a variant field: the other kind on the first series too

    constexpr RecordField Compared(int code) const { return With(&RecordField::compareCode, code); }
    // Compared by the low 16 bits: a value past them equals its decoded word.
    constexpr RecordField ComparedLowWord(int code) const { return Compared(code).With(&RecordField::lowBits, 16); }
    // Compared by the low 8 bits: a value past them equals its decoded byte.
    constexpr RecordField ComparedLowByte(int code) const { return Compared(code).With(&RecordField::lowBits, 8); }
    constexpr RecordField OnSecondSeries() const { return With(&RecordField::secondSeriesOnly, true); }
    constexpr RecordField Listed(int place) const { return With(&RecordField::listed, place); }
    constexpr RecordField InBit(int mask) const { return With(&RecordField::bit, mask); }
    constexpr RecordField WrittenOnEitherSeries() const { return With(&RecordField::eitherSeries, true); }

    qint64 valueIn(const V& v) const
    {
        return std::visit([this, &v](auto m) { return qint64(this->slot(v, m)); }, member);
    }
    // Whether the field keeps a word input, and that input.
    bool keepsWord() const { return word != nullptr || words != nullptr; }
    template <class W> auto& wordIn(W& v) const
    {
        // A kind too small for an array of inputs keeps none; the compiler
        // is not shown an access it would take for one past the kind.
        if constexpr (sizeof(W) >= sizeof(std::array<_compareInput, 4>)) {
            if (words)
                return (v.*words)[size_t(index)];
        }
        return v.*word;
    }
    void setIn(V& v, qint64 value) const
    {
        std::visit([this, &v, value](auto m) {
            auto& slotted = this->slot(v, m);
            slotted = static_cast<std::remove_reference_t<decltype(slotted)>>(value);
        }, member);
    }

private:
    template <class W, class T> auto& slot(W& v, T V::*m) const
    {
        if constexpr (std::is_same_v<T, std::array<int, 4>>)
            return (v.*m)[size_t(index)];
        else
            return v.*m;
    }
    template <class T> constexpr RecordField With(T RecordField::*what, T value) const
    {
        RecordField f = *this;
        f.*what = value;
        return f;
    }
};

// The member is given when the field is made, not assigned after: changing
// a variant's alternative is not a constant expression to every compiler.
template <class V, class T> constexpr RecordField<V> Field(int at, FieldType type, T V::*member)
{
    return RecordField<V>{.at = at, .type = type, .member = member};
}
template <class V, class T> constexpr RecordField<V> MappedField(int at, T V::*member, const ByteMap& map)
{
    RecordField<V> f = Field(at, FieldType::Mapped, member);
    f.map = &map;
    return f;
}
template <class V, class T> constexpr RecordField<V> VariantField(T V::*member, int otherKind)
{
    RecordField<V> f = Field(3, FieldType::Variant, member);
    f.otherKind = otherKind;
    return f;
}
template <class V, class T> constexpr RecordField<V> CodedField(int at, T V::*member, int code)
{
    RecordField<V> f = Field(at, FieldType::Coded, member);
    f.code = code;
    return f;
}
// Element `index` of an array member.
template <class V> constexpr RecordField<V> ElementField(int at, FieldType type, std::array<int, 4> V::*member, int index)
{
    RecordField<V> f = Field(at, type, member);
    f.index = index;
    return f;
}
template <class V> constexpr RecordField<V> RefField(int at, std::array<int, 4> V::*member, int index, const RefCodec& codec)
{
    RecordField<V> f = ElementField(at, FieldType::CodecRef, member, index);
    f.codec = &codec;
    return f;
}
template <class V, class T> constexpr RecordField<V> ByteField(int at, T V::*member, int bias = 0)
{
    RecordField<V> f = Field(at, FieldType::Byte, member);
    f.bias = bias;
    return f;
}
// A field that names the block's pin `pin`.
template <class V> constexpr RecordField<V> PinField(int at, FieldType type, int pin)
{
    RecordField<V> f;
    f.at = at;
    f.type = type;
    f.pin = pin;
    return f;
}
template <class V> constexpr RecordField<V> InputField(int at, _compareInput V::*word, int pin)
{
    RecordField<V> f = PinField<V>(at, FieldType::Input, pin);
    f.word = word;
    return f;
}
// The input field of element `index` of an array of word inputs.
template <class V>
constexpr RecordField<V> InputField(int at, std::array<_compareInput, 4> V::*words, int index, int pin)
{
    RecordField<V> f = PinField<V>(at, FieldType::Input, pin);
    f.words = words;
    f.index = index;
    return f;
}
// A word input whose place the kind's tail gives; the table compares it.
template <class V> constexpr RecordField<V> PlacedInput(_compareInput V::*word)
{
    RecordField<V> f;
    f.word = word;
    return f;
}
template <class V> constexpr RecordField<V> PhoneField(int at, QByteArray V::*text)
{
    RecordField<V> f;
    f.at = at;
    f.type = FieldType::Phone;
    f.text = text;
    return f;
}

// What a kind's table cannot say. Each may be null.
template <class V>
struct RecordTail {
    // Writes the tail fields after the table's: the record's length (the
    // table's is `length`), or 0 (ctx.error set) for a refused block.
    int (*encode)(const V& v, RecordBuilder& r, EncodeContext& ctx, int length) = nullptr;
    // Reads them into the decoded object: 0, or 11 for a record no program
    // writes.
    int (*decode)(const RecordReader& rec, CMidFunc<V>& m) = nullptr;
    // The code of the first tail field that differs, 0 none.
    int (*compare)(const V& mid, const V& block, int plcType) = nullptr;
    // Puts the listed values the table cannot name into their places.
    void (*list)(const V& v, std::vector<qint64>& values) = nullptr;
    // The error of values that have no record, found before anything is
    // written; 0 none.
    int (*refuse)(const V& v) = nullptr;
    // Builds the decoded object of a kind whose object keeps more than its
    // values.
    CMidFunc<V>* (*make)(const RecordReader& rec) = nullptr;
};

// The programs that hold a layout's record: those of either series, or of one.
enum class SeriesScope { Either, FirstOnly, SecondOnly };

template <class V>
struct RecordLayout {
    unsigned typeCode; // the diagram block's
    int kind;          // the record kind written; a variant field names another
    int length;        // the record's length; one that grows: its fixed head
    int pins;          // pins 0 .. pins-1, referenced at 7, 10, 13, ...
    std::span<const RecordField<V>> fields;
    RecordTail<V> tail{};
    SeriesScope series = SeriesScope::Either;
};

// The described kinds of the values V; each family defines its own.
template <class V> std::span<const RecordLayout<V>> LayoutsOf();
using DescribedValues = std::tuple<BoolValues, SetResetValues, DelayValues, RetTimerValues, OneShotValues, PulseValues,
                                   PinsValues, FlickerValues, CounterValues, DelayAltValues, DelayOneShotValues,
                                   RandomOneShotValues, ArithValues, CompareValues, Compare3Values, UDCounterValues,
                                   SpeedDetectValues, PwmValues, DisplayValues, ControlDisplayValues, CallDetectValues,
                                   SmrValues, SmsValues, GainValues, AnalogOutputValues, PidValues, FormulaValues,
                                   TimeSwitchValues>;
template <class V>
concept Described = []<class... T>(std::tuple<T...>*) {
    return (std::is_same_v<V, T> || ...);
}(static_cast<DescribedValues*>(nullptr));
// The bit-logic blocks, the timers and the counter (logicrecords.cpp).
template <> std::span<const RecordLayout<BoolValues>> LayoutsOf();
template <> std::span<const RecordLayout<SetResetValues>> LayoutsOf();
template <> std::span<const RecordLayout<DelayValues>> LayoutsOf();
template <> std::span<const RecordLayout<RetTimerValues>> LayoutsOf();
template <> std::span<const RecordLayout<OneShotValues>> LayoutsOf();
template <> std::span<const RecordLayout<PulseValues>> LayoutsOf();
template <> std::span<const RecordLayout<PinsValues>> LayoutsOf();
template <> std::span<const RecordLayout<FlickerValues>> LayoutsOf();
template <> std::span<const RecordLayout<CounterValues>> LayoutsOf();
template <> std::span<const RecordLayout<DelayAltValues>> LayoutsOf();
template <> std::span<const RecordLayout<DelayOneShotValues>> LayoutsOf();
template <> std::span<const RecordLayout<RandomOneShotValues>> LayoutsOf();
// The word blocks (wordrecords.cpp).
template <> std::span<const RecordLayout<ArithValues>> LayoutsOf();
template <> std::span<const RecordLayout<CompareValues>> LayoutsOf();
template <> std::span<const RecordLayout<Compare3Values>> LayoutsOf();
template <> std::span<const RecordLayout<UDCounterValues>> LayoutsOf();
template <> std::span<const RecordLayout<SpeedDetectValues>> LayoutsOf();
template <> std::span<const RecordLayout<PwmValues>> LayoutsOf();
// The displays (displayforms.cpp) and the display manager's screens
// (displayrecords.cpp).
template <> std::span<const RecordLayout<DisplayValues>> LayoutsOf();
template <> std::span<const RecordLayout<ControlDisplayValues>> LayoutsOf();
// The messaging blocks (messagerecords.cpp).
template <> std::span<const RecordLayout<CallDetectValues>> LayoutsOf();
template <> std::span<const RecordLayout<SmrValues>> LayoutsOf();
template <> std::span<const RecordLayout<SmsValues>> LayoutsOf();
// The analog control blocks and the calculation block (analogrecords.cpp).
template <> std::span<const RecordLayout<GainValues>> LayoutsOf();
template <> std::span<const RecordLayout<AnalogOutputValues>> LayoutsOf();
template <> std::span<const RecordLayout<PidValues>> LayoutsOf();
template <> std::span<const RecordLayout<FormulaValues>> LayoutsOf();
// The time switch (timeswitchrecords.cpp).
template <> std::span<const RecordLayout<TimeSwitchValues>> LayoutsOf();

template <class V> const RecordLayout<V>* LayoutOfType(unsigned typeCode)
{
    for (const RecordLayout<V>& layout : LayoutsOf<V>()) {
        if (layout.typeCode == typeCode)
            return &layout;
    }
    return nullptr;
}

template <class V> const RecordLayout<V>* LayoutOfKind(int kind)
{
    for (const RecordLayout<V>& layout : LayoutsOf<V>()) {
        if (layout.kind == kind)
            return &layout;
        for (const RecordField<V>& f : layout.fields) {
            if (f.type == FieldType::Variant && f.otherKind == kind)
                return &layout;
        }
    }
    return nullptr;
}

// The layout among `layouts` that programs of controller type `plcType` hold.
template <class V> const RecordLayout<V>& LayoutOnSeries(std::span<const RecordLayout<V>> layouts, int plcType)
{
    const SeriesScope other = IsSecondSeries(plcType) ? SeriesScope::FirstOnly : SeriesScope::SecondOnly;
    return *std::find_if(layouts.begin(), layouts.end(), [other](const RecordLayout<V>& l) { return l.series != other; });
}

// Whether a kind's values keep pins: a screen of the display manager has none.
template <class V> constexpr bool kHasPins = requires(V& v) { v.in; };

// Pin `i` of a kind's values, whether it keeps one pin or an array of them.
template <class V> decltype(auto) PinAt(V& v, int i)
{
    if constexpr (requires { v.in[0]; })
        return (v.in[size_t(i)]);
    else
        return (v.in);
}

// Collects the code of the first item that differs; where the codes rise
// in the order items are checked, that is the lowest code of a difference.
class Diff {
public:
    Diff& operator()(bool equal, int code)
    {
        if (m_code == 0 && !equal)
            m_code = code;
        return *this;
    }
    template <class A, class B> Diff& eq(const A& a, const B& b, int code) { return (*this)(a == b, code); }
    Diff& flag(long long a, long long b, int code) { return (*this)((a != 0) == (b != 0), code); }
    int code() const { return m_code; }
    operator int() const { return m_code; }

private:
    int m_code = 0;
};

namespace detail {

template <class V> int KindWritten(const RecordLayout<V>& layout, const V& v, int plcType)
{
    for (const RecordField<V>& f : layout.fields) {
        if (f.type == FieldType::Variant && (f.eitherSeries || IsSecondSeries(plcType)) && f.valueIn(v) == 1)
            return f.otherKind;
    }
    return layout.kind;
}

// The code of the kind's time constants, from its time unit.
template <class V> int TimeCode(const RecordLayout<V>& layout, const V& v, int plcType)
{
    for (const RecordField<V>& f : layout.fields) {
        if (f.type == FieldType::UnitA)
            return TimeCodeA(plcType, unsigned(f.valueIn(v)));
        if (f.type == FieldType::UnitB)
            return TimeCodeB(int(f.valueIn(v)));
    }
    return 0;
}

// An analog pin takes an input's analog value, or nothing.
inline bool AnalogSource(const PinSource& p)
{
    return !p.wired || p.letter == 'I' || p.letter == 'J' || p.letter == unsigned(kAnalogLetter);
}

// The analog value of the input on an analog pin.
inline void WriteAnalogPin(RecordBuilder& r, int at, const PinSource& p)
{
    if (p.wired)
        r.ref(at, ConstRef(0x61, int(p.number)));
}

// The error of values the layout writes no record of, before anything is
// written: a telephone number too long for its field, an analog pin fed by
// anything but an input, or what the tail refuses.
template <class V> int Refusal(const RecordLayout<V>& layout, const V& v)
{
    std::uint8_t phone[16];
    for (const RecordField<V>& f : layout.fields) {
        if (f.type == FieldType::Phone && !EncodePhoneNumber(v.*f.text, phone))
            return kErrFbdData;
        if constexpr (kHasPins<V>) {
            if (f.type == FieldType::AnalogPin && !AnalogSource(PinAt(v, f.pin)))
                return kErrGainInput;
        }
    }
    return layout.tail.refuse ? layout.tail.refuse(v) : 0;
}

// A flag or a choice: its byte, or its bit set in a byte it shares.
inline void WriteFlag(RecordBuilder& r, int at, int bit, bool set)
{
    if (bit == 0)
        r.byte(at, set ? 1 : 0);
    else if (set)
        r.bits(at, bit);
}

template <class V> void WriteField(RecordBuilder& r, const RecordField<V>& f, const V& v, int timeCode)
{
    if (f.type == FieldType::Tail)
        return;
    if (f.type == FieldType::Input) {
        r.input(f.at, f.wordIn(v));
        return;
    }
    if (f.type == FieldType::Pin || f.type == FieldType::AnalogPin) {
        if constexpr (kHasPins<V>) {
            const PinSource& p = PinAt(v, f.pin);
            f.type == FieldType::Pin ? r.pin(f.at, p) : WriteAnalogPin(r, f.at, p);
        }
        return;
    }
    if (f.type == FieldType::Phone) {
        std::uint8_t phone[16];
        EncodePhoneNumber(v.*f.text, phone);
        r.bytes(f.at, phone, 16);
        return;
    }
    const qint64 value = f.valueIn(v);
    switch (f.type) {
    case FieldType::Flag: WriteFlag(r, f.at, f.bit, value != 0); break;
    case FieldType::Choice: WriteFlag(r, f.at, f.bit, value == 1); break;
    case FieldType::Byte: r.byte(f.at, int(value + f.bias)); break;
    case FieldType::Word: r.word(f.at, int(value)); break;
    case FieldType::Mapped: r.byte(f.at, f.map->holds(value) ? f.map->codes[size_t(value)] : int(value)); break;
    case FieldType::Number:
    case FieldType::Signed: r.constant(f.at, kConstNumber, int(value)); break;
    case FieldType::Coded: r.constant(f.at, f.code, int(value)); break;
    case FieldType::Time: r.constant(f.at, timeCode, int(value)); break;
    case FieldType::CodecRef: r.ref(f.at, f.codec->write(value)); break;
    case FieldType::Sibling: r.pin(f.at, PinSource{v.head.letter, unsigned(value), -1, value != 0}); break;
    default: break; // kept in the kind byte or a constant's code, or written by the tail
    }
}

template <class V> bool FieldEqual(const RecordField<V>& f, const V& a, const V& b)
{
    if (f.keepsWord())
        return f.wordIn(a) == f.wordIn(b);
    if (f.type == FieldType::Phone)
        return a.*f.text == b.*f.text;
    const qint64 x = f.valueIn(a), y = f.valueIn(b);
    if (f.lowBits != 0) {
        const qint64 mask = (qint64(1) << f.lowBits) - 1;
        return (x & mask) == (y & mask);
    }
    switch (f.type) {
    case FieldType::Flag: return (x != 0) == (y != 0);
    case FieldType::Choice:
    case FieldType::Variant: return (x == 1) == (y == 1);
    default: return x == y;
    }
}

} // namespace detail

// The record of `v` at `dest`: its length, or 0 for none (ctx.error tells a
// failure). A mapped value past its map has no record and no error.
template <class V>
int EncodeRecord(const RecordLayout<V>& layout, const V& v, EncodeContext& ctx, std::uint8_t* dest)
{
    for (const RecordField<V>& f : layout.fields) {
        if (f.type == FieldType::Mapped && !f.map->passes && !f.map->holds(f.valueIn(v)))
            return 0;
    }
    if (const int error = detail::Refusal(layout, v)) {
        ctx.error = error;
        return 0;
    }
    RecordBuilder r(v.head, detail::KindWritten(layout, v, ctx.plcType), ctx);
    if (!r.ok())
        return 0;
    if constexpr (kHasPins<V>) {
        for (int i = 0; i < layout.pins; ++i)
            r.pin(7 + 3 * i, PinAt(v, i));
    }
    const int timeCode = detail::TimeCode(layout, v, ctx.plcType);
    for (const RecordField<V>& f : layout.fields)
        detail::WriteField(r, f, v, timeCode);
    const int length = layout.tail.encode ? layout.tail.encode(v, r, ctx, layout.length) : layout.length;
    return length == 0 ? 0 : r.finish(length, dest);
}

// The record of `v` written by the layout among `layouts` of the diagram
// block's `typeCode`; none of them: a failure (kErrFbdData).
template <class V>
int EncodeRecordOfType(std::span<const RecordLayout<V>> layouts, unsigned typeCode, const V& v, EncodeContext& ctx,
                       std::uint8_t* dest)
{
    for (const RecordLayout<V>& layout : layouts) {
        if (layout.typeCode == typeCode)
            return EncodeRecord(layout, v, ctx, dest);
    }
    ctx.error = kErrFbdData;
    return 0;
}

// A decoded kind's values against a diagram block's (`typeCode` is the
// decoded object's, `plcType` the controller type of the image): the
// lowest comparison code of a field that differs, 0 when none does.
template <class V> int CompareRecord(const V& mid, const V& block, unsigned typeCode, int plcType)
{
    const RecordLayout<V>* layout = LayoutOfType<V>(typeCode - TypeCode::MidOffset);
    if (!layout)
        return 0;
    int code = 0;
    const auto take = [&code](int c) {
        if (c != 0 && (code == 0 || c < code))
            code = c;
    };
    for (const RecordField<V>& f : layout->fields) {
        if (f.compareCode != 0 && (!f.secondSeriesOnly || IsSecondSeries(plcType)) && !detail::FieldEqual(f, mid, block))
            take(f.compareCode);
    }
    if (layout->tail.compare)
        take(layout->tail.compare(mid, block, plcType));
    return code;
}

// The values a block takes over from the decoded values `v`, in the order
// it lists them.
template <class V> std::vector<qint64> ListedValues(const RecordLayout<V>& layout, const V& v)
{
    std::vector<qint64> values;
    for (const RecordField<V>& f : layout.fields) {
        if (f.listed < 0)
            continue;
        if (values.size() <= size_t(f.listed))
            values.resize(size_t(f.listed) + 1);
        values[size_t(f.listed)] = f.valueIn(v);
    }
    if (layout.tail.list)
        layout.tail.list(v, values);
    return values;
}

// The word inputs of `v`, in the order the kind's table has them.
template <class V> std::vector<_compareInput> WordInputs(const RecordLayout<V>& layout, const V& v)
{
    std::vector<_compareInput> inputs;
    for (const RecordField<V>& f : layout.fields) {
        if (f.type == FieldType::Input)
            inputs.push_back(f.wordIn(v));
    }
    return inputs;
}

} // namespace kal::forge

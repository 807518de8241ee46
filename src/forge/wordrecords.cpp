// Records of the word blocks: the four arithmetic blocks, compare, zone
// compare, Schmitt trigger, up/down counter, speed detection and pulse
// width; and the trimming of the texts other records carry.
#include "forge/blockrecords.h"
#include "forge/devicerefs.h"
#include "forge/recordframe.h"
#include "forge/recordlayout.h"
#include "forge/recordreader.h"
#include "kinds/typecodes.h"

namespace kal::forge {

namespace {

// The four arithmetic blocks: A and B, each in a five-byte slot.
constexpr RecordField<ArithValues> kArithFields[] = {
    InputField(10, &ArithValues::a, 1).Compared(2),
    InputField(15, &ArithValues::b, 2).Compared(3),
};
// All four share one field table: a at 10 and b at 15, five bytes each, which gives the length of
// 20. Only the type code and the record kind (28 to 31) differ from row to row.
constexpr RecordLayout<ArithValues> kArith[] = {
    {TypeCode::Addition, 28, 20, 1, kArithFields},
    {TypeCode::Subtraction, 29, 20, 1, kArithFields},
    {TypeCode::Multiplication, 30, 20, 1, kArithFields},
    {TypeCode::Division, 31, 20, 1, kArithFields},
};

using enum FieldType;

// Less, less or equal, equal, greater or equal, greater, not equal; further
// operators have no record.
constexpr int kOperatorCodes[] = {1, 2, 0, 5, 4, 3};
// The position in the list is the operator's value and the entry is the byte in the record:
// operator 0 (less) is stored as 1, operator 2 (equal) as 0. Each of the codes 0 to 5 occurs once,
// so a byte leads back to a single operator.
constexpr ByteMap kOperators{kOperatorCodes, 0};
// One operator byte at 10, then two inputs of three bytes at 11 and 14, which ends the record at
// 17.
constexpr RecordField<CompareValues> kCompareFields[] = {
    MappedField(10, &CompareValues::op, kOperators).Compared(4).Listed(0),
    InputField(11, &CompareValues::a, 1).Compared(2),
    InputField(14, &CompareValues::b, 2).Compared(3),
};
constexpr RecordLayout<CompareValues> kCompare[] = {{TypeCode::Compare, 9, 17, 1, kCompareFields}};

// The zone compare's output mode: its low byte written, read back as set or
// not.
int ZoneEncode(const Compare3Values& v, RecordBuilder& r, EncodeContext&, int length)
{
    // An option of 0x100 is stored as 0, since its low byte is empty. The byte lies inside the
    // fixed 20 bytes, so the length goes back unchanged.
    r.byte(10, int(v.option & 0xFF));
    return length;
}
int ZoneDecode(const RecordReader& rec, CMidFunc<Compare3Values>& m)
{
    // Every nonzero byte becomes 1, and no byte value is rejected.
    m.mv.option = rec.byte(10) != 0 ? 1 : 0;
    return 0;
}
int ZoneCompare(const Compare3Values& mid, const Compare3Values& block, int)
{
    // The block's side is cut to the low byte because that is all the record holds: a block option
    // of 0x101 matches a decoded 1. A difference gets 5, as 2 to 4 belong to the inputs.
    return Diff().eq(mid.option, block.option & 0xFF, 5);
}

// The mode is marked as a tail field, so the three Zone functions handle its byte. The inputs
// follow at 11, 14 and 17.
constexpr RecordField<Compare3Values> kZoneFields[] = {
    Field(10, Tail, &Compare3Values::option).Listed(0),
    InputField(11, &Compare3Values::a, 1).Compared(2),
    InputField(14, &Compare3Values::b, 2).Compared(3),
    InputField(17, &Compare3Values::c, 3).Compared(4),
};
// The Schmitt trigger lists the mode too, which it does not keep.
constexpr RecordField<Compare3Values> kSchmittFields[] = {
    Field(10, Tail, &Compare3Values::option).Listed(0),
    InputField(10, &Compare3Values::a, 1).Compared(2),
    InputField(13, &Compare3Values::b, 2).Compared(3),
    InputField(16, &Compare3Values::c, 3).Compared(4),
};
// The order of the rows matters: EncZONECMP takes row 0 and EncSCHMITT row 1. The Schmitt record
// has no mode byte, so its inputs start at 10 and it is one byte shorter; it needs no tail
// functions either.
constexpr RecordLayout<Compare3Values> kCompare3[] = {
    {TypeCode::ZoneCmp, 13, 20, 1, kZoneFields, {ZoneEncode, ZoneDecode, ZoneCompare}},
    {TypeCode::Schmitt, 14, 19, 1, kSchmittFields},
};

constexpr RecordField<UDCounterValues> kUDCounterFields[] = {
    InputField(19, &UDCounterValues::setCount, 4).Compared(2),
};
constexpr RecordLayout<UDCounterValues> kUDCounter[] = {{TypeCode::UDCounter, 23, 22, 4, kUDCounterFields}};

// The period fills 16 to 18, ahead of the inputs at 19 and 22.
constexpr RecordField<SpeedDetectValues> kSpeedDetectFields[] = {
    CodedField(16, &SpeedDetectValues::period, kConst10ms).Compared(4).Listed(0),
    InputField(19, &SpeedDetectValues::a, 3).Compared(2),
    InputField(22, &SpeedDetectValues::b, 4).Compared(3),
};
constexpr RecordLayout<SpeedDetectValues> kSpeedDetect[] = {{TypeCode::SpeedDetect, 24, 25, 3, kSpeedDetectFields}};

// The same arrangement as in speed detection, but the period is coded with the 100 ms constant
// instead of the 10 ms one.
constexpr RecordField<PwmValues> kPwmFields[] = {
    CodedField(10, &PwmValues::period, kConst100ms).Compared(3).Listed(0),
    InputField(13, &PwmValues::a, 1).Compared(2),
};
constexpr RecordLayout<PwmValues> kPwm[] = {{TypeCode::PWM, 25, 16, 1, kPwmFields}};

} // namespace

// Works on its own copy and removes spaces at the end only: " A B  " becomes " A B". Tabs and
// other white space stay.
QByteArray RightTrimmed(QByteArray text)
{
    // The empty test must come first, because a text of nothing but spaces shrinks to empty and
    // back() needs at least one character.
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// Removes inner spaces as well, unlike RightTrimmed: "A B " becomes "AB".
QByteArray Squeezed(QByteArray text) { return text.replace(' ', QByteArray()); }

template <> std::span<const RecordLayout<CompareValues>> LayoutsOf() { return kCompare; }
template <> std::span<const RecordLayout<Compare3Values>> LayoutsOf() { return kCompare3; }

int EncCOMPARE(const CompareValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kCompare[0], v, ctx, dest); }
int EncZONECMP(const Compare3Values& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kCompare3[0], v, ctx, dest); }
int EncSCHMITT(const Compare3Values& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kCompare3[1], v, ctx, dest); }

template <> std::span<const RecordLayout<UDCounterValues>> LayoutsOf() { return kUDCounter; }
template <> std::span<const RecordLayout<SpeedDetectValues>> LayoutsOf() { return kSpeedDetect; }
template <> std::span<const RecordLayout<PwmValues>> LayoutsOf() { return kPwm; }

int EncUDCounter(const UDCounterValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kUDCounter[0], v, ctx, dest); }
int EncSPEEDDETECT(const SpeedDetectValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    return EncodeRecord(kSpeedDetect[0], v, ctx, dest);
}
int EncPULSEWIDMOD(const PwmValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kPwm[0], v, ctx, dest); }

template <> std::span<const RecordLayout<ArithValues>> LayoutsOf() { return kArith; }

// The type code picks the row, and with it the record kind; the values are laid out alike for all
// four operations.
int EncARITH(unsigned typeCode, const ArithValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    return EncodeRecordOfType<ArithValues>(kArith, typeCode, v, ctx, dest);
}

} // namespace kal::forge

/*
 * Moves the program's settings between three places: the program information, the bytes of the
 * header and the document. One table, kSettings, says for each setting where it lives and in which
 * form, and the functions at the end each walk it and pick rows by their own test. On the way out,
 * PutDocumentSettings fills the information, then the two write passes put it in the header. On
 * the way back, ReadHeaderSettings fills the information and TakeDocumentSettings hands it to the
 * document. The second write pass has to follow whatever sets the option flags, since one of its
 * rows only adds a bit to that byte.
 */
#include "forge/headersettings.h"

#include "model/fbddoc.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace kal::forge {

namespace {

using Info = __UserProgramInfo;
using F = HeaderForm;
using W = HeaderWrite;
using C = HeaderCompare;
namespace h = kal::header;
using DocumentSide = HeaderSetting::DocumentSide;

// A member of the document that holds the setting as it stands.
template <auto Member> constexpr DocumentSide DocumentMember()
{
    // The getter widens the member to qint64 and the setter casts back to the member's own type,
    // so one pair of function pointers serves members of different widths. A value too large for
    // the member is cut by that cast.
    return {[](const CFBDDoc& doc) -> qint64 { return doc.*Member; },
            [](CFBDDoc& doc, qint64 value) { doc.*Member = std::remove_cvref_t<decltype(doc.*Member)>(value); }};
}

// Goes through the document's accessors instead of a member. The 0xFFFF that stands for no
// password passes through here like any other number.
constexpr DocumentSide kPassword{[](const CFBDDoc& doc) -> qint64 { return doc.mfui_GetUserPassword(); },
                                 [](CFBDDoc& doc, qint64 value) { doc.mf_SetUserPassword(unsigned(value)); }};
constexpr DocumentSide kCopyProtect{[](const CFBDDoc& doc) -> qint64 { return doc.mf_GetUserCopyToMemProt(); },
                                    [](CFBDDoc& doc, qint64 value) { doc.mf_SetUserCopyToMemProt(int(value)); }};
// The time zone of the SMS messages: a signed byte in the header.
constexpr DocumentSide kSmsTimeZone{[](const CFBDDoc& doc) -> qint64 { return doc.mi_SMSTimeZone; },
                                    [](CFBDDoc& doc, qint64 value) { doc.mi_SMSTimeZone = std::int8_t(value); }};

// The radio clock: the antenna input 0..7 as 1..8, on or off, and the
// offset in hours as a signed count of half hours.
constexpr DocumentSide kAntennaInput{[](const CFBDDoc& doc) -> qint64 { return doc.mi_AntennaInput + 1; },
                                     [](CFBDDoc& doc, qint64 value) { doc.mi_AntennaInput = std::max(0, int(value) - 1); }};
// Both directions reduce the switch to 0 or 1, so any nonzero byte from a header counts as on.
constexpr DocumentSide kRadioClockOn{[](const CFBDDoc& doc) -> qint64 { return doc.mb_UseDCF77 ? 1 : 0; },
                                     [](CFBDDoc& doc, qint64 value) { doc.mb_UseDCF77 = value != 0 ? 1 : 0; }};
// An offset of -1.5 hours becomes -3, which a header byte holds as 0xFD; the cast to int8_t on the
// way back turns 253 into -3 again, and half of that is -1.5. The cast to int drops anything finer
// than half an hour: 1.25 gives 2, which comes back as 1.0.
constexpr DocumentSide kRadioClockOffset{
    [](const CFBDDoc& doc) -> qint64 { return std::int8_t(int(doc.md_RadioClockOffset * 2)); },
    [](CFBDDoc& doc, qint64 value) { doc.md_RadioClockOffset = std::int8_t(value) * 0.5; }};

// In the order of the header.
const HeaderSetting kSettings[] = {
    {h::kStamp, &Info::mB_TimeStamp, F::Bytes, W::Stamped},
    {h::kName, &Info::mC_ProgramName, F::Text, W::Always},
    {h::kSummerRule, &Info::mi_SummerRule, F::SummerRule, W::Always},
    {h::kSummerStartMonth, &Info::mi_SummerStartMonth, F::Byte, W::Always},
    {h::kSummerStartDay, &Info::mi_SummerStartDay, F::Byte, W::Always},
    {h::kSummerEndMonth, &Info::mi_SummerEndMonth, F::Byte, W::Always},
    {h::kSummerEndDay, &Info::mi_SummerEndDay, F::Byte, W::Always},
    {h::kSummerShift, &Info::mi_SummerShift, F::Byte, W::Always},
    {h::kPassword, &Info::mw_Password, F::Password, W::Always, false, C::Always, 0xFF, kPassword},
    {h::kModemDelay, &Info::mi_ModemDelay, F::ModemDelay, W::Always},
    {h::kModemInit, &Info::mC_ModemInit, F::WholeText, W::Always},
    {h::kPortSettings, &Info::mw_PortSettings, F::Word, W::Never, false, C::SecondSeries},
    {h::kStation, &Info::mi_StationNumber, F::Byte, W::Never},
    {h::kGsmPin, &Info::mB_GsmPresets, F::Bytes, W::Never},
    {h::kRemoteAccess, &Info::mby_GsmPreset, F::Byte, W::Never},
    {h::kSmsAddresses, &Info::mB_GsmAddress, F::Bytes, W::SecondSeries, true},
    {h::kSmsValidity, &Info::mby_SmsValidity, F::Byte, W::SecondSeries, true, C::SecondSeries},
    {h::kRadioClockInput, &Info::mby_RadioClockInput, F::Byte, W::SecondSeries, true, C::SecondSeries, 0xFF, kAntennaInput},
    {h::kRadioClockOn, &Info::mby_RadioClockOn, F::Byte, W::SecondSeries, true, C::SecondSeries, 0xFF, kRadioClockOn},
    {h::kRadioClockOffset, &Info::mby_RadioClockOffset, F::Byte, W::SecondSeries, true, C::SecondSeries, 0xFF,
     kRadioClockOffset},
    {h::kLinkMemory, &Info::mi_LinkMemory, F::Byte, W::Never},
    {h::kAnalogInputs, &Info::mB_AnalogInputType, F::Bytes, W::SecondSeries, true, C::SecondSeries},
    {h::kCopyProtect, &Info::mi_CopyProtect, F::AboveBit0, W::AboveFirstSeries, true, C::SecondSeries, 0xFF, kCopyProtect},
    {h::kSummerHour, &Info::mi_SummerChangeHour, F::Byte, W::Always},
    {h::kOption1, &Info::mi_Option1, F::Byte, W::AboveFirstSeries, true, C::SecondSeries, 0xFF,
     DocumentMember<&CFBDDoc::mi_RingNumber>()},
    {h::kOption2, &Info::mw_Option2, F::Word, W::AboveFirstSeries, true, C::SecondSeries, 0xFF,
     DocumentMember<&CFBDDoc::mui_SMSPassword>()},
    {h::kOption3, &Info::mby_Option3, F::Byte, W::AboveFirstSeries, true, C::SecondSeries, 0xFF, kSmsTimeZone},
    // The option flags' bit 0 (the PIN in quotes) comes with the GSM presets.
    {h::kOptionFlags, &Info::mi_OptionFlag0, F::Bit0, W::Never},
    {h::kOptionFlags, &Info::mi_Option4, F::MenuKeys, W::SecondSeries, true, C::SecondSeries, 0xFF,
     DocumentMember<&CFBDDoc::mi_MenuKeys>()},
    // Only its low three bits are written; a header read back gives all eight.
    {h::kOption5, &Info::mby_Option5, F::Byte, W::SecondSeries, true, C::SecondSeries, 0x07,
     DocumentMember<&CFBDDoc::mi_DisplayLanguage>()},
};

// Copies the text out of the header, so the result does not depend on the header's bytes
// afterwards.
QByteArray TextUpTo(const std::uint8_t* p, int limit)
{
    // A text that fills its field has no zero byte behind it. Testing the limit first keeps the
    // loop from reading p[limit].
    int n = 0;
    while (n < limit && p[n] != 0)
        ++n;
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

// std::visit compiles its lambda for every type the variant can hold, so the helpers below need a
// compile-time test to leave out code that would not compile for arrays, texts or address fields.
template <class T> constexpr bool kIsNumber = std::is_integral_v<T>;

// The setting's member as a number; 0 for a member that is none.
qint64 NumberIn(const HeaderSetting& s, const Info& info)
{
    // Here m is a pointer to a member, and info.*m is the member itself; the row's variant decides
    // which type the lambda runs with.
    return std::visit([&info](auto m) -> qint64 {
        using T = std::remove_cvref_t<decltype(info.*m)>;
        if constexpr (kIsNumber<T>)
            return qint64(info.*m);
        else
            return 0;
    }, s.member);
}

// Does nothing for a member that is not a number. The cast keeps only what fits the member: 300
// put into a uint8_t becomes 44.
void SetNumber(const HeaderSetting& s, Info& info, qint64 value)
{
    std::visit([&info, value](auto m) {
        using T = std::remove_cvref_t<decltype(info.*m)>;
        if constexpr (kIsNumber<T>)
            info.*m = T(value);
    }, s.member);
}

// The counterpart of SetNumber for the other members: a number member matches no branch and
// nothing is written. The SMS addresses are handed over whole, without the row's field, while a
// text passes its own length and not the field's.
void WriteBytes(const HeaderSetting& s, const Info& info, HeaderWriter& out)
{
    std::visit([&](auto m) {
        using T = std::remove_cvref_t<decltype(info.*m)>;
        if constexpr (std::is_same_v<T, HeaderAddressFields>)
            out.setSmsAddresses(info.*m);
        else if constexpr (std::is_same_v<T, QByteArray>)
            out.setBytes(s.field, (info.*m).constData(), size_t((info.*m).size()));
        else if constexpr (!kIsNumber<T>)
            out.setBytes(s.field, info.*m);
    }, s.member);
}

// Mirrors WriteBytes. A text ends at its first zero byte, so padding does not come back as part of
// it; the fixed arrays are copied with all their bytes.
void ReadBytes(const HeaderSetting& s, const HeaderView& in, Info& info)
{
    std::visit([&](auto m) {
        using T = std::remove_cvref_t<decltype(info.*m)>;
        if constexpr (std::is_same_v<T, HeaderAddressFields>)
            info.*m = in.smsAddresses();
        else if constexpr (std::is_same_v<T, QByteArray>)
            info.*m = TextUpTo(in.at(s.field), s.field.size);
        else if constexpr (!kIsNumber<T>)
            in.copyTo(s.field, info.*m);
    }, s.member);
}

// Stores one setting in its form, without asking whether it should be written: the callers choose
// the rows. Several forms write nothing for some values, and then the field keeps what it already
// held.
void WriteSetting(const HeaderSetting& s, const Info& info, HeaderWriter& out)
{
    // This is 0 for texts and arrays, whose forms do not use it.
    const qint64 value = NumberIn(s, info);
    switch (s.form) {
    case F::Byte:
        // With the mask 0x07 a value of 0x0A is written as 0x02; the default 0xFF keeps the whole
        // low byte.
        out.setByte(s.field, unsigned(value) & s.mask);
        break;
    case F::Word:
    case F::Password:
        // The password is stored unchecked, 0xFFFF for none included. The limit of the series is
        // applied only in ReadSetting.
        out.setWord(s.field, unsigned(value));
        break;
    case F::ModemDelay:
        out.setByte(s.field, unsigned(value));
        break;
    case F::Bytes:
    case F::Text:
        WriteBytes(s, info, out);
        break;
    case F::WholeText:
        // A text longer than the field is left out entirely, not cut. std::get throws when the
        // member is not a QByteArray, so only a text member may use this form.
        if (const QByteArray& text = info.*std::get<QByteArray Info::*>(s.member); !text.isEmpty() && text.size() <= s.field.size)
            WriteBytes(s, info, out);
        break;
    case F::SummerRule:
        // The rules 0 to 4 are stored as 1 to 5, because 0 means off to the reader. When summer
        // time is off or the rule is out of range, the byte stays untouched.
        if (info.mi_SummerOn && value >= 0 && value <= 4)
            out.setByte(s.field, unsigned(value + 1));
        break;
    case F::AboveBit0:
        // Leaves bit 0 clear: 3 is written as 6, and the reader's shift to the right gives 3
        // again.
        out.setByte(s.field, unsigned(value << 1));
        break;
    case F::Bit0:
        break;
    case F::MenuKeys:
        // Only adds the bit to the byte as it stands, since another row keeps its own setting in
        // bit 0 of the same field. With menu keys on, nothing is written, so a bit that is already
        // set stays set.
        if (!(value & 1))
            out.setByte(s.field, out.byte(s.field) | h::kNoMenuKeys);
        break;
    }
}

// The inverse of WriteSetting. The series matters only to the password, whose highest value
// depends on it.
void ReadSetting(const HeaderSetting& s, const HeaderView& in, bool secondSeries, Info& info)
{
    switch (s.form) {
    case F::Byte:
        SetNumber(s, info, in.byte(s.field));
        break;
    case F::Word:
        SetNumber(s, info, in.word(s.field));
        break;
    case F::Bytes:
    case F::Text:
    case F::WholeText:
        ReadBytes(s, in, info);
        break;
    case F::SummerRule:
        // Byte 0 gives off with rule 0, and byte 3 gives on with rule 2. A byte above 5 is no
        // rule, and both members keep their earlier values.
        if (const unsigned rule = in.byte(s.field); rule <= 5) {
            info.mi_SummerOn = rule == 0 ? 0 : 1;
            SetNumber(s, info, rule == 0 ? 0 : int(rule) - 1);
        }
        break;
    case F::Password: {
        const unsigned password = in.word(s.field);
        // A word past the series' highest password is read as no password, which also covers a
        // stored 0xFFFF.
        SetNumber(s, info, password <= HighestPassword(secondSeries) ? password : 0xFFFFu);
        break;
    }
    case F::ModemDelay: {
        const unsigned delay = in.byte(s.field);
        // A delay of 10 is kept, while 11 or more becomes 0.
        SetNumber(s, info, delay <= 10 ? delay : 0);
        break;
    }
    case F::AboveBit0:
        SetNumber(s, info, in.byte(s.field) >> 1);
        break;
    case F::Bit0:
        SetNumber(s, info, in.byte(s.field) & 1);
        break;
    case F::MenuKeys:
        // The bit says that there are no menu keys, so the value is its opposite: set gives 0,
        // clear gives 1.
        SetNumber(s, info, (in.byte(s.field) & h::kNoMenuKeys) ? 0 : 1);
        break;
    }
}

// Decides for the first pass only. Second-series rows are refused here because
// WriteSecondSeriesHeaderSettings writes them later.
bool Writes(const HeaderSetting& s, const HeaderWriteContext& c)
{
    switch (s.written) {
    case W::Always: return true;
    case W::Stamped: return c.stamped;
    case W::AboveFirstSeries: return c.plcType > 2;
    case W::SecondSeries:
    case W::Never: return false;
    }
    // Reached only by a value outside the enumeration; each named case has returned by now.
    return false;
}

bool SameSetting(const HeaderSetting& s, const Info& a, const Info& b)
{
    // Compares with the member type's own ==. Every type in the variant needs that operator, even
    // the address fields, whose row takes no part in a comparison, because the lambda is compiled
    // for all of them.
    return std::visit([&a, &b](auto m) { return a.*m == b.*m; }, s.member);
}

} // namespace

// A row that is skipped leaves its bytes in the header as they were.
void WriteHeaderSettings(const __UserProgramInfo& info, const HeaderWriteContext& context, HeaderWriter& h)
{
    for (const HeaderSetting& s : kSettings)
        if (Writes(s, context))
            WriteSetting(s, info, h);
}

// The menu-keys row reads the option flags before it writes them. A plain write to that byte after
// this pass would lose its bit.
void WriteSecondSeriesHeaderSettings(const __UserProgramInfo& info, HeaderWriter& h)
{
    for (const HeaderSetting& s : kSettings)
        if (s.written == W::SecondSeries)
            WriteSetting(s, info, h);
}

// How a row is written plays no part here: rows marked Never, such as the station number, are read
// like the others. On a first-series header the second-series rows leave their members in the
// information unchanged.
void ReadHeaderSettings(const HeaderView& h, bool secondSeries, __UserProgramInfo& info)
{
    for (const HeaderSetting& s : kSettings)
        if (secondSeries || !s.secondSeriesOnly)
            ReadSetting(s, h, secondSeries, info);
}

// Stops at the first difference. The password is the only row compared on both series, so for a
// first-series program it alone decides the result.
bool SameComparedHeaderSettings(const __UserProgramInfo& a, const __UserProgramInfo& b, bool secondSeries)
{
    for (const HeaderSetting& s : kSettings) {
        const bool compared = s.compared == C::Always || (secondSeries && s.compared == C::SecondSeries);
        if (compared && !SameSetting(s, a, b))
            return false;
    }
    return true;
}

// Rows without a getter are left for the caller to fill. For the first series only the password is
// taken over, as the other rows with a document side belong to the second series.
void PutDocumentSettings(const CFBDDoc& doc, bool secondSeries, __UserProgramInfo& info)
{
    for (const HeaderSetting& s : kSettings)
        if (s.document.get && (secondSeries || !s.secondSeriesOnly))
            SetNumber(s, info, s.document.get(doc));
}

// Expects the information to be filled already, since it hands over each value as it finds it.
// Settings skipped for the first series keep the document's own values.
void TakeDocumentSettings(const __UserProgramInfo& info, bool secondSeries, CFBDDoc& doc)
{
    for (const HeaderSetting& s : kSettings)
        if (s.document.set && (secondSeries || !s.secondSeriesOnly))
            s.document.set(doc, NumberIn(s, info));
}

} // namespace kal::forge

// Records of the messaging blocks: the call detection, the SMS remote
// command and the SMS block. Each kind's layout once, with the tails of the
// texts whose length the record carries, beside the telephone number field
// the first two share.
#include "forge/blockrecords.h"
#include "forge/decoderecords.h"
#include "forge/midobjects.h"
#include "forge/recordframe.h"
#include "forge/recordlayout.h"
#include "forge/recordreader.h"
#include "kinds/typecodes.h"

#include "blocks/display/gsmsms.h"
#include "blocks/display/smsrules.h"

#include <algorithm>
#include <initializer_list>

namespace kal::forge {

int mf_ChartoInt(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    switch (c) {
    case '-': return 10;
    case '(': return 11;
    case ')': return 12;
    case '*': return 13;
    default: return 0;
    }
}

bool EncodePhoneNumber(const QByteArray& text, std::uint8_t dest[16])
{
    std::fill(dest, dest + 16, std::uint8_t(0));
    dest[0] = 1;
    dest[1] = 0x81;
    if (text.isEmpty())
        return true;
    int start = 0;
    while (start < text.size() && text[start] == '+')
        ++start;
    const int count = int(text.size()) - start;
    if (count > 28)
        return false;
    dest[1] = start > 0 ? 0x91 : 0x81;
    for (int i = 0; i < count; ++i) {
        const int value = mf_ChartoInt(text[start + i]);
        dest[2 + i / 2] |= std::uint8_t(i % 2 == 0 ? value : value << 4);
    }
    if (count % 2 == 1)
        dest[2 + count / 2] |= 0xF0;
    dest[0] = std::uint8_t(count % 2 == 0 ? count / 2 + 1 : count / 2 + 2);
    return true;
}

bool DecodePhone(const std::uint8_t* field, QByteArray& number)
{
    static constexpr char kDigits[] = "0123456789-()*";
    number.clear();
    const int count = field[0];
    if (count <= 1)
        return true;
    if (count > 15)
        return false;
    if (field[1] == 0x91)
        number += '+';
    for (int i = 0; i < count - 1; ++i) {
        for (const int digit : {field[2 + i] & 0x0F, field[2 + i] >> 4}) {
            if (digit == 15)
                return true;
            if (digit < 14)
                number += kDigits[digit];
        }
    }
    return true;
}

// Only a number the blocks' dialogs take is one a program wrote.
bool ReadPhone(const std::uint8_t* field, QByteArray& number)
{
    return DecodePhone(field, number) && kal::display::CheckPhoneNumber(QString::fromLatin1(number)) == 0;
}

namespace {

using enum FieldType;

// The call detection: kind 45, or 46 in maintenance, on either series.
constexpr RecordField<CallDetectValues> kCallDetectFields[] = {
    VariantField(&CallDetectValues::maintenance, 46).WrittenOnEitherSeries().Compared(4),
    Field(13, Choice, &CallDetectValues::retentive).InBit(0x80).Compared(2),
    PhoneField(14, &CallDetectValues::phone).Compared(5),
};
constexpr RecordLayout<CallDetectValues> kCallDetect[] = {{TypeCode::CallDetect, 45, 30, 2, kCallDetectFields}};

// The remote command's texts: their length at 35, at 36 where the bit
// output's "off" command starts (2 past the "on" command), and from 37 the
// "on" and "off" commands, or the word output's one.
constexpr int kMaxCommands = 218;

int CommandsRefused(const SmrValues& v) { return v.commandText().size() > kMaxCommands ? kErrFbdData : 0; }

int CommandsEncode(const SmrValues& v, RecordBuilder& r, EncodeContext&, int length)
{
    const QByteArray command = v.commandText();
    r.byte(35, int(command.size()));
    if (v.wordOutput != 1 && !v.bitOff.isEmpty())
        r.byte(36, v.bitOn.isEmpty() ? 2 : 2 + int(v.bitOn.size()));
    r.bytes(37, command);
    return length + int(command.size());
}

// The range and the commands must be ones the block's dialog takes.
int CommandsDecode(const RecordReader& rec, CMidFunc<SmrValues>& m)
{
    SmrValues& v = m.mv;
    const int n = rec.byte(35), split = rec.byte(36);
    if (37 + n > rec.length)
        return 11;
    const QByteArray text(reinterpret_cast<const char*>(rec.r + 37), n);
    if (v.wordOutput == 0 && split > 2) {
        v.bitOn = text.left(split - 2);
        v.bitOff = text.mid(split - 2);
    } else if (v.wordOutput == 0 && split == 0) {
        v.bitOn = text;
    } else if (v.wordOutput == 0 && split == 2) {
        v.bitOff = text;
    } else if (v.wordOutput == 1 && split == 0) {
        v.wordChange = text;
    }
    if (v.minValue >= v.maxValue)
        return 11;
    return kal::display::CheckRemoteCommands(v.wordOutput == 1, v.bitOn, v.bitOff, v.wordChange) == 0 ? 0 : 11;
}

// Only the commands of the block's output kind count.
int CommandsCompare(const SmrValues& mid, const SmrValues& block, int)
{
    const bool word = mid.wordOutput == 1;
    return Diff()
        .eq(word ? QByteArray() : mid.bitOff, word ? QByteArray() : block.bitOff, 5)
        .eq(word ? QByteArray() : mid.bitOn, word ? QByteArray() : block.bitOn, 6)
        .eq(word ? mid.wordChange : QByteArray(), word ? block.wordChange : QByteArray(), 12);
}

// The SMS remote command: kind 43, or 44 in maintenance, on either series.
constexpr RecordField<SmrValues> kRemoteCommandFields[] = {
    VariantField(&SmrValues::maintenance, 44).WrittenOnEitherSeries().Compared(4),
    Field(13, Flag, &SmrValues::retentive).InBit(0x80).Compared(2),
    Field(13, Choice, &SmrValues::wordOutput).InBit(0x02).Compared(15),
    Field(13, Flag, &SmrValues::acknowledge).InBit(0x01).Compared(3),
    PhoneField(14, &SmrValues::phone).Compared(11),
    Field(30, Word, &SmrValues::maxValue).ComparedLowWord(10),
    Field(32, Word, &SmrValues::minValue).ComparedLowWord(9),
    Field(34, Byte, &SmrValues::validity).ComparedLowByte(7),
};
constexpr RecordLayout<SmrValues> kRemoteCommand[] = {
    {TypeCode::SMR, 43, 37, 2, kRemoteCommandFields,
     {CommandsEncode, CommandsDecode, CommandsCompare, nullptr, CommandsRefused}},
};

// The program's SMS settings as a program read back takes them from the
// header's address fields: a field whose length is out of range gives no number.
ZNTSmsSettings SmsSettingsRead(const std::array<kal::display::ZNTAddressField, 5>& fields, unsigned validity)
{
    ZNTSmsSettings settings;
    CZNTFuncGSMSMS::mf_ResetSettings(settings);
    CZNTFuncGSMSMS::mf_TakeDecoded(settings, fields, validity);
    return settings;
}

// The SMS block's object keeps the program's SMS settings as the header has them.
CMidFunc<SmsValues>* SmsMake(const RecordReader& rec)
{
    auto* m = new CMidFuncGSMSMS(rec.id, rec.own());
    m->mB_Address = rec.header.smsAddresses();
    m->mui_ValidVal = rec.header.smsValidity();
    return m;
}

// The e-mail address: its length at 11, its text from 12 on.
int EmailRefused(const SmsValues& v)
{
    return RightTrimmed(v.email).size() > CZNTFuncGSMSMS::kEMailLimit ? kErrFbdData : 0;
}

int EmailEncode(const SmsValues& v, RecordBuilder& r, EncodeContext&, int length)
{
    const QByteArray email = RightTrimmed(v.email);
    r.byte(11, int(email.size()));
    r.bytes(12, email);
    return length + int(email.size());
}

int EmailDecode(const RecordReader& rec, CMidFunc<SmsValues>& m)
{
    SmsValues& v = m.mv;
    const int n = rec.byte(11);
    if (12 + n > rec.length || n > CZNTFuncGSMSMS::kEMailLimit)
        return 11;
    if (v.destination < 1 || v.destination > CZNTFuncGSMSMS::kDestinations)
        return 11;
    v.email = QByteArray(reinterpret_cast<const char*>(rec.r + 12), n);
    // The block is written again to the destination the program's numbers
    // give its row: one whose number is empty would send elsewhere.
    const ZNTSmsSettings settings = SmsSettingsRead(rec.header.smsAddresses(), rec.header.smsValidity());
    const int row = kal::display::RowOfDestination(settings, v.destination);
    return kal::display::DestinationOfRow(settings, row) == v.destination ? 0 : 11;
}

int EmailCompare(const SmsValues& mid, const SmsValues& block, int)
{
    return mid.email == RightTrimmed(block.email) ? 0 : 2;
}

constexpr RecordField<SmsValues> kSmsFields[] = {
    Field(10, Byte, &SmsValues::destination).Compared(3),
};
constexpr RecordLayout<SmsValues> kSms[] = {
    {TypeCode::GSMSMS, 36, 12, 1, kSmsFields, {EmailEncode, EmailDecode, EmailCompare, nullptr, EmailRefused, SmsMake}},
};

} // namespace

template <> std::span<const RecordLayout<CallDetectValues>> LayoutsOf() { return kCallDetect; }
template <> std::span<const RecordLayout<SmrValues>> LayoutsOf() { return kRemoteCommand; }
template <> std::span<const RecordLayout<SmsValues>> LayoutsOf() { return kSms; }

int EncCD(const CallDetectValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kCallDetect[0], v, ctx, dest); }
int EncSMR(const SmrValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kRemoteCommand[0], v, ctx, dest); }
int EncGSMSMS(const SmsValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kSms[0], v, ctx, dest); }

bool SmsAddressesSettable(const HeaderAddressFields& fields)
{
    const ZNTSmsSettings s = SmsSettingsRead(fields, 167);
    // The settings check the gateway first.
    const std::array<QString, 5> numbers{QString::fromLatin1(s.mC_Gateway), QString::fromLatin1(s.mC_MobileNo),
                                         QString::fromLatin1(s.mC_Dest[0].mC_Phone),
                                         QString::fromLatin1(s.mC_Dest[1].mC_Phone),
                                         QString::fromLatin1(s.mC_Dest[2].mC_Phone)};
    return kal::display::CheckSmsNumbers(numbers) == 0;
}

} // namespace kal::forge

int CMidFuncGSMSMS::mfi_Compare(CZNTBlockItem* block)
{
    if (const int values = CMidFunc::mfi_Compare(block))
        return values;
    const auto* sms = dynamic_cast<const CZNTFuncGSMSMS*>(block);
    if (!sms)
        return 1;
    if (sms->mfui_GetValidValForge() != mui_ValidVal)
        return 4;
    // Byte by byte across the five fields, the first field's item 5.
    const auto& own = sms->mfC_GetAddresses();
    for (size_t at = 0; at < std::tuple_size_v<kal::display::ZNTAddressField>; ++at) {
        for (size_t field = 0; field < own.size(); ++field) {
            if (own[field][at] != mB_Address[field][at])
                return 5 + int(field);
        }
    }
    return 0;
}

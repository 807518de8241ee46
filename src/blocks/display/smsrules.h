#pragma once
// The rules the messaging blocks and their dialogs share, as plain
// functions: phone-number checks, the message validity period (its code,
// its slider and its "+"/"-" steps) and the 16-byte address field in which
// numbers travel to the controller.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace kal::display {

// ---- phone numbers
// Checks of the call-detection and SMS remote-command numbers (blanks around
// the number are ignored; an empty number is valid): 0, or the message id.
int CheckPhoneNumber(const QString& number);
// The ring count edit: 0, or 61985 outside 1..20.
int CheckRingCount(const QString& text);

// ---- remote commands
// The longest command text of an SMS remote command.
inline constexpr int kCommandLimit = 32;
// One command text: 0, or 61988 for a full stop in it.
int CheckCommandText(const QString& text);
// The command texts a remote command holds: those of its output kind, each
// without a full stop and at most kCommandLimit long. 0, 61988, or -1 for a
// text longer than its field takes. (A new block has no text yet; only the
// dialog asks for one.)
int CheckRemoteCommands(bool wordOutput, const QByteArray& bitOn, const QByteArray& bitOff, const QByteArray& wordChange);

// Message ids of one number field of the SMS settings.
struct ZNTPhoneFieldTexts {
    int tooLong;
    int hyphen;
    int characters;
    int digits;
};
// The five number fields in checking order: gateway, mobile, numbers 1..3.
const std::array<ZNTPhoneFieldTexts, 5>& SmsFieldTexts();
// The blank check that runs over all five fields first: 0 or 61727.
int CheckNoInnerBlank(const QString& number);
// The remaining checks of one non-empty field: 0, or the message id.
int CheckSmsNumber(const QString& number, const ZNTPhoneFieldTexts& texts);
// The SMS settings' checks of OK over the five numbers in checking order:
// the blank check over every field first, then the others field by field,
// empty fields passing. 0, or the first message id with the index of its
// field in `field`.
int CheckSmsNumbers(const std::array<QString, 5>& numbers, int* field = nullptr);

// ---- validity period
// A period as the user sees it: value A in hours or weeks, value B in
// minutes or days, and the slider position that shows it.
struct ZNTSmsPeriod {
    int a = 24;
    bool weeks = false; // unit of A: hours or weeks
    int b = 0;
    bool days = false; // unit of B: minutes or days
    int slider = 1430;
    bool operator==(const ZNTSmsPeriod&) const = default;
};
inline constexpr int kSliderMax = 2860;

// The one-byte relative validity code of a period. A period between two
// coded ones gets the code of the shorter coded period that is not shorter
// than it, so a message is never dropped early; beyond 63 weeks 255.
int ValidityCode(const ZNTSmsPeriod& period);
// The validity code a remote-command block sends for its stored period,
// read by the period's own unit texts: minutes alone (A 0) in 5-minute
// steps, hours with minutes in half hours from 12 hours, days alone (A 0),
// or weeks alone (B 0); any other combination gives 0. A period off the
// dialog's steps keeps the rule its units choose, kept within the one byte
// the code is sent in.
int RemoteCommandValidityCode(int a, const QByteArray& unitA, int b, const QByteArray& unitB);
// The period a code stands for, with its slider position; codes outside
// 0..255 give nothing (false).
bool PeriodOfCode(int code, ZNTSmsPeriod& period);
// The period shown at a slider position (clamped to 0..2860).
ZNTSmsPeriod PeriodAtSlider(int position);
// One step longer or shorter on the ladder of 5-minute, 30-minute, one-day
// and one-week steps.
ZNTSmsPeriod StepLonger(const ZNTSmsPeriod& period);
ZNTSmsPeriod StepShorter(const ZNTSmsPeriod& period);
// "24 Часы 0 Минуты".
QByteArray PeriodText(const ZNTSmsPeriod& period);
// Unit texts in the program file and their kinds.
QByteArray HourWeekText(bool weeks);
QByteArray MinDayText(bool days);
// Reads stored unit texts; false when either is none of the known texts.
bool PeriodUnits(const QByteArray& hourWeek, const QByteArray& minDay, bool& weeks, bool& days);

// ---- time zone
// "(-1 часы 15 минуты)" for -5 quarter hours.
QString TimeZoneText(int quarters);
// An integer edit of the SMS dialogs: 0 when its trimmed text is an integer
// within low..high, 61990 when it is no integer, -1 when out of range (the
// caller shows the range message).
int CheckIntegerText(const QString& text, int low, int high);

// ---- address field
using ZNTAddressField = std::array<std::uint8_t, 16>;
ZNTAddressField EncodeAddress(const QByteArray& number, bool gateway);
// The number of a field and whether it goes through the gateway.
QByteArray DecodeAddress(const ZNTAddressField& field, bool& gateway);

} // namespace kal::display

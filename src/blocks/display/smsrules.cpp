/*
 * Checks phone numbers and integer entries, converts validity periods and packs numbers into
 * address bytes, with no state changed between calls. A check returns 0 or the code of the first
 * fault it meets, so the order of the tests decides which message appears. A period has three
 * forms, the ZNTSmsPeriod shown, its one-byte code and its slider position, and the conversions
 * share the zone borders 715, 1430 and 2145. EncodeAddress and DecodeAddress rely on the same
 * nibble layout and must change together.
 */
#include "blocks/display/smsrules.h"

#include "platform/codepage.h"
#include "platform/strings.h"

#include <algorithm>
#include <cstdlib>

namespace kal::display {

using kal::platform::LoadString;

// ---------------------------------------------------------------- phone numbers

int CheckPhoneNumber(const QString& number)
{
    // The first pass looks at characters and their places, the second counts digits, so a wrong
    // character is reported before an excess of digits. A blank left inside the trimmed text
    // counts as a wrong character.
    const QString text = number.trimmed();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'+') {
            if (i != 0)
                return 61720;
        } else if (c == u'-') {
            if (i == 0)
                return 61993;
        } else if (!(c >= u'0' && c <= u'9') && c != u'(' && c != u')' && c != u'*') {
            return 61986;
        }
    }
    int digits = 0;
    bool onlySigns = !text.isEmpty();
    for (QChar c : text) {
        // The counter rises only for digits because && stops at the range test; the 21st digit
        // ends the check.
        if (c >= u'0' && c <= u'9' && ++digits > 20)
            return 61995;
        // An asterisk is not counted as a sign here, so "+()" gives 61994 but "*" passes.
        if (c != u'+' && c != u'-' && c != u'(' && c != u')')
            onlySigns = false;
    }
    return onlySigns ? 61994 : 0;
}

int CheckRingCount(const QString& text)
{
    // toInt yields 0 for text that is no number, so such text fails the lower bound like a typed
    // 0.
    const int count = text.trimmed().toInt();
    return count >= 1 && count <= 20 ? 0 : 61985;
}

int CheckCommandText(const QString& text) { return text.contains(QLatin1Char('.')) ? 61988 : 0; }

int CheckRemoteCommands(bool wordOutput, const QByteArray& bitOn, const QByteArray& bitOff, const QByteArray& wordChange)
{
    // Length is tested before content, so a text that is too long and holds a full stop gives -1.
    const auto fault = [](const QByteArray& text) {
        return text.size() > kCommandLimit ? -1 : CheckCommandText(QString::fromLatin1(text));
    };
    if (wordOutput)
        return fault(wordChange);
    // The off text is judged first; when both texts are faulty its result is the one returned.
    const int off = fault(bitOff);
    return off != 0 ? off : fault(bitOn);
}

const std::array<ZNTPhoneFieldTexts, 5>& SmsFieldTexts()
{
    // CheckSmsNumbers pairs row i with number i, so the rows must stay in the order of the fields.
    static const std::array<ZNTPhoneFieldTexts, 5> texts{{
        {61680, 61681, 61682, 61683},
        {61684, 61685, 61686, 61687},
        {61688, 61691, 61692, 61693},
        {61694, 61691, 61695, 61696},
        {61740, 61691, 61729, 61700},
    }};
    return texts;
}

int CheckNoInnerBlank(const QString& number)
{
    return number.trimmed().contains(u' ') ? 61727 : 0;
}

int CheckSmsNumber(const QString& number, const ZNTPhoneFieldTexts& texts)
{
    const QString t = number.trimmed();
    // A leading plus is not counted, which leaves 28 characters after it, exactly what
    // EncodeAddress can store.
    if (t.size() > (t.startsWith(u'+') ? 29 : 28))
        return texts.tooLong;
    // This has to precede the next test, which would also catch "++7" (last plus at index 1) and
    // answer 61720.
    if (t.startsWith(QStringLiteral("++")))
        return 61723;
    if (t.lastIndexOf(u'+') > 0)
        return 61720;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const int digits = int(std::count_if(t.begin(), t.end(), isDigit));
    // Without a digit the text gets one of the fixed ids, not one from the field's row: "abc"
    // gives 61724, not texts.characters. An empty text would end here too, which is why
    // CheckSmsNumbers skips empty fields.
    if (digits == 0) {
        if (t == QStringLiteral("+"))
            return 61722;
        if (t == QStringLiteral("-"))
            return 61725;
        if (t == QStringLiteral("(") || t == QStringLiteral(")") || t == QStringLiteral("()"))
            return 61726;
        return 61724;
    }
    if (t.startsWith(u'-'))
        return texts.hyphen;
    for (QChar c : t) {
        if (!isDigit(c) && !QStringLiteral("+-() ").contains(c))
            return texts.characters;
    }
    // Signs make the difference to the length test: 21 digits fit into 28 characters but fail
    // here.
    return digits > 20 ? texts.digits : 0;
}

int CheckSmsNumbers(const std::array<QString, 5>& numbers, int* field)
{
    const auto failed = [field](size_t i, int message) {
        if (field)
            *field = int(i);
        return message;
    };
    // A blank in the last field is reported before a wrong character in the first, because this
    // loop finishes before the next one starts. The index in field is written only on a fault.
    for (size_t i = 0; i < numbers.size(); ++i)
        if (!numbers[i].trimmed().isEmpty())
            if (const int message = CheckNoInnerBlank(numbers[i]))
                return failed(i, message);
    for (size_t i = 0; i < numbers.size(); ++i)
        if (!numbers[i].trimmed().isEmpty())
            if (const int message = CheckSmsNumber(numbers[i], SmsFieldTexts()[i]))
                return failed(i, message);
    return 0;
}

// ---------------------------------------------------------------- validity period

namespace {

ZNTSmsPeriod minutes(int b, int slider) { return {0, false, b, false, slider}; }
ZNTSmsPeriod hours(int a, int b, int slider) { return {a, false, b, false, slider}; }
ZNTSmsPeriod days(int b, int slider) { return {0, true, b, true, slider}; }
ZNTSmsPeriod weeks(int a, int slider) { return {a, true, 0, true, slider}; }

// Rounds up for a not negative and b positive: ceilDiv(31, 30) is 60 / 30 = 2.
int ceilDiv(long long a, long long b) { return int((a + b - 1) / b); }

} // namespace

int ValidityCode(const ZNTSmsPeriod& p)
{
    // Everything is reduced to minutes in 64 bits, so the zone is chosen by length and not by
    // unit: 1 day and 24 hours both give 1440 and code 167.
    const long long total = (p.weeks ? p.a * 7LL * 1440 : p.a * 60LL) + (p.days ? p.b * 1440LL : p.b);
    // A total of 0 would give -1, hence the lower bound. 5 minutes give code 0 and 720 give 143.
    if (total <= 720)
        return std::max(0, ceilDiv(total, 5) - 1);
    if (total <= 1440)
        return 143 + ceilDiv(total - 720, 30);
    if (total <= 30 * 1440)
        return 166 + ceilDiv(total, 1440);
    // Anything above 30 days moves into the week zone: 31 days round up to 5 weeks, code 197.
    if (total <= 63 * 10080)
        return 192 + std::max(5, ceilDiv(total, 10080));
    return 255;
}

int RemoteCommandValidityCode(int a, const QByteArray& unitA, int b, const QByteArray& unitB)
{
    const bool hours = unitA == HourWeekText(false), weeks = unitA == HourWeekText(true);
    const bool minutes = unitB == MinDayText(false), days = unitB == MinDayText(true);
    long long code = 0;
    // With A at 0 its unit does not matter. Traced: 720 minutes give 143, 12 hours 30 give 24 +
    // 120 = 144, 13 hours give 26 + 119 = 145, 2 days give 168 and 5 weeks give 197. Unknown unit
    // texts match no branch and leave 0.
    if (minutes && a == 0)
        code = b / 5 - 1;
    else if (minutes && hours)
        code = 2LL * a + (b == 0 ? 119 : 120);
    else if (days && a == 0)
        code = b + 166LL;
    else if (b == 0 && weeks)
        code = a + 192LL;
    // 0 minutes come to -1 and are raised to 0; 70 weeks come to 262 and are cut to 255.
    return int(std::clamp(code, 0LL, 255LL));
}

bool PeriodOfCode(int v, ZNTSmsPeriod& period)
{
    if (v < 0 || v > 255)
        return false;
    if (v <= 143) {
        period = minutes(5 * v + 5, 5 * v);
    } else if (v <= 167) {
        // Half hours alternate from 12 hours 30: code 144 has d = 0 and gives 12 hours 30, 145
        // gives 13 hours, 167 gives 24 hours. The slider follows the whole hour alone, so both
        // halves of an hour share one position.
        const int d = v - 144;
        const int a = d % 2 == 0 ? d / 2 + 12 : d / 2 + 13;
        period = hours(a, d % 2 == 0 ? 30 : 0, a * 715 / 12);
    } else if (v <= 196) {
        period = days(v - 166, 715 * (v - 167) / 34 + 1430);
    } else {
        // The 58 weeks from 5 to 63 are spread over 715 positions: code 197 lands on 2145, code
        // 255 on 2860.
        period = weeks(v - 192, 5005 * (v - 197) / 406 + 2145);
    }
    return true;
}

ZNTSmsPeriod PeriodAtSlider(int p)
{
    p = std::clamp(p, 0, kSliderMax);
    // Five positions share one step: 0 to 4 show 5 minutes, 710 to 714 show 715.
    if (p <= 714)
        return minutes((p + 5) / 5 * 5, p);
    if (p <= 745)
        return minutes(720, p);
    // The remainder picks the half hour: position 1000 gives 12000 / 715 = 16, remainder 560, and
    // twice that reaches 715, so 16 hours 30.
    if (p <= 1430)
        return hours(12 * p / 715, 2 * (12 * p % 715) >= 715 ? 30 : 0, p);
    if (p <= 1454)
        return hours(24, 0, p);
    // The formula runs past 30 before the zone ends (34 at position 2134), so the day count is
    // capped.
    if (p <= 2134)
        return days(std::min(30, 34 * (p - 1430) / 715 + 1), p);
    if (p <= 2144)
        return days(30, p);
    // Counts in days from 35 and divides by 7: 2145 gives 35 / 7 = 5 weeks, 2860 gives 441 / 7 =
    // 63.
    return weeks(((406 * p - 870870) / 715 + 35) / 7, p);
}

ZNTSmsPeriod StepLonger(const ZNTSmsPeriod& in)
{
    ZNTSmsPeriod p = in;
    const int s = in.slider;
    if (in.weeks && in.a >= 63) {
        p.slider = kSliderMax;
        return p;
    }
    if (s < 0 || s > 2858)
        return p;
    if (s <= 712)
        return minutes(in.b + 5, s + 5);
    if (s <= 714)
        return minutes(720, 715);
    // From 720 minutes at 715 the steps run 12 hours 30 at 745, 13 hours at 775 and so on, each 30
    // positions on.
    if (s <= 1399) {
        if (in.b == 720)
            return hours(12, 30, s + 30);
        if (in.b == 30)
            return hours(in.a + 1, 0, s + 30);
        return hours(in.a, 30, s + 30);
    }
    if (s <= 1429)
        return hours(24, 0, 1430);
    if (s <= 2144) {
        // 24 hours, also where a drag left it past the first positions of
        // the day zone, counts as one day: the next step is 2 days.
        const bool dayStart = s <= 1439 || !in.days;
        const int b = dayStart ? 1 : in.b;
        const int from = dayStart ? 1430 : s;
        return b >= 30 ? weeks(5, 2145) : days(b + 1, from + 21);
    }
    const bool weekStart = s <= 2149;
    const int a = (weekStart ? 5 : in.a) + 1;
    const int from = weekStart ? 2145 : s;
    // Twelve positions a week fall short of the end (2145 + 58 * 12 = 2841), so the last step is
    // set to kSliderMax directly.
    return a >= 63 ? weeks(63, kSliderMax) : weeks(a, from + 12);
}

ZNTSmsPeriod StepShorter(const ZNTSmsPeriod& shown)
{
    // After a drag a period can stand on the next zone's positions (720
    // minutes, 24 hours, 30 days): it steps from its own position then.
    const bool minutesShown = !shown.days && shown.a == 0, hoursShown = !shown.days && shown.a > 0;
    const bool daysShown = shown.days && shown.a == 0;
    ZNTSmsPeriod in = shown;
    if ((minutesShown && shown.slider > 715) || (hoursShown && shown.slider > 1455)
        || (daysShown && shown.slider > 2135)) {
        // The code supplies the period's own position, taken only if A and B come back unchanged.
        // 30 days dragged to 2140 return at 2039 and then step to 29 days at 2018.
        ZNTSmsPeriod own;
        if (PeriodOfCode(ValidityCode(shown), own) && own.a == shown.a && own.b == shown.b)
            in = own;
    }
    const int s = in.slider;
    if (s <= 0)
        return in;
    if (s <= 715) {
        if (!in.days && in.a == 0 && in.b <= 5)
            return in;
        const bool halfPast12 = in.a == 12 && in.b == 30;
        const int b = halfPast12 ? 720 : in.b;
        return minutes(b - 5, (halfPast12 ? 715 : s) - 5);
    }
    if (s <= 1455) {
        if (!in.days && in.a == 12 && in.b == 30)
            return minutes(720, 715);
        // Whole hours borrow: 13 hours at 774 become 12 hours 30 at 745, and the next step gives
        // 720 minutes at 715.
        ZNTSmsPeriod p = hours(in.a, in.b, s - 29);
        if (in.b == 30)
            p.b = 0;
        else if (in.b == 0)
            p = hours(in.a - 1, 30, s - 29);
        if (in.days && in.b == 2)
            p = hours(24, 0, s - 29);
        return p;
    }
    if (s <= 2135) {
        if (in.days && in.a == 0 && in.b == 2)
            return hours(24, 0, s - 21);
        if (in.weeks && in.a == 5)
            return days(30, s - 105);
        return days(in.b - 1, s - 21);
    }
    if (in.a == 5)
        return days(30, 2040);
    ZNTSmsPeriod p = weeks(in.a - 1, s - 12);
    if (in.b == 30)
        p.b = 30;
    return p;
}

QByteArray HourWeekText(bool weeks)
{
    return kal::platform::toCp1251(LoadString(weeks ? 61812 : 61810));
}

QByteArray MinDayText(bool days)
{
    return kal::platform::toCp1251(LoadString(days ? 61813 : 61811));
}

bool PeriodUnits(const QByteArray& hourWeek, const QByteArray& minDay, bool& weeks, bool& days)
{
    // Both texts are verified before either result is written, so on false the caller's weeks and
    // days keep their values.
    if (hourWeek != HourWeekText(false) && hourWeek != HourWeekText(true))
        return false;
    if (minDay != MinDayText(false) && minDay != MinDayText(true))
        return false;
    weeks = hourWeek == HourWeekText(true);
    days = minDay == MinDayText(true);
    return true;
}

QByteArray PeriodText(const ZNTSmsPeriod& p)
{
    return QByteArray::number(p.a) + ' ' + HourWeekText(p.weeks) + ' ' + QByteArray::number(p.b) + ' '
        + MinDayText(p.days);
}

// ---------------------------------------------------------------- time zone

QString TimeZoneText(int quarters)
{
    // The sign is placed apart from the hours because it would be lost on a zero: -3 quarters are
    // 0 hours 45 minutes.
    const QString sign = quarters < 0 ? LoadString(13127).trimmed() : QString();
    const int q = std::abs(quarters);
    QString text = LoadString(62049);
    text.replace(QStringLiteral("%s"), sign);
    // Each call replaces the first "%d" still present, so hours must be filled in before minutes.
    text.replace(text.indexOf(QStringLiteral("%d")), 2, QString::number(q / 4));
    text.replace(text.indexOf(QStringLiteral("%d")), 2, QString::number(q % 4 * 15));
    return text;
}

int CheckIntegerText(const QString& raw, int low, int high)
{
    const QString text = raw.trimmed();
    if (text.isEmpty() || text == QStringLiteral("+") || text == QStringLiteral("-"))
        return 61990;
    const bool signed_ = text[0] == u'+' || text[0] == u'-';
    for (int i = signed_ ? 1 : 0; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return 61990;
    }
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    // A signed zero such as "+0" is refused as no integer, while a plain "0" goes on to the range
    // test.
    if (signed_ && value == 0)
        return 61990;
    // Digits too many for 64 bits clear ok and count as out of range, -1, not as a malformed
    // entry.
    return ok && value >= low && value <= high ? 0 : -1;
}

// ---------------------------------------------------------------- address field

namespace {

std::uint8_t nibbleOf(char c)
{
    if (c >= '0' && c <= '9')
        return std::uint8_t(c - '0');
    switch (c) {
    case '-': return 0xA;
    case '(': return 0xB;
    case ')': return 0xC;
    default: return 0;
    }
}

} // namespace

ZNTAddressField EncodeAddress(const QByteArray& number, bool gateway)
{
    ZNTAddressField field{};
    const QByteArray t = number.trimmed();
    // An empty number gives sixteen zero bytes, without the gateway bit even if gateway is true.
    if (t.isEmpty())
        return field;
    const bool international = t.startsWith('+');
    // Fourteen bytes hold at most 28 characters.
    const QByteArray digits = t.mid(international ? 1 : 0).left(28);
    const int n = int(digits.size());
    field[1] = international ? 0x91 : 0x81;
    // The length counts the type byte and the digit bytes: 11 characters give 5 + 2 = 7, 28 give
    // 15. It stays below 0x80, which leaves bit 7 free for the gateway flag.
    field[0] = std::uint8_t((n % 2 == 0 ? n / 2 + 1 : n / 2 + 2) + (gateway ? 0x80 : 0));
    for (int i = 0; i < n; ++i) {
        const std::uint8_t code = nibbleOf(digits[i]);
        // The first character of a pair takes the low half: "79" is stored as 0x97.
        field[size_t(2 + i / 2)] |= i % 2 == 0 ? code : std::uint8_t(code << 4);
    }
    // An odd count leaves the last high half free; F marks it as filler for DecodeAddress.
    if (n % 2 == 1)
        field[size_t(2 + n / 2)] |= 0xF0;
    return field;
}

QByteArray DecodeAddress(const ZNTAddressField& field, bool& gateway)
{
    // Bit 7 of the length byte is the field's flag; a length the field
    // cannot hold is no number at all.
    gateway = (field[0] & 0x80) != 0;
    int length = field[0] & 0x7F;
    if (length > 15)
        return {};
    QByteArray text;
    if (field[1] == 0x91)
        text += '+';
    if (length < 2)
        return text.trimmed();
    int count = 2 * (length - 1);
    // field[length] is the last digit byte. Length 7 allows 12 characters, and an F in its high
    // half makes that 11.
    if ((field[size_t(length)] >> 4) == 0xF)
        --count;
    for (int i = 0; i < count; ++i) {
        const int nibble = i % 2 == 0 ? field[size_t(2 + i / 2)] & 0xF : field[size_t(2 + i / 2)] >> 4;
        // Values 0xD to 0xF inside the number have no character and are skipped.
        if (nibble <= 9)
            text += char('0' + nibble);
        else if (nibble <= 0xC)
            text += "-()"[nibble - 0xA];
    }
    return text;
}

} // namespace kal::display

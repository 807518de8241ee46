// The rules the messaging blocks and their dialogs share: phone checks, the
// validity period as code, slider and "+"/"-" steps, the time-zone text and
// the address field.
#include "blocks/display/smsrules.h"

#include <gtest/gtest.h>

using namespace kal::display;

namespace {

// The expected value is the message id, and 0 means the number is accepted. Blanks around the
// number pass, as in "  0123  ", while a blank inside gets the same 61986 as the foreign character
// "#". A lone "*" passes, but "+" and "()-" are refused with 61994.
TEST(PhoneRules, BlockNumbersAcceptTheUsualCharactersAndNameTheFirstFault)
{
    const struct {
        const char* number;
        int message;
    } cases[] = {
        {"+12(345)678-90", 0}, {"*", 0}, {"", 0}, {"  0123  ", 0},
        {"12+3", 61720}, {"-123", 61993}, {"12 3", 61986}, {"12#", 61986},
        {"123456789012345678901", 61995}, {"()-", 61994}, {"+", 61994},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPhoneNumber(QString::fromLatin1(c.number)), c.message) << c.number;
}

TEST(PhoneRules, RingCountIsOneToTwenty)
{
    // An empty text gets the same message as a count outside the range, so a caller needs no
    // separate check for it.
    EXPECT_EQ(CheckRingCount(QStringLiteral("0")), 61985);
    EXPECT_EQ(CheckRingCount(QStringLiteral("21")), 61985);
    EXPECT_EQ(CheckRingCount(QString()), 61985);
    EXPECT_EQ(CheckRingCount(QStringLiteral("1")), 0);
    EXPECT_EQ(CheckRingCount(QStringLiteral("20")), 0);
}

TEST(PhoneRules, SettingsNumbersUseTheirFieldsMessages)
{
    // The length, hyphen, character and digit-count messages come from the field's own record, so
    // they differ by field; the numeric ids in the table are given directly.
    const ZNTPhoneFieldTexts& gateway = SmsFieldTexts()[0];
    const struct {
        QString number;
        int message;
    } cases[] = {
        {QStringLiteral("+") + QString(28, u'1'), 61683}, // passes the length, too many digits
        {QString(29, u'1'), gateway.tooLong},
        {QStringLiteral("++1"), 61723}, {QStringLiteral("1+1"), 61720},
        {QStringLiteral("+"), 61722}, {QStringLiteral("-"), 61725}, {QStringLiteral("()"), 61726},
        {QStringLiteral("--"), 61724}, {QStringLiteral("-12"), gateway.hyphen},
        {QStringLiteral("12a"), gateway.characters}, {QString(21, u'1'), gateway.digits},
        {QStringLiteral("+49 (30) 1234"), 0},
    };
    // The first two numbers both have 29 characters, yet only the one without "+" is too long: a
    // leading plus is not held against the length. The other one fails later, on its 28 digits.
    for (const auto& c : cases)
        EXPECT_EQ(CheckSmsNumber(c.number, gateway), c.message) << c.number.toStdString();
    // Only a blank between characters counts here; those at the ends are ignored.
    EXPECT_EQ(CheckNoInnerBlank(QStringLiteral(" 12 34 ")), 61727);
    EXPECT_EQ(CheckNoInnerBlank(QStringLiteral(" 1234 ")), 0);
}

// With both flags false, the first number counts hours and the second minutes; with both true they
// count weeks and days. The slider stays 0 in these helpers, which shows that ValidityCode works
// from the numbers and flags alone.
ZNTSmsPeriod minutes(int m) { return {0, false, m, false, 0}; }
ZNTSmsPeriod hours(int h, int m) { return {h, false, m, false, 0}; }
ZNTSmsPeriod days(int d) { return {0, true, d, true, 0}; }
ZNTSmsPeriod weeks(int w) { return {w, true, 0, true, 0}; }

TEST(ValidityPeriod, CodesOfThePeriodsOnTheLadderAndBetweenThem)
{
    const struct {
        ZNTSmsPeriod period;
        int code;
    } cases[] = {
        {minutes(5), 0}, {minutes(715), 142}, {minutes(720), 143}, {hours(12, 30), 144}, {hours(13, 0), 145},
        {hours(24, 0), 167}, {days(2), 168}, {days(30), 196}, {weeks(5), 197}, {weeks(63), 255},
        // Off the ladder: the shortest coded period that is not shorter.
        {minutes(4), 0}, {minutes(7), 1}, {hours(12, 10), 144}, {hours(25, 0), 168}, {days(31), 197},
        {weeks(70), 255},
    };
    // The ladder has four zones: 5-minute steps up to 720 minutes (715 / 5 - 1 = 142), half hours
    // up to 24 hours (143 + 24 = 167), days from 2 to 30 (166 + 30 = 196) and weeks from 5 to 63
    // (192 + 63 = 255). A period between two rungs moves up, so 31 days become 5 weeks; beyond 63
    // weeks the code stays at 255.
    for (const auto& c : cases)
        EXPECT_EQ(ValidityCode(c.period), c.code) << c.period.a << " " << c.period.b;
}

TEST(ValidityPeriod, CodeShowsItsPeriodAndSliderPosition)
{
    const struct {
        int code, a, b;
        bool weeks;
        int slider;
    } cases[] = {
        {0, 0, 5, false, 0}, {143, 0, 720, false, 715}, {144, 12, 30, false, 715}, {145, 13, 0, false, 774},
        {167, 24, 0, false, 1430}, {168, 0, 2, true, 1451}, {196, 0, 30, true, 2039}, {197, 5, 0, true, 2145},
        {255, 63, 0, true, 2860},
    };
    for (const auto& c : cases) {
        ZNTSmsPeriod p;
        ASSERT_TRUE(PeriodOfCode(c.code, p));
        // The comparison covers the slider too. Codes 143 and 144 share position 715, so a
        // position alone does not tell the code.
        EXPECT_EQ(p, (ZNTSmsPeriod{c.a, c.weeks, c.b, c.weeks, c.slider})) << c.code;
        EXPECT_EQ(ValidityCode(p), c.code);
    }
    ZNTSmsPeriod unchanged;
    // 255 is the last code that has a period; the next one is refused by the return value.
    EXPECT_FALSE(PeriodOfCode(256, unchanged));
}

TEST(ValidityPeriod, SliderPositionsShowTheirPeriods)
{
    const struct {
        int position, a, b;
        bool weeks;
    } cases[] = {
        {0, 0, 5, false}, {714, 0, 715, false}, {715, 0, 720, false}, {745, 0, 720, false}, {746, 12, 30, false},
        {1430, 24, 0, false}, {1454, 24, 0, false}, {1455, 0, 2, true}, {2134, 0, 30, true}, {2135, 0, 30, true},
        {2145, 5, 0, true}, {2860, 63, 0, true},
    };
    for (const auto& c : cases) {
        // The position comes back just as it was given, not moved to the rung it shows: 745 still
        // shows 720 minutes and stays 745, and 746 is the first to show 12 hours 30 minutes.
        const ZNTSmsPeriod p = PeriodAtSlider(c.position);
        EXPECT_EQ(p, (ZNTSmsPeriod{c.a, c.weeks, c.b, c.weeks, c.position})) << c.position;
    }
    // Each of these positions lies at the upper edge of its rung, so the code is still that of the
    // rung below the next change.
    EXPECT_EQ(ValidityCode(PeriodAtSlider(745)), 143);
    EXPECT_EQ(ValidityCode(PeriodAtSlider(1454)), 167);
    EXPECT_EQ(ValidityCode(PeriodAtSlider(2144)), 196);
}

TEST(ValidityPeriod, StepsWalkTheLadderBothWays)
{
    // "+" from 23 hours 30 minutes near 1400 reaches 24 hours at 1430, then 2 days at 1451.
    ZNTSmsPeriod p{23, false, 30, false, 1400};
    // Each step starts from the result of the one before, so the order of these calls matters.
    p = StepLonger(p);
    EXPECT_EQ(p, (ZNTSmsPeriod{24, false, 0, false, 1430}));
    p = StepLonger(p);
    EXPECT_EQ(p, (ZNTSmsPeriod{0, true, 2, true, 1451}));
    // Back from 2 days near the start of the day zone: 24 hours.
    EXPECT_EQ(StepShorter(p).a, 24);
    // Without this check the 24 above could also mean 24 weeks.
    EXPECT_FALSE(StepShorter(p).weeks);

    // A step sets period and position separately: 12 hours 30 minutes gets 745 here, though
    // PeriodAtSlider(745) reads 720 minutes.
    EXPECT_EQ(StepLonger({0, false, 720, false, 715}),
              (ZNTSmsPeriod{12, false, 30, false, 745}));
    EXPECT_EQ(StepShorter({12, false, 30, false, 745}), (ZNTSmsPeriod{0, false, 720, false, 715}));
    EXPECT_EQ(StepLonger({0, true, 30, true, 2144}), (ZNTSmsPeriod{5, true, 0, true, 2145}));
    // Stepping back into the days lands on 2040, not on the 2144 that the step up started from, so
    // the two steps do not undo each other's position.
    EXPECT_EQ(StepShorter({5, true, 0, true, 2145}), (ZNTSmsPeriod{0, true, 30, true, 2040}));
    // The ends stay where they are.
    const ZNTSmsPeriod shortest{0, false, 5, false, 3};
    // At the short end even the slider stays, at 3. At the long end the position still moves, from
    // 2800 to the last one, 2860.
    EXPECT_EQ(StepShorter(shortest), shortest);
    EXPECT_EQ(StepLonger({63, true, 0, true, 2800}).slider, 2860);
}

TEST(SmsTexts, TimeZoneAndIntegerChecks)
{
    // The zone is counted in quarter hours: 5 quarters are 1 hour and 15 minutes, and the sign
    // stands only before the hours.
    EXPECT_EQ(TimeZoneText(-5), QStringLiteral("(-1 часы 15 минуты)"));
    EXPECT_EQ(TimeZoneText(48), QStringLiteral("(12 часы 0 минуты)"));
    EXPECT_EQ(TimeZoneText(-48), QStringLiteral("(-12 часы 0 минуты)"));
    // There are three outcomes: 0 for a good number, -1 for a number outside the limits and 61990
    // for a text that is no number. A plus sign falls under the last, and blanks around the number
    // are allowed.
    EXPECT_EQ(CheckIntegerText(QStringLiteral("49"), -48, 48), -1);
    EXPECT_EQ(CheckIntegerText(QStringLiteral("+0"), -48, 48), 61990);
    EXPECT_EQ(CheckIntegerText(QStringLiteral("12a"), -48, 48), 61990);
    EXPECT_EQ(CheckIntegerText(QStringLiteral(" -48 "), -48, 48), 0);
    EXPECT_EQ(CheckIntegerText(QStringLiteral("1-2"), -48, 48), 61990);
}

TEST(AddressField, NumbersPackTwoCharactersAByte)
{
    const struct {
        const char* number;
        bool gateway;
        std::array<std::uint8_t, 4> head;
    } cases[] = {
        {"+491", false, {0x03, 0x91, 0x94, 0xF1}},
        {"12-3", false, {0x03, 0x81, 0x21, 0x3A}},
        {"12-3", true, {0x83, 0x81, 0x21, 0x3A}},
    };
    // Byte 0 counts the bytes after it, with the gateway flag in bit 7, and byte 1 is 0x91 after a
    // "+" and 0x81 otherwise. Characters are packed low half first: "491" gives 0x94, then 0xF1
    // with F filling the unused half, and "-" is stored as A.
    for (const auto& c : cases) {
        const ZNTAddressField field = EncodeAddress(c.number, c.gateway);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(field[i], i < 4 ? c.head[i] : 0) << c.number << " byte " << i;
        // Starting from the opposite value shows that DecodeAddress really sets the flag.
        bool gateway = !c.gateway;
        EXPECT_EQ(DecodeAddress(field, gateway), QByteArray(c.number));
        EXPECT_EQ(gateway, c.gateway);
    }
    EXPECT_EQ(EncodeAddress("   ", false), ZNTAddressField{});
    // 28 characters fill the field to its last byte.
    const ZNTAddressField longest = EncodeAddress("+" + QByteArray(28, '7'), false);
    // One type byte and 14 bytes of digit pairs make 15, which with the length byte fills all 16.
    EXPECT_EQ(longest[0], 15);
    EXPECT_EQ(longest[15], 0x77);
}

// A field read back from a controller keeps its flag in bit 7 of the length
// byte, whatever the rest says; a length the field cannot hold reads as no number.
TEST(AddressField, LengthsBeyondTheFieldReadAsNoNumber)
{
    // 0x10 is 16, one more than the 15 bytes that can follow the length byte. 0x80 is length 0
    // with the flag set, and 0x90 is 16 with the flag set.
    const struct {
        std::uint8_t length;
        bool gateway;
    } cases[] = {{0x10, false}, {0x7F, false}, {0x80, true}, {0x90, true}, {0xFF, true}};
    for (const auto& c : cases) {
        ZNTAddressField field{};
        field[0] = c.length;
        field[1] = 0x81;
        // The rest of the field holds plausible digits, so an empty result can only come from the
        // length.
        std::fill(field.begin() + 2, field.end(), std::uint8_t(0x21));
        bool gateway = !c.gateway;
        EXPECT_EQ(DecodeAddress(field, gateway), QByteArray()) << int(c.length);
        EXPECT_EQ(gateway, c.gateway) << int(c.length);
    }
}

} // namespace

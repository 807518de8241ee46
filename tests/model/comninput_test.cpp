/*
 * Tests the helper that deals with the word values a block can offer as a compare input. Values
 * are known by a kind number: the tests go from a block type to its default kind, from a list
 * index to a kind, and from a kind to its name and display format. The series, 0 or 1, alters
 * names and formats, and the helper's own mode fields alter them further.
 */
#include "kinds/typecodes.h"
#include "model/comninput.h"

#include <gtest/gtest.h>

TEST(ComnInput, DefaultKindOfASourceBlock)
{
    // Pairs of block type and expected kind. The last two, And and the type 0, have no word value
    // of their own and give 0.
    const std::pair<int, int> cases[] = {{TypeCode::Sig, 8}, {TypeCode::Delay, 9}, {TypeCode::OneShot, 11},
        {TypeCode::Flicker, 12}, {TypeCode::Counter, 15}, {TypeCode::RTC, 46}, {TypeCode::Gain, 7}, {TypeCode::RetTimer, 18},
        {TypeCode::UDCounter, 21}, {TypeCode::DelayAlt, 28}, {TypeCode::DelayOneShot, 22}, {TypeCode::RandomOneShot, 26},
        {TypeCode::SpeedDetect, 30}, {TypeCode::PWM, 33}, {TypeCode::Addition, 35}, {TypeCode::Subtraction, 38},
        {TypeCode::Multiplication, 39}, {TypeCode::Division, 41}, {TypeCode::Calculation, 43}, {TypeCode::GSMSMS, 45},
        {TypeCode::PID, 47}, {TypeCode::SMR, 51}, {TypeCode::And, 0}, {0, 0}};
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(CZNTComnInput::mfi_GetDefaultIValOfType(type), kind) << type;
    // A null block is accepted and gives the same 0.
    EXPECT_EQ(CZNTComnInput::mfi_GetDefaultIVal(nullptr), 0);
}

TEST(ComnInput, ValueAtAListIndex)
{
    CZNTComnInput helper;
    int kind = -1;
    // For a Delay the index selects the kind, here 3 to 1. Sig and Gain below give 8 and 7, the
    // same as their default kinds above, though the indexes are 5 and 2.
    helper.mf_LoadValue(kind, TypeCode::Delay, 3, 0);
    EXPECT_EQ(kind, 1);
    helper.mf_LoadValue(kind, TypeCode::Sig, 5, 0);
    EXPECT_EQ(kind, 8);
    helper.mf_LoadValue(kind, TypeCode::Gain, 2, 0);
    EXPECT_EQ(kind, 7);
    // A value that is no result in these tests, so an untouched variable can be recognised.
    kind = 99;
    helper.mf_LoadValue(kind, TypeCode::Delay, 9, 0); // no such index: unchanged
    EXPECT_EQ(kind, 99);
}

TEST(ComnInput, NamesFollowTimeModeAndSeries)
{
    CZNTComnInput helper;
    EXPECT_EQ(helper.mfC_GetKindName(16, 1), QStringLiteral("CurHour"));
    // Mode 1 moves the names one unit down: kind 16 turns from hour to minute and kind 17 reads as
    // second.
    helper.mi_TimeDispMode = 1;
    EXPECT_EQ(helper.mfC_GetKindName(16, 1), QStringLiteral("CurMinute"));
    EXPECT_EQ(helper.mfC_GetKindName(17, 1), QStringLiteral("CurSecond"));
    EXPECT_EQ(helper.mf_GetComboNames(TypeCode::RTC, 1), QStringList {QStringLiteral("Реле времени")});
    // The outer brackets keep the macro from splitting the list at its commas.
    EXPECT_EQ(helper.mf_GetComboNames(TypeCode::Delay, 1), (QStringList {"OnDelay", "CurOnDelay", "OffDelay", "CurOffDelay"}));
    // The first series has no time-switch value and names hours and minutes.
    EXPECT_TRUE(helper.mf_GetComboNames(TypeCode::RTC, 0).isEmpty());
    // The mode is still 1 here, so this shows that the first series ignores it.
    EXPECT_EQ(helper.mfC_GetKindName(16, 0), QStringLiteral("CurHour"));
}

TEST(ComnInput, MonitorTextOfAWordInput)
{
    CZNTComnInput helper;
    // With no device letter the third field is a plain constant and is printed as such. With a
    // letter it is a kind: 35 has a name, 36 gives an empty text.
    EXPECT_EQ(helper.mfC_GetMntrStr(_compareInput{0, 0, 25}, 0), QStringLiteral("25"));
    EXPECT_EQ(helper.mfC_GetMntrStr(_compareInput{'B', 3, 36}, 0), QString());
    EXPECT_EQ(helper.mfC_GetMntrStr(_compareInput{'B', 3, 35}, 0), QStringLiteral("Sum"));
    // The leading ampersand goes; the later one stays.
    EXPECT_EQ(CZNTComnInput::mfC_RemoveAmpersand(QStringLiteral("&Sum&x")), QStringLiteral("Sum&x"));
}

TEST(ComnInput, DisplayFormatsPerSeries)
{
    struct Case {
        int series, kind, scale, fourDigits;
        const char* format;
    };
    // The same kind and scale can differ by series: kind 9 at scale 100 shows one decimal in
    // series 0 and two in series 1. An empty format is the expected answer for kinds 36 and 46.
    const Case cases[] = {
        {0, 9, 100, 0, "####.#"},   {1, 9, 100, 0, "###.##"},  {1, 0, 10, 0, "####.#"},
        {0, 22, 1000, 0, "##.###"}, {0, 6, 10, 0, "#####"},    {1, 6, 10, 0, "####.#"},
        {0, 18, 100, 0, "#####"},   {1, 18, 7, 0, "#####"},    {0, 35, 10, 0, "#####.#"},
        {1, 41, 1000, 0, "###.###"}, {0, 7, 1, 0, "######"},   {0, 20, 10, 0, "######"},
        {1, 51, 100, 0, "####.##"}, {0, 8, 10, 0, "###"},      {1, 48, 10, 1, "####"},
        {1, 36, 10, 0, ""},         {0, 46, 10, 0, ""},
    };
    for (const Case& c : cases) {
        // A fresh helper for each row, so the four-digit flag of one case cannot reach the next.
        CZNTComnInput helper;
        helper.mb_FourDigits = c.fourDigits;
        EXPECT_EQ(helper.mfC_GetDispFormatStr(c.kind, c.scale, c.series, 1), QString::fromLatin1(c.format))
            << "series " << c.series << " kind " << c.kind << " scale " << c.scale;
    }
}

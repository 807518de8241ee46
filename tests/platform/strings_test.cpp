/*
 * Looks up texts in the program's string table by number and compares them with the expected
 * wording. An unknown number gives an empty string rather than an error, so the last loop can take
 * an empty result as a missing entry.
 */
#include <gtest/gtest.h>

#include "platform/strings.h"

using kal::platform::LoadString;

TEST(StringTable, ProductTitleAndLineBreaks)
{
    EXPECT_EQ(LoadString(3), QStringLiteral("MORVIK KALDOR - Software"));
    // "\n" in the table is a real line break in the text.
    EXPECT_TRUE(LoadString(1004).startsWith(QStringLiteral("\nKAL\nKAL\n")));
    EXPECT_TRUE(LoadString(999999).isEmpty());
}

TEST(StringTable, SettledTextsAndFilledRanges)
{
    EXPECT_TRUE(LoadString(13095).endsWith(QStringLiteral("\nХотите продолжить?")));
    struct Case { unsigned id; const char16_t* text; };
    // In the range from 62033 the months cannot be counted off evenly: June follows April directly
    // at 62034, which puts December at 62040 instead of 62041.
    const Case cases[] = {
        {33030, u"Январь"}, {33034, u"Май"}, {33041, u"Декабрь"},
        {62018, u"ЯНВАРЬ"}, {62029, u"ДЕКАБРЬ"},
        {62033, u"АПРЕЛЬ"}, {62034, u"ИЮНЬ"}, {62035, u"ИЮЛЬ"}, {62040, u"ДЕКАБРЬ"}, // no May
        {61905, u"IN1"}, {61908, u"IN4"}, {61912, u"IN8"},
        {13340, u"1=\"New\",\"\""}, {13343, u"4=\"AIWA PV-AF3360\",\"ATE0S0=2Q1&D0&M5\\Q0\\J0&W\""},
        {61699, u"Сохранить изменения в %1?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadString(c.id), QString::fromUtf16(c.text)) << c.id;
    for (unsigned id : {12u, 61442u, 61507u, 61508u, 61705u, 61728u, 13341u, 13342u, 13344u, 13345u})
        EXPECT_FALSE(LoadString(id).isEmpty()) << id;
}

/*
 * Checks the conversion between code page 1251 and Unicode in both directions, and the case and
 * letter functions that work on single bytes or whole strings.
 */
#include <gtest/gtest.h>

#include "platform/codepage.h"

using namespace kal::platform;

TEST(CodePage1251, EveryByteSurvivesARoundTrip)
{
    // The round trip holds only if no two bytes share a character, as one of them would come back
    // as the other.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromCp1251(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1251(text), all);
}

TEST(CodePage1251, KnownCharacters)
{
    struct Case { quint8 byte; char16_t ch; };
    const Case cases[] = {
        {'A', u'A'}, {0xC0, u'А'}, {0xFF, u'я'}, {0xA8, u'Ё'}, {0xB8, u'ё'},
        {0xB9, u'№'}, {0x88, u'€'}, {0x96, u'–'}, {0xAB, u'«'}, {0xB2, u'І'}, {0xA5, u'Ґ'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1251ToUnicode(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(unicodeToCp1251(c.ch), c.byte) << int(c.byte);
    }
    // A character without a place in the code page becomes one '?'.
    EXPECT_EQ(toCp1251(u"Ж日"), QByteArray("\xC6?"));
    EXPECT_EQ(fromCp1251("\xCF\xF0\xE8\xE2\xE5\xF2"), QStringLiteral("Привет"));
}

TEST(CodePage1251, CaseAndLetterClasses)
{
    // Case is not one fixed distance: 0xE0 goes to 0xC0, but 0xB8 to 0xA8 and 0xB3 to 0xB2.
    EXPECT_EQ(toUpper1251(QByteArrayView("abc\xE0\xFF\xB8\xB3 1")), QByteArray("ABC\xC0\xDF\xA8\xB2 1"));
    EXPECT_EQ(toLower1251(QByteArrayView("Z\xC0\xA8")), QByteArray("z\xE0\xB8"));
    EXPECT_TRUE(isAlpha1251(0xC6));
    EXPECT_TRUE(isAlpha1251('q'));
    EXPECT_FALSE(isAlpha1251('5'));
    EXPECT_FALSE(isAlpha1251(0xB9)); // numero sign
    EXPECT_TRUE(isUpper1251(0xC0));
    EXPECT_TRUE(isLower1251(0xE0));
    EXPECT_EQ(toUpper1251(quint8(0xB5)), 0xB5); // micro sign has no upper case here
}

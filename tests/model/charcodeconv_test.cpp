/*
 * Checks the conversion of texts between Windows character codes and the controller's own. The
 * code page given to the converter selects the mapping, and texts are changed in place. A
 * controller byte with no letter on that page becomes a question mark, so such a text does not
 * survive the way back. The static checks and counts need no converter and accept null.
 */
#include "model/charcodeconv.h"

#include <gtest/gtest.h>

TEST(CharCodeConv, CyrillicLettersRoundTripOnCodePage1251)
{
    CZNTCharCodeConv conv;
    QByteArray text("\xC0\xC1\xC2 ok");
    EXPECT_TRUE(conv.mfb_ConvWinCodeToRKCode(text));
    // These letters move down by 0x40, from 0xC0 to 0x80, while ASCII stays as it is.
    EXPECT_EQ(text, QByteArray("\x80\x81\x82 ok"));
    EXPECT_EQ(CZNTCharCodeConv::mfi_CountRussianCodes(text.constData()), 3);
    EXPECT_TRUE(conv.mfb_ConvRKCodeToWinCode(text));
    EXPECT_EQ(text, QByteArray("\xC0\xC1\xC2 ok"));
}

TEST(CharCodeConv, ControllerBytesWithoutAWindowsLetterBecomeQuestionMarks)
{
    CZNTCharCodeConv conv;
    QByteArray text("A\xC5");
    EXPECT_FALSE(conv.mfb_CheckDisplayCode(text));
    conv.mfb_ConvRKCodeToWinCode(text);
    EXPECT_EQ(text, QByteArray("A?"));
    EXPECT_TRUE(conv.mfb_CheckDisplayCode(QByteArray("plain")));
    EXPECT_TRUE(conv.mfb_CheckDisplayCode(static_cast<const char*>(nullptr)));
}

TEST(CharCodeConv, OtherCodePageMapsTheFourLatinSigns)
{
    CZNTCharCodeConv conv(1252);
    QByteArray text("\xB0\xA1\xBB\xBF");
    conv.mfb_ConvWinCodeToRKCode(text);
    EXPECT_EQ(text, QByteArray("\xFD\xDE\xFE\xDD"));
    conv.mfb_ConvRKCodeToWinCode(text);
    EXPECT_EQ(text, QByteArray("\xB0\xA1\xBB\xBF"));
    // 0x85 is a controller letter on page 1251 but has no counterpart on 1252.
    QByteArray russian("\x85");
    conv.mfb_ConvRKCodeToWinCode(russian);
    EXPECT_EQ(russian, QByteArray("?"));
    EXPECT_FALSE(conv.mfb_CheckDisplayCode(QByteArray("\x85")));
}

TEST(CharCodeConv, LongTextsAreConvertedWhole)
{
    CZNTCharCodeConv conv;
    QByteArray text(300, '\xC0');
    conv.mfb_ConvWinCodeToRKCode(text);
    ASSERT_EQ(text.size(), 300);
    EXPECT_EQ(text, QByteArray(300, '\x80'));
    conv.mfb_ConvRKCodeToWinCode(text);
    EXPECT_EQ(text, QByteArray(300, '\xC0'));
}

TEST(CharCodeConv, LatinDisplaySetAndCounts)
{
    EXPECT_FALSE(CZNTCharCodeConv::mfb_CheckLatinCode(reinterpret_cast<const unsigned char*>("a~")));
    EXPECT_TRUE(CZNTCharCodeConv::mfb_CheckLatinCode(reinterpret_cast<const unsigned char*>("caf\xE9 {}")));
    EXPECT_FALSE(CZNTCharCodeConv::mfb_CheckLatinCode(reinterpret_cast<const unsigned char*>("\xE3")));
    EXPECT_TRUE(CZNTCharCodeConv::mfb_CheckLatinCode(nullptr));
    // 0xC0 and 0xFF count, but 0x80 does not, although its high bit is set.
    EXPECT_EQ(CZNTCharCodeConv::mfi_CountUpperCodes("\xC0x\xFF\x80"), 2);
    EXPECT_EQ(CZNTCharCodeConv::mfi_CountRussianCodes(nullptr), 0);
}

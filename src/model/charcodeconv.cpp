/*
 * Translates texts byte by byte between the PC's code page and the controller's character set, and
 * tests or counts bytes by range. The two whole-text conversions change the given array in place,
 * running each byte through the static byte functions with the code page chosen at construction.
 * One byte always becomes one byte, so the length stays the same. The counts and the Latin check
 * take no code page and stop at the terminating zero.
 */
#include "model/charcodeconv.h"

#include "model/messages.h"

#include <cstring>

unsigned char CZNTCharCodeConv::mfuc_WinToRK(unsigned char c, int codePage)
{
    // Under 1251 the letters move down by 0x40: 0xC0 becomes 0x80 and 0xFF becomes 0xBF. Bytes
    // below 0xC0 stay as they are.
    if (codePage == 1251)
        return c >= 0xC0 ? static_cast<unsigned char>(c - 0x40) : c;
    switch (c) {
    case 0xA1: return 0xDE;
    case 0xB0: return 0xFD;
    case 0xBB: return 0xFE;
    case 0xBF: return 0xDD;
    default: return c;
    }
}

unsigned char CZNTCharCodeConv::mfuc_RKToWin(unsigned char c, int codePage)
{
    if (codePage == 1251) {
        if (c >= 0x80 && c <= 0xBF)
            return static_cast<unsigned char>(c + 0x40);
        // mfuc_WinToRK yields no byte from 0xC0 up under 1251, so there is nothing to map back to.
        if (c >= 0xC0)
            return '?';
        return c;
    }
    if (c >= 0x80 && c <= 0xBF)
        return '?';
    switch (c) {
    case 0xDE: return 0xA1;
    case 0xFD: return 0xB0;
    case 0xFE: return 0xBB;
    case 0xDD: return 0xBF;
    default: return c;
    }
}

// Both conversions work on the whole text: a long LCD or SMS text must not
// lose its tail.
bool CZNTCharCodeConv::mfb_ConvWinCodeToRKCode(QByteArray& text) const
{
    for (char& ch : text)
        ch = static_cast<char>(mfuc_WinToRK(static_cast<unsigned char>(ch), mi_CodePage));
    return true;
}

bool CZNTCharCodeConv::mfb_ConvRKCodeToWinCode(QByteArray& text) const
{
    for (char& ch : text)
        ch = static_cast<char>(mfuc_RKToWin(static_cast<unsigned char>(ch), mi_CodePage));
    return true;
}

bool CZNTCharCodeConv::mfb_CheckDisplayCode(const QByteArray& text) const
{
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Refuses exactly the bytes that mfuc_RKToWin replaces with '?' in the same code page; the
        // two sets of ranges must change together.
        if (mi_CodePage == 1251 ? c >= 0xC0 : (c >= 0x80 && c <= 0xBF))
            return false;
    }
    return true;
}

bool CZNTCharCodeConv::mfb_CheckDisplayCode(const char* text) const
{
    if (!text)
        return true;
    return mfb_CheckDisplayCode(QByteArray(text));
}

int CZNTCharCodeConv::mfi_CountRussianCodes(const char* text)
{
    int count = 0;
    // A null text counts as empty.
    for (const char* p = text; p && *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x80 && c <= 0xBF)
            ++count;
    }
    return count;
}

int CZNTCharCodeConv::mfi_CountUpperCodes(const char* text)
{
    int count = 0;
    for (const char* p = text; p && *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0xC0)
            ++count;
    return count;
}

static bool isLatinDisplayByte(unsigned char c)
{
    // Control codes such as a line break fail here, and so do 126 and 127.
    if (c >= 32 && c <= 125)
        return true;
    if ((c >= 196 && c <= 199) || c == 209 || c == 214 || c == 220)
        return true;
    if ((c >= 224 && c <= 226) || (c >= 228 && c <= 239))
        return true;
    if ((c >= 241 && c <= 244) || c == 246 || (c >= 249 && c <= 252))
        return true;
    return false;
}

bool CZNTCharCodeConv::mfb_CheckLatinCode(const unsigned char* text)
{
    for (const unsigned char* p = text; p && *p; ++p)
        if (!isLatinDisplayByte(*p))
            return false;
    return true;
}

int CZNTCharCodeConv::mfi_AskContinueUnsupported()
{
    return kal::platform::ShowMessage(62050, kal::platform::MessageIcon::Question, kal::platform::MessageButtons::YesNo);
}

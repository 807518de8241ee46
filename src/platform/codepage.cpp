/*
 * Converts between code page 1251 and UTF-16 through one table for the bytes from 0x80 up; lower
 * bytes have the same value in both. The two single-character functions do the converting, and the
 * string, letter and case functions all go through them. Case and letter tests therefore follow
 * Unicode's rules for the byte's character.
 */
#include "platform/codepage.h"

#include <array>

namespace kal::platform {
namespace {

// Upper half of the code page, 0x80..0xFF. 0x98 has no character of its own;
// like the system converter it maps to U+0098 so that every byte survives a
// round trip.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// A copy of the bytes with each one mapped on its own.
template <typename Map>
QByteArray mapBytes(QByteArrayView bytes, Map map)
{
    // A deep copy, so mapping in place leaves the caller's bytes alone.
    QByteArray out(bytes.data(), bytes.size());
    for (char& c : out)
        c = char(map(quint8(c)));
    return out;
}

} // namespace

char16_t cp1251ToUnicode(quint8 byte)
{
    return byte < 0x80 ? char16_t(byte) : kUpperHalf[byte - 0x80];
}

quint8 unicodeToCp1251(char16_t ch)
{
    if (ch < 0x80)
        return quint8(ch);
    // The letters U+0410 to U+044F lie in the same order at 0xC0 to 0xFF, so arithmetic finds
    // them: U+0430 gives 0xE0. That leaves only 0x80 to 0xBF for the loop to search.
    if (ch >= 0x0410 && ch <= 0x044F)
        return quint8(ch - 0x0410 + 0xC0);
    for (int i = 0; i < 0x40; ++i) {
        if (kUpperHalf[i] == ch)
            return quint8(0x80 + i);
    }
    return 0;
}

QString fromCp1251(QByteArrayView bytes)
{
    // Each byte gives exactly one UTF-16 unit, so the length is known beforehand and the loop
    // fills all of it.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(cp1251ToUnicode(quint8(bytes[i])));
    return text;
}

QByteArray toCp1251(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const quint8 b = unicodeToCp1251(c.unicode());
        // A result of 0 is a real byte only for U+0000; otherwise it means no match. A character
        // stored as a surrogate pair is two units here and becomes two '?'.
        bytes.append(b || c.unicode() == 0 ? char(b) : '?');
    }
    return bytes;
}

bool isUpper1251(quint8 byte)
{
    return QChar(cp1251ToUnicode(byte)).isUpper();
}

bool isLower1251(quint8 byte)
{
    return QChar(cp1251ToUnicode(byte)).isLower();
}

bool isAlpha1251(quint8 byte)
{
    return QChar(cp1251ToUnicode(byte)).isLetter();
}

quint8 toUpper1251(quint8 byte)
{
    // Byte 0xB8 is U+0451, whose capital U+0401 gives 0xA8.
    const quint8 upper = unicodeToCp1251(QChar(cp1251ToUnicode(byte)).toUpper().unicode());
    // Byte 0xB5 has the capital U+039C, which the page lacks, so the byte is returned unchanged.
    return upper ? upper : byte;
}

quint8 toLower1251(quint8 byte)
{
    const quint8 lower = unicodeToCp1251(QChar(cp1251ToUnicode(byte)).toLower().unicode());
    return lower ? lower : byte;
}

QByteArray toUpper1251(QByteArrayView bytes)
{
    return mapBytes(bytes, [](quint8 byte) { return toUpper1251(byte); });
}

QByteArray toLower1251(QByteArrayView bytes)
{
    return mapBytes(bytes, [](quint8 byte) { return toLower1251(byte); });
}

} // namespace kal::platform

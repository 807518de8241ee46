// Number formats of the display block and how a number field is placed.
#include "sim/simdisplay.h"

#include <cstdio>
#include <cstdlib>

namespace {
QByteArray print(const char* format, auto value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return QByteArray(text);
}
} // namespace

// Right-aligned with a decimal point by the ratio: 1 (five places, "0"),
// 10 "0.0", 100 "0.00", 1000 "0.000"; a signed field has one more place for
// the minus sign, which goes right before the digits.
QByteArray CSimFuncDisplay::mf_bin7d(int value, int ratio, bool isUnsigned)
{
    const int decimals = ratio == 10 ? 1 : ratio == 100 ? 2 : ratio == 1000 ? 3 : 0;
    const int width = (decimals == 0 ? 5 : 6) + (isUnsigned ? 0 : 1);
    const bool negative = !isUnsigned && value < 0;
    const std::uint64_t magnitude = isUnsigned ? static_cast<std::uint32_t>(value)
                                               : static_cast<std::uint64_t>(std::llabs(static_cast<long long>(value)));
    QByteArray digits = QByteArray::number(static_cast<qulonglong>(magnitude));
    if (digits.size() < decimals + 1)
        digits.prepend(QByteArray(decimals + 1 - digits.size(), '0'));
    if (decimals > 0)
        digits.insert(digits.size() - decimals, '.');
    if (negative)
        digits.prepend('-');
    if (digits.size() < width)
        digits.prepend(QByteArray(width - digits.size(), ' '));
    return digits;
}

QByteArray CSimFuncDisplay::mf_bin6t(int value)
{
    const unsigned v = static_cast<unsigned>(value);
    char text[32];
    std::snprintf(text, sizeof text, "%4u.%u", v / 10, v % 10);
    return QByteArray(text);
}

QByteArray CSimFuncDisplay::mf_bin5u(int value) { return print("%5u", static_cast<unsigned>(value)); }
QByteArray CSimFuncDisplay::mf_bin4d(int value) { return print("%4d", value); }
QByteArray CSimFuncDisplay::mf_bin3u(int value) { return print("%3u", static_cast<unsigned>(value)); }
QByteArray CSimFuncDisplay::mf_bin2u(int value) { return print("%2u", static_cast<unsigned>(value)); }

// On the second series the field is cut at the end of the row; a cut field's
// spaces then mark free cells as taken. A character is written only into a
// free cell, so the display executed first keeps its number.
void CSimFuncDisplay::mf_NumCopy(kal::sim::CLcdBuffer& lcd, int first, QByteArray field) const
{
    bool cut = false;
    if (mfb_SecondSeries()) {
        const int room = 13 - mi_X;
        if (field.size() > room) {
            field.truncate(room < 0 ? 0 : room);
            cut = true;
        }
    }
    for (int i = 0; i < field.size(); ++i) {
        const int cell = first + i;
        if (!lcd.mfb_IsFree(cell))
            continue;
        if (field[i] != ' ')
            lcd.mf_Put(cell, static_cast<unsigned char>(field[i]));
        else if (cut)
            lcd.mf_Put(cell, kal::sim::kLcdBlank);
    }
}

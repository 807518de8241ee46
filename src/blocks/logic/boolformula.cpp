#include "blocks/logic/boolformula.h"

#include <cstring>

namespace kal::logic {

namespace {

bool isCopied(char c) { return c != 0 && std::strchr("!()*+=^", c) != nullptr; }

// The operand spellings, position for position: digits 0..4 are letters
// A..D and Z.
constexpr char kDigits[] = "01234";
constexpr char kLetters[] = "ABCDZ";

// Operands are respelt from one alphabet into the other, operators are
// copied; anything else leaves `out` untouched and gives FALSE.
bool Respell(const QByteArray& in, QByteArray& out, const char* from, const char* to)
{
    QByteArray result;
    for (char c : in) {
        const char* at = c != 0 ? std::strchr(from, c) : nullptr;
        if (at)
            result += to[at - from];
        else if (isCopied(c))
            result += c;
        else
            return false;
    }
    out = result;
    return true;
}

} // namespace

bool DigitsToLetters(const QByteArray& digits, QByteArray& letters)
{
    return Respell(digits, letters, kDigits, kLetters);
}

bool LettersToDigits(const QByteArray& letters, QByteArray& digits)
{
    return Respell(letters, digits, kLetters, kDigits);
}

} // namespace kal::logic

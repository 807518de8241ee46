#include "blocks/logic/boolformula.h"

#include <cstring>

namespace kal::logic {

namespace {

bool isCopied(char c) { return c != 0 && std::strchr("!()*+=^", c) != nullptr; }

} // namespace

bool DigitsToLetters(const QByteArray& digits, QByteArray& letters)
{
    QByteArray out;
    for (char c : digits) {
        if (c >= '0' && c <= '3')
            out += char('A' + (c - '0'));
        else if (c == '4')
            out += 'Z';
        else if (isCopied(c))
            out += c;
        else
            return false;
    }
    letters = out;
    return true;
}

bool LettersToDigits(const QByteArray& letters, QByteArray& digits)
{
    QByteArray out;
    for (char c : letters) {
        if (c >= 'A' && c <= 'D')
            out += char('0' + (c - 'A'));
        else if (c == 'Z')
            out += '4';
        else if (isCopied(c))
            out += c;
        else
            return false;
    }
    digits = out;
    return true;
}

} // namespace kal::logic

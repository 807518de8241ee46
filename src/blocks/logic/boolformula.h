#pragma once
// The two forms of a Boolean expression: the block stores digits (0..3 the
// inputs, 4 the output), its dialog shows letters (A..D, Z).
#include <QByteArray>

namespace kal::logic {

// The longest expression a Boolean block takes: the parser's buffer. A
// longer text from a file or a controller is damaged.
constexpr int kMaxBoolExpression = 99;

// Digit form to letter form; FALSE (and `letters` untouched) on a character
// outside the table. An empty expression gives an empty formula.
bool DigitsToLetters(const QByteArray& digits, QByteArray& letters);
// Letter form to digit form; FALSE on a character outside the table.
bool LettersToDigits(const QByteArray& letters, QByteArray& digits);

} // namespace kal::logic

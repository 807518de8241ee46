#pragma once
// The word inputs and formula of an object decoded from a controller, as the
// word blocks take them over when a program is read back. Code generation
// owns the decoded objects and installs the reader; without one a copy takes
// only the base part.
#include "model/compareinput.h"

#include <QByteArray>

#include <functional>
#include <vector>

class CMidBlockItem;

namespace kal::arith {

struct ZNTDecodedWords {
    std::vector<_compareInput> inputs; // A, B, ... in order
    QByteArray formula;                // the formula block's text
};

// FALSE when the object is not a word block.
using ZNTDecodedWordReader = std::function<bool(const CMidBlockItem* item, ZNTDecodedWords& out)>;

void SetDecodedWordReader(ZNTDecodedWordReader reader);
bool ReadDecodedWords(const CMidBlockItem* item, ZNTDecodedWords& out);

} // namespace kal::arith

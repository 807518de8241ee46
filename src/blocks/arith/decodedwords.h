#pragma once
// The word inputs and formula of an object decoded from a controller, as the
// word blocks take them over when a program is read back. Code generation
// owns the decoded objects; the program's services hold a reader of them
// (`CZNTServices::mp_DecodedWords`). Without one a copy takes only the base
// part.
#include "model/compareinput.h"

#include <QByteArray>

#include <vector>

class CMidBlockItem;
class CZNTBlockItem;

namespace kal::arith {
struct ZNTDecodedWords {
    std::vector<_compareInput> inputs; // A, B, ... in order
    QByteArray formula;                // the formula block's text
};
} // namespace kal::arith

class CZNTDecodedWordReader {
public:
    virtual ~CZNTDecodedWordReader() = default;
    // FALSE when the object is not a word block.
    virtual bool mfb_ReadWords(const CMidBlockItem* item, kal::arith::ZNTDecodedWords& out) = 0;
};

namespace kal::arith {

// The decoded object's words for `block`, read by the reader of the block's
// program; FALSE when there is none or the object is not a word block.
bool ReadDecodedWords(const CZNTBlockItem& block, const CMidBlockItem* item, ZNTDecodedWords& out);

} // namespace kal::arith

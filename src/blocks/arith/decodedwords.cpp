#include "blocks/arith/decodedwords.h"

namespace kal::arith {

namespace {
ZNTDecodedWordReader& Reader()
{
    static ZNTDecodedWordReader reader;
    return reader;
}
} // namespace

void SetDecodedWordReader(ZNTDecodedWordReader reader) { Reader() = std::move(reader); }

bool ReadDecodedWords(const CMidBlockItem* item, ZNTDecodedWords& out)
{
    return item && Reader() && Reader()(item, out);
}

} // namespace kal::arith

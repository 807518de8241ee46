/*
 * Fetches a decoded object's words through the reader held by the block's document, and returns
 * false when item, document or reader is null.
 */
#include "blocks/arith/decodedwords.h"

#include "model/blockitem.h"
#include "model/doc.h"
#include "model/services.h"

namespace kal::arith {

bool ReadDecodedWords(const CZNTBlockItem& block, const CMidBlockItem* item, ZNTDecodedWords& out)
{
    const CZNTDoc* doc = block.mfpC_GetDocument();
    CZNTDecodedWordReader* reader = doc ? doc->mfr_Services().mp_DecodedWords : nullptr;
    return item && reader && reader->mfb_ReadWords(item, out);
}

} // namespace kal::arith

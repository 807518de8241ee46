/*
 * Fetches the values of a decoded object or a wizard item through the reader that the services of
 * the block's document hold. Both calls end in false alike for a block outside a document, a null
 * reader, a null item or too few values.
 */
#include "blocks/logic/logicsources.h"

#include "model/blockitem.h"
#include "model/doc.h"
#include "model/services.h"

namespace kal::logic {

namespace {
CZNTLogicSourceReader* ReaderOf(const CZNTBlockItem& block)
{
    const CZNTDoc* doc = block.mfpC_GetDocument();
    return doc ? doc->mfr_Services().mp_SourceReader : nullptr;
}
} // namespace

bool ReadMid(const CZNTBlockItem& block, const CMidBlockItem* item, ZNTSourceValues& out, size_t count)
{
    CZNTLogicSourceReader* reader = ReaderOf(block);
    // On a short result the values read so far stay in out, so use it only after true.
    return item && reader && reader->mfb_ReadMid(item, out) && out.values.size() >= count;
}

bool ReadWiz(const CZNTBlockItem& block, const CWizBlockItem* item, ZNTSourceValues& out, size_t count)
{
    CZNTLogicSourceReader* reader = ReaderOf(block);
    return item && reader && reader->mfb_ReadWiz(item, out) && out.values.size() >= count;
}


} // namespace kal::logic

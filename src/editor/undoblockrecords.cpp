#include "editor/undoblockrecords.h"

#include "model/blockitem.h"
#include "model/doc.h"

namespace {

// A block a wire can hand a source to. Others keep nothing of a source; a
// user function's record is its whole sheet, which no wire changes.
bool takesSources(CZNTBlockItem* block)
{
    return block && block->mfps_GetWordInputRecord(1);
}

} // namespace

CZNTBlockRecords CZNTBlockRecords::mfC_Take(CZNTDoc* doc)
{
    CZNTBlockRecords records;
    // A block's picture in the schematic takes what the block takes.
    for (CZNTDoc* d : {doc, doc ? doc->mfpC_GetPartnerDoc() : nullptr})
        if (d)
            for (const auto& e : *d->mf_GetBlockItemsMap())
                if (takesSources(e.value))
                    records.mC_Blocks[{d, int(e.key)}] = {e.value, e.value->mfC_TakeRecord()};
    return records;
}

bool CZNTBlockRecords::mfb_StillThere(const Key& key, const Noted& noted)
{
    return key.first->mfpC_GetBlockItem(key.second) == noted.block;
}

void CZNTBlockRecords::mf_KeepChanged()
{
    for (auto it = mC_Blocks.begin(); it != mC_Blocks.end();)
        if (mfb_StillThere(it->first, it->second) && it->second.block->mfC_TakeRecord() == it->second.record)
            it = mC_Blocks.erase(it);
        else
            ++it;
}

void CZNTBlockRecords::mf_PutBack() const
{
    for (const auto& [key, noted] : mC_Blocks)
        if (mfb_StillThere(key, noted))
            noted.block->mf_PutBackRecord(noted.record);
}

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
    if (doc)
        for (const auto& e : *doc->mf_GetBlockItemsMap())
            if (takesSources(e.value))
                records.mC_Blocks[int(e.key)] = {e.value, e.value->mfC_TakeRecord()};
    return records;
}

void CZNTBlockRecords::mf_KeepChanged(CZNTDoc* doc)
{
    for (auto it = mC_Blocks.begin(); it != mC_Blocks.end();)
        if (!doc || doc->mfpC_GetBlockItem(it->first) != it->second.block ||
            it->second.block->mfC_TakeRecord() == it->second.record)
            it = mC_Blocks.erase(it);
        else
            ++it;
}

void CZNTBlockRecords::mf_PutBack(CZNTDoc* doc) const
{
    for (const auto& [id, noted] : mC_Blocks)
        if (doc && doc->mfpC_GetBlockItem(id) == noted.block)
            noted.block->mf_PutBackRecord(noted.record);
}

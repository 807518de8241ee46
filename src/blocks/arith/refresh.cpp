#include "blocks/arith/refresh.h"

#include "blocks/arith/wordblock.h"
#include "blocks/arith/wordsource.h"

#include <algorithm>

namespace kal::arith {

void RefreshWordBlocks(const CZNTDoc* doc, std::span<const unsigned> types, ZNTRefreshForm form)
{
    const CZNTWordInputHost* host = WordInputHost(doc);
    if (!host)
        return;
    const std::vector<CZNTBlockItem*> items = host->mf_GetBlockItemsInMapOrder();
    if (form == ZNTRefreshForm::IdList && items.size() <= 1)
        return;
    for (CZNTBlockItem* item : items) {
        if (std::find(types.begin(), types.end(), item->IsA()) == types.end())
            continue;
        if (auto* block = dynamic_cast<CZNTWordBlock*>(item))
            block->mf_ValueUpdation();
    }
}

} // namespace kal::arith

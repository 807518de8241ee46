#include "blocks/arith/refresh.h"

#include "blocks/arith/wordblock.h"
#include "blocks/arith/wordsource.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace kal::arith {

namespace {

std::mutex& valueUpdaterLock()
{
    static std::mutex lock;
    return lock;
}

std::map<unsigned, ZNTValueUpdater>& valueUpdaters()
{
    static std::map<unsigned, ZNTValueUpdater> updaters;
    return updaters;
}

// Refreshes a listed item that is no word block through its kind's updater.
void updateOtherReader(CZNTBlockItem* item)
{
    ZNTValueUpdater updater;
    {
        std::lock_guard guard(valueUpdaterLock());
        const auto it = valueUpdaters().find(item->IsA());
        if (it == valueUpdaters().end())
            return;
        updater = it->second;
    }
    updater(*item);
}

} // namespace

void RegisterValueUpdater(unsigned typeCode, ZNTValueUpdater updater)
{
    std::lock_guard guard(valueUpdaterLock());
    valueUpdaters()[typeCode] = std::move(updater);
}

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
        else
            updateOtherReader(item);
    }
}

namespace {

// What a refresh can change of a word block: its input values and the
// texts built from them and from its result.
QByteArray Fingerprint(CZNTWordBlock* block)
{
    QByteArray print = block->mfC_GetMonitorText() + '|' + block->mfC_GetParamString();
    const CZNTWordInputs& inputs = block->mfC_GetInputs();
    for (int n = 0; n < inputs.mfi_GetInputCount(); ++n)
        print += '|' + QByteArray::number(block->mfi_GetValue(n));
    return print;
}

} // namespace

void RefreshWordBlocksUntilSettled(const CZNTDoc* doc, std::span<const unsigned> types)
{
    const CZNTWordInputHost* host = WordInputHost(doc);
    if (!host)
        return;
    std::vector<CZNTWordBlock*> blocks;
    std::vector<CZNTBlockItem*> readers;
    for (CZNTBlockItem* item : host->mf_GetBlockItemsInMapOrder())
        if (std::find(types.begin(), types.end(), item->IsA()) != types.end()) {
            if (auto* block = dynamic_cast<CZNTWordBlock*>(item))
                blocks.push_back(block);
            else
                readers.push_back(item);
        }
    // A chain of n blocks settles within n passes; one more shows it did.
    for (size_t pass = 0; pass <= blocks.size(); ++pass) {
        bool changed = false;
        for (CZNTWordBlock* block : blocks) {
            const QByteArray before = Fingerprint(block);
            block->mf_ValueUpdation();
            changed = changed || Fingerprint(block) != before;
        }
        if (!changed)
            break;
    }
    // Nothing reads what the other readers take: they follow the settled values.
    for (CZNTBlockItem* reader : readers)
        updateOtherReader(reader);
}

void UpdateTimeUnitsOfDocument(const CZNTDoc* doc)
{
    if (const CZNTWordInputHost* host = WordInputHost(doc))
        for (CZNTBlockItem* item : host->mf_GetBlockItemsInMapOrder())
            item->mfi_SetTimeUnit();
}

} // namespace kal::arith

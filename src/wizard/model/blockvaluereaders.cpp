/*
 * Turns a diagram block into its list of parameter values by looking up a reader function under
 * the block's type code. The table is built on first use with readers for the logic blocks;
 * SetBlockValueReader adds entries or replaces them, and ReadBlockValues fetches one and runs it.
 * Both hold the same mutex while they touch the table.
 */
#include "wizard/model/blockvaluereaders.h"

#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/setreset.h"
#include "kinds/typecodes.h"

#include <map>
#include <mutex>

namespace kal::wizard {
namespace {

template <class Block, class Fill> BlockValueReader Reader(Fill fill)
{
    // A block of another class yields false and leaves values untouched; a match replaces the
    // whole list.
    return [fill](const CZNTBlockItem* block, std::vector<qint64>& values) {
        const auto* b = dynamic_cast<const Block*>(block);
        if (!b)
            return false;
        values = fill(b);
        return true;
    };
}

std::map<int, BlockValueReader>& Readers()
{
    static std::map<int, BlockValueReader> readers = {
        {TypeCode::SetReset,
         Reader<CZNTFuncSetReset>([](auto* b) { return std::vector<qint64>{b->mfb_GetPriority()}; })},
        {TypeCode::Delay, Reader<CZNTFuncDelay>([](auto* b) {
             return std::vector<qint64>{b->mfui_GetOnDelay(), b->mfui_GetOffDelay()};
         })},
        {TypeCode::OneShot, Reader<CZNTFuncOneShot>([](auto* b) {
             return std::vector<qint64>{b->mfui_GetOneShot(), b->mfb_GetOneShotOpt()};
         })},
        {TypeCode::Pulse, Reader<CZNTFuncPulse>([](auto* b) { return std::vector<qint64>{b->mfui_GetOption()}; })},
        {TypeCode::Flicker, Reader<CZNTFuncFlicker>([](auto* b) {
             unsigned mode = 0, count = 0;
             b->mf_GetOption(mode, count);
             return std::vector<qint64>{b->mfui_GetOnTime(), b->mfui_GetOffTime(), mode, count};
         })},
        {TypeCode::Counter, Reader<CZNTFuncCounter>([](auto* b) { return std::vector<qint64>{b->mfui_GetCount()}; })},
    };
    return readers;
}

std::mutex g_lock;

} // namespace

void SetBlockValueReader(int blockType, BlockValueReader reader)
{
    std::lock_guard lock(g_lock);
    Readers()[blockType] = std::move(reader);
}

bool ReadBlockValues(const CZNTBlockItem* block, std::vector<qint64>& values)
{
    BlockValueReader reader;
    {
        std::lock_guard lock(g_lock);
        auto it = Readers().find(int(block->IsA()));
        if (it == Readers().end())
            return false;
        // The reader is copied so that it can run after the lock is released: the mutex is not
        // recursive, so a reader that registered or read another type under it would block itself.
        reader = it->second;
    }
    return reader(block, values);
}

} // namespace kal::wizard

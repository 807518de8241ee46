/*
 * Routes a document's wires and, where they crowd, shifts blocks right to widen the channels
 * between them. LayWiresWithRoom hands the routing, the room-making steps and a way to snapshot
 * the layout to LayWithRoom. GrowChannels builds one such step, which moves blocks in the document
 * itself, so SheetLayout records rectangles by id to let a layout be put back.
 */
#include "routing/sheetwiring.h"

#include "model/blockitem.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "routing/netrouting.h"

#include <algorithm>
#include <limits>
#include <utility>

RoutingResult LayWiresWithRoom(CFBDDoc& doc, const QList<MoreRoom>& steps)
{
    CZNTNetRouting routing(doc);
    // The layout is captured when keep is called, not when the function it returns runs; that
    // later call puts the captured layout back.
    const KeepLayout keep = [&doc] {
        return [&doc, layout = SheetLayout(doc)] { layout.mf_Restore(doc); };
    };
    return LayWithRoom([&routing](RouteEffort effort) { return routing.mf_RouteWires(effort); }, steps, keep);
}

SheetLayout::SheetLayout(const CFBDDoc& doc)
{
    for (const auto& e : *doc.mf_GetBlockItemsMap())
        if (e.value)
            mC_Blocks.insert(e.value->mfi_GetId(), e.value->mfC_GetRect());
    const CFBDWnd* sheet = doc.mfpC_GetFbdWnd(0);
    if (!sheet)
        return;
    if (const CZNTFbdBaseRect* frame = sheet->mfpC_GetBaseRect())
        mC_Frame = frame->mfC_GetRect();
    for (const CZNTFbdIoRect* slot : sheet->mf_GetIoRectList())
        if (slot)
            mC_IoSlots.insert(slot->mfi_GetId(), slot->mfC_GetRect());
}

void SheetLayout::mf_Restore(CFBDDoc& doc) const
{
    // Blocks added since the snapshot have no stored rectangle and stay where they are.
    for (const auto& e : *doc.mf_GetBlockItemsMap())
        if (e.value && mC_Blocks.contains(e.value->mfi_GetId()))
            e.value->mf_SetRect(mC_Blocks.value(e.value->mfi_GetId()));
    CFBDWnd* sheet = doc.mfpC_GetFbdWnd(0);
    if (!sheet)
        return;
    if (CZNTFbdBaseRect* frame = sheet->mfpC_GetBaseRect())
        frame->mf_SetRect(mC_Frame);
    for (CZNTFbdIoRect* slot : sheet->mf_GetIoRectList())
        if (slot && mC_IoSlots.contains(slot->mfi_GetId()))
            slot->mf_SetRect(mC_IoSlots.value(slot->mfi_GetId()));
}

MakeRoom GrowChannels(CFBDDoc& doc, const ChannelGrowth& growth)
{
    // The counters live in the closure, so they carry over from call to call.
    return [&doc, growth, grown = 0, fewest = std::numeric_limits<qsizetype>::max(), stalled = 0](const QList<QPoint>& crowded) mutable {
        // Only a new minimum resets the count: with mostStalled 2, crowd sizes 9, 7, 8, 7 stop at
        // the fourth call.
        stalled = crowded.size() < fewest ? 0 : stalled + 1;
        fewest = std::min(fewest, crowded.size());
        if ((growth.mostStalled > 0 && stalled >= growth.mostStalled) || grown++ >= growth.most)
            return false;
        const std::vector<int> channels = CrowdedChannels(crowded, growth.apart);
        if (channels.empty())
            return false;
        for (const auto& e : *doc.mf_GetBlockItemsMap()) {
            CZNTBlockItem* block = e.value;
            if (!block || block->mfi_GetWndId() != 0 || !growth.moves(block))
                continue;
            const DocRect r = block->mfC_GetRect();
            // Counts the channels strictly left of the block: with step 20 and channels at 100 and
            // 300, left 100 stays, 250 moves 20 and 350 moves 40.
            const int shift = growth.step * int(std::lower_bound(channels.begin(), channels.end(), r.left) - channels.begin());
            block->mf_SetRect(DocRect(r.left + shift, r.top, r.right + shift, r.bottom));
        }
        // This is the largest shift a block can get.
        growth.widen(growth.step * int(channels.size()));
        return true;
    };
}

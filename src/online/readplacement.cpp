#include "online/readplacement.h"

#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "kinds/fbdorigin.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/slotletter.h"
#include "routing/netrouting.h"
#include "routing/sheetwiring.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Gap between a source and the column of the blocks it feeds.
constexpr int kColumnGap = 15;
// Where a new group of blocks starts: right of the input slots.
constexpr int kSeedLeft = 81;
// Room a channel takes besides its tracks: the block number beside the
// blocks left of it and the stubs of the pins on both sides.
constexpr int kChannelRoom = 40;
// The frame's right edge from the rightmost block.
constexpr int kFrameMargin = 30;
// How much a crowded channel grows at a time, and how often at most.
constexpr int kGrowStep = 2 * CZNTNetRouting::kTrackPitch;
constexpr int kMaxGrow = 2;
// How far a block moves down at most to keep its pins' rows off those of
// the column left of it.
constexpr int kMaxRowShift = 64;

int roundHalfUp(double x)
{
    return int(std::trunc(x + 0.5));
}

using kal::model::isOutputLetter;
using kal::model::isSlotLetter;

// What a block draws on the sheet: its rectangle (the icon with the margin
// its pins and texts take), its number beside the icon and, for a display
// block that shows it, the screen preview of 4 rows of cells hanging from
// its foot.
DocRect drawnRect(const CZNTBlockItem* block)
{
    DocRect r = block->mfC_GetRect();
    for (const DocRect& part : {BlockLabelRect(block), BlockScreenRect(block)})
        if (!part.IsRectEmpty())
            r = DocRect(std::min(r.left, part.left), std::min(r.top, part.top), std::max(r.right, part.right),
                        std::max(r.bottom, part.bottom));
    return r;
}

} // namespace

CZNTReadPlacement::CZNTReadPlacement(CFBDDoc& doc) : mr_Doc(doc), mp_Sheet(doc.mfpC_GetFbdWnd(0)) {}

QPoint CZNTReadPlacement::mfC_SnapToGrid(QPoint topLeft, int h, int v)
{
    // The rectangle's corner goes to a grid point less the icon's margin; a
    // top within one step of the frame's goes to the origin's row.
    constexpr int kX = kFbdOriginX, kY = kFbdOriginY, kMargin = CZNTBlockItem::kIconMargin;
    const int left = h * roundHalfUp(double(topLeft.x() - kX) / h) + kX - kMargin;
    const int t = v * roundHalfUp(double(topLeft.y() - kY) / v);
    return {left, t <= v ? kY : t + kY - kMargin};
}

bool CZNTReadPlacement::mfb_IsOutput(const CZNTBlockItem* block) const
{
    return block->IsA() == TypeCode::Sig && isOutputLetter(block->mfui_GetDeviceLetter());
}

void CZNTReadPlacement::mf_MoveTo(CZNTBlockItem* block, QPoint topLeft)
{
    const DocRect r = block->mfC_GetRect();
    block->mf_SetRect(DocRect(topLeft.x(), topLeft.y(), topLeft.x() + r.Width(), topLeft.y() + r.Height()));
}

void CZNTReadPlacement::mf_Snap(CZNTBlockItem* block)
{
    if (!mr_Doc.mfr_Grid().mfb_Snap())
        return;
    const DocRect r = block->mfC_GetRect();
    const int h = mr_Doc.mfr_Grid().mi_HorzSpace, v = mr_Doc.mfr_Grid().mi_VertSpace;
    QPoint p = mfC_SnapToGrid({r.left, r.top}, h, v);
    // The grid takes the rectangle's corner to the nearest point for the
    // icon's: alone, that pulls a block up to one and a half steps into the
    // margin of the block above or left of it, its pins onto that block's
    // number. It goes on to the next points instead.
    while (p.x() < r.left)
        p.rx() += h;
    while (p.y() < r.top)
        p.ry() += v;
    mf_MoveTo(block, p);
}

// Moves `block` down until what it draws meets nothing drawn by a block
// already in place.
void CZNTReadPlacement::mf_ClearBelowPlaced(CZNTBlockItem* block)
{
    for (bool moved = true; moved;) {
        moved = false;
        const DocRect mine = drawnRect(block);
        for (const auto& [id, theirs] : std::as_const(mC_Positioned)) {
            if (!theirs.Intersects(mine))
                continue;
            const DocRect r = block->mfC_GetRect();
            mf_MoveTo(block, {r.left, theirs.bottom});
            mf_Snap(block);
            moved = true;
            break;
        }
    }
}

// The block is in place, or in a new place when it feeds one placed in the
// same column (it moves on to the next one).
void CZNTReadPlacement::mf_Positioned(const CZNTBlockItem* block)
{
    const DocRect drawn = drawnRect(block);
    for (auto& [id, rect] : mC_Positioned)
        if (id == block->mfi_GetId())
            rect = drawn;
    mC_Positioned.append({block->mfi_GetId(), drawn});
}

// A wire leaving an output pin runs on the pin's row into the channel right
// of it, and one coming to an input pin of the next column runs on that
// pin's row: rows a few units apart leave the two wires touching as drawn,
// one row has them run on one another. The block moves down until each of
// its wired input pins keeps clear of the rows of the output pins (the
// input slots' for the first column) one column left of it that do not
// feed it.
void CZNTReadPlacement::mf_KeepPinsOffFeedingRows(CZNTBlockItem* block, int depth)
{
    // The rows of the wired output pins one column left, with the pin
    // (block id x 1024 + pin), and the wired input pins of the block with
    // the pin feeding each.
    QList<std::pair<int, qint64>> feedingRows, wired;
    for (const auto& e : mr_Doc.mf_GetConnectItemsMap()) {
        const CZNTConnect* wire = e.value;
        if (!wire)
            continue;
        const qint64 source = qint64(wire->mfi_GetFromId()) * 1024 + wire->mfi_GetFromPinNum();
        if (wire->mfi_GetToId() == block->mfi_GetId())
            wired.append({wire->mfi_GetToPinNum(), source});
        const CZNTBlockItem* from = mr_Doc.mfpC_GetBlockItem(wire->mfi_GetFromId());
        if (from && from != block && mC_Depth.value(from->mfi_GetId(), -1) == depth - 1)
            feedingRows.append({from->mfC_GetPinPosition(wire->mfi_GetFromPinNum()).y(), source});
    }
    const auto tooClose = [&] {
        for (const auto& [pin, source] : std::as_const(wired))
            for (const auto& [row, pinFeeding] : std::as_const(feedingRows))
                if (const int apart = std::abs(block->mfC_GetPinPosition(int(pin)).y() - row); pinFeeding != source && apart < CZNTNetRouting::kClearance)
                    return true;
        return false;
    };
    const int step = mr_Doc.mfr_Grid().mfb_Snap() ? mr_Doc.mfr_Grid().mi_VertSpace : 1;
    const int top = block->mfC_GetRect().top;
    for (int shift = step; tooClose() && shift <= kMaxRowShift; shift += step) {
        const DocRect r = block->mfC_GetRect();
        mf_MoveTo(block, {r.left, top + shift});
        mf_ClearBelowPlaced(block);
    }
    if (tooClose())
        mf_MoveTo(block, {block->mfC_GetRect().left, top});
}

// The frame takes the block in, and the output slots stay right of it with
// the channel their wires need.
void CZNTReadPlacement::mf_FitFrame(CZNTBlockItem* block)
{
    CZNTFbdBaseRect* frame = mp_Sheet->mfpC_GetBaseRect();
    const DocRect drawn = drawnRect(block);
    int outputsLeft = INT_MAX;
    for (const CZNTFbdIoRect* slot : mp_Sheet->mf_GetIoRectList())
        if (slot && !slot->mfb_IsInputSlot())
            outputsLeft = std::min(outputsLeft, slot->mfC_GetRect().left);
    int grow = drawn.right + kFrameMargin - frame->mfC_GetRect().right;
    if (outputsLeft != INT_MAX)
        grow = std::max(grow, drawn.right + mfi_OutputClearance() - outputsLeft);
    if (grow > 0)
        mf_WidenSheet(grow);
    DocRect r = frame->mfC_GetRect();
    if (drawn.bottom > r.bottom) {
        r.bottom = drawn.bottom + kColumnGap;
        frame->mf_SetRect(r);
    }
}

void CZNTReadPlacement::mf_WidenSheet(int grow)
{
    CZNTFbdBaseRect* frame = mp_Sheet->mfpC_GetBaseRect();
    DocRect r = frame->mfC_GetRect();
    r.right += grow;
    frame->mf_SetRect(r);
    // The output slots stay at the frame's right edge, with their signals.
    for (CZNTFbdIoRect* slot : mp_Sheet->mf_GetIoRectList()) {
        if (!slot || slot->mfb_IsInputSlot())
            continue;
        DocRect s = slot->mfC_GetRect();
        s.left += grow;
        s.right += grow;
        slot->mf_SetRect(s);
        if (CZNTBlockItem* sig = mr_Doc.mfpC_GetBlockItem(slot->mfui_GetLetter(), slot->mfui_GetNumber()))
            sig->mf_SetRect(slot->mfC_GetItemRect());
    }
}

RoutingResult CZNTReadPlacement::mf_RouteWires()
{
    if (!mp_Sheet || !mp_Sheet->mfpC_GetBaseRect())
        return LayWiresWithRoom(mr_Doc, {});
    // Every block right of a crowded point moves right, the frame and the
    // output slots with them: the channels there get more tracks. A channel
    // grows again only while growing leaves fewer crowded points: where the
    // wires are crowded by what more columns do not help (a pin beside a
    // slot column), the drawing is laid once more at the most.
    ChannelGrowth growth;
    growth.apart = kChannelRoom;
    growth.step = kGrowStep;
    growth.most = kMaxGrow;
    growth.mostStalled = 1;
    growth.moves = [](const CZNTBlockItem* block) {
        return !(block->IsA() == TypeCode::Sig && isSlotLetter(block->mfui_GetDeviceLetter()));
    };
    growth.widen = [this](int grow) { mf_WidenSheet(grow); };
    return LayWiresWithRoom(mr_Doc, {{GrowChannels(mr_Doc, growth), RouteEffort::Rounds}});
}

// Channel d lies right of the blocks d columns right of the inputs (the
// last one before the output slots). An output's wires run through every
// channel from its block's to the ones of the blocks it feeds, also back to
// the left.
void CZNTReadPlacement::mf_SizeChannels()
{
    int deepest = 0;
    for (int depth : std::as_const(mC_Depth))
        deepest = std::max(deepest, depth);
    QHash<qint64, std::pair<int, int>> spans;
    for (const auto& e : mr_Doc.mf_GetConnectItemsMap()) {
        const CZNTConnect* wire = e.value;
        const CZNTBlockItem* to = wire ? mr_Doc.mfpC_GetBlockItem(wire->mfi_GetToId()) : nullptr;
        if (!to || !mC_Depth.contains(wire->mfi_GetFromId()))
            continue;
        const int from = mC_Depth.value(wire->mfi_GetFromId());
        const int target = mfb_IsOutput(to) ? deepest + 1 : mC_Depth.value(to->mfi_GetId(), -1);
        if (target < 0)
            continue;
        const qint64 key = qint64(wire->mfi_GetFromId()) * 1024 + wire->mfi_GetFromPinNum();
        const std::pair<int, int> span{std::max(0, std::min(from, target - 1)), std::max(from, target - 1)};
        const auto known = spans.constFind(key);
        spans.insert(key, known == spans.cend() ? span
                                                : std::pair{std::min(known->first, span.first), std::max(known->second, span.second)});
    }
    mC_Tracks = QList<int>(deepest + 1, 0);
    for (const auto& span : std::as_const(spans))
        for (int d = span.first; d <= span.second && d < int(mC_Tracks.size()); ++d)
            ++mC_Tracks[d];
    // The columns line up: each starts right of the widest block before it
    // and its channel.
    QList<int> widest(deepest + 1, 0);
    int inputsRight = kSeedLeft - kColumnGap;
    for (const auto& e : *mr_Doc.mf_GetBlockItemsMap()) {
        const CZNTBlockItem* block = e.value;
        if (!block || !mC_Depth.contains(block->mfi_GetId()))
            continue;
        const int depth = mC_Depth.value(block->mfi_GetId());
        const int width = drawnRect(block).right - block->mfC_GetRect().left;
        if (depth == 0)
            inputsRight = std::max(inputsRight, block->mfC_GetRect().right);
        else
            widest[depth] = std::max(widest[depth], width);
    }
    mC_ColumnLeft = QList<int>(deepest + 2, 0);
    mC_ColumnLeft[1] = inputsRight + mfi_Gap(0);
    for (int d = 1; d <= deepest; ++d)
        mC_ColumnLeft[d + 1] = std::max(mC_ColumnLeft[d], mfi_SeedLeft()) + widest[d] + mfi_Gap(d);
}

int CZNTReadPlacement::mfi_ColumnLeft(int depth, const CZNTBlockItem* source) const
{
    if (depth > 0 && depth < int(mC_ColumnLeft.size()))
        return mC_ColumnLeft[depth];
    return source->mfC_GetRect().right + mfi_Gap(depth - 1);
}

// The distance from a block to the column it feeds: the gap, and the
// channel when wires run through it.
int CZNTReadPlacement::mfi_Gap(int depth) const
{
    const int tracks = depth >= 0 && depth < int(mC_Tracks.size()) ? mC_Tracks[depth] : 0;
    return kColumnGap + (tracks > 0 ? kChannelRoom + CZNTNetRouting::kTrackPitch * (tracks + 1) : 0);
}

// A new group starts right of the input slots, past the first channel.
int CZNTReadPlacement::mfi_SeedLeft() const
{
    return kSeedLeft + mfi_Gap(0) - kColumnGap;
}

int CZNTReadPlacement::mfi_OutputClearance() const
{
    const int tracks = mC_Tracks.isEmpty() ? 0 : mC_Tracks.last();
    return tracks > 0 ? mfi_Gap(int(mC_Tracks.size()) - 1) + kColumnGap : kFrameMargin;
}

void CZNTReadPlacement::mf_PlaceSignals()
{
    if (!mp_Sheet || !mp_Sheet->mfpC_GetBaseRect())
        return;
    // A first pass finds each block's column; the second leaves the channels
    // the wires between the columns need.
    const SheetLayout start(mr_Doc);
    mC_Tracks.clear();
    mC_ColumnLeft.clear();
    mf_PlaceAll();
    mf_SizeChannels();
    start.mf_Restore(mr_Doc);
    mf_PlaceAll();
}

void CZNTReadPlacement::mf_PlaceAll()
{
    mC_Placed.clear();
    mC_Column.clear();
    mC_Positioned.clear();
    mC_Depth.clear();
    mi_CurColumn = -1;
    mi_LowestBottom = mp_Sheet->mfpC_GetBaseRect()->mfC_GetRect().top + 70;
    QList<CZNTFbdIoRect*> slots = mp_Sheet->mf_GetIoRectList();
    std::sort(slots.begin(), slots.end(), [](const CZNTFbdIoRect* a, const CZNTFbdIoRect* b) {
        return std::make_pair(a->mfui_GetLetter(), a->mfui_GetNumber()) < std::make_pair(b->mfui_GetLetter(), b->mfui_GetNumber());
    });
    for (CZNTFbdIoRect* slot : slots)
        if (CZNTBlockItem* sig = mr_Doc.mfpC_GetBlockItem(slot->mfui_GetLetter(), slot->mfui_GetNumber())) {
            sig->mf_SetRect(slot->mfC_GetItemRect());
            slot->mf_SetIconPresent(true);
            if (slot->mfb_IsInputSlot())
                mC_Depth.insert(sig->mfi_GetId(), 0);
        }
    // Column 0: what the inputs feed ('I' sorts before 'J').
    for (CZNTFbdIoRect* slot : slots)
        if (slot->mfb_IsInputSlot())
            mf_PlaceFrom(0, mr_Doc.mfpC_GetBlockItem(slot->mfui_GetLetter(), slot->mfui_GetNumber()));
    mf_PlaceColumns();
}

void CZNTReadPlacement::mf_PlaceColumns()
{
    int column = 1;
    for (;;) {
        if (!mC_Column.isEmpty()) {
            const QList<int> sources = std::exchange(mC_Column, {});
            for (int id : sources)
                mf_PlaceFrom(column, mr_Doc.mfpC_GetBlockItem(id));
            ++column;
            continue;
        }
        CZNTBlockItem* seed = mfpC_NextSeedBlock();
        if (!seed)
            return;
        if (!mfb_IsOutput(seed)) {
            const DocRect r = seed->mfC_GetRect();
            mf_MoveTo(seed, {mfi_SeedLeft() + std::max(r.left, 0), r.top + mi_LowestBottom});
            mC_Depth.insert(seed->mfi_GetId(), 1);
            mf_Snap(seed);
            mf_FitFrame(seed);
            mi_LowestBottom = std::max(mi_LowestBottom, drawnRect(seed).bottom);
            mi_CurColumn = 1;
            mf_Positioned(seed);
        }
        mC_Column.append(seed->mfi_GetId());
        column = 0;
    }
}

void CZNTReadPlacement::mf_PlaceFrom(int column, CZNTBlockItem* source)
{
    if (!source)
        return;
    if (column != mi_CurColumn) {
        mi_CurColumn = column;
        mi_ColumnTop = source->mfC_GetRect().top;
    }
    mC_Placed.insert(source->mfi_GetId());
    for (const auto& e : mr_Doc.mf_GetConnectItemsMap()) {
        const CZNTConnect* wire = e.value;
        if (!wire || wire->mfi_GetFromId() != source->mfi_GetId())
            continue;
        CZNTBlockItem* target = mr_Doc.mfpC_GetBlockItem(wire->mfi_GetToId());
        if (!target || mfb_Known(target->mfi_GetId()))
            continue;
        if (mfb_IsOutput(target)) {
            mC_Placed.insert(target->mfi_GetId());
            continue;
        }
        const int depth = mC_Depth.value(source->mfi_GetId()) + 1;
        mC_Depth.insert(target->mfi_GetId(), depth);
        mf_MoveTo(target, {mfi_ColumnLeft(depth, source), mi_ColumnTop});
        mf_Snap(target);
        mf_ClearBelowPlaced(target);
        mf_KeepPinsOffFeedingRows(target, depth);
        mf_FitFrame(target);
        mi_ColumnTop = drawnRect(target).bottom;
        mi_LowestBottom = std::max(mi_LowestBottom, mi_ColumnTop);
        mC_Column.append(target->mfi_GetId());
        mf_Positioned(target);
    }
}

CZNTBlockItem* CZNTReadPlacement::mfpC_NextSeedBlock()
{
    QList<CZNTFbdIoRect*> slots = mp_Sheet->mf_GetIoRectList();
    std::sort(slots.begin(), slots.end(), [](const CZNTFbdIoRect* a, const CZNTFbdIoRect* b) {
        return std::make_pair(a->mfui_GetLetter(), a->mfui_GetNumber()) < std::make_pair(b->mfui_GetLetter(), b->mfui_GetNumber());
    });
    for (CZNTFbdIoRect* slot : slots)
        if (!slot->mfb_IsInputSlot())
            if (CZNTBlockItem* sig = mr_Doc.mfpC_GetBlockItem(slot->mfui_GetLetter(), slot->mfui_GetNumber());
                sig && !mC_Placed.contains(sig->mfi_GetId()))
                return sig;
    CZNTBlockItem* any = nullptr;
    for (const auto& e : *mr_Doc.mf_GetBlockItemsMap()) {
        CZNTBlockItem* block = e.value;
        // The display manager's blocks lie on no sheet.
        if (!block || mC_Placed.contains(block->mfi_GetId()) || block->mfi_GetWndId() == CFBDDoc::kDispManagerWndId)
            continue;
        bool fed = false;
        for (int pin = 0; pin < block->mfi_GetNoOfPins() && !fed; ++pin) {
            int id = 0;
            const CZNTPin* p = block->mfpC_GetPinObj(pin);
            fed = p && p->mfb_IsInputPin() && block->mfb_GetConnectDeviceId(pin, id);
        }
        if (!fed)
            return block;
        any = any ? any : block;
    }
    return any;
}

/*
 * Takes a snapshot of an FBD document's wires and block places and lays it back on the same wires
 * later. mfC_Take fills two maps, keyed by block id and by wire id. mfb_PutBack restores the whole
 * picture or changes nothing, while mf_PutBackStillOutputs decides output by output. Both compare
 * the document with the snapshot first, because a course only fits blocks that stand where they
 * stood, and both lay the courses before they set the wire ids the pins hold.
 */
#include "editor/undowirecourses.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/fbdhost.h"
#include "model/pin.h"

#include <algorithm>
#include <utility>

namespace {

// Null for no document and for one of another kind, so callers use the result as their test for a
// document with wires.
CZNTFbdHost* fbdHostOf(const CZNTDoc* doc)
{
    return doc && doc->IsA() == TypeCode::FbdDoc ? dynamic_cast<CZNTFbdHost*>(const_cast<CZNTDoc*>(doc)) : nullptr;
}

} // namespace

// The values follow the order in which ZNTWireCourse declares its fields. A field moved or added
// there must be matched here, or numbers of the same type trade places silently.
ZNTWireCourse ZNTWireCourse::mfo_Of(const CZNTConnect& wire)
{
    return {wire.mfp_GetPoints(),
            wire.mfi_GetParentWireId(),
            wire.mfC_GetSubWires(),
            wire.mfC_GetRect(),
            wire.mfi_GetDivisionRatioValue(),
            wire.mfC_GetStoredCorner(),
            wire.mfi_GetHorzMargin(),
            wire.mfi_GetVertMargin(),
            wire.mfi_GetTrackedSegment(),
            wire.mfb_GetMovedFlag()};
}

void ZNTWireCourse::mf_LayOn(CZNTConnect& wire) const
{
    wire.mfp_GetPoints() = points;
    wire.mf_SetParentWireId(parentId);
    // Runs over a copy, since deleting a branch changes the wire's own list. The present branches
    // go before the stored ones are added: a wire with 4 and 5 that once had 5 and 6 ends with 5
    // and 6.
    for (int id : QList<int>(wire.mfC_GetSubWires()))
        wire.mf_DeleteSubWire(id);
    for (int id : subWires)
        wire.mf_AddSubWire(id);
    wire.mf_SetRect(rect);
    wire.mf_SetDivisionRatio(ratio);
    wire.mf_SetStoredCorner(corner);
    wire.mf_SetMargins(horzMargin, vertMargin);
    wire.mf_SetTrackedSegment(trackSegment);
    wire.mf_SetMovedFlag(moved);
}

// The pointer leads into this snapshot's map, so it must not outlive the snapshot.
const ZNTWireCourse* CZNTWireCourses::mfp_CourseOf(int wireId) const
{
    const auto it = mC_Wires.find(wireId);
    return it == mC_Wires.end() ? nullptr : &it->second.course;
}

std::map<int, CZNTWireCourses::Block> CZNTWireCourses::blocksOf(const CZNTDoc* doc)
{
    std::map<int, Block> blocks;
    if (const CZNTBlockMap* map = doc->mf_GetBlockItemsMap())
        for (const auto& entry : *map) {
            Block& b = blocks[entry.key];
            b.rect = entry.value->mfC_GetRect();
            for (int i = 0; i < entry.value->mfi_GetNoOfPins(); ++i) {
                const CZNTPin* pin = entry.value->mfpC_GetPinObj(i);
                // A missing pin is entered as -1 too, so that the index in pinWires stays the pin
                // number.
                b.pinWires.push_back(pin ? pin->mfi_GetRawWireId() : -1);
            }
        }
    return blocks;
}

CZNTWireCourses CZNTWireCourses::mfC_Take(const CZNTDoc* doc)
{
    CZNTWireCourses taken;
    const CZNTFbdHost* host = fbdHostOf(doc);
    if (!host)
        return taken;
    taken.mC_Blocks = blocksOf(doc);
    for (const CZNTConnect* w : host->mf_GetConnectObjs())
        taken.mC_Wires[w->mfi_GetId()] = {w->mfi_GetFromId(), w->mfi_GetFromPinNum(), w->mfi_GetToId(),
                                          w->mfi_GetToPinNum(), ZNTWireCourse::mfo_Of(*w)};
    return taken;
}

// Needs an FBD document: the host is used untested. As the counts are equal and each present wire
// is found by its id, no stored wire can be missing.
bool CZNTWireCourses::mfb_SameWires(const CZNTDoc* doc) const
{
    const std::vector<CZNTConnect*> wires = fbdHostOf(doc)->mf_GetConnectObjs();
    if (wires.size() != mC_Wires.size())
        return false;
    for (const CZNTConnect* w : wires) {
        const auto it = mC_Wires.find(w->mfi_GetId());
        if (it == mC_Wires.end())
            return false;
        const Wire& was = it->second;
        if (was.fromId != w->mfi_GetFromId() || was.fromPin != w->mfi_GetFromPinNum() ||
            was.toId != w->mfi_GetToId() || was.toPin != w->mfi_GetToPinNum())
            return false;
    }
    return true;
}

bool CZNTWireCourses::mfb_PutBack(CZNTDoc* doc) const
{
    if (mfb_IsEmpty() || !fbdHostOf(doc) || !mfb_SameWires(doc))
        return false;
    // The blocks' places, and which pins hold a wire at all, must agree;
    // which wire of an output its pin holds follows the courses.
    const std::map<int, Block> now = blocksOf(doc);
    if (now.size() != mC_Blocks.size())
        return false;
    for (const auto& [id, block] : now) {
        const auto it = mC_Blocks.find(id);
        if (it == mC_Blocks.end() || it->second.rect != block.rect ||
            it->second.pinWires.size() != block.pinWires.size())
            return false;
        // Only held or free is compared: a pin that had wire 7 and now has 9 passes, one that now
        // has -1 fails.
        for (size_t i = 0; i < block.pinWires.size(); ++i)
            if ((it->second.pinWires[i] == -1) != (block.pinWires[i] == -1))
                return false;
    }
    // All tests are done before this first change. mfb_SameWires has matched the ids, so each
    // lookup finds its wire.
    for (const auto& [id, wire] : mC_Wires)
        wire.course.mf_LayOn(*doc->mfpC_GetConnectObj(id));
    const CZNTBlockMap* map = doc->mf_GetBlockItemsMap();
    for (const auto& [id, block] : mC_Blocks) {
        CZNTBlockItem* item = map->Lookup(quint16(id));
        for (size_t i = 0; i < block.pinWires.size(); ++i)
            if (CZNTPin* pin = item->mfpC_GetPinObj(int(i)))
                pin->mf_SetPinConnect(block.pinWires[i]);
    }
    return true;
}

// An output's wires run as one tree (its branches leave the first wire's
// course), so they go back together or not at all.
void CZNTWireCourses::mf_PutBackStillOutputs(CZNTDoc* doc, const std::vector<CZNTDrawObj*>& dragged) const
{
    const CZNTFbdHost* host = fbdHostOf(doc);
    const CZNTBlockMap* map = doc ? doc->mf_GetBlockItemsMap() : nullptr;
    if (!host || !map)
        return;
    // True only for a block known to both the snapshot and the document, with an unchanged
    // rectangle.
    const auto stands = [this, map](int id) {
        const auto was = mC_Blocks.find(id);
        const CZNTBlockItem* block = map->Lookup(quint16(id));
        return was != mC_Blocks.end() && block && block->mfC_GetRect() == was->second.rect;
    };
    using Output = std::pair<int, int>;
    std::map<Output, std::vector<CZNTConnect*>> now;
    for (CZNTConnect* wire : host->mf_GetConnectObjs())
        now[{wire->mfi_GetFromId(), wire->mfi_GetFromPinNum()}].push_back(wire);
    std::map<Output, size_t> then;
    for (const auto& [id, wire] : mC_Wires)
        ++then[{wire.fromId, wire.fromPin}];
    for (const auto& [output, wires] : now) {
        // An output without wires in the snapshot gets a count of 0 here and so fails. One that
        // had three wires and now has two fails as well, and both stay as they run.
        bool still = then[output] == wires.size() && stands(output.first);
        for (const CZNTConnect* wire : wires) {
            const auto was = mC_Wires.find(wire->mfi_GetId());
            still = still && was != mC_Wires.end() && was->second.fromId == output.first
                    && was->second.fromPin == output.second && was->second.toId == wire->mfi_GetToId()
                    && was->second.toPin == wire->mfi_GetToPinNum() && stands(wire->mfi_GetToId())
                    && std::find(dragged.begin(), dragged.end(), wire) == dragged.end();
        }
        if (!still)
            continue;
        // The at() calls cannot throw: the tests above found each wire and the source block in the
        // snapshot.
        for (CZNTConnect* wire : wires)
            mC_Wires.at(wire->mfi_GetId()).course.mf_LayOn(*wire);
        const std::vector<int>& pins = mC_Blocks.at(output.first).pinWires;
        // A negative pin number turns into a huge size_t and fails the range test.
        if (CZNTPin* pin = doc->mfpC_GetPinObj(output.first, output.second); pin && size_t(output.second) < pins.size())
            pin->mf_SetPinConnect(pins[size_t(output.second)]);
    }
    doc->UpdateAllViews();
}

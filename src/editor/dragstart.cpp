#include "editor/dragstart.h"

#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/fbdhost.h"
#include "model/pin.h"

#include <algorithm>
#include <unordered_set>

ZNTDragStart& ZNTDragStart::mfr_Current()
{
    static ZNTDragStart current;
    return current;
}

void ZNTDragStart::mf_Take(CZNTDoc* doc, const std::vector<CZNTDrawObj*>& objects)
{
    mf_Forget();
    if (!doc)
        return;
    mp_Doc = doc;
    mb_WasModified = doc->IsModified();
    for (CZNTDrawObj* obj : objects)
        if (obj)
            mC_Objects.push_back({obj, obj->mfC_GetRect()});
    if (const CZNTFbdHost* host = mfpC_FbdHostOf(doc)) {
        for (CZNTConnect* wire : host->mf_GetConnectObjs()) {
            mC_Wires.push_back(mfs_LayoutOf(wire));
            const CZNTPin* out = doc->mfpC_GetPinObj(wire->mfi_GetFromId(), wire->mfi_GetFromPinNum());
            mC_OutputWires[{wire->mfi_GetFromId(), wire->mfi_GetFromPinNum()}] = out ? out->mfi_GetRawWireId() : -1;
        }
        if (const CZNTBlockMap* blocks = doc->mf_GetBlockItemsMap())
            for (const auto& entry : *blocks)
                mC_Blocks[entry.key] = entry.value->mfC_GetRect();
    }
    // New wires take their columns in turn; a drag that changes nothing
    // leaves the turn where it was.
    mi_RatioIndex = CZNTConnect::mi_RatioIndex;
}

void ZNTDragStart::mf_Step(const std::vector<CZNTDrawObj*>& present)
{
    if (mp_Doc && mfb_AllBack(present))
        mf_PutBackWires();
}

bool ZNTDragStart::mfb_End(const std::vector<CZNTDrawObj*>& present)
{
    const bool back = mp_Doc && mfb_AllBack(present);
    if (back) {
        mf_PutBackWires();
        mp_Doc->SetModifiedFlag(mb_WasModified);
        mp_Doc->UpdateAllViews();
    } else if (mp_Doc) {
        mf_PutBackStillOutputs(present);
    }
    mf_Forget();
    return back;
}

void ZNTDragStart::mf_Forget()
{
    mp_Doc = nullptr;
    mC_Objects.clear();
    mC_Wires.clear();
    mC_Blocks.clear();
    mC_OutputWires.clear();
}

ZNTDragStart::WireLayout ZNTDragStart::mfs_LayoutOf(CZNTConnect* wire)
{
    return {wire,
            wire->mfC_GetRect(),
            wire->mfp_GetPoints(),
            wire->mfi_GetParentWireId(),
            wire->mfC_GetSubWires(),
            wire->mfi_GetHorzMargin(),
            wire->mfi_GetVertMargin(),
            wire->mfC_GetStoredCorner(),
            wire->mfi_GetDivisionRatioValue(),
            wire->mfb_GetMovedFlag(),
            wire->mfi_GetFromId(),
            wire->mfi_GetFromPinNum(),
            wire->mfi_GetToId(),
            wire->mfi_GetToPinNum()};
}

bool ZNTDragStart::mfb_AllBack(const std::vector<CZNTDrawObj*>& present) const
{
    const auto holds = [&present](const CZNTDrawObj* obj) {
        return std::find(present.begin(), present.end(), obj) != present.end();
    };
    // An object the view no longer holds may be gone: it is not looked at.
    if (!std::all_of(mC_Objects.begin(), mC_Objects.end(),
                     [&holds](const Held& h) { return holds(h.obj) && h.obj->mfC_GetRect() == h.rect; }))
        return false;
    // A dragged wire segment is back when its own points are.
    return std::all_of(mC_Wires.begin(), mC_Wires.end(),
                       [&holds](const WireLayout& w) { return !holds(w.wire) || w.wire->mfp_GetPoints() == w.points; });
}

void ZNTDragStart::mf_PutBackWires() const
{
    const CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc);
    if (!host)
        return;
    // Only a wire the sheet still holds is touched.
    const std::vector<CZNTConnect*> held = host->mf_GetConnectObjs();
    const std::unordered_set<const CZNTConnect*> now(held.begin(), held.end());
    std::vector<const WireLayout*> kept;
    for (const WireLayout& w : mC_Wires)
        if (now.count(w.wire))
            kept.push_back(&w);
    // The course first, with no parent (a route laid out also sets the
    // ends the wire remembers); the tree of branches after, in its order.
    for (const WireLayout* w : kept)
        mfs_Lay(*w);
    for (const WireLayout* w : kept)
        mfs_LayBranches(*w);
    CZNTConnect::mi_RatioIndex = mi_RatioIndex;
}

void ZNTDragStart::mfs_Lay(const WireLayout& w)
{
    w.wire->mf_SetRoute(w.points, -1);
    w.wire->mf_SetRect(w.rect);
    w.wire->mf_SetMargins(w.horzMargin, w.vertMargin);
    w.wire->mf_SetStoredCorner(w.corner);
    w.wire->mf_SetDivisionRatio(w.ratio);
    w.wire->mf_SetMovedFlag(w.moved);
}

void ZNTDragStart::mfs_LayBranches(const WireLayout& w)
{
    w.wire->mf_SetParentWireId(w.parentId);
    for (int id : QList<int>(w.wire->mfC_GetSubWires()))
        w.wire->mf_DeleteSubWire(id);
    for (int id : w.subWires)
        w.wire->mf_AddSubWire(id);
}

// An output's wires run as one tree (its branches leave the first wire's
// course), so they go back together, and only when every block they join
// stands where it stood and the output has the same wires as at the press.
void ZNTDragStart::mf_PutBackStillOutputs(const std::vector<CZNTDrawObj*>& present) const
{
    const CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc);
    const CZNTBlockMap* blocks = mp_Doc->mf_GetBlockItemsMap();
    if (!host || !blocks)
        return;
    const auto stands = [this, blocks](int id) {
        const auto was = mC_Blocks.find(id);
        const CZNTBlockItem* block = blocks->Lookup(quint16(id));
        return was != mC_Blocks.end() && block && block->mfC_GetRect() == was->second;
    };
    using Output = std::pair<int, int>;
    std::map<Output, std::vector<const CZNTConnect*>> now;
    for (const CZNTConnect* wire : host->mf_GetConnectObjs())
        now[{wire->mfi_GetFromId(), wire->mfi_GetFromPinNum()}].push_back(wire);
    std::map<Output, std::vector<const WireLayout*>> then;
    for (const WireLayout& w : mC_Wires)
        then[{w.fromId, w.fromPin}].push_back(&w);
    for (const auto& [output, layouts] : then) {
        const std::vector<const CZNTConnect*>& wires = now[output];
        bool still = wires.size() == layouts.size() && stands(output.first);
        for (const WireLayout* w : layouts)
            still = still && std::find(wires.begin(), wires.end(), w->wire) != wires.end() && w->toId == w->wire->mfi_GetToId()
                    && w->toPin == w->wire->mfi_GetToPinNum() && stands(w->toId)
                    && std::find(present.begin(), present.end(), w->wire) == present.end();
        if (!still)
            continue;
        for (const WireLayout* w : layouts)
            mfs_Lay(*w);
        for (const WireLayout* w : layouts)
            mfs_LayBranches(*w);
        if (CZNTPin* pin = mp_Doc->mfpC_GetPinObj(output.first, output.second))
            pin->mf_SetPinConnect(mC_OutputWires.at(output));
    }
    mp_Doc->UpdateAllViews();
}

#include "editor/dragstart.h"

#include "model/connect.h"
#include "model/doc.h"
#include "model/fbdhost.h"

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
    if (const CZNTFbdHost* host = mfpC_FbdHostOf(doc))
        for (CZNTConnect* wire : host->mf_GetConnectObjs())
            mC_Wires.push_back(mfs_LayoutOf(wire));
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
    }
    mf_Forget();
    return back;
}

void ZNTDragStart::mf_Forget()
{
    mp_Doc = nullptr;
    mC_Objects.clear();
    mC_Wires.clear();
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
            wire->mfb_GetMovedFlag()};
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
    for (const WireLayout* w : kept) {
        w->wire->mf_SetRoute(w->points, -1);
        w->wire->mf_SetParentWireId(w->parentId);
        w->wire->mf_SetRect(w->rect);
        w->wire->mf_SetMargins(w->horzMargin, w->vertMargin);
        w->wire->mf_SetStoredCorner(w->corner);
        w->wire->mf_SetDivisionRatio(w->ratio);
        w->wire->mf_SetMovedFlag(w->moved);
        for (int id : QList<int>(w->wire->mfC_GetSubWires()))
            w->wire->mf_DeleteSubWire(id);
        for (int id : w->subWires)
            w->wire->mf_AddSubWire(id);
    }
    CZNTConnect::mi_RatioIndex = mi_RatioIndex;
}

#include "editor/dragstart.h"

#include "model/connect.h"
#include "model/doc.h"
#include "model/fbdhost.h"

#include <algorithm>

void ZNTDragStart::mf_Take(CZNTDoc* doc, const std::vector<CZNTDrawObj*>& objects, CZNTWireCourses wires)
{
    mf_Forget();
    if (!doc)
        return;
    mp_Doc = doc;
    mb_WasModified = doc->IsModified();
    mu_Changes = doc->mfu_GetChangeCount();
    for (CZNTDrawObj* obj : objects)
        if (obj)
            mC_Objects.push_back({obj, obj->mfC_GetRect()});
    mC_Wires = std::move(wires);
    mC_Places = ZNTObjectPlaces::mfC_Take(doc);
    // New wires take their columns in turn; a drag that changes nothing
    // leaves the turn where it was.
    mi_RatioIndex = doc->mfr_WireTurn().mfi_Index();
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
        // The program is as unchanged as the press found it: no edit for
        // the undo store to take or to forget.
        mp_Doc->mf_RestoreModifiedState({mb_WasModified, mu_Changes});
        mp_Doc->UpdateAllViews();
    } else if (mp_Doc && mfb_AllHeld(present)) {
        // Only a drag of the objects this view still holds: a record left
        // from another program's press is not followed into its document.
        mC_Wires.mf_PutBackStillOutputs(mp_Doc, present);
    }
    mf_Forget();
    return back;
}

bool ZNTDragStart::mfb_GiveUp(CZNTDoc* doc)
{
    bool back = false;
    if (mp_Doc && mp_Doc == doc) {
        back = mC_Places.mfb_PutBack(mp_Doc);
        mf_PutBackWires();
        // Objects that came or went on the way (a signal taken out of its
        // slot) leave a change the places cannot tell: the program stays
        // modified then.
        if (back)
            mp_Doc->mf_RestoreModifiedState({mb_WasModified, mu_Changes});
        mp_Doc->UpdateAllViews();
    }
    mf_Forget();
    return back;
}

void ZNTDragStart::mf_Forget()
{
    mp_Doc = nullptr;
    mC_Objects.clear();
    mC_Wires = {};
    mC_Places = {};
}

bool ZNTDragStart::mfb_AllHeld(const std::vector<CZNTDrawObj*>& present) const
{
    return !mC_Objects.empty() && std::all_of(mC_Objects.begin(), mC_Objects.end(), [&present](const Held& h) {
        return std::find(present.begin(), present.end(), h.obj) != present.end();
    });
}

bool ZNTDragStart::mfb_AllBack(const std::vector<CZNTDrawObj*>& present) const
{
    const auto holds = [&present](const CZNTDrawObj* obj) {
        return std::find(present.begin(), present.end(), obj) != present.end();
    };
    // An object the view no longer holds may be gone: it is not looked at.
    const auto isBack = [](const Held& h) { return h.obj->mfC_GetRect() == h.rect; };
    if (!std::all_of(mC_Objects.begin(), mC_Objects.end(), [&](const Held& h) { return holds(h.obj) && isBack(h); }))
        return false;
    // A dragged wire segment is back when its own points are.
    const CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc);
    if (!host)
        return true;
    for (const CZNTConnect* wire : host->mf_GetConnectObjs())
        if (const ZNTWireCourse* course = mC_Wires.mfp_CourseOf(wire->mfi_GetId()))
            if (holds(wire) && wire->mfp_GetPoints() != course->points)
                return false;
    return true;
}

void ZNTDragStart::mf_PutBackWires() const
{
    const CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc);
    if (!host)
        return;
    // Only a wire the sheet still holds is touched. The course first, with
    // no parent (a route laid out also sets the ends the wire remembers);
    // the tree of branches after, in its order.
    for (CZNTConnect* wire : host->mf_GetConnectObjs()) {
        const ZNTWireCourse* course = mC_Wires.mfp_CourseOf(wire->mfi_GetId());
        if (!course)
            continue;
        wire->mf_SetRoute(course->points, -1);
        wire->mf_SetParentWireId(course->parentId);
        wire->mf_SetRect(course->rect);
        wire->mf_SetMargins(course->horzMargin, course->vertMargin);
        wire->mf_SetStoredCorner(course->corner);
        wire->mf_SetDivisionRatio(course->ratio);
        wire->mf_SetMovedFlag(course->moved);
        for (int id : QList<int>(wire->mfC_GetSubWires()))
            wire->mf_DeleteSubWire(id);
        for (int id : course->subWires)
            wire->mf_AddSubWire(id);
    }
    mp_Doc->mfr_WireTurn().mf_SetIndex(mi_RatioIndex);
}

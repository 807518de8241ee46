// Images keep their shape while their members are dragged: a member left
// outside the sheet takes every image it belongs to back, and otherwise
// the members are laid out again around the right and bottom of their
// union, as they stood at the press. Members snapping to the grid one by
// one would else drift apart.
#include "editor/hmiview.h"

#include "editor/imagelibrary.h"
#include "model/drawobj.h"
#include "model/imagegroup.h"
#include "model/ole.h"
#include "model/shape.h"

#include <algorithm>
#include <climits>

namespace {

// Right and bottom of the union of the selected image members; FALSE when
// no selected object belongs to an image.
bool unionCorner(const std::vector<CZNTDrawObj*>& selection, int& right, int& bottom)
{
    right = bottom = INT_MIN;
    for (const CZNTDrawObj* obj : selection)
        if (obj->mfi_GetImageGroup() != -1) {
            const DocRect r = obj->mfC_GetRect().Normalized();
            right = std::max(right, r.right);
            bottom = std::max(bottom, r.bottom);
        }
    return right != INT_MIN;
}

} // namespace

void CHMIView::mf_RecordGroupPress(ZNTSelectionMove& move) const
{
    move.groupMembers.clear();
    int right = 0, bottom = 0;
    if (!unionCorner(mC_SelectionList, right, bottom))
        return;
    for (const CZNTDrawObj* obj : mC_SelectionList)
        if (obj->mfi_GetImageGroup() != -1) {
            const DocRect r = obj->mfC_GetRect();
            const DocRect n = r.Normalized();
            move.groupMembers.push_back({obj->mfi_GetId(), obj->IsA(), r, right - n.right, bottom - n.bottom});
        }
}

bool CHMIView::mfb_SendGroupsBack()
{
    // An object carrying an image number that ended off the sheet, or that
    // its own release put back, takes back every image holding it.
    bool collected = false;
    std::vector<CZNTImageGroup*> back;
    for (CZNTDrawObj* obj : mC_SelectionList) {
        if (obj->mfi_GetImageGroup() == -1)
            continue;
        const auto* shape = dynamic_cast<const CZNTShape*>(obj);
        const auto* ole = dynamic_cast<const CZNTOle*>(obj);
        if (!obj->mfb_IsOutOfBaseRect() && !(shape && shape->mfb_IsPutBack()) && !(ole && ole->mfb_IsSentBack()))
            continue;
        collected = true;
        for (CZNTImageGroup* group : mpC_ImageLibrary->mfC_GroupsOf(obj))
            if (std::find(back.begin(), back.end(), group) == back.end())
                back.push_back(group);
    }
    for (CZNTImageGroup* group : back)
        for (CZNTDrawObj* m : group->mC_Members)
            if (ZNTObjectDrag* drag = mfp_DragOf(m)) {
                DocRect r = m->mfC_GetRect();
                r.OffsetRect(drag->down - drag->last);
                m->mf_MoveTo(r, this);
                drag->last = drag->down;
                drag->handleMoved = false;
            }
    // Images sent back are no change the guard would see; the store goes
    // all the same, as after any move sent back.
    if (!back.empty())
        mf_ClearUndoBuffer();
    return collected;
}

void CHMIView::mf_ReplaceGroupMembers(bool sentBack)
{
    int right = 0, bottom = 0;
    ZNTSelectionMove* move = mfp_InFlight<ZNTSelectionMove>();
    if (!move || move->groupMembers.empty() || !unionCorner(mC_SelectionList, right, bottom))
        return;
    const std::vector<ZNTSelectionMove::GroupMember>& pressed = move->groupMembers;
    for (CZNTDrawObj* obj : mC_SelectionList) {
        if (obj->mfi_GetImageGroup() == -1)
            continue;
        const auto at = std::find_if(pressed.begin(), pressed.end(), [obj](const ZNTSelectionMove::GroupMember& p) {
            return p.id == obj->mfi_GetId() && p.type == obj->IsA();
        });
        if (at == pressed.end())
            continue;
        DocRect r = sentBack ? at->rect : obj->mfC_GetRect();
        if (!sentBack) {
            // A line keeps its direction: the whole rectangle shifts.
            const DocRect n = r.Normalized();
            r.OffsetRect(QPoint(right - at->toRight - n.right, bottom - at->toBottom - n.bottom));
        }
        if (r == obj->mfC_GetRect())
            continue;
        const QPoint from = obj->mfC_GetRect().TopLeft();
        obj->mf_MoveTo(r, this);
        // The laying out is part of the member's move: Undo takes it back too.
        if (ZNTObjectDrag* drag = mfp_DragOf(obj); drag && !sentBack)
            drag->mf_NoteOwnStep(drag->last, obj->mfC_GetRect().TopLeft() - from);
    }
    move->groupMembers.clear();
}

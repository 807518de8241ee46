/*
 * Brings the image library's groups in line with a schematic document after a playback. Groups
 * that lost a member from the document are removed first; then objects the store records as
 * present again are grouped anew by the image group number they still carry. Views without an
 * image library are left alone.
 */
#include "editor/undoimagegroups.h"

#include "editor/hmiview.h"
#include "editor/imagelibrary.h"
#include "editor/undobuffer.h"
#include "kinds/typecodes.h"
#include "model/hmidoc.h"
#include "model/imagegroup.h"

#include <map>
#include <vector>

namespace {

CZNTImageLibrary* libraryOf(CZNTView* view)
{
    auto* schematic = qobject_cast<CHMIView*>(view);
    return schematic ? schematic->mfpC_GetImageLibrary() : nullptr;
}

bool isInDocument(const CHMIDoc* hmi, const CZNTDrawObj* obj)
{
    const int id = obj->mfi_GetId();
    // Pointers are compared because finding some object under the id does not prove it is this
    // one.
    return hmi->mfpC_GetShape(id) == obj || dynamic_cast<CZNTDrawObj*>(hmi->mfpC_GetOleObj(id)) == obj;
}

} // namespace

namespace kal::editor {

void mf_SettleImageGroups(CZNTView* view)
{
    CZNTImageLibrary* library = libraryOf(view);
    auto* hmi = dynamic_cast<CHMIDoc*>(view->GetDocument());
    if (!library || !hmi)
        return;
    const int last = hmi->mfr_ProgramData().mi_NextImageGroupId;
    for (int number = 1; number <= last; ++number)
        if (CZNTImageGroup* group = library->mfpC_GetGroup(number))
            for (const CZNTDrawObj* member : group->mC_Members)
                if (!isInDocument(hmi, member)) {
                    library->mfb_RemoveGroup(number);
                    // One absent member settles it, and the member list must not be read on after
                    // its group was removed.
                    break;
                }
    // What a playback brought back is what the store now records.
    const CZNTUndoBuffer* store = view->mfpC_GetUndoBuffer();
    // An undone deletion or a redone addition. A fresh addition passes too, but mfb_IsMember below
    // skips objects that already have their group.
    const bool restored = (store->mfi_GetAction() == CZNTUndoBuffer::Delete && store->mfb_CanRedo())
                          || (store->mfi_GetAction() == CZNTUndoBuffer::Add && store->mfb_CanUndo());
    if (!restored)
        return;
    // Gathers members by group, highest number first: objects carrying 4, 7 and 4 give group 7
    // with one member, then group 4 with two.
    std::map<int, std::vector<CZNTDrawObj*>, std::greater<int>> byImage;
    for (const CZNTUndoRecord& record : store->mfC_Records()) {
        if (record.mi_Kind != TypeCode::Shape && record.mi_Kind != TypeCode::Ole)
            continue;
        CZNTDrawObj* obj = record.mi_Kind == TypeCode::Shape ? hmi->mfpC_GetShape(record.mi_Id)
                                                             : dynamic_cast<CZNTDrawObj*>(hmi->mfpC_GetOleObj(record.mi_Id));
        if (obj && obj->mfi_GetImageGroup() > 0 && !library->mfb_IsMember(obj))
            byImage[obj->mfi_GetImageGroup()].push_back(obj);
    }
    for (auto& [number, members] : byImage) {
        auto* group = new CZNTImageGroup;
        group->mC_Members = members;
        library->mf_AddGroup(group);
    }
}

} // namespace kal::editor

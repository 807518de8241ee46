// The pin comments a user-function block shows come from the blocks wired
// to it; when a block's comment or parameters change, the user functions
// on both ends of its wires take them again.
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/pin.h"
#include "model/userfunc.h"

#include <set>
#include <vector>

namespace {

// The blocks at the to ends of a wire and, through every branch, of its
// branch wires.
void collectFedBlocks(const CZNTDoc* doc, const CZNTConnect* wire, std::set<const CZNTConnect*>& seen,
                      std::vector<CZNTBlockItem*>& out)
{
    if (!wire || !seen.insert(wire).second)
        return;
    if (CZNTBlockItem* to = doc->mfpC_GetBlockItem(wire->mfi_GetToId()))
        out.push_back(to);
    for (int sub : wire->mfC_GetSubWires())
        collectFedBlocks(doc, doc->mfpC_GetConnectObj(sub), seen, out);
}

} // namespace

void CZNTBlockItem::mf_UpdateUserFuncComments()
{
    CZNTDoc* doc = mp_Doc;
    if (!doc || doc->IsA() != TypeCode::FbdDoc || !doc->mfb_IsEditMode())
        return;
    std::vector<CZNTBlockItem*> wired;
    std::set<const CZNTConnect*> seen;
    for (int i = 0; i < mfi_GetNoOfPins(); ++i) {
        const CZNTPin* pin = mfpC_GetPinObj(i);
        const CZNTConnect* wire = pin ? doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId()) : nullptr;
        if (!wire)
            continue;
        if (!pin->mfb_IsInputPin()) {
            collectFedBlocks(doc, wire, seen, wired);
        } else if (CZNTBlockItem* from = doc->mfpC_GetBlockItem(wire->mfi_GetFromId())) {
            wired.push_back(from);
        }
    }
    std::set<CZNTBlockItem*> done;
    for (CZNTBlockItem* block : wired)
        if (block != this && block->IsA() == TypeCode::UserFunc && done.insert(block).second)
            static_cast<CZNTUserFunc*>(block)->mf_UpdatePinComments();
}

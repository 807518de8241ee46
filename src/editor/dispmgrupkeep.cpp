// The display manager's cells follow the blocks they show: a changed block
// hands its cells to its replacement, a removed one leaves them empty.
#include "editor/zntview.h"

#include "model/blockitem.h"
#include "model/comninput.h"
#include "model/dispmgrcell.h"
#include "model/doc.h"

namespace {

// Walks the document's live block map, so `visit` may change a cell but must not add or remove
// blocks. A missing document or map means no visits.
template <typename Visit>
void forEachCell(CZNTDoc* doc, Visit visit)
{
    CZNTBlockMap* blocks = doc ? doc->mf_GetBlockItemsMap() : nullptr;
    if (!blocks)
        return;
    for (const auto& entry : *blocks)
        if (entry.value && entry.value->mfi_GetWndId() == CZNTDisplayManagerCell::kWndId)
            if (auto* cell = dynamic_cast<CZNTDisplayManagerCell*>(entry.value))
                visit(*cell);
}

} // namespace

// Cells are matched by the letter and number of `old`, which must therefore still be alive and
// know its document. When B5 gives way to B9, a cell showing B5 is set to B9; without `connect` or
// without a replacement its details are all set to 0.
void CZNTView::mf_RelinkDisplayManagerDPs(CZNTBlockItem* old, CZNTBlockItem* replacement, int connect)
{
    if (!old)
        return;
    forEachCell(old->mfpC_GetDocument(), [&](CZNTDisplayManagerCell& cell) {
        unsigned letter = 0, number = 0;
        int kind = 0;
        cell.mf_GetShownDevice(letter, number, kind);
        if (letter != old->mfui_GetDeviceLetter() || number != old->mfui_GetDeviceNo())
            return;
        if (connect && replacement)
            cell.mf_SetConDetailsofDP(int(replacement->mfui_GetDeviceLetter()), int(replacement->mfui_GetDeviceNo()), 0, 1);
        else
            cell.mf_SetConDetailsofDP(0, 0, 0, 0);
    });
}

// `block` only leads to the document: the cells looked at are not just those showing it. A cell
// with no number or with a kind already set is left alone, as is one whose device the document
// does not hold.
void CZNTView::mf_ConnectDisplayManagerDPs(CZNTBlockItem* block)
{
    CZNTDoc* doc = block ? block->mfpC_GetDocument() : nullptr;
    forEachCell(doc, [&](CZNTDisplayManagerCell& cell) {
        unsigned letter = 0, number = 0;
        int kind = 0;
        cell.mf_GetShownDevice(letter, number, kind);
        if (number == 0 || kind != 0)
            return;
        if (const CZNTBlockItem* device = doc->mfpC_GetBlockItem(letter, number))
            cell.mf_SetConDetailsofDP(int(letter), int(number), CZNTComnInput::mfi_GetDefaultIVal(device), 1);
    });
}

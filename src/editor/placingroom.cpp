// A palette item's room on the frame, measured on a trial item that never
// enters the document: a press that the end of the placing would refuse is
// refused at once, so nothing is drawn and then taken away again and no
// number is used up.
#include "editor/placingroom.h"

#include "blocks/factory/blockfactory.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/messages.h"

#include <memory>

namespace kal::editor {

bool mfb_PaletteItemHasRoom(CZNTViewServices* view, CZNTDoc* doc, int wndId, int paletteId, QPoint p)
{
    // The size of an item does not depend on its device letter or number.
    const std::unique_ptr<CZNTDrawObj> trial(kal::factory::mfpC_CreatePaletteObject(paletteId, p, 'B', 1, doc));
    auto* item = dynamic_cast<CZNTBlockItem*>(trial.get());
    if (!item)
        return true; // the placing itself reports what cannot be made
    item->mf_SetWndId(wndId);
    const bool fbd = doc->IsA() == TypeCode::FbdDoc;
    // A signal's own slot test may put it into the slot: only a block's
    // icon is asked to keep off the slots here.
    if (fbd && item->IsA() != TypeCode::Sig && item->mfb_IsInIoRect(view))
        return false; // the slot test has said why
    if (!item->mfb_IsOutOfBaseRect())
        return true;
    kal::model::ShowError(fbd ? 13068 : 13082);
    return false;
}

} // namespace kal::editor

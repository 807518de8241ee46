#include "wizard/apply/designresult.h"

#include "model/fbddoc.h"
#include "wizard/model/blockset.h"
#include "wizard/model/specialsig.h"
#include "wizard/model/wizblockitem.h"

namespace kal::wizard {

bool ApplyDesignResult(CWizBlockSet& design)
{
    auto* doc = dynamic_cast<CFBDDoc*>(design.GetDocument());
    if (!doc)
        return false;
    CWizSpecialSigMap specials;
    CWizBlockItemMap items;
    design.MakeSpecialSigInfo(specials);
    // Items taken over unchanged, existing devices and items outside the
    // circuit are not the document's business.
    for (int flag : {CWizBlockItem::Changed, CWizBlockItem::Delete, CWizBlockItem::New})
        design.GetCircuitMap()->CollectByFlag(flag, &items);
    // Special signals travel only as records.
    items.RemoveSpecialSigs();
    if (items.IsEmpty() && specials.empty())
        return false;
    doc->mfb_ChangePrograms(items, specials);
    return true;
}

} // namespace kal::wizard

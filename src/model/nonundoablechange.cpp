/*
 * Notes the change counts of a document and its partner on construction, and at the finish empties
 * both documents' undo stores if either count differs; a missing document counts as 0.
 */
#include "model/nonundoablechange.h"

#include "model/doc.h"
#include "model/viewservices.h"

namespace {

unsigned changesOf(const CZNTDoc* doc)
{
    return doc ? doc->mfu_GetChangeCount() : 0;
}

} // namespace

void EmptyProgramUndoStores(CZNTDoc* doc)
{
    if (!doc)
        return;
    for (CZNTDoc* d : {doc, doc->mfpC_GetPartnerDoc()})
        if (d)
            for (CZNTViewServices* view : d->mf_GetViews())
                view->mf_ClearUndoBuffer();
}

ZNTNonUndoableChange::ZNTNonUndoableChange(CZNTDoc* doc)
    : mp_Doc(doc), mu_Changes(changesOf(doc)), mu_PartnerChanges(changesOf(doc ? doc->mfpC_GetPartnerDoc() : nullptr))
{
}

void ZNTNonUndoableChange::mf_Finish(CZNTDoc* now) const
{
    // The pointers are compared before mp_Doc is read through, since a change that closed the
    // program may have destroyed that document.
    if (!mp_Doc || now != mp_Doc)
        return;
    if (changesOf(mp_Doc) != mu_Changes || changesOf(mp_Doc->mfpC_GetPartnerDoc()) != mu_PartnerChanges)
        EmptyProgramUndoStores(mp_Doc);
}

#include "model/editguard.h"

#include "model/doc.h"
#include "model/viewservices.h"

#include <algorithm>

namespace {

unsigned changesOf(const CZNTDoc* doc)
{
    return doc ? doc->mfu_GetChangeCount() : 0;
}

template <class Visit>
void forEachView(CZNTDoc* doc, const Visit& visit)
{
    for (CZNTDoc* d : {doc, doc->mfpC_GetPartnerDoc()})
        if (d)
            for (CZNTViewServices* view : d->mf_GetViews())
                visit(view);
}

} // namespace

void EmptyProgramUndoStores(CZNTDoc* doc)
{
    if (doc)
        forEachView(doc, [](CZNTViewServices* view) { view->mf_ClearUndoBuffer(); });
}

ZNTEditGuard::ZNTEditGuard(CZNTDoc* doc)
    : mp_Doc(doc), mC_Modified(mfC_ModifiedOf(doc)),
      mC_PartnerModified(mfC_ModifiedOf(doc ? doc->mfpC_GetPartnerDoc() : nullptr))
{
    if (doc)
        forEachView(doc, [this](const CZNTViewServices* view) { mC_Stores.push_back({view, view->mfu_UndoRevision()}); });
}

bool ZNTEditGuard::mfb_Changed() const
{
    return changesOf(mp_Doc) != mC_Modified.changes
           || changesOf(mp_Doc->mfpC_GetPartnerDoc()) != mC_PartnerModified.changes;
}

void ZNTEditGuard::mf_PutBackModifiedState() const
{
    if (!mp_Doc)
        return;
    mf_PutBack(mp_Doc, mC_Modified);
    mf_PutBack(mp_Doc->mfpC_GetPartnerDoc(), mC_PartnerModified);
}

ZNTEditGuard::Modified ZNTEditGuard::mfC_ModifiedOf(const CZNTDoc* doc)
{
    return doc ? Modified{doc->IsModified(), doc->mfu_GetChangeCount()} : Modified{};
}

void ZNTEditGuard::mf_PutBack(CZNTDoc* doc, const Modified& state)
{
    if (doc)
        doc->mf_RestoreModifiedState({state.modified, state.changes});
}

std::vector<CZNTViewServices*> ZNTEditGuard::mfC_TouchedStores() const
{
    std::vector<CZNTViewServices*> touched;
    forEachView(mp_Doc, [this, &touched](CZNTViewServices* view) {
        const auto noted = std::find_if(mC_Stores.begin(), mC_Stores.end(), [view](const Store& s) { return s.view == view; });
        if (noted == mC_Stores.end() || noted->revision != view->mfu_UndoRevision())
            touched.push_back(view);
    });
    return touched;
}

void ZNTEditGuard::mf_Finish(CZNTDoc* now) const
{
    if (!mp_Doc || now != mp_Doc)
        return;
    const std::vector<CZNTViewServices*> touched = mfC_TouchedStores();
    if (mfb_Changed()) {
        if (touched.empty())
            EmptyProgramUndoStores(mp_Doc);
        return;
    }
    for (CZNTViewServices* view : touched)
        view->mf_ClearUndoBuffer();
}

/*
 * Notes the change counts and standing undo steps of a program's two documents when an edit
 * begins, reads them again when it ends, and lets the difference decide which undo stores are
 * cleared. The constructor takes the first readings; mf_Finish has mfe_Decide compare and act,
 * then records the outcome in the program's data. The noted view pointers are only compared, not
 * followed, so a view may go away during the edit.
 */
#include "model/editguard.h"

#include "model/doc.h"
#include "model/programdata.h"
#include "model/viewservices.h"

#include <algorithm>
#include <utility>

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

ZNTEditGuard::ZNTEditGuard(CZNTDoc* doc, ZNTEditName edit)
    : mp_Doc(doc), mC_Edit(edit),
      mu_OutcomesBefore(doc ? doc->mfr_ProgramData().mC_EditOutcomes.mfu_Count() : 0),
      mC_Modified(mfC_ModifiedOf(doc)),
      mC_PartnerModified(mfC_ModifiedOf(doc ? doc->mfpC_GetPartnerDoc() : nullptr))
{
    if (doc)
        forEachView(doc, [this](const CZNTViewServices* view) { mC_Stores.push_back({view, view->mfu_StandingUndoStep()}); });
}

bool ZNTEditGuard::mfb_Changed() const
{
    return changesOf(mp_Doc) != mC_Modified.changes
           || changesOf(mp_Doc->mfpC_GetPartnerDoc()) != mC_PartnerModified.changes;
}

void ZNTEditGuard::mf_PutBackModifiedState() const
{
    // Done before mf_Finish, this makes the change counts compare equal again, so a step the edit
    // left behind is dropped.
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

std::vector<CZNTViewServices*> ZNTEditGuard::mfC_NewSteps() const
{
    std::vector<CZNTViewServices*> stepped;
    forEachView(mp_Doc, [this, &stepped](CZNTViewServices* view) {
        const unsigned step = view->mfu_StandingUndoStep();
        const auto noted = std::find_if(mC_Stores.begin(), mC_Stores.end(), [view](const Store& s) { return s.view == view; });
        // With step 7 noted, a store still at 7 is not new and one at 9 is; one at 0 is left out.
        if (step != 0 && (noted == mC_Stores.end() || noted->step != step))
            stepped.push_back(view);
    });
    return stepped;
}

ZNTEditDecision ZNTEditGuard::mf_Finish(CZNTDoc* now) const
{
    // Only the pointers are compared here: the edit may have closed the program, so nothing is
    // read through mp_Doc before this test.
    if (!mp_Doc || now != mp_Doc)
        return ZNTEditDecision::Kept;
    ZNTEditOutcomes& outcomes = mp_Doc->mfr_ProgramData().mC_EditOutcomes;
    // Asked before mf_Add, or this edit's own emptying would count as an inner one.
    const bool inner = outcomes.mfb_EmptiedSince(mu_OutcomesBefore);
    const ZNTEditDecision decision = mfe_Decide();
    outcomes.mf_Add({mC_Edit, decision, inner && decision == ZNTEditDecision::Emptied});
    return decision;
}

ZNTEditDecision ZNTEditGuard::mfe_Decide() const
{
    const std::vector<CZNTViewServices*> stepped = mfC_NewSteps();
    if (mfb_Changed()) {
        // One view with a new step is enough to spare the stores of all the others.
        if (!stepped.empty())
            return ZNTEditDecision::Kept;
        EmptyProgramUndoStores(mp_Doc);
        return ZNTEditDecision::Emptied;
    }
    if (stepped.empty())
        return ZNTEditDecision::Kept;
    for (CZNTViewServices* view : stepped)
        view->mf_ClearUndoBuffer();
    return ZNTEditDecision::Dropped;
}

#include "blocks/arith/wordedit.h"

#include "blocks/arith/wordblock.h"
#include "blocks/arith/wordsource.h"
#include "kinds/typecodes.h"
#include "model/doc.h"
#include "model/services.h"
#include "platform/messageservice.h"
#include "platform/missingservice.h"

#include <map>

namespace kal::arith {

namespace {

constexpr unsigned kNeedsFbdMessage = 13189;

// Sends the dialog's values to the controller; the skip compares them with
// what the block held before the dialog opened. A refusal puts back the
// value kinds and parameters the block held before its dialog (a dialog may
// have shown its choice to the refresh in the block's records), and the
// result and flags as they stood when the write began: the formula editor's
// OK computed them from the values it wrote into the block, which stay.
bool changeOnline(CZNTWordBlock* block, const ZNTWordEditState& chosen, const ZNTWordEditState& old,
                  CZNTWordEditServices* services)
{
    if (block->mfb_SkipsUnchangedOnline() && old.mi_ThirdFields == chosen.mi_ThirdFields
        && old.mi_Params == chosen.mi_Params)
        return true;
    ZNTWordEditState kept;
    block->mf_FillEditState(kept);
    kept.mi_ThirdFields = old.mi_ThirdFields;
    kept.mi_Params = old.mi_Params;
    block->mf_ApplyEditState(chosen, true);
    CZNTWordInputHost* host = WordInputHost(block->mfpC_GetDocument());
    if (host)
        host->mf_GenerateMapsForForge();
    const bool accepted = services->mfb_ChangeParamInCntr(block);
    if (!accepted)
        block->mf_ApplyEditState(kept, true);
    if (host)
        host->mf_UpdateAfterForge();
    return accepted;
}

} // namespace

namespace {

std::map<unsigned, ZNTWordDialogRunner>& dialogRunners()
{
    static std::map<unsigned, ZNTWordDialogRunner> runners;
    return runners;
}

} // namespace

void RegisterWordDialog(unsigned typeCode, ZNTWordDialogRunner runner)
{
    dialogRunners()[typeCode] = std::move(runner);
}

ZNTWordDialogRunner FindWordDialog(unsigned typeCode)
{
    const auto it = dialogRunners().find(typeCode);
    return it != dialogRunners().end() ? it->second : ZNTWordDialogRunner();
}

void RunWordBlockEdit(CZNTWordBlock* block)
{
    CZNTDoc* doc = block->mfpC_GetDocument();
    if (!doc)
        return;
    if (doc->IsA() != TypeCode::FbdDoc) {
        kal::platform::ShowMessage(kNeedsFbdMessage, kal::platform::MessageIcon::Information);
        return;
    }
    CZNTWordEditServices* services = kal::platform::RequireService(doc->mfr_Services().mp_WordEdit, "word block editing");
    if (!services)
        return;
    ZNTWordEditState state;
    block->mf_FillEditState(state);
    const ZNTWordEditState before = state;
    if (!services->mfb_RunParamDialog(block, state))
        return;
    if (doc->mfb_IsEditMode())
        block->mf_ApplyEditState(state, false);
    else if (!changeOnline(block, state, before, services))
        return;
    block->mf_SetCommentInfo(state.mC_Comment.mC_Comment, state.mC_Comment.mb_ShowComment,
                             state.mC_Comment.mb_ShowSigNum, state.mC_Comment.mb_ShowMonitor);
    block->mf_PrepareMonitorStr(0);
    block->mf_UpdatePartnerItem(0);
    block->mf_InvalidateAllViews();
    doc->SetModifiedFlag();
    if (CZNTWordInputHost* host = WordInputHost(doc))
        host->mf_UpdateUserFuncComments(block);
}

} // namespace kal::arith

/*
 * Runs the parameter dialog of a block and carries its entries into the block and, outside edit
 * mode, into the controller. The rules object supplies the reading, storing and special steps of
 * each block kind, so the flow itself knows none of them. A snapshot taken before the dialog is
 * the state that a cancel or a refused online change returns to. The same code also routes the
 * current-value command to a dialog's handler and builds the rules shared by the series-dependent
 * timers.
 */
#include "blocks/logic/paramedit.h"

#include "blocks/logic/fbdservices.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/onlinechange.h"
#include "kinds/blockkinds.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/services.h"
#include "platform/messageservice.h"
#include "platform/missingservice.h"

namespace kal::logic {

namespace {

ZNTBlockParams OnlineEntries(const ZNTParamEditRules& rules, const ZNTBlockParams& current, const ZNTBlockParams& entered)
{
    if (rules.onlineValues.empty())
        return entered;
    // With current values 50, 0, 2, entered values 80, 1, 3 and online indexes 0 and 1, the result
    // is 80, 1, 2. Indexes beyond either list are skipped.
    ZNTBlockParams merged = current;
    merged.text = entered.text;
    for (int i : rules.onlineValues)
        if (i < int(merged.values.size()) && i < int(entered.values.size()))
            merged.values[size_t(i)] = entered.values[size_t(i)];
    return merged;
}

// The online change of the entries; on refusal `before` goes back.
bool ChangeOnline(CZNTBlockItem* block, const ZNTParamEditRules& rules, const ZNTBlockParams& entered,
                  const ZNTBlockParams& before)
{
    const ZNTBlockParams wanted = OnlineEntries(rules, rules.get(), entered);
    // True without sending lets the caller go on to its finishing steps, so a changed comment is
    // still stored.
    if (rules.skipUnchanged && wanted == before)
        return true;
    // The link is given the block and not the entries, so the block must hold the new values
    // before the call.
    rules.set(wanted);
    CZNTDoc* doc = block->mfpC_GetDocument();
    const bool schematic = doc && doc->IsA() == TypeCode::HmiDoc;
    CZNTFbdServices* fbd = FbdServices(doc);
    // A schematic block is sent through its FBD partner, which therefore needs the new values
    // first.
    if (schematic)
        block->mf_UpdatePartnerItem(0);
    else if (fbd)
        fbd->mf_GenerateMapsForForge();
    const bool ok = ChangeParamInCntr(block);
    if (!ok) {
        // The partner received the refused values too, so it is updated again after the restore.
        rules.set(before);
        if (schematic)
            block->mf_UpdatePartnerItem(0);
    }
    // Runs after a refusal as well as after success.
    if (fbd)
        fbd->mf_UpdateAfterForge();
    return ok;
}

} // namespace

CZNTParamDialogs* ParamDialogs(const CZNTDoc* doc)
{
    return doc ? doc->mfr_Services().mp_ParamDialogs : nullptr;
}

void RunParamEdit(CZNTBlockItem* block, const ZNTParamEditRules& rules)
{
    CZNTDoc* doc = block->mfpC_GetDocument();
    if (rules.refuseInSchematic && doc && doc->IsA() == TypeCode::HmiDoc) {
        kal::platform::ShowMessage(13189, kal::platform::MessageIcon::Information);
        return;
    }
    CZNTParamDialogs* dialogs = kal::platform::RequireService(ParamDialogs(doc), "parameter dialogs");
    if (!dialogs)
        return;
    // Must be taken before the dialog runs, because a dialog may store entries in the block
    // itself.
    const ZNTBlockParams before = rules.get();
    ZNTParamDialogData data;
    data.comment = {block->mfC_GetComment(), block->mfb_GetCmntDspFlag(), block->mfb_GetSigNumDspFlag(),
                    block->mfb_GetMntrInfoDspFlag()};
    data.params = before;
    if (rules.beforeDialog)
        rules.beforeDialog(data);
    if (!dialogs->mfb_RunParamDialog(block, rules.dialogId, data)) {
        // Cancel changes nothing, also what a dialog may have touched.
        if (rules.get() != before)
            rules.set(before);
        return;
    }
    // Settles the entries ahead of the branch below, so that offline storing and online sending
    // use the same ones.
    if (rules.afterOk)
        rules.afterOk(data);
    const bool editMode = CZNTDoc::mfb_IsEditMode();
    // Blocks that send nothing online store their entries directly even outside edit mode.
    if (editMode || !rules.sendsOnline) {
        rules.set(data.params);
    } else if (!ChangeOnline(block, rules, data.params, before)) {
        // After a refusal the comment and display flags from the dialog are dropped along with the
        // parameters.
        return;
    }

    // Finishing steps.
    block->mf_UpdateIconName();
    // Without a check box in the dialog, the block's own monitor flag is passed back in unchanged.
    block->mf_SetCommentInfo(data.comment.mC_Comment, data.comment.mb_ShowComment, data.comment.mb_ShowSigNum,
                             rules.takesMonitorFlag ? data.comment.mb_ShowMonitor : block->mfb_GetMntrInfoDspFlag());
    // Comes after the parameters are stored, since the text is made from them, and before the
    // views are redrawn.
    block->mf_PrepareMonitorStr(0);
    block->mf_UpdatePartnerItem(0);
    block->mf_InvalidateAllViews();
    if (doc) {
        doc->SetModifiedFlag();
        if (rules.showsUsedMemory && editMode)
            doc->mf_DisplayUsedMemory();
    }
    if (CZNTFbdServices* fbd = FbdServices(doc); fbd && editMode)
        fbd->mf_UpdateUserFuncComments(block);
}

bool ChangeCurrentValueCommand(CZNTBlockItem* block, bool fbdView)
{
    CZNTParamDialogs* dialogs =
        block ? kal::platform::RequireService(ParamDialogs(block->mfpC_GetDocument()), "parameter dialogs") : nullptr;
    if (!dialogs)
        return false;
    // The plain dialog of each kind, in both series.
    const BlockKind* kind = FindBlockKind(int(block->IsA()));
    if (!kind || kind->currentValue == CurrentValueCommand::None)
        return false;
    // The FBD view serves every kind that has the command; the schematic view only those marked
    // for both.
    if (!fbdView && kind->currentValue != CurrentValueCommand::FbdAndSchematic)
        return false;
    dialogs->mf_CallCurrValHandler(block, kind->firstSeriesDialog);
    return true;
}

ZNTParamEditRules SeriesTimerEditRules(const CZNTBlockItem* block, int firstSeriesDialog, int secondSeriesDialog,
                                        int valueCount)
{
    const bool series2 = IsSecondSeries(block);
    ZNTParamEditRules rules;
    rules.dialogId = series2 ? secondSeriesDialog : firstSeriesDialog;
    rules.skipUnchanged = !series2;
    // The unit is the last value: with three values the first series sends indexes 0 and 1, the
    // second 0 to 2.
    const int online = series2 ? valueCount : valueCount - 1;
    for (int i = 0; i < online; ++i)
        rules.onlineValues.push_back(i);
    return rules;
}

} // namespace kal::logic

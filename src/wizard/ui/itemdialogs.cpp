#include "wizard/ui/itemdialogs.h"

#include "blocks/logic/alt.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/setreset.h"
#include "model/doc.h"
#include "model/paramset.h"
#include "wizard/model/blockvaluereaders.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizservices.h"

#include <QPushButton>

namespace {

// Runs a block's dialog on `block` with `data`; TRUE on OK with the
// dialog's entries in `data`. The wizard's dialogs never change current
// values (no controller is behind an item), and they stand over the wizard.
bool RunDialog(CZNTBlockItem* block, int dialogId, QWidget* parent, ZNTParamDialogData& data)
{
    CZNTParamDialogs* dialogs = kal::logic::ParamDialogs();
    if (!dialogs)
        return false;
    const auto previous = CZNTLogicParamDialogs::ms_Exec;
    CZNTLogicParamDialogs::ms_Exec = [previous, parent](QDialog& dialog) {
        if (parent && !dialog.parentWidget())
            dialog.setParent(parent->window(), dialog.windowFlags());
        for (int id : {1105, 1111})
            if (auto* button = dialog.findChild<QPushButton*>(CZNTParamSet::mfC_ControlName(id)))
                button->setEnabled(false);
        return previous(dialog);
    };
    const bool ok = dialogs->mfb_RunParamDialog(block, dialogId, data);
    CZNTLogicParamDialogs::ms_Exec = previous;
    return ok;
}

void TakeComment(const ZNTParamDialogData& data, WizItemDialogResult& result)
{
    result.comment = data.comment.mC_Comment;
    result.showComment = data.comment.mb_ShowComment;
    result.showSigNum = data.comment.mb_ShowSigNum;
    result.showMonitor = data.comment.mb_ShowMonitor;
}

// The dialog runs on a scratch block that is never part of the document:
// it carries the item's values in and the dialog's values out, in the
// orders the block and the item each keep.
template <class Block>
bool RunOnScratch(CWizBlockItem* item, int dialogId, QWidget* parent, WizItemDialogResult& result)
{
    Block scratch(QPoint(0, 0), 1, item->GetDocument());
    scratch.mf_CopyFromWiz(item);
    scratch.mf_SetCommentInfo(item->GetComment(), item->GetCmntDspFlag(), item->GetSigNumDspFlag(),
                              item->GetMntrInfoDspFlag());
    ZNTParamDialogData data;
    data.params = scratch.mf_GetParams();
    if (!RunDialog(&scratch, dialogId, parent, data))
        return false;
    scratch.mf_SetParams(data.params);
    TakeComment(data, result);
    result.values.clear();
    return kal::wizard::ReadBlockValues(&scratch, result.values);
}

// The alternate item keeps no parameters: its dialog gives the comment.
bool RunAltDialog(CWizBlockItem* item, QWidget* parent, WizItemDialogResult& result)
{
    CZNTFuncAlt scratch(QPoint(0, 0), 1, item->GetDocument());
    scratch.mf_SetCommentInfo(item->GetComment(), item->GetCmntDspFlag(), item->GetSigNumDspFlag(),
                              item->GetMntrInfoDspFlag());
    ZNTParamDialogData data;
    data.params = {{0}, {}};
    if (!RunDialog(&scratch, 2020, parent, data))
        return false;
    TakeComment(data, result);
    result.values.clear();
    return true;
}

class CWizItemDialogsUi : public kal::wizard::CWizItemDialogs {
public:
    bool mfb_EditItem(CWizBlockItem* item, CWizCircuitMap*, QWidget* parent, WizItemDialogResult& result) override
    {
        if (!item)
            return false;
        switch (item->IsA()) {
        case 2003: return RunOnScratch<CZNTFuncSetReset>(item, 2006, parent, result);
        case 2004: return RunOnScratch<CZNTFuncDelay>(item, 2021, parent, result);
        case 2005: return RunOnScratch<CZNTFuncPulse>(item, 2022, parent, result);
        case 2006: return RunAltDialog(item, parent, result);
        case 2007: return RunOnScratch<CZNTFuncFlicker>(item, 2014, parent, result);
        case 2008: return RunOnScratch<CZNTFuncCounter>(item, 2017, parent, result);
        case 2011: return RunOnScratch<CZNTFuncOneShot>(item, 2015, parent, result);
        default: return false;
        }
    }
};

} // namespace

namespace kal::wizard {
void InstallItemDialogs()
{
    static CWizItemDialogsUi dialogs;
    SetItemDialogs(&dialogs);
}
} // namespace kal::wizard

#include "wizard/ui/itemdialogs.h"

#include "blocks/analog/analogdialog.h"
#include "blocks/analog/compare.h"
#include "blocks/display/rtc.h"
#include "blocks/arith/wordinputsection.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/dialogpictures.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/setreset.h"
#include "model/doc.h"
#include "model/paramset.h"
#include "wizard/model/blockvaluereaders.h"
#include "wizard/model/circuitmap.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizservices.h"
#include "wizard/ui/wizbooldlg.h"
#include "wizard/ui/wizrtcdlg.h"

#include <QPushButton>

namespace {

// Runs a block's dialog on `block` with `data`; TRUE on OK with the
// dialog's entries in `data`. The wizard's dialogs never change current
// values (no controller is behind an item), and they stand over the wizard.
bool RunDialog(CZNTBlockItem* block, int dialogId, QWidget* parent, ZNTParamDialogData& data)
{
    CZNTParamDialogs* dialogs = kal::logic::ParamDialogs(block->mfpC_GetDocument());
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

// The Boolean item's expression typed by hand ("Set by logic"), over the
// items its pins are wired to in the design.
bool RunBoolDialog(CWizBlockItem* item, CWizCircuitMap* circuit, QWidget* parent, WizItemDialogResult& result)
{
    auto* boolItem = dynamic_cast<CWizBool*>(item);
    if (!boolItem)
        return false;
    constexpr int kFormulaLimit = 255;
    CZNTFuncBool scratch(QPoint(0, 0), 1, item->GetDocument());
    // An expression too long for the formula starts over from "Z=".
    const QByteArray expression = boolItem->GetLogicalExp();
    scratch.mf_SetParams({{}, expression.size() + 2 > kFormulaLimit ? QByteArray() : expression});
    scratch.mf_SetCommentInfo(item->GetComment(), item->GetCmntDspFlag(), item->GetSigNumDspFlag(),
                              item->GetMntrInfoDspFlag());
    CWizBoolDlg dialog(circuit, item, &scratch);
    if (parent)
        dialog.setParent(parent->window(), dialog.windowFlags());
    if (!dialog.mfb_Open())
        return false;
    if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
        return false;
    result.expression = dialog.mfC_GetLogicalExpr();
    result.comment = dialog.mfC_GetComment();
    result.showComment = dialog.mfb_GetCmntDspFlag();
    result.showSigNum = dialog.mfb_GetSigNumDspFlag();
    result.showMonitor = dialog.mfb_GetMntrInfoDspFlag();
    result.values.clear();
    return true;
}

// The compare item's dialog: a wired input shows the design's item that
// feeds it and the values of its kind; an open input, its constant.
bool RunCompareDialog(CWizBlockItem* item, CWizCircuitMap* circuit, QWidget* parent, WizItemDialogResult& result)
{
    auto* compare = dynamic_cast<CWizCompare*>(item);
    if (!compare)
        return false;
    compare->GetInputA(); // the records follow the wiring first
    compare->GetInputB();
    CZNTFuncCompare scratch(QPoint(0, 0), 1, item->GetDocument());
    scratch.mf_CopyFromWiz(item);
    scratch.mf_SetCommentInfo(item->GetComment(), item->GetCmntDspFlag(), item->GetSigNumDspFlag(),
                              item->GetMntrInfoDspFlag());
    // Inputs A and B are the item's pins 1 and 2.
    CZNTWordInputSection::ms_GivenSource = [item, circuit](int input, ZNTGivenSource& source) {
        const CWizBlockItem* feed = circuit ? circuit->FindConnected(item, input) : nullptr;
        if (!feed)
            return false;
        source.type = unsigned(feed->GetBlockType());
        source.name = feed->GetDeviceName();
        source.picture = kal::logic::TokenPicture(source.name);
        return true;
    };
    CZNTFuncCompareDlg dialog(&scratch);
    CZNTWordInputSection::ms_GivenSource = nullptr;
    if (parent)
        dialog.setParent(parent->window(), dialog.windowFlags());
    if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
        return false;
    const std::vector<_compareInput>& inputs = dialog.mfC_GetInputs();
    if (inputs.size() < 2)
        return false;
    result.values = {inputs[0].mi_SourceType, inputs[0].mi_SourceNo, inputs[0].mi_Value,
                     inputs[1].mi_SourceType, inputs[1].mi_SourceNo, inputs[1].mi_Value, dialog.mfui_GetOperator()};
    result.comment = dialog.mfC_GetComment();
    result.showComment = dialog.mfb_GetCmntDspFlag();
    result.showSigNum = dialog.mfb_GetSigNumDspFlag();
    result.showMonitor = dialog.mfb_GetMntrInfoDspFlag();
    return true;
}

// The time switch's rows, edited on copies; on OK they replace the item's.
bool RunRtcDialog(CWizBlockItem* item, QWidget* parent, WizItemDialogResult& result)
{
    auto* rtc = dynamic_cast<CWizRTC*>(item);
    if (!rtc)
        return false;
    CWizRTCDlg dialog(rtc, parent ? parent->window() : nullptr);
    if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
        return false;
    result.values.clear();
    for (const auto& row : dialog.mfpC_GetRowArray())
        kal::display::AppendRowEntries(*row, result.values);
    result.comment = dialog.mfC_GetComment();
    result.showComment = dialog.mfb_GetCmntDspFlag();
    result.showSigNum = dialog.mfb_GetSigNumDspFlag();
    result.showMonitor = dialog.mfb_GetMntrInfoDspFlag();
    return true;
}

} // namespace

bool CWizItemDialogsUi::mfb_EditItem(CWizBlockItem* item, CWizCircuitMap* circuit, QWidget* parent,
                                     WizItemDialogResult& result)
{
    if (!item)
        return false;
    switch (item->IsA()) {
    case 2002: return RunBoolDialog(item, circuit, parent, result);
    case 2009: return RunCompareDialog(item, circuit, parent, result);
    case 2010: return RunRtcDialog(item, parent, result);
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

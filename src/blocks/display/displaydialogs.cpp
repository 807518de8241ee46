/*
 * Builds the dialogs of the display and messaging blocks, runs them through
 * CZNTLogicParamDialogs::ms_Exec and reports whether they ended with OK. The display dialogs get
 * the block, or the table cell, and write the result back themselves; the messaging dialogs work
 * on a set of values that reaches the caller only after OK. RegisterDisplayDialogs enters
 * RunSmrCurrentValue in the table of runners by type code, so it has to run before that dialog can
 * be found there.
 */
#include "blocks/display/displaydialogs.h"

#include "blocks/display/calendardlg.h"
#include "blocks/display/calldetectdlg.h"
#include "blocks/display/display.h"
#include "blocks/display/displaydlg.h"
#include "blocks/display/displayextdlg.h"
#include "blocks/display/gsmsmsdlg.h"
#include "blocks/display/passworddlg.h"
#include "blocks/display/rtcdlg.h"
#include "blocks/display/smrdlg.h"
#include "blocks/display/summertimedlgs.h"
#include "blocks/display/clockdlgs.h"

#include "blocks/logic/curvaldialog.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"

#include <QApplication>

namespace kal::display {

// Reads and writes the block's current output through the shared current-value dialog, which is
// described here by a single field. An item that is null or no CZNTFnSMR is left alone.
void RunSmrCurrentValue(CZNTBlockItem* item)
{
    auto* block = dynamic_cast<CZNTFnSMR*>(item);
    if (!block)
        return;
    kal::logic::ZNTCurValDesc desc;
    desc.dialogId = 1539;
    desc.caption = "Текущее выходное значение";
    desc.fields = {{"Текущее выходное значение", 8491, 8615, 8613, 0, 8478, 51, 32767, -32768}};
    desc.helpContext = 0x20000 + 1539;
    desc.closeId = 8616;
    desc.helpId = 8113;
    desc.storeAfterWrite = true;
    // Both callbacks keep the bare block pointer, so the block must outlive the dialog. One field
    // is described, hence one value is returned and values[0] is read; a second field needs both
    // callbacks extended.
    kal::logic::CZNTCurValDlg dialog(
        block, desc, [block] { return std::vector<qint64>{block->mf_GetCurrentOutput()}; },
        [block](const std::vector<qint64>& values) {
            block->mf_SetCurrentValues(int(values[0]));
            block->mf_PrepareMonitorStr(0);
            block->mf_InvalidateAllViews();
        },
        QString());
    dialog.setObjectName(QStringLiteral("IDD_1539"));
    // The arrows stop one short of the lowest value the edit takes.
    if (auto* spin = dialog.findChild<kal::logic::CZNTSpinButtons*>(kal::logic::ControlName(8613)))
        spin->mf_SetRange(-32767, 32767);
    CZNTLogicParamDialogs::ms_Exec(dialog);
}

void RegisterDisplayDialogs()
{
    RegisterTimeSwitchDialog();
    CZNTLogicParamDialogs::ms_CurValRunners()[TypeCode::SMR] = RunSmrCurrentValue;
}

} // namespace kal::display

bool CZNTDisplayDialogsUi::mfb_EditDisplay(CZNTFuncDisplay* block)
{
    CZNTFuncDisplayDlg dialog(block, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("IDD_1277"));
    return CZNTLogicParamDialogs::ms_Exec(dialog) == QDialog::Accepted;
}

bool CZNTDisplayDialogsUi::mfb_EditExtendedDisplay(CZNTFuncDisplay* block)
{
    // Items of a control display open from the display manager only.
    if (block->mfb_IsDisplayItem())
        return false;
    CZNTFuncDisplayExtDlg dialog(block, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("IDD_1442"));
    return CZNTLogicParamDialogs::ms_Exec(dialog) == QDialog::Accepted;
}

bool CZNTDisplayDialogsUi::mfb_EditScreenItem(CFBDDoc* doc, int row, int cell, const QString& name)
{
    // The dialog is built from the row and cell alone, so a cell without a display item is turned
    // away first.
    if (!CZNTFuncDisplayExtDlg::mfpC_ItemOfCell(doc, row, cell))
        return false;
    CZNTFuncDisplayExtDlg dialog(doc, row, cell, name, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("IDD_1442"));
    return CZNTLogicParamDialogs::ms_Exec(dialog) == QDialog::Accepted;
}

namespace {

// A messaging block's dialog starts from the block's values and, on OK,
// hands back the edited ones.
template <class Dialog, class Block, class Values>
bool editValues(Block* block, Values& values, const QString& name = QString())
{
    Dialog dialog(block, values, QApplication::activeWindow());
    if (!name.isEmpty())
        dialog.setObjectName(name);
    if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
        return false;
    // Reached only on OK: after a cancel the caller's values are still the ones it passed in.
    values = dialog.mfC_GetValues();
    return true;
}

} // namespace

bool CZNTDisplayDialogsUi::mfb_EditSmr(CZNTFnSMR* block, ZNTSmrEdit& values)
{
    return editValues<CZNTFuncSMRDlg>(block, values);
}

bool CZNTDisplayDialogsUi::mfb_EditSms(CZNTFuncGSMSMS* block, ZNTSmsEdit& values)
{
    return editValues<CZNTFuncGSMSMSDlg>(block, values);
}

bool CZNTDisplayDialogsUi::mfb_EditCallDetect(CZNTFnCallDetect* block, ZNTCallDetectEdit& values)
{
    return editValues<CZNTFnCallDetectDlg>(block, values, QStringLiteral("IDD_1546"));
}

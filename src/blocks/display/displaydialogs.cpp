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
#include "kinds/typecodes.h"

#include <QApplication>

namespace kal::display {

namespace {

// The SMS remote command's output while the program runs; the block keeps a
// written value only once the controller took it.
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
    desc.storeAfterWrite = true;
    kal::logic::CZNTCurValDlg dialog(
        block, desc, [block] { return std::vector<qint64>{block->mf_GetCurrentOutput()}; },
        [block](const std::vector<qint64>& values) {
            block->mf_SetCurrentValues(int(values[0]));
            block->mf_PrepareMonitorStr(0);
            block->mf_InvalidateAllViews();
        },
        QString());
    dialog.setObjectName(QStringLiteral("IDD_1539"));
    CZNTLogicParamDialogs::ms_Exec(dialog);
}

} // namespace

void RegisterDisplayDialogs()
{
    RegisterTimeSwitchDialog();
    CZNTCurTimeDlg::ms_Calendar = RunClockCalendar;
    CZNTFuncDisplay::ms_FirstSeriesDialog() = [](CZNTFuncDisplay* block) {
        CZNTFuncDisplayDlg dialog(block, QApplication::activeWindow());
        dialog.setObjectName(QStringLiteral("IDD_1277"));
        return CZNTLogicParamDialogs::ms_Exec(dialog) == QDialog::Accepted;
    };
    CZNTFuncDisplay::ms_ExtendedDialog() = [](CZNTFuncDisplay* block) {
        // Items of a control display open from the display manager only.
        if (block->mfb_IsDisplayItem())
            return false;
        CZNTFuncDisplayExtDlg dialog(block, QApplication::activeWindow());
        dialog.setObjectName(QStringLiteral("IDD_1442"));
        return CZNTLogicParamDialogs::ms_Exec(dialog) == QDialog::Accepted;
    };
    CZNTFuncDisplay::ms_ControlDisplayDialog() = [](CFBDDoc* doc, int row, int cell, const QString& name) {
        if (!CZNTFuncDisplayExtDlg::mfpC_ItemOfCell(doc, row, cell))
            return false;
        CZNTFuncDisplayExtDlg dialog(doc, row, cell, name, QApplication::activeWindow());
        dialog.setObjectName(QStringLiteral("IDD_1442"));
        return CZNTLogicParamDialogs::ms_Exec(dialog) == QDialog::Accepted;
    };
    CZNTFnSMR::ms_Dialog() = [](CZNTFnSMR* block, ZNTSmrEdit& values) {
        CZNTFuncSMRDlg dialog(block, values, QApplication::activeWindow());
        if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
            return false;
        values = dialog.mfC_GetValues();
        return true;
    };
    CZNTFnSMR::ms_CurrentValueDialog() = RunSmrCurrentValue;
    CZNTLogicParamDialogs::ms_CurValRunners()[TypeCode::SMR] = RunSmrCurrentValue;
    CZNTFuncGSMSMS::ms_Dialog() = [](CZNTFuncGSMSMS* block, ZNTSmsEdit& values) {
        CZNTFuncGSMSMSDlg dialog(block, values, QApplication::activeWindow());
        if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
            return false;
        values = dialog.mfC_GetValues();
        return true;
    };
    CZNTFnCallDetect::ms_Dialog() = [](CZNTFnCallDetect* block, ZNTCallDetectEdit& values) {
        CZNTFnCallDetectDlg dialog(block, values, QApplication::activeWindow());
        dialog.setObjectName(QStringLiteral("IDD_1546"));
        if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
            return false;
        values = dialog.mfC_GetValues();
        return true;
    };
}

} // namespace kal::display

#include "blocks/display/displaydialogs.h"

#include "blocks/display/calldetectdlg.h"
#include "blocks/display/display.h"
#include "blocks/display/displaydlg.h"
#include "blocks/display/displayextdlg.h"
#include "blocks/display/passworddlg.h"
#include "blocks/display/calendardlg.h"
#include "blocks/display/rtcdlg.h"
#include "blocks/display/summertimedlgs.h"
#include "online/clockdlgs.h"

#include "blocks/logic/logicdialogs.h"

#include <QApplication>

namespace kal::display {

void RegisterDisplayDialogs()
{
    RegisterTimeSwitchDialog();
    RegisterSummerTimeDialogs();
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

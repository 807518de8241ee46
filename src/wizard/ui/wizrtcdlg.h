#pragma once
// The time-switch dialog opened on a wizard item: the item's rows, listed
// the wizard's way (a date as numbers in the date format, an empty date
// ending the list), without the summer-time rule and the controller clock.
#include "blocks/display/rtcdlg.h"

class CWizRTC;

class CWizRTCDlg : public CZNTFuncRTCDlg {
    Q_OBJECT
public:
    CWizRTCDlg(CWizRTC* item, QWidget* parent = nullptr);

protected:
    void mf_DisplayRowInfoList(int first) override;
};

namespace kal::wizard {

// The grid texts of one row as the wizard lists them; FALSE for a date row
// without a date, where the list ends. `dateFormat`: 0 year/month/day,
// 1 day/month/year, 2 month/day/year.
bool WizRtcRowTexts(const CZNTrtcRowInfo& row, int dateFormat, kal::display::ZNTRtcRowTexts& texts);

} // namespace kal::wizard

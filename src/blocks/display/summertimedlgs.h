#pragma once
// The summer-time rule's dialogs: one per controller series. Both offer the
// three preset rules and fixed dates; the second series' dialog also a rule
// by given Sundays with the hour of the change. A dialog works on a copy of
// the rule; the caller takes what OK leaves in it (mf_ApplyTo).
#include "model/summertime.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;
namespace kal::model {
class CZNTNumberBox;
}

class CZNTSummerTimeDlgBase : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        IDC_ENABLED = 8157, IDC_EU = 8075, IDC_UK = 8073, IDC_US = 8074, IDC_FIXED = 8027, IDC_SUNDAYS = 8586,
        IDC_START_DAY = 8166, IDC_START_MONTH = 8096, IDC_END_DAY = 8085, IDC_END_MONTH = 8099, IDC_ADJUST = 8103,
        IDC_START_SUNDAY = 8488, IDC_SUN_START_MONTH = 8097, IDC_END_SUNDAY = 8489, IDC_SUN_END_MONTH = 8098,
        IDC_SUN_ADJUST = 8104, IDC_HOUR = 8587, IDC_HELP = 8130
    };

    // The rule code of the chosen radio button.
    int mfi_GetSpecialOpt() const;
    // Stores what the caller takes from the dialog after OK into `rule`.
    void mf_ApplyTo(CZNTSummerTime& rule) const;

    int mi_Enabled = 1;
    int mi_Radio = 0;
    int mi_StartMonth = 3, mi_StartDay = 30, mi_EndMonth = 10, mi_EndDay = 26, mi_Adjustment = 60;
    int mi_SunStartMonth = 3, mi_SunEndMonth = 10, mi_SunAdjustment = 60;
    int mi_StartSunday = 5, mi_EndSunday = 5, mi_ChangeHour = 2;

    void accept() override;

protected:
    CZNTSummerTimeDlgBase(const CZNTSummerTime& rule, bool secondSeries, int dialogId);

private:
    void mf_EnableAllCtrls(bool on);
    void mf_EnableSpinEditCtrls(bool on);
    void mf_EnableComboSpinEditCtrls(bool on);
    void mf_EnableGroupsOfRule();
    // The index of the rule's radio button checked (0 when none is).
    int mfi_CheckedRadio() const;
    bool mfb_CheckEntries();
    void mf_TakeControls();
    void OnRadio(int index);
    void OnUpdateMonth(kal::model::CZNTNumberBox* month, kal::model::CZNTNumberBox* day);

    bool mb_Second;
    QCheckBox* mp_Enabled = nullptr;
    QRadioButton* mp_Radios[5] = {};
    kal::model::CZNTNumberBox* mp_StartDay = nullptr;
    kal::model::CZNTNumberBox* mp_StartMonth = nullptr;
    kal::model::CZNTNumberBox* mp_EndDay = nullptr;
    kal::model::CZNTNumberBox* mp_EndMonth = nullptr;
    kal::model::CZNTNumberBox* mp_Adjust = nullptr;
    QComboBox* mp_StartSunday = nullptr;
    QComboBox* mp_EndSunday = nullptr;
    QComboBox* mp_Hour = nullptr;
    kal::model::CZNTNumberBox* mp_SunStartMonth = nullptr;
    kal::model::CZNTNumberBox* mp_SunEndMonth = nullptr;
    kal::model::CZNTNumberBox* mp_SunAdjust = nullptr;
};

// First series.
class CZNTrtcSummerTimeDlg : public CZNTSummerTimeDlgBase {
    Q_OBJECT
public:
    explicit CZNTrtcSummerTimeDlg(const CZNTSummerTime& rule) : CZNTSummerTimeDlgBase(rule, false, 2035) {}
};

// Second series.
class CZNTrtcSummerTimeRk2Dlg : public CZNTSummerTimeDlgBase {
    Q_OBJECT
public:
    explicit CZNTrtcSummerTimeRk2Dlg(const CZNTSummerTime& rule) : CZNTSummerTimeDlgBase(rule, true, 1531) {}
};

namespace kal::display {

// The rule in the dialog of controller series 0 or 1; TRUE on OK with the
// rule as the dialog stores it.
bool EditSummerTime(int series, CZNTSummerTime& rule);

} // namespace kal::display

#pragma once
// The two dialogs that make or change one time-switch row for the
// time-switch dialog: the weekly row (days in weeks of the month) and the
// date row (a date, or a day every year or every month). Each can hand the
// same row over to the other.
#include <QDialog>

class CZNTFuncRTCDlg;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace kal::model {
class CZNTNumberBox;
}

class CZNTWeekDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        IDC_HOUR = 8010, IDC_MINUTE = 8011, IDC_ON = 8014, IDC_OFF = 8165, IDC_EVERY_DAY = 8266,
        IDC_EVERY_WEEK = 8200, IDC_WEEK1 = 8201, IDC_BY_DATE = 8006, IDC_HELP = 8130
    };
    // Day boxes, Monday first.
    static constexpr int kDayIds[7] = {8018, 8019, 8020, 8022, 8021, 8023, 8024};

    explicit CZNTWeekDlg(CZNTFuncRTCDlg* owner);

    // TRUE when the dialog closed to open the date dialog for the row.
    bool mb_OpenDate = false;

    void accept() override;
    bool mf_IsEveryDayChecked() const;
    bool mf_IsEveryWeekChecked() const;

private:
    void OnCheckEveryWeek();
    void OnCheckDaily();
    void mf_SetDailyStatus();
    void mf_SetEveryWeekStatus();
    void mf_EnableDayChkBoxes(bool on);
    void mf_EnableWeekChkBoxes(bool on);

    CZNTFuncRTCDlg* mp_Owner;
    kal::model::CZNTNumberBox* mp_Hour = nullptr;
    kal::model::CZNTNumberBox* mp_Minute = nullptr;
    QRadioButton* mp_On = nullptr;
    QRadioButton* mp_Off = nullptr;
    QCheckBox* mp_Days[7] = {};
    QCheckBox* mp_EveryDay = nullptr;
    QCheckBox* mp_EveryWeek = nullptr;
    QCheckBox* mp_Weeks[5] = {};
};

class CZNTTimeDataDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        IDC_HOUR = 8010, IDC_MINUTE = 8011, IDC_ON = 8014, IDC_OFF = 8165, IDC_DATE_TEXT = 8171, IDC_MONTH = 8287,
        IDC_MONTH_DAY = 8018, IDC_YEAR_DAY = 8013, IDC_MODE_DATE = 8288, IDC_MODE_YEAR = 8289,
        IDC_MODE_MONTH = 8290, IDC_OK = 8004, IDC_CANCEL = 8173, IDC_CALENDAR = 8172, IDC_WEEKLY = 8170,
        IDC_HELP = 8130
    };

    explicit CZNTTimeDataDlg(CZNTFuncRTCDlg* owner);

    bool mb_OpenWeekly = false;
    // The single date the date mode stands for.
    int mi_Day = 1, mi_Month = 1, mi_Year = 2000;

    void OnButtonCalendar();
    void OnOk();
    void mf_DisableControls(int mode);
    // 1..12 for a month name of the box, else 0.
    int mf_GetComboStr() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int mfi_Mode() const;
    void mf_ShowDate();

    CZNTFuncRTCDlg* mp_Owner;
    kal::model::CZNTNumberBox* mp_Hour = nullptr;
    kal::model::CZNTNumberBox* mp_Minute = nullptr;
    QRadioButton* mp_On = nullptr;
    QRadioButton* mp_Off = nullptr;
    QLineEdit* mp_Date = nullptr;
    QComboBox* mp_Month = nullptr;
    kal::model::CZNTNumberBox* mp_MonthDay = nullptr;
    kal::model::CZNTNumberBox* mp_YearDay = nullptr;
    QRadioButton* mp_Modes[3] = {};
    QPushButton* mp_Calendar = nullptr;
};

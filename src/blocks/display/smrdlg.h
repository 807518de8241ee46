#pragma once
// The SMS remote-command block's dialogs: its parameters (commands, output
// kind and range, number, flags, the storage period on a slider, the
// program's time zone), and the program's SMS password. The parameter dialog
// works on a copy of the values; the block takes them after OK.
#include "blocks/display/smr.h"
#include "model/paramset.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CZNTSmsPeriodBox;

class CZNTFuncSMRDlg : public CZNTParamSet {
    Q_OBJECT
public:
    enum ControlId {
        IDC_PHONE = 8440, IDC_ACKNOWLEDGE = 8586, IDC_RETENTIVE = 8587, IDC_MAINTENANCE = 8619,
        IDC_SLIDER = 8606, IDC_TIME_ZONE = 8618, IDC_ZONE_SPIN = 8617, IDC_ZONE_TEXT = 8588, IDC_MIN = 8593,
        IDC_MIN_SPIN = 8594, IDC_MAX = 8595, IDC_MAX_SPIN = 8596,
        IDC_BIT_OUTPUT = 8611, IDC_WORD_OUTPUT = 8536, IDC_BIT_OFF = 8597, IDC_BIT_ON = 8598, IDC_WORD_CHANGE = 8599,
        IDC_BIT_OFF_CAPTION = 8610, IDC_BIT_ON_CAPTION = 8609, IDC_WORD_CHANGE_CAPTION = 8608,
        IDC_CURRENT = 8600, IDC_PASSWORD = 8487, IDC_HELP = 8113
    };

    CZNTFuncSMRDlg(CZNTFnSMR* block, const ZNTSmrEdit& values, QWidget* parent = nullptr);
    unsigned IsA() const override { return 834; }
    ZNTSmrEdit mfC_GetValues() const { return m_Values; }
    QByteArray mf_GetPassword() const { return m_Values.mC_Password; }

public Q_SLOTS:
    void accept() override;

protected:
    void mf_TakeValues() override;

private:
    QWidget* mf_BuildPeriod();
    QWidget* mf_BuildCommands();
    void mf_EnableDisableControls();
    bool mfb_ValidateInteger(QLineEdit* edit, int low, int high);
    bool mfb_ValidateCommand(QLineEdit* edit);
    bool mfb_Fail(QLineEdit* edit, unsigned message, const QString& text = QString());
    bool mfb_CodeFits();

    ZNTSmrEdit m_Values;
    ZNTSmrEdit m_Start;
    QLineEdit* mp_Phone = nullptr;
    CZNTSmsPeriodBox* mp_Period = nullptr;
    QLineEdit *mp_TimeZone = nullptr, *mp_Min = nullptr, *mp_Max = nullptr;
    QLabel* mp_ZoneText = nullptr;
    QRadioButton *mp_BitOutput = nullptr, *mp_WordOutput = nullptr;
    QLineEdit *mp_BitOff = nullptr, *mp_BitOn = nullptr, *mp_WordChange = nullptr;
    QLabel *mp_BitOffCaption = nullptr, *mp_BitOnCaption = nullptr, *mp_WordChangeCaption = nullptr;
    QCheckBox *mp_Acknowledge = nullptr, *mp_Retentive = nullptr, *mp_Maintenance = nullptr;
    QPushButton *mp_Current = nullptr, *mp_Password = nullptr;
};

// The program's SMS password: up to four digits, or none after Delete.
class CZNTSMRPasswordDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId { IDC_PASSWORD = 8612, IDC_DELETE = 8478, IDC_HELP = 8113 };
    CZNTSMRPasswordDlg(const QByteArray& password, QWidget* parent = nullptr);
    QByteArray mf_GetPassword() const { return mC_Password; }

public Q_SLOTS:
    void accept() override;

private:
    QByteArray mC_Password;
    QLineEdit* mp_Edit = nullptr;
};

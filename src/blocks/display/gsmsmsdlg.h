#pragma once
// The GSM SMS block's dialog: the program's SMS centres and validity shown
// read-only, the program's destinations as a list with one checked, and the
// block's e-mail address for a destination behind the e-mail gateway. Its
// Settings button edits the program's SMS settings in a dialog of their own.
#include "blocks/display/gsmsms.h"
#include "model/paramset.h"

#include <QDialog>

#include <array>

class CZNTSmsPeriodBox;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CZNTFuncGSMSMSDlg : public CZNTParamSet {
    Q_OBJECT
public:
    enum ControlId { IDC_MOBILE = 8471, IDC_GATEWAY = 8081, IDC_VALIDITY = 8080, IDC_SETTINGS = 8460,
                     IDC_DESTINATIONS = 8490, IDC_EMAIL = 8464, IDC_HELP = 8130 };

    CZNTFuncGSMSMSDlg(CZNTFuncGSMSMS* block, const ZNTSmsEdit& values, QWidget* parent = nullptr);
    unsigned IsA() const override { return 829; }
    ZNTSmsEdit mfC_GetValues() const { return m_Values; }
    // Checks a row of the destination list, as a click on its box does.
    void mf_CheckItem(int row);
    int mfi_CheckedRow() const { return mi_CheckedRow; }

public Q_SLOTS:
    void accept() override;

protected:
    void mf_TakeValues() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mf_GSMSMSDestination();
    void mf_EnableEMail();
    void mf_ShowSettings();
    void OnSettings();

    ZNTSmsEdit m_Values;
    CZNTFuncGSMSMS* mp_Sms = nullptr;
    int mi_EMailLengthAtOpening = 0;
    int mi_CheckedRow = -1;
    QLineEdit *mp_Mobile = nullptr, *mp_Gateway = nullptr, *mp_Validity = nullptr, *mp_EMail = nullptr;
    QPushButton* mp_Settings = nullptr;
    QTreeWidget* mp_List = nullptr;
};

// The program's SMS settings: the two service centres, the validity period
// and three destinations with name, number and kind.
class CZNTSMSSettingDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId { IDC_GATEWAY = 8475, IDC_MOBILE = 8476, IDC_SLIDER = 8477, IDC_HELP = 8130 };
    static constexpr std::array<int, 3> kNameIds{8485, 8486, 8487};
    static constexpr std::array<int, 3> kNumberIds{8474, 8472, 8473};
    static constexpr std::array<int, 3> kMobileIds{8491, 8492, 8493};
    static constexpr std::array<int, 3> kGatewayIds{8455, 8457, 8459};

    CZNTSMSSettingDlg(const ZNTSmsSettings& settings, QWidget* parent = nullptr);
    ZNTSmsSettings mfC_GetSettings() const { return m_Settings; }

public Q_SLOTS:
    void accept() override;

private:
    ZNTSmsSettings m_Settings;
    QLineEdit *mp_Gateway = nullptr, *mp_Mobile = nullptr;
    std::array<QLineEdit*, 3> mp_Names{}, mp_Numbers{};
    std::array<QButtonGroup*, 3> mp_Kinds{};
    CZNTSmsPeriodBox* mp_Period = nullptr;
};

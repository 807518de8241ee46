#pragma once
// CZNTCommConfigDlg: "Конфигурация", how the computer reaches the
// controller: straight over a serial port COM1..COM10, or through one of the
// user's modems (the port is then the one the modem is attached to). Beside
// the port it shows the device the port opens and lets the user pick another
// of the machine's serial devices or type a path.
#include <QDialog>

#include <array>
#include <functional>

class CZNTTapiLine;
class QComboBox;
class QRadioButton;

class CZNTCommConfigDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNameShown = 14; // modem names are told apart by their start

    CZNTCommConfigDlg(CZNTTapiLine& line, QWidget* parent = nullptr);

    void mf_SetModemFlag(bool useModem) { mb_UseModem = useModem; }
    bool mfb_GetModemFlag() const { return mb_UseModem; }
    void mf_SetModemName(const QString& name) { mC_ModemName = name; }
    // The full name of the chosen modem; `name` unchanged when none is found.
    void mf_GetModemName(QString& name);
    void mf_SetPortName(const QString& port);
    QString mf_GetPortName() const;
    int mfi_PortIndex() const { return mi_PortIndex; }

    // Runs the modem list dialog (installed by the application).
    std::function<void(QWidget*)> mfn_EditModems;

    int exec() override;
    void accept() override;
    void reject() override;

private:
    void mf_InitDialog();
    void mf_FillModems();
    void mf_ApplyModemFlag();
    void mf_ShowMembers();
    void mf_OnModemSelected();
    void mf_OnTest();
    void mf_ShowPortDevice();
    // Stores the chosen devices; `currentOnly`: only the chosen port's.
    void mf_SaveDevices(bool currentOnly);

    CZNTTapiLine& mr_Line;
    bool mb_UseModem = false;
    QString mC_ModemName;
    int mi_PortIndex = 0;
    QRadioButton* mp_Modem = nullptr;
    QRadioButton* mp_Port = nullptr;
    QComboBox* mp_Modems = nullptr;
    QComboBox* mp_Ports = nullptr;
    QComboBox* mp_Device = nullptr;
    // Device of each COM port as the dialog found it and as chosen.
    std::array<QString, 10> mC_FoundDevice;
    std::array<QString, 10> mC_Device;
};

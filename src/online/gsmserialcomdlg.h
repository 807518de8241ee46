#pragma once
// CZNTGSMSerialComDlg: "GSM Последовательная передача данных", how the
// controller's own serial port is used (not at all, a dial-up modem, a GSM
// modem or another device), the modem model with the command the controller
// sends it, the SIM PIN and the data format. The dialog writes the model
// choices and commands into the document as the user makes them; the
// document puts them back when the dialog is cancelled.
#include "model/comsettings.h"
#include "online/modelfiles.h"

#include <QDialog>

class CFBDDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CZNTGSMSerialComDlg : public QDialog {
    Q_OBJECT
public:
    enum Kind { NotUsed = 0, Modem = 1, GSM = 2, Other = 3 };

    CZNTGSMSerialComDlg(CFBDDoc& doc, QWidget* parent = nullptr);

    quint16 mfui_GetComformat() const;
    // The dialog's results, as the document takes them on OK.
    ZNTComSettings mfs_Results() const;
    int mfi_Kind() const { return mi_Kind; }

    void accept() override;
    // Runs the dialog for a document; the document's seam.
    static bool mfb_Run(CFBDDoc* doc, ZNTComSettings& settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mf_Build();
    void mf_SetKind(int kind);
    void mf_Enable(bool modemList, bool gsmList, bool init, bool gsmFields);
    void mf_NotUsedStep();
    void mf_ModemStep();
    void mf_GSMStep();
    void mf_OtherStep();
    int mfi_LoadList(kal::online::CZNTModelFile& file, QComboBox* list);
    void mf_OnModemModel();
    void mf_OnGSMModel();
    void mf_OnFormat(QComboBox* list);
    void mf_OnInitialise();
    template <class InitDialog>
    void mf_Initialise(kal::online::CZNTModelFile& file, QComboBox* list, QByteArray& command, int& delay,
                       void (CFBDDoc::*setCommand)(const QByteArray&), void (CFBDDoc::*setDelay)(int));
    bool mfb_TakeCommand(kal::online::CZNTModelFile& file, QComboBox* list, QByteArray& command,
                         void (CFBDDoc::*setCommand)(const QByteArray&));
    void mf_SaveModelLine(kal::online::CZNTModelFile& file, QComboBox* list, const QByteArray& command);
    void mf_SelectFormat(int dataBits, int stopBits, int parity, int baud, const QStringList& rates);
    void mf_OnPinLeft();
    bool mfb_PinLengthOk() const;

    CFBDDoc& mr_Doc;
    int mi_Kind = NotUsed;
    bool mb_PinWarned = false;
    QByteArray mC_ModemCommand, mC_GSMCommand;
    int mi_ModemDelay = 0, mi_GSMDelay = 0;
    kal::online::CZNTModelFile mC_ModemFile{kal::online::ModelFileKind::Modem};
    kal::online::CZNTModelFile mC_GSMFile{kal::online::ModelFileKind::GSM};
    QRadioButton* mp_Radio[4] = {};
    QComboBox* mp_ModemList = nullptr;
    QComboBox* mp_GSMList = nullptr;
    QComboBox* mp_DataBits = nullptr;
    QComboBox* mp_Parity = nullptr;
    QComboBox* mp_StopBits = nullptr;
    QComboBox* mp_Baud = nullptr;
    QPushButton* mp_Init = nullptr;
    QCheckBox* mp_Remote = nullptr;
    QCheckBox* mp_PinInQuotes = nullptr;
    QLineEdit* mp_Pin = nullptr;
};

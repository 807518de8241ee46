#pragma once
// CZNTTapiLine: the program's one telephone line manager. It lists the
// modems the user has set up, checks that a modem answers, dials a data
// call with AT commands on the modem's serial device and follows the call
// until it connects or ends. Once connected it holds the modem's open device,
// which every controller link then uses in place of a serial port.
//
// Everything here runs on the UI thread. A reader thread listens to the
// modem while a call is placed; what it hears reaches the manager as queued
// calls, and every change of the line is announced by mf_LineChanged, so the
// main window can refresh its Connect and Disconnect commands.
#include "online/modemdevices.h"
#include "online/modemport.h"
#include "online/modemreader.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>

#include <vector>

class CZNTLineClock;

// The dialling progress dialog, as the manager needs it. The application
// installs the real dialog; tests a fake.
class CZNTDialingUi {
public:
    virtual ~CZNTDialingUi() = default;
    // Shows the dialog modally while the call is being dialled.
    virtual void mf_RunDialing(const QString& displayableNumber) = 0;
    virtual void mf_Close() = 0;
};

class CZNTTapiLine : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckTimeoutMs = 2000; // answer to "AT" and to the init string
    static constexpr int kDialTimeoutMs = 60000; // from "ATD" to "CONNECT"
    static constexpr int kHangUpPauseMs = 1000;  // DTR low before the device closes
    static constexpr int kHangUpTries = 3;
    // The check's causes of this platform beside the telephony ones.
    static constexpr unsigned kNoAnswerMessage = 32949;   // nothing came back to "AT"
    static constexpr unsigned kCannotOpenMessage = 32961; // the device cannot be opened
    static constexpr unsigned kRefusedMessage = 32951;    // "ERROR" or another answer than "OK" to "AT"

    CZNTTapiLine();
    ~CZNTTapiLine() override;

    bool mfb_Initialize();
    bool mfb_Shutdown();
    int mfi_DeviceCount() const { return int(mC_Devices.size()); }
    QString mfC_GetLineName(int index) const;
    // First device whose name agrees with `name` in the first 14 characters; -1 none.
    int mfi_FindLine(const QString& name);
    bool mfb_CheckLineUsable(const QString& name);
    bool mfb_GetModemPort(const QString& name, QString& port);
    bool mfb_GetSpeedList(QStringList& list, QString& preselected) const;
    bool mfb_TranslateAddress(const QString& name, const QString& number);
    bool mfb_Dial(const QString& name, const QString& number, unsigned speed);
    bool mfb_HangUp();
    QString mfC_GetDisplayableNumber() const { return mC_Displayable; }
    QString mfC_GetDialableNumber() const { return mC_Dialable; }

    bool mfb_IsConnected() const { return mb_Connected; }
    bool mfb_InCall() const { return mb_InCall; }
    // The connected modem's device (-1 without a call) and the dialled
    // speed; links opened on worker threads read them too.
    int mfi_ModemHandle() const { return mi_LinkHandle.load(); }
    unsigned mfui_Speed() const { return mui_Speed.load(); }

    void mf_SetDialingUi(CZNTDialingUi* ui) { mp_DialingUi = ui; }
    // Tests: a clock of their own and the carrier of a line without status lines.
    void mf_SetClock(CZNTLineClock* clock);
    void mf_SetCarrierProbe(CZNTModemReader::CarrierProbe probe) { mfn_CarrierProbe = std::move(probe); }

    // The dial time-out, checked on the UI thread's timer (tests call it).
    void mf_OnTick();

Q_SIGNALS:
    void mf_LineChanged();

private:
    // What a modem device check gives: 0 usable, else the message to show.
    unsigned mfui_OpenAndCheck(const ZNTModemDevice& device, unsigned baud);
    void mf_OnModemLine(const QByteArray& line);
    void mf_OnCarrierLost();
    void mf_OnDialing();
    void mf_EndCall(unsigned messageId);
    void mf_CloseDialing();

    std::vector<ZNTModemDevice> mC_Devices;
    bool mb_Initialized = false;
    bool mb_Connected = false;
    bool mb_InCall = false;
    bool mb_HangingUp = false;
    bool mb_DialingShown = false;
    unsigned mui_FirstRate = 0, mui_SecondRate = 0;
    std::atomic<unsigned> mui_Speed{0};
    std::atomic<int> mi_LinkHandle{-1};
    QString mC_Dialable, mC_Displayable;
    qint64 mi_DialDeadline = 0;
    CZNTModemPort mC_Port;
    CZNTModemReader mC_Reader;
    CZNTModemReader::CarrierProbe mfn_CarrierProbe = ModemCarrierState;
    CZNTLineClock* mp_Clock;
    CZNTDialingUi* mp_DialingUi = nullptr;
    QTimer mC_Ticker;
};

// The process's line manager.
CZNTTapiLine& theTapiLine();

// Opens a controller link on `portName`, through the connected modem line
// at its speed when there is one. The result is CLinkbox::Open's.
class CLinkbox;
int OpenControllerLink(CLinkbox& link, const QString& portName);

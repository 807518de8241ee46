#include "online/tapiline.h"

#include "linkbox/linkbox.h"
#include "linkbox/portmap.h"
#include "online/dialingrules.h"
#include "online/lineclock.h"
#include "platform/messageservice.h"

#include <QAbstractEventDispatcher>

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace {
constexpr int kNameCompared = 14;

void inform(unsigned id) { ShowMessage(id, MessageIcon::Information); }

// Why a modem cannot be used, under the name of its port and device, so the
// user knows which device to look at. A line that telephony refuses is told
// as information; a device that cannot be opened, stays silent or refuses
// the command has failed, and says so with the error icon.
void informAbout(unsigned id, const ZNTModemDevice& device)
{
    const bool failed = id == CZNTTapiLine::kNoAnswerMessage || id == CZNTTapiLine::kCannotOpenMessage
        || id == CZNTTapiLine::kRefusedMessage;
    const MessageIcon icon = failed ? MessageIcon::Error : MessageIcon::Information;
    QString label = kal::link::PortDeviceLabel(device.port);
    if (label.isEmpty()) // no device set for the port: the port alone
        label = device.port.trimmed().toUpper();
    if (label.isEmpty())
        ShowMessage(id, icon);
    else
        kal::platform::ShowMessageAbout(id, label, icon);
}

// The connected line as controller links see it.
std::atomic<int> g_LinkHandle{-1};
std::atomic<unsigned> g_LinkSpeed{0};
} // namespace

CZNTTapiLine& theTapiLine()
{
    static CZNTTapiLine line;
    return line;
}

int OpenControllerLink(CLinkbox& link, const QString& portName)
{
    // Read apart from the manager, which belongs to the UI thread.
    const int handle = g_LinkHandle.load();
    return handle >= 0 ? link.Open(portName, handle, g_LinkSpeed.load()) : link.Open(portName);
}

CZNTTapiLine::CZNTTapiLine() : mp_Clock(&CZNTLineClock::mfr_System())
{
    mC_Ticker.setInterval(500);
    connect(&mC_Ticker, &QTimer::timeout, this, &CZNTTapiLine::mf_OnTick);
}

CZNTTapiLine::~CZNTTapiLine()
{
    mb_HangingUp = true; // no messages while the program ends
    mC_Reader.mf_Stop();
    // Controller links must not go on using the port closed here.
    if (int handle = mi_LinkHandle.exchange(-1); handle >= 0)
        g_LinkHandle.compare_exchange_strong(handle, -1);
    mC_Port.mf_Close();
}

void CZNTTapiLine::mf_SetClock(CZNTLineClock* clock)
{
    mp_Clock = clock ? clock : &CZNTLineClock::mfr_System();
}

bool CZNTTapiLine::mfb_Initialize()
{
    if (!mb_Initialized) {
        mC_Devices = LoadModemDevices();
        mb_Initialized = true;
    }
    return true;
}

bool CZNTTapiLine::mfb_Shutdown()
{
    if (!mb_Initialized)
        return true;
    mfb_HangUp();
    mC_Devices.clear();
    mb_Initialized = false;
    return true;
}

QString CZNTTapiLine::mfC_GetLineName(int index) const
{
    return index >= 0 && index < mfi_DeviceCount() ? mC_Devices[size_t(index)].name : QString();
}

int CZNTTapiLine::mfi_FindLine(const QString& name)
{
    if (!mfb_Initialize())
        return -1;
    const QString wanted = name.left(kNameCompared);
    for (int i = 0; i < mfi_DeviceCount(); ++i)
        if (mC_Devices[size_t(i)].name.left(kNameCompared) == wanted)
            return i;
    return -1;
}

// Each cause says what to look at: another program holding the device, the
// device's name or rights, the modem's power and cable, or what answers on
// the port and at which rate.
unsigned CZNTTapiLine::mfui_OpenAndCheck(const ZNTModemDevice& device, unsigned baud)
{
    switch (mC_Port.mfe_Open(kal::link::PortNameDevicePath(device.port), baud)) {
    case CZNTModemPort::OpenResult::Busy: return 32958;
    case CZNTModemPort::OpenResult::Unavailable: return kCannotOpenMessage;
    case CZNTModemPort::OpenResult::Opened: break;
    }
    switch (mC_Port.mfe_Command(*mp_Clock, "AT", kCheckTimeoutMs)) {
    case CZNTModemPort::Answer::Ok: return 0;
    case CZNTModemPort::Answer::Refused: return kRefusedMessage;
    case CZNTModemPort::Answer::Silent: break;
    }
    return kNoAnswerMessage;
}

bool CZNTTapiLine::mfb_CheckLineUsable(const QString& name)
{
    const int index = mfi_FindLine(name);
    if (index < 0) {
        ShowMessage(32970);
        return false;
    }
    if (mb_InCall) { // our own call holds the modem
        inform(32958);
        return false;
    }
    const ZNTModemDevice& device = mC_Devices[size_t(index)];
    const unsigned reason = mfui_OpenAndCheck(device, device.firstRate);
    mC_Port.mf_Close();
    if (reason != 0)
        informAbout(reason, device);
    return reason == 0;
}

bool CZNTTapiLine::mfb_GetModemPort(const QString& name, QString& port)
{
    const int index = mfi_FindLine(name);
    if (index < 0) {
        ShowMessage(32970);
        return false;
    }
    const ZNTModemDevice& device = mC_Devices[size_t(index)];
    mui_FirstRate = device.firstRate;
    mui_SecondRate = device.secondRate;
    // A modem set up without a port: the port it is attached to is unknown.
    if (device.port.isEmpty())
        return false;
    port = device.port;
    return true;
}

bool CZNTTapiLine::mfb_GetSpeedList(QStringList& list, QString& preselected) const
{
    return ModemSpeedList(mui_FirstRate, mui_SecondRate, list, preselected);
}

bool CZNTTapiLine::mfb_TranslateAddress(const QString& name, const QString& number)
{
    if (mfi_FindLine(name) < 0) {
        ShowMessage(32978);
        return false;
    }
    QString dialable, displayable;
    if (!TranslateNumber(LoadDialingRules(), number, dialable, displayable)) {
        ShowMessage(32985, MessageIcon::Error);
        return false;
    }
    mC_Dialable = dialable;
    mC_Displayable = displayable;
    return true;
}

bool CZNTTapiLine::mfb_Dial(const QString& name, const QString& number, unsigned speed)
{
    if (mb_HangingUp)
        return true;
    if (mb_InCall) {
        inform(32945);
        return false;
    }
    const int index = mfi_FindLine(name);
    if (index < 0) {
        ShowMessage(32970);
        return false;
    }
    mb_InCall = true;
    mui_Speed = speed;
    if (const unsigned reason = mfui_OpenAndCheck(mC_Devices[size_t(index)], speed)) {
        informAbout(reason, mC_Devices[size_t(index)]);
        return false;
    }
    if (!mC_Port.mfb_Command(*mp_Clock, ModemInitString().toLatin1(), kCheckTimeoutMs)) {
        ShowMessage(32962, MessageIcon::Error);
        return false;
    }
    if (!mfb_TranslateAddress(name, number))
        return false;
    const QByteArray dialable = mC_Dialable.toLatin1();
    const bool ownMode = !dialable.isEmpty() && QByteArray("TtPp").contains(dialable.front());
    const QByteArray command = "ATD" + (ownMode ? QByteArray() : QByteArray(LoadDialingRules().pulse ? "P" : "T")) + dialable;
    if (!mC_Port.mfb_SendCommand(command)) {
        ShowMessage(32962, MessageIcon::Error);
        return false;
    }
    // The dialling dialog is queued before the reader starts, so that it
    // comes before any answer of the modem, also the quickest one.
    QMetaObject::invokeMethod(this, &CZNTTapiLine::mf_OnDialing, Qt::QueuedConnection);
    // The reader stops before this object goes, and calls queued to an
    // object are dropped with it.
    mC_Reader.mf_Start(
        mC_Port.mfi_Handle(), mfn_CarrierProbe,
        [this](QByteArray line) {
            QMetaObject::invokeMethod(this, [this, line] { mf_OnModemLine(line); }, Qt::QueuedConnection);
        },
        [this] { QMetaObject::invokeMethod(this, [this] { mf_OnCarrierLost(); }, Qt::QueuedConnection); });
    mi_DialDeadline = mp_Clock->mfi_NowMs() + kDialTimeoutMs;
    mC_Ticker.start();
    return true;
}

void CZNTTapiLine::mf_OnDialing()
{
    if (!mb_InCall || mb_Connected || !mp_DialingUi || mb_DialingShown)
        return;
    mb_DialingShown = true;
    // The dialog's loop runs inside this queued call. Calls queued behind it
    // (a modem answer that came in quickly) are taken by that loop only after
    // something new wakes it, so wake it now: otherwise the answer would wait
    // for the dialog's next repaint or click, or for ever behind a quiet one.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
    mp_DialingUi->mf_RunDialing(mC_Displayable);
    mb_DialingShown = false;
}

void CZNTTapiLine::mf_CloseDialing()
{
    if (!mb_DialingShown || !mp_DialingUi)
        return;
    mb_DialingShown = false;
    mp_DialingUi->mf_Close();
}

void CZNTTapiLine::mf_OnModemLine(const QByteArray& line)
{
    if (!mb_InCall || mb_HangingUp)
        return; // a late answer of a call already ended
    if (line.startsWith("CONNECT")) {
        if (mb_Connected)
            return;
        mb_Connected = true;
        mi_LinkHandle = mC_Port.mfi_Handle();
        g_LinkSpeed = mui_Speed.load();
        g_LinkHandle = mi_LinkHandle.load();
        mC_Ticker.stop();
        mf_CloseDialing();
        Q_EMIT mf_LineChanged();
        return;
    }
    struct Ending {
        const char* answer;
        unsigned message;
    };
    static constexpr Ending kEndings[] = {
        {"BUSY", 32986}, {"NO DIALTONE", 32996}, {"NO DIAL TONE", 32996}, {"NO ANSWER", 32992}, {"ERROR", 32962},
    };
    for (const Ending& e : kEndings)
        if (line == e.answer) {
            mf_EndCall(e.message);
            return;
        }
    if (line == "NO CARRIER")
        mf_EndCall(mb_Connected ? 32987 : 32994);
}

void CZNTTapiLine::mf_OnCarrierLost()
{
    if (mb_InCall && !mb_HangingUp)
        mf_EndCall(mb_Connected ? 32987 : 32994);
}

void CZNTTapiLine::mf_OnTick()
{
    if (mb_InCall && !mb_Connected && mi_DialDeadline != 0 && mp_Clock->mfi_NowMs() >= mi_DialDeadline)
        mf_EndCall(32992);
}

void CZNTTapiLine::mf_EndCall(unsigned messageId)
{
    // The dialog goes first, so the message is not hidden behind it.
    mf_CloseDialing();
    mC_Ticker.stop();
    mi_DialDeadline = 0;
    mC_Reader.mf_Stop();
    inform(messageId);
    mfb_HangUp();
}

bool CZNTTapiLine::mfb_HangUp()
{
    if (mb_HangingUp || !mb_InCall)
        return true;
    mb_HangingUp = true;
    mC_Ticker.stop();
    mi_DialDeadline = 0;
    mC_Reader.mf_Stop();
    if (mi_LinkHandle.exchange(-1) >= 0)
        g_LinkHandle = -1;
    if (mC_Port.mfb_IsOpen()) {
        bool dropped = false;
        for (int t = 0; t < kHangUpTries && !dropped; ++t)
            if (!(dropped = mC_Port.mfb_DropDtr()))
                ShowMessage(32975, MessageIcon::Error);
        if (dropped)
            mp_Clock->mf_Pause(kHangUpPauseMs);
        mC_Port.mf_Close(); // closing drops DTR as well
    }
    mf_CloseDialing();
    mb_Connected = false;
    mb_InCall = false;
    mb_HangingUp = false;
    Q_EMIT mf_LineChanged();
    return true;
}

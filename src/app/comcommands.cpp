#include "app/comcommands.h"

#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "model/doc.h"
#include "online/commconfigdlg.h"
#include "model/fbddoc.h"
#include "online/dialingdlg.h"
#include "online/gsmserialcomdlg.h"
#include "online/modemlistdlg.h"
#include "online/phonecalldlg.h"
#include "online/tapiline.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace cmd = kal::app::cmd;
using kal::platform::fromCp1251;
using kal::platform::toCp1251;

namespace {

// The dialling window, made the first time the modem dials; it belongs to
// the main window.
class DialingWindow : public CZNTDialingUi {
public:
    explicit DialingWindow(QWidget* frame) : mp_Frame(frame) {}
    ~DialingWindow() override { delete mp_Dialog; }

    void mf_RunDialing(const QString& displayableNumber) override
    {
        if (!mp_Dialog)
            mp_Dialog = new CZNTDialingDlg(theTapiLine(), mp_Frame);
        mp_Dialog->mf_RunDialing(displayableNumber);
    }
    void mf_Close() override
    {
        if (mp_Dialog)
            mp_Dialog->mf_Close();
    }

private:
    QWidget* mp_Frame;
    QPointer<CZNTDialingDlg> mp_Dialog;
};

} // namespace

void CZNTComCommands::mf_Install(CMainFrame* frame)
{
    static DialingWindow* dialing = nullptr;
    delete dialing;
    dialing = new DialingWindow(frame);
    theTapiLine().mf_SetDialingUi(dialing);
    theTapiLine().mfb_Initialize();
    mf_FindStoredModem(frame);
    QObject::connect(&theTapiLine(), &CZNTTapiLine::mf_LineChanged, frame, &CMainFrame::mf_UpdateCommandStates);
    QObject::connect(frame, &QObject::destroyed, [] {
        theTapiLine().mf_SetDialingUi(nullptr);
        delete dialing;
        dialing = nullptr;
        theTapiLine().mfb_Shutdown();
    });
}

void CZNTComCommands::mf_FindStoredModem(CMainFrame* frame)
{
    // Without line devices nothing can be looked up: the stored settings stay.
    if (theTapiLine().mfi_DeviceCount() < 1 || frame->mfC_GetModemName().isEmpty())
        return;
    QString port;
    if (theTapiLine().mfb_GetModemPort(kal::platform::fromCp1251(frame->mfC_GetModemName()), port)) {
        frame->mf_SetCommPort(port.toLatin1());
        return;
    }
    // A modem the user has removed since: back to a direct link.
    frame->mf_SetModemName({});
    frame->mf_SetMaxSpeed({});
    frame->mf_SetCommPort("COM1");
}

bool CZNTComCommands::mfb_OnCommand(int id)
{
    bool enabled = false, checked = false;
    switch (id) {
    case cmd::ComConfig:
        if (mfb_CommandState(id, enabled, checked) && enabled)
            OnSelectCommPort();
        return true;
    case cmd::ComConnect:
        if (mfb_CommandState(id, enabled, checked) && enabled)
            mfb_RunPhoneCall();
        return true;
    case cmd::ComDisconnect:
        if (mfb_CommandState(id, enabled, checked) && enabled)
            OnDisconnectLine();
        return true;
    default:
        return false;
    }
}

bool CZNTComCommands::mfb_CommandState(int id, bool& enabled, bool& checked) const
{
    checked = false;
    const CZNTDoc* program = mp_Frame->mfpC_PaletteDocument();
    const bool idle = !mp_Frame->mfb_IsProgramOpen() || !program || program->mfb_IsEditMode();
    const CZNTTapiLine& line = theTapiLine();
    const bool dialUp = idle && line.mfi_DeviceCount() > 0 && !mp_Frame->mfC_GetModemName().isEmpty();
    switch (id) {
    case cmd::ComConfig:
        enabled = idle;
        return true;
    case cmd::ComConnect:
        enabled = dialUp && !line.mfb_IsConnected() && !line.mfb_InCall();
        return true;
    case cmd::ComDisconnect:
        enabled = dialUp && (line.mfb_IsConnected() || line.mfb_InCall());
        return true;
    default:
        return false;
    }
}

void CZNTComCommands::OnSelectCommPort()
{
    CZNTTapiLine& line = theTapiLine();
    line.mfb_Initialize();
    if (line.mfi_DeviceCount() == 0)
        mp_Frame->mf_SetModemName({});
    CZNTCommConfigDlg dialog(line, mp_Frame);
    const QString modem = fromCp1251(mp_Frame->mfC_GetModemName());
    dialog.mf_SetModemFlag(!modem.isEmpty());
    dialog.mf_SetModemName(modem);
    dialog.mf_SetPortName(QString::fromLatin1(mp_Frame->mfpc_GetCommPort()));
    dialog.mfn_EditModems = [](QWidget* parent) {
        CZNTModemListDlg list(parent);
        list.exec();
    };
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString chosen = modem;
    if (dialog.mfb_GetModemFlag())
        dialog.mf_GetModemName(chosen);
    else
        chosen.clear();
    mp_Frame->mf_SetModemName(toCp1251(chosen));
    mp_Frame->mf_SetCommPort(dialog.mf_GetPortName().toLatin1());
    mp_Frame->mf_UpdateCommandStates();
}

bool CZNTComCommands::mfb_RunPhoneCall()
{
    CZNTPhoneCallDlg dialog(theTapiLine(), mp_Frame);
    dialog.mf_SetPhoneNumber(fromCp1251(mp_Frame->mfC_GetPhoneNumber()));
    dialog.mf_SetConnectionName(fromCp1251(mp_Frame->mfC_GetConnectionName()));
    dialog.mf_SetModemName(fromCp1251(mp_Frame->mfC_GetModemName()));
    dialog.mf_SetMaxSpeed(fromCp1251(mp_Frame->mfC_GetMaxSpeed()));
    dialog.mfn_StorePort = [this](const QString& port) { mp_Frame->mf_SetCommPort(port.toLatin1()); };
    dialog.mfn_DialingProperties = [](QWidget* parent) {
        CZNTDialingPropsDlg properties(parent);
        properties.exec();
    };
    if (dialog.exec() != QDialog::Accepted)
        return false;
    mp_Frame->mf_SetPhoneNumber(toCp1251(dialog.mf_GetPhoneNumber()));
    mp_Frame->mf_SetConnectionName(toCp1251(dialog.mf_GetConnectionName()));
    mp_Frame->mf_SetMaxSpeed(toCp1251(dialog.mf_GetMaxSpeed()));
    mp_Frame->mf_SetModemName(toCp1251(dialog.mf_GetModemName()));
    mp_Frame->mf_UpdateCommandStates();
    return true;
}

bool CZNTComCommands::mfb_ConnectPhoneLine()
{
    CZNTTapiLine& line = theTapiLine();
    line.mfb_Initialize();
    if (line.mfi_DeviceCount() == 0 || mp_Frame->mfC_GetModemName().isEmpty() || line.mfb_IsConnected())
        return true;
    if (!mfb_RunPhoneCall())
        return false;
    // The call goes on through the modem's answers: wait until it has
    // connected or ended, for a bounded time.
    if (line.mfb_InCall() && !line.mfb_IsConnected()) {
        QEventLoop wait;
        QTimer::singleShot(kConnectWaitMs, &wait, &QEventLoop::quit);
        const auto changed = QObject::connect(&line, &CZNTTapiLine::mf_LineChanged, &wait, [&] {
            if (line.mfb_IsConnected() || !line.mfb_InCall())
                wait.quit();
        });
        wait.exec();
        QObject::disconnect(changed);
    }
    return line.mfb_IsConnected();
}

void CZNTComCommands::OnDisconnectLine()
{
    theTapiLine().mfb_HangUp();
    kal::platform::ShowMessage(32968, kal::platform::MessageIcon::Information);
    mp_Frame->mf_UpdateCommandStates();
}

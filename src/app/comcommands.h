#pragma once
// The Com menu: choosing the port or modem, connecting and disconnecting the
// dial-up line, and the check before a controller command that the line is
// up when a modem is chosen.
class CMainFrame;
class QWidget;

class CZNTComCommands {
public:
    // The longest wait for a dialled call to connect or end.
    static constexpr int kConnectWaitMs = 90000;

    explicit CZNTComCommands(CMainFrame* frame) : mp_Frame(frame) {}

    bool mfb_OnCommand(int id);
    bool mfb_CommandState(int id, bool& enabled, bool& checked) const;

    // TRUE at once without a modem or with the line up; else the call dialog
    // dials and the answer is whether the call connected.
    bool mfb_ConnectPhoneLine();
    // Installs the dialling dialog, the frame's refresh on line changes and
    // the program's serial-port settings dialog.
    static void mf_Install(CMainFrame* frame);
    // The stored modem's port replaces the stored port; a modem the line
    // manager no longer knows leaves a direct connection on COM1.
    static void mf_FindStoredModem(CMainFrame* frame);

private:
    void OnSelectCommPort();
    // The call dialog with the frame's four texts; TRUE on OK.
    bool mfb_RunPhoneCall();
    void OnDisconnectLine();

    CMainFrame* mp_Frame;
};

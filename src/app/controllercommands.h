#pragma once
// The Controller menu and toolbar: program write and verify, run, stop,
// clear and diagnosis of the controller on the configured port, the
// simulation and monitoring modes with their toolbar toggles, and the
// Options items password and used memory.
#include <functional>
#include <memory>

class CFBDDoc;
class CMainFrame;
class CZNTDoc;
class CZNTAppServices;
class CZNTOnlineLink;
class CZNTReadCommand;
class CZNTRunControl;
class CZNTRunStateWnd;
struct CZNTServices;

class CZNTControllerCommands {
public:
    // `currentFbd` gives the open program's diagram, or null; `services`
    // are the program's, with the link the clock commands write through.
    CZNTControllerCommands(CMainFrame* frame, CZNTAppServices& services, std::function<CFBDDoc*()> currentFbd);
    ~CZNTControllerCommands();

    // `fbd` is the open program's diagram, null without a program.
    bool mfb_OnCommand(int id, CFBDDoc* fbd);
    bool mfb_CommandState(int id, CFBDDoc* fbd, bool& enabled, bool& checked) const;
    // Ends simulation or monitoring before the program closes.
    void mf_StopRunningMode();

    CZNTRunControl* mfpC_RunControl() const { return mp_RunControl.get(); }
    CZNTReadCommand& mfr_ReadCommand() const { return *mp_Read; }
    // The run-state window of the current monitoring run, or null.
    CZNTRunStateWnd* mfpC_RunStateWnd() const { return mp_RunStateWnd.get(); }

private:
    // Run, stop, clear and diagnosis on the configured port.
    void mf_OnControllerCommand(int id);
    bool mfb_OnRunModeCommand(int id, CFBDDoc* fbd);
    // The program's document whose window is active: the one a run-mode
    // command came from; the diagram when neither window is.
    CZNTDoc* mfpC_CommandDoc(CFBDDoc* fbd) const;
    void mf_InstallRunModes();
    // Options: the controller clock and the date format.
    void mf_OnCurrentTime(CFBDDoc* fbd);
    void mf_OnDateFormat(CFBDDoc* fbd);

    CMainFrame* mp_Frame;
    const CZNTServices& mr_Services;
    std::function<CFBDDoc*()> mfn_CurrentFbd;
    std::unique_ptr<CZNTRunControl> mp_RunControl;
    CZNTOnlineLink& mr_OnlineLink;
    std::unique_ptr<CZNTRunStateWnd> mp_RunStateWnd;
    std::unique_ptr<CZNTReadCommand> mp_Read;
};

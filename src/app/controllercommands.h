#pragma once
// The Controller menu and toolbar: program write and verify, run, stop,
// clear and diagnosis of the controller on the configured port, and the
// Options items password and used memory.
class CFBDDoc;
class CMainFrame;

class CZNTControllerCommands {
public:
    explicit CZNTControllerCommands(CMainFrame* frame) : mp_Frame(frame) {}

    // `fbd` is the open program's diagram, null without a program.
    bool mfb_OnCommand(int id, CFBDDoc* fbd);
    bool mfb_CommandState(int id, CFBDDoc* fbd, bool& enabled, bool& checked) const;

private:
    // Run, stop, clear and diagnosis on the configured port.
    void mf_OnControllerCommand(int id);

    CMainFrame* mp_Frame;
};

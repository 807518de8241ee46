#pragma once
// The application's answers to what the diagram's own commands ask: program
// write and verify on the configured port, the password dialog, the used
// memory of the program in the memory pane and its memory dialog, the
// wizard, the user-function palette of a series, the wire colour dialog and
// the windows of sub-sheets that came with a paste.
#include "model/fbdservices.h"

class CMainFrame;
class CZNTAppShell;

class CZNTAppFbdServices : public CZNTFbdDocServices {
public:
    CZNTAppFbdServices(CZNTAppShell* shell, CMainFrame* frame) : mp_Shell(shell), mp_Frame(frame) {}

    bool mfb_ConnectPhoneLine() override;
    int mfi_WriteToPLC(CFBDDoc* doc) override;
    int mfi_VerifyPLCData(CFBDDoc* doc) override;
    int mfi_GetUsedMemoryRate(CFBDDoc* doc) override;
    void mf_ShowUsedMemory(CFBDDoc* doc) override;
    void mf_SetMemoryPaneText(const QString& text) override;
    bool mfb_AskPassword(int series, unsigned& password, int& copyProtection) override;
    bool mfb_AskWireColors(unsigned& on, unsigned& off, unsigned& edit) override;
    void mf_RunWizard(CFBDDoc* doc) override;
    void mf_OpenSubFbdWnd(CFBDDoc* doc, CFBDWnd* sheet) override;
    void mf_ReloadUserFuncPalette(int series) override;
    bool mfb_RefreshFunctionMenus() override;

private:
    CZNTAppShell* mp_Shell;
    CMainFrame* mp_Frame;
};

#pragma once
// The application's answers to what the diagram's own commands ask: program
// write and verify on the configured port, the password dialog, the used
// memory of the program in the memory pane and its memory dialog, the
// wizard, and the user-function palette of a series. The colour dialog and
// the sub-sheet frames are not answered here: those commands stop without them.
#include "model/fbdservices.h"

class CMainFrame;

class CZNTAppFbdServices : public CZNTFbdDocServices {
public:
    explicit CZNTAppFbdServices(CMainFrame* frame) : mp_Frame(frame) {}

    bool mfb_ConnectPhoneLine() override;
    int mfi_WriteToPLC(CFBDDoc* doc) override;
    int mfi_VerifyPLCData(CFBDDoc* doc) override;
    int mfi_GetUsedMemoryRate(CFBDDoc* doc) override;
    void mf_ShowUsedMemory(CFBDDoc* doc) override;
    void mf_SetMemoryPaneText(const QString& text) override;
    bool mfb_AskPassword(unsigned& password, int& copyProtection) override;
    bool mfb_AskWireColors(unsigned&, unsigned&, unsigned&) override { return false; }
    void mf_RunWizard(CFBDDoc* doc) override;
    void mf_OpenSubFbdWnd(CFBDDoc*, CFBDWnd*) override {}
    void mf_ReloadUserFuncPalette(int series) override;
    bool mfb_RefreshFunctionMenus() override;

private:
    CMainFrame* mp_Frame;
};

#pragma once
// What the FBD document's own commands ask of the controller operations,
// the main frame and their dialogs: a member of the program's services
// (`CZNTServices::mp_FbdDoc`). The application builds the real one; tests a
// scripted fake.
#include <QString>

class CFBDDoc;
class CFBDWnd;

class CZNTFbdDocServices {
public:
    virtual ~CZNTFbdDocServices() = default;
    // The telephone line when the modem is chosen; FALSE stops the command.
    virtual bool mfb_ConnectPhoneLine() = 0;
    // Program transfers on the chosen port: the write's own result, and the
    // verify's (1 when diagram and controller agree).
    virtual int mfi_WriteToPLC(CFBDDoc* doc) = 0;
    virtual int mfi_VerifyPLCData(CFBDDoc* doc) = 0;
    // Used memory: the percentage (0 without a document, -1 when it cannot
    // be computed) and the memory dialog.
    virtual int mfi_GetUsedMemoryRate(CFBDDoc* doc) = 0;
    virtual void mf_ShowUsedMemory(CFBDDoc* doc) = 0;
    virtual void mf_SetMemoryPaneText(const QString& text) = 0;
    // The password dialog (mode 0) for a program of `series`; TRUE on OK
    // with the new values.
    virtual bool mfb_AskPassword(int series, unsigned& password, int& copyProtection) = 0;
    // The wire colour dialog (2024); TRUE on OK with the new colours.
    virtual bool mfb_AskWireColors(unsigned& on, unsigned& off, unsigned& edit) = 0;
    // The wizard on this document.
    virtual void mf_RunWizard(CFBDDoc* doc) = 0;
    // The user-function palette with the functions of a series (0 first, 1 second).
    virtual void mf_ReloadUserFuncPalette(int series) { (void)series; }
    // The Edit menu's insert-function and change-function popups filled
    // again with the functions of the current series; FALSE when the menu
    // bar has none of them.
    virtual bool mfb_RefreshFunctionMenus() { return false; }
    // A child frame with its view for a sub-sheet (the view then belongs to the sheet).
    virtual void mf_OpenSubFbdWnd(CFBDDoc* doc, CFBDWnd* sheet) = 0;
};

#pragma once
// The application's side of the user-function library: the registration
// dialog, the export and import file dialogs and the palette reload.
#include "userfunc/userfunclib.h"

class CMainFrame;

class CZNTUserFuncLibUi : public CZNTUserFuncLibServices {
public:
    explicit CZNTUserFuncLibUi(CMainFrame* frame) : mp_Frame(frame) {}

    bool mfb_RunRegDialog(ZNTUFRegRequest& request) override;
    QString mfC_AskExportPath(const QString& initialName, const QString& folder) override;
    QString mfC_AskImportPath(const QString& folder) override;
    void mf_ReloadUserFuncPalette(bool now) override;

private:
    CMainFrame* mp_Frame;
};

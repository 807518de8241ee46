#pragma once
// The application's side of the user-function library: the registration
// dialog, the export and import file dialogs and the palette reload.
#include "userfunc/userfunclib.h"

#include <functional>

class CMainFrame;

class CZNTUserFuncLibUi : public CZNTUserFuncLibServices {
public:
    explicit CZNTUserFuncLibUi(CMainFrame* frame) : mp_Frame(frame) {}

    bool mfb_RunRegDialog(ZNTUFRegRequest& request) override;
    QString mfC_AskExportPath(const QString& initialName, const QString& folder) override;
    QString mfC_AskImportPath(const QString& folder) override;
    void mf_ReloadUserFuncPalette(bool now) override;

    // Replaced by tests: the two file dialogs.
    static inline std::function<QString(const QString& initialName, const QString& folder)> ms_AskExportPath;
    static inline std::function<QString(const QString& folder)> ms_AskImportPath;

private:
    CMainFrame* mp_Frame;
};

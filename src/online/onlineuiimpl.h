#pragma once
// The windows of the controller operations: the password and write-option
// dialogs and the progress bar of a transfer. Tests replace ms_Exec to fill
// the dialogs in without a modal loop.
#include "online/onlineui.h"

#include <functional>
#include <memory>

class QDialog;
class QProgressDialog;
class QWidget;

class CZNTOnlineUiImpl : public CZNTOnlineUi {
public:
    explicit CZNTOnlineUiImpl(QWidget* parent);
    ~CZNTOnlineUiImpl() override;

    bool mfb_AskPassword(int mode, int series, unsigned& password) override;
    bool mfb_AskWriteOptions(int& relocation, int& start) override;
    void mf_Progress(int done, int total) override;
    void mf_ShowDiagnosis(const CPLCDiagnosis& diagnosis, int gsmStatus, int series) override;

    static int mfi_Exec(QDialog& dialog);
    static inline std::function<int(QDialog&)> ms_Exec = &CZNTOnlineUiImpl::mfi_Exec;

private:
    void mf_OpenProgress();

    QWidget* mp_Parent;
    std::unique_ptr<QProgressDialog> mp_Progress;
};

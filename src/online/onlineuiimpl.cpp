#include "online/onlineuiimpl.h"

#include "online/controllerdiagdlg.h"
#include "online/passworddlg.h"
#include "online/writeoptdlg.h"

#include <QCoreApplication>
#include <QProgressDialog>

CZNTOnlineUiImpl::CZNTOnlineUiImpl(QWidget* parent) : mp_Parent(parent) {}
CZNTOnlineUiImpl::~CZNTOnlineUiImpl() = default;

int CZNTOnlineUiImpl::mfi_Exec(QDialog& dialog)
{
    return dialog.exec();
}

bool CZNTOnlineUiImpl::mfb_AskPassword(int mode, unsigned& password)
{
    CZNTPasswordDlg dlg(mp_Parent);
    dlg.mf_SetMode(mode);
    dlg.mf_SetPassword(password);
    if (ms_Exec(dlg) != QDialog::Accepted)
        return false;
    password = dlg.mfui_GetPassword();
    return true;
}

bool CZNTOnlineUiImpl::mfb_AskWriteOptions(int& relocation, int& start)
{
    CZNTWriteOptDlg dlg(mp_Parent);
    if (ms_Exec(dlg) != QDialog::Accepted)
        return false;
    relocation = dlg.mi_Relocation;
    start = dlg.mi_Start;
    return true;
}

void CZNTOnlineUiImpl::mf_ShowDiagnosis(const CPLCDiagnosis& diagnosis, int gsmStatus)
{
    CZNTControllerDiagDlg dlg(diagnosis, gsmStatus, mp_Parent);
    ms_Exec(dlg);
}

void CZNTOnlineUiImpl::mf_Progress(int done, int total)
{
    if (done >= total) {
        mp_Progress.reset();
        return;
    }
    if (!mp_Progress) {
        mp_Progress = std::make_unique<QProgressDialog>(mp_Parent);
        mp_Progress->setObjectName(QStringLiteral("TransferProgress"));
        mp_Progress->setCancelButton(nullptr);
        mp_Progress->setMinimumDuration(0);
        mp_Progress->setWindowModality(Qt::WindowModal);
        mp_Progress->setRange(0, total);
    }
    mp_Progress->setValue(done);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

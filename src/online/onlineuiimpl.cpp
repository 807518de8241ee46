/*
 * Puts the questions and the progress of controller operations on the screen. Each question builds
 * its dialog as a local object and runs it through ms_Exec; results are copied out only after OK,
 * so Cancel leaves the caller's variables as they were. The progress window instead lives between
 * calls: the first unfinished report creates it, the finishing one destroys it.
 */
#include "online/onlineuiimpl.h"

#include "online/controllerdiagdlg.h"
#include "online/passworddlg.h"
#include "online/showmapped.h"
#include "online/writeoptdlg.h"

#include "platform/messageservice.h"

#include <QCoreApplication>
#include <QProgressDialog>

CZNTOnlineUiImpl::CZNTOnlineUiImpl(QWidget* parent) : mp_Parent(parent) {}
// Defined here because the unique_ptr needs the complete QProgressDialog type, which the header
// only declares.
CZNTOnlineUiImpl::~CZNTOnlineUiImpl() = default;

int CZNTOnlineUiImpl::mfi_Exec(QDialog& dialog)
{
    return dialog.exec();
}

bool CZNTOnlineUiImpl::mfb_AskPassword(int mode, int series, unsigned& password)
{
    CZNTPasswordDlg dlg(series, mp_Parent);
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

void CZNTOnlineUiImpl::mf_ShowDiagnosis(const CPLCDiagnosis& diagnosis, int gsmStatus, int series)
{
    CZNTControllerDiagDlg dlg(diagnosis, gsmStatus, series, mp_Parent);
    ms_Exec(dlg);
}

void CZNTOnlineUiImpl::mf_Progress(int done, int total)
{
    if (done >= total) {
        mp_Progress.reset();
        return;
    }
    if (!mp_Progress)
        mf_OpenProgress();
    // The maximum goes first: a progress bar ignores a value above its range, as when 150 of 200
    // follows a total of 100.
    mp_Progress->setMaximum(total);
    mp_Progress->setValue(done);
    // The transfer holds this thread between calls: paint now.
    mp_Progress->repaint();
    // Clicks and keys stay queued, so the user cannot start another command in mid-transfer.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Shown at once, and painted before the transfer goes on.
void CZNTOnlineUiImpl::mf_OpenProgress()
{
    mp_Progress = std::make_unique<QProgressDialog>(mp_Parent);
    mp_Progress->setObjectName(QStringLiteral("TransferProgress"));
    mp_Progress->setWindowTitle(kal::platform::messageCaption());
    mp_Progress->setLabelText(QStringLiteral("Запись программы в контроллер..."));
    mp_Progress->setCancelButton(nullptr);
    mp_Progress->setAutoReset(false);
    mp_Progress->setAutoClose(false);
    mp_Progress->setMinimumDuration(0);
    mp_Progress->setWindowModality(Qt::WindowModal);
    ShowMapped(*mp_Progress);
}

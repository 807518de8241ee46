#include "app/userfunclibui.h"

#include "app/mainframe.h"
#include "userfunc/ui/userfuncregdlg.h"

#include <QFileDialog>

namespace {

const QString kRufFilter = QStringLiteral("RUF Files (*.ruf);;All Files(*.*)");

} // namespace

bool CZNTUserFuncLibUi::mfb_RunRegDialog(ZNTUFRegRequest& request)
{
    CZNTUserFuncRegDlg dlg(request, mp_Frame);
    return dlg.exec() == QDialog::Accepted;
}

QString CZNTUserFuncLibUi::mfC_AskExportPath(const QString& initialName, const QString& folder)
{
    QFileDialog dialog(mp_Frame, QStringLiteral("Export Registered User Func"),
                       folder + QLatin1Char('/') + initialName + QStringLiteral(".ruf"), kRufFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without its extension is a function file; an existing
    // target is asked about by the export itself.
    dialog.setDefaultSuffix(QStringLiteral("ruf"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString CZNTUserFuncLibUi::mfC_AskImportPath(const QString& folder)
{
    QFileDialog dialog(mp_Frame, QStringLiteral("Import Registered User Func"), folder, kRufFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A name typed without its extension finds the function file of that name.
    dialog.setDefaultSuffix(QStringLiteral("ruf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void CZNTUserFuncLibUi::mf_ReloadUserFuncPalette(bool now)
{
    mp_Frame->mf_ReloadUserFuncPalette(now);
}

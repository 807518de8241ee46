/*
 * Builds the wizard dialog with its nine pages, runs it and deletes it, while g_Running remembers
 * the dialog that an abort has to end. GetWizard clears the old abort state before it constructs
 * the dialog, and each dialog it returns must go back through ReleaseWizard.
 */
#include "wizard/ui/wizardentry.h"

#include "wizard/model/wizservices.h"
#include "wizard/ui/autowizarddlg.h"
#include "wizard/ui/functionpages.h"
#include "wizard/ui/orderpage.h"
#include "wizard/ui/settingpage.h"
#include "wizard/ui/signalpages.h"
#include "wizard/ui/simulatepage.h"
#include "wizard/ui/wizardpage.h"

#include <QPointer>

namespace kal::wizard {
namespace {
QPointer<CAutoWizardDlg> g_Running;
} // namespace

CAutoWizardDlg* GetWizard(CFBDDoc* doc)
{
    // Cleared before the design binds to the document, so that a diagram
    // the wizard cannot take over ends this run.
    ClearWizardAborted();
    auto* dialog = new CAutoWizardDlg(doc);
    for (int i = 0; i < 9; ++i)
        dialog->AddPage(MakeWizardPage(i));
    TrackRun(dialog);
    return dialog;
}

void TrackRun(CAutoWizardDlg* dialog)
{
    // The handler captures nothing and looks at g_Running when it fires. The QPointer turns null
    // once the dialog is deleted, so a late abort finds nothing to end, and a dialog not on screen
    // is left alone.
    SetAbortHandler([](bool) {
        if (g_Running && g_Running->isVisible())
            g_Running->done(QDialog::Rejected);
    });
    g_Running = dialog;
}

void ReleaseWizard(CAutoWizardDlg* dialog)
{
    if (!dialog)
        return;
    // Releasing a dialog that is not the tracked one leaves the tracked run open to an abort.
    if (g_Running == dialog)
        g_Running = nullptr;
    delete dialog;
}

CZNTWizardPage* MakeWizardPage(int index)
{
    switch (index) {
    case 0: return new COutputSignalPage;
    case 1: return new CSelectFunctionPage(1);
    case 2: return new CSelectFunctionPage(2);
    case 3: return new CFunctionOrderPage;
    case 4: return new CLogicConditionPage;
    case 5: return new CDriveSignalPage(0);
    case 6: return new CDriveSignalPage(1);
    case 7: return new CSettingFunctionPage;
    case 8: return new CSimulateSettingsPage;
    default: return nullptr;
    }
}

bool RunWizard(CFBDDoc* doc)
{
    CAutoWizardDlg* dialog = GetWizard(doc);
    const bool done = dialog->DoModal() == QDialog::Accepted;
    ReleaseWizard(dialog);
    return done;
}

} // namespace kal::wizard

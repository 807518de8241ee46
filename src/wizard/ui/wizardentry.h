#pragma once
// The way into the wizard: GetWizard builds the wizard dialog with its
// pages for one FBD document, the caller runs it and gives it back to
// ReleaseWizard. While it runs, the design model can end it (AbortWizard).
class CAutoWizardDlg;
class CFBDDoc;
class CZNTWizardPage;

namespace kal::wizard {

CAutoWizardDlg* GetWizard(CFBDDoc* doc);
void ReleaseWizard(CAutoWizardDlg* dialog);
// The dialog an abort of the design model ends.
void TrackRun(CAutoWizardDlg* dialog);
// The page at a position of the wizard.
CZNTWizardPage* MakeWizardPage(int index);
// The wizard on a document as its command runs it: TRUE after Finish, the
// diagram then holding the design.
bool RunWizard(CFBDDoc* doc);

} // namespace kal::wizard

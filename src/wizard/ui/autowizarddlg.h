#pragma once
// The wizard dialog the FBD document runs: a wizard sheet that carries its
// own design, bound to the document, and that writes the design into the
// document when the user finishes.
#include "wizard/model/blockset.h"
#include "wizard/ui/wizardsheet.h"

class CAutoWizardDlg : public CZNTWizardSheet {
    Q_OBJECT
public:
    explicit CAutoWizardDlg(CFBDDoc* doc, QWidget* parent = nullptr);
    ~CAutoWizardDlg() override;

    void SetDocument(CFBDDoc* doc) override;
    bool GetOutputPin(CWizBlockItem*& item, int& pin) override;
    // Runs the wizard; after OK the design is in the document.
    int DoModal() override;
    // Hands the design's changes to the document.
    void ApplyResult();

private:
    CWizBlockSet m_Design;
};

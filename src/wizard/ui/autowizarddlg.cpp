#include "wizard/ui/autowizarddlg.h"

#include "wizard/apply/designresult.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizservices.h"

CAutoWizardDlg::CAutoWizardDlg(CFBDDoc* doc, QWidget* parent) : CZNTWizardSheet(doc, &m_Design, parent)
{
    if (doc)
        m_Design.SetDocument(doc);
    mi_HelpContext = 0x30000;
    mi_SubContextBase = 0x30100;
    mi_TitleBase = 32700;
    mi_GuidanceBase = 29000;
}

CAutoWizardDlg::~CAutoWizardDlg()
{
    // The pages go before the design: the trial run on the last page
    // must have ended before the items it reads are deleted.
    DeletePages();
}

void CAutoWizardDlg::SetDocument(CFBDDoc* doc)
{
    if (doc && doc != GetDocument())
        m_Design.SetDocument(doc);
    CZNTWizardSheet::SetDocument(doc);
}

bool CAutoWizardDlg::GetOutputPin(CWizBlockItem*& item, int& pin)
{
    item = m_Design.GetCircuitMap()->GetOutputItem();
    if (!item)
        return false;
    pin = item->GetChainInputPin(nullptr);
    return true;
}

int CAutoWizardDlg::DoModal()
{
    // A design the wizard could not take over has ended the run already.
    if (kal::wizard::IsWizardAborted())
        return QDialog::Rejected;
    const int result = CZNTWizardSheet::DoModal();
    if (result == QDialog::Accepted)
        ApplyResult();
    return result;
}

void CAutoWizardDlg::ApplyResult()
{
    kal::wizard::ApplyDesignResult(m_Design);
}

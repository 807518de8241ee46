// Replace signals: a function block or user function gets another free
// number in both documents; the blocks reading its words follow.
#include "editor/zntview.h"

#include "editor/replacesignalsdlg.h"
#include "kinds/typecodes.h"
#include "model/fbddoc.h"

void CZNTView::OnReplaceSignals()
{
    if (!mp_Doc)
        return;
    CZNTReplaceSignalsDlg dlg(mp_Doc, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString source = dlg.mfC_GetSource(), destination = dlg.mfC_GetDestination();
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc->IsA() == TypeCode::FbdDoc ? mp_Doc : mp_Doc->mfpC_GetPartnerDoc());
    if (!fbd)
        return;
    fbd->mf_ReplaceSignal(source, destination);
    fbd->mb_Renumbering = 1;
    fbd->mf_RenumberConnectObjs();
    fbd->mf_UpdateReNumBlk();
    fbd->mb_Renumbering = 0;
    mp_Doc->SetModifiedFlag();
}

/*
 * Runs the rule dialog modally for one Boolean item and splits its result code in two: true for
 * accepted rules, byLogic for the other route.
 */
#include "wizard/ui/ruleediting.h"

#include "wizard/model/blockset.h"
#include "wizard/model/wizbool.h"
#include "wizard/ui/rulesetdlg.h"

bool CRuleEditingUi::mfb_EditRules(CWizBool* item, CWizCircuitMap* map, QWidget* parent, bool& byLogic)
{
    CWizBlockSet* design = map ? map->GetOwner() : nullptr;
    byLogic = false;
    if (!design)
        return false;
    CRuleSetDlg dialog(design, item, parent);
    const int result = dialog.exec();
    byLogic = result == CRuleSetDlg::kSetByLogic;
    return result == QDialog::Accepted;
}

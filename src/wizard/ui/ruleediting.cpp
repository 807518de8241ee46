#include "wizard/ui/ruleediting.h"

#include "wizard/model/blockset.h"
#include "wizard/model/wizbool.h"
#include "wizard/ui/rulesetdlg.h"

namespace {

class CRuleEditingUi : public CWizRuleEditing {
public:
    bool mfb_EditRules(CWizBool* item, CWizCircuitMap* map, QWidget* parent, bool& byLogic) override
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
};

} // namespace

namespace kal::wizard {
void InstallRuleEditing()
{
    static CRuleEditingUi editing;
    SetRuleEditing(&editing);
}
} // namespace kal::wizard

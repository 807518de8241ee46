#pragma once
// The Set Rule dialog as the rule editing of the wizard's Boolean items;
// the application's services hold one for every program.
#include "wizard/model/wizbool.h"

class CRuleEditingUi : public CWizRuleEditing {
public:
    bool mfb_EditRules(CWizBool* item, CWizCircuitMap* map, QWidget* parent, bool& byLogic) override;
};

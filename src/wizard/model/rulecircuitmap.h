#pragma once
// The small picture of the Set Rule dialog: the Boolean item being edited,
// what feeds its bit inputs (through a pulse item where an input is judged
// by its changes, with the pulse's own sources), and what its output feeds.
// Built from clones of the design's circuit.
#include "wizard/model/circuitmap.h"

class CRuleCircuitMap : public CWizCircuitMap {
public:
    void SetRuleItem(CWizBlockItem* item) { m_RuleItem = item; }
    CWizBlockItem* GetRuleItem() const { return m_RuleItem; }

    void Layout() override;
    bool FitToRect(const DocRect& target) override;

private:
    CWizCircuitNode* Reduce();
    CWizBlockItem* m_RuleItem = nullptr;
};

#pragma once
// The wizard item of a Boolean-expression block: four bit inputs, one bit
// output, an expression over the inputs, and the rules it was compiled
// from. The rules handed to the document belong to the document's block.
#include "kinds/typecodes.h"
#include "wizard/model/wizblockitem.h"

#include <QList>
#include <map>

class CRule;

class CWizBool : public CWizBlockItem {
public:
    CWizBool();
    ~CWizBool() override;
    CWizBlockItem* CreateSameKind() const override { return new CWizBool; }

    bool InitNewItem(CZNTDoc* doc) override;
    bool CopyItem(const CWizBlockItem* other) override;
    bool ImportBlockItem(CZNTBlockItem* block, CZNTDoc* doc) override;
    void EditParam(CWizCircuitMap* map, QWidget* parent) override;
    int GetChainInputPin(CWizPin** pin) override;
    bool IsChainFunction() const override { return true; }
    bool IsChainSource() const override { return true; }
    int GetBlockType() const override { return TypeCode::FuncBool; }
    void PlaceNode(CWizCircuitNode* node, int x, int y) override;
    bool IsEdited() override;

    QByteArray GetLogicalExp() const { return m_Expression; }
    // Moves the pending rules into the handed-over array and gives it; the
    // caller takes the rule objects themselves.
    QList<CRule*>* GetRules();
    bool SetLogicalExp(const QByteArray& text);
    bool IsExpressionEmpty() const;
    const QList<CRule*>& GetPendingRules() const { return m_Pending; }
    bool RuleFitsInputs(const CRule* rule) const;
    bool SetRules(const std::map<quint16, CRule*>& rules);
    void DeletePendingRules();

private:
    QByteArray m_Expression;
    QList<CRule*> m_Pending;
    QList<CRule*> m_Rules;
};

// The rule editing a Boolean item opens, a member of the program's services
// (`CZNTServices::mp_RuleEditing`): TRUE when the user confirmed rules (the
// item then holds them and their expression), FALSE otherwise; `byLogic` is
// set when the user asked to type the expression instead.
class CWizRuleEditing {
public:
    virtual ~CWizRuleEditing() = default;
    virtual bool mfb_EditRules(CWizBool* item, CWizCircuitMap* map, QWidget* parent, bool& byLogic) = 0;
};

namespace kal::wizard {
// The rule editing of the program the item is designed for; null when the
// item belongs to no program's document.
CWizRuleEditing* RuleEditing(const CWizBool* item);
} // namespace kal::wizard

/*
 * Keeps a Boolean item's expression and the rules behind it from import, copying or editing until
 * the document's block takes them over. Rules wait in m_Pending as objects the item owns. GetRules
 * moves their pointers to m_Rules, whose objects belong to the receiver. The expression decides
 * through SetLogicalExp whether the item's parameters count as set, and the wiring of the bit
 * inputs then decides in IsEdited whether pending rules still apply.
 */
#include "wizard/model/wizbool.h"

#include "blocks/logic/funcbool.h"
#include "model/doc.h"
#include "model/services.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizservices.h"
#include "synthesis/rule.h"

#include <algorithm>

namespace kal::wizard {
CWizRuleEditing* RuleEditing(const CWizBool* item)
{
    const CZNTDoc* doc = item->GetDocument();
    return doc ? doc->mfr_Services().mp_RuleEditing : nullptr;
}
} // namespace kal::wizard

CWizBool::CWizBool()
{
    m_IconSize = QSize(36, 48);
    m_IconName = "BOOLEAN";
    m_ParamsSet = false;
}

CWizBool::~CWizBool()
{
    // Rules in m_Rules are left alone: their receiver owns them, and deleting them here would free
    // them twice.
    DeletePendingRules();
}

bool CWizBool::InitNewItem(CZNTDoc* doc)
{
    m_Expression.clear();
    m_DeviceType = 0;
    DeletePins();
    const int w = m_IconSize.width(), h = m_IconSize.height();
    // With the height of 48 the inputs stand at 6, 18, 30 and 42. They must be added before the
    // output, because RuleFitsInputs uses the pin index as the input number of a rule.
    for (int i = 0; i < 4; ++i)
        AddPin({0, (2 * i + 1) * h / 8}, CWizPin::Left, CWizPin::BitIn);
    AddPin({w, h / 2}, CWizPin::Right, CWizPin::BitOut);
    return CWizBlockItem::InitNewItem(doc);
}

bool CWizBool::CopyItem(const CWizBlockItem* other)
{
    SetChanged();
    if (const auto* b = dynamic_cast<const CWizBool*>(other)) {
        SetLogicalExp(b->m_Expression);
        DeletePendingRules();
        // Each rule is cloned, so both items can delete their own pending rules.
        for (const CRule* rule : b->m_Pending)
            m_Pending.append(new CRule(rule));
    }
    return CWizBlockItem::CopyItem(other);
}

bool CWizBool::ImportBlockItem(CZNTBlockItem* block, CZNTDoc* doc)
{
    if (auto* b = dynamic_cast<CZNTFuncBool*>(block)) {
        SetLogicalExp(b->mfC_GetLogicalExp());
        for (const CRule* rule : b->mfpC_GetRules())
            m_Pending.append(new CRule(rule));
    }
    if (!CWizBlockItem::ImportBlockItem(block, doc))
        return false;
    // Checked after the base import, so that an empty expression leaves the parameters unset
    // whatever the base did to the flag.
    if (m_Expression.isEmpty())
        m_ParamsSet = false;
    return true;
}

void CWizBool::EditParam(CWizCircuitMap* map, QWidget* parent)
{
    bool byLogic = false;
    CWizRuleEditing* rules = kal::wizard::RuleEditing(this);
    if (rules && rules->mfb_EditRules(this, map, parent, byLogic)) {
        SetChanged();
        return;
    }
    // Without a rule editing service `byLogic` is still false, so nothing is opened and the item
    // stays as it was.
    if (!byLogic)
        return;
    kal::wizard::CWizItemDialogs* dialogs = kal::wizard::ItemDialogs(this);
    WizItemDialogResult result;
    if (!dialogs || !dialogs->mfb_EditItem(this, map, parent, result))
        return;
    // An expression typed by hand has no rules behind it.
    DeletePendingRules();
    SetLogicalExp(result.expression);
    TakeDialogData(result);
    SetChanged();
}

int CWizBool::GetChainInputPin(CWizPin** pin)
{
    if (pin)
        *pin = GetPinObj(0);
    return 0;
}

// Right of every item feeding a bit input, at the running mean of their heights.
void CWizBool::PlaceNode(CWizCircuitNode* node, int x, int y)
{
    int taken = 0;
    for (int i = 0; i < GetNoOfPins(); ++i) {
        QPoint candidate;
        if (GetPinObj(i)->GetPinType() != CWizPin::BitIn || !FedPosition(node, i, candidate))
            continue;
        x = std::max(x, candidate.x());
        // The given y has weight 0 for the first feeder. Candidates at 40, 80 and 30 give 40, then
        // (80 + 40) / 2 = 60, then (30 + 60 * 2) / 3 = 50.
        y = (candidate.y() + y * taken) / (taken + 1);
        ++taken;
    }
    SetNodeRectAt(node, QPoint(x, y));
}

bool CWizBool::IsEdited()
{
    if (!m_ParamsSet)
        return false;
    if (m_Pending.isEmpty())
        return !m_Expression.isEmpty();
    // One rule that matches the present wiring is enough.
    return std::any_of(m_Pending.begin(), m_Pending.end(), [this](const CRule* r) { return RuleFitsInputs(r); });
}

QList<CRule*>* CWizBool::GetRules()
{
    if (!m_Pending.isEmpty()) {
        m_Rules = m_Pending;
        // Drops the pointers only; the objects live on in m_Rules. A further call with nothing
        // pending gives the same list again.
        m_Pending.clear();
    }
    return &m_Rules;
}

// Returns TRUE when the formula is empty, not when the text was accepted; the text is stored
// either way.
bool CWizBool::SetLogicalExp(const QByteArray& text)
{
    m_Expression = text;
    const bool empty = IsExpressionEmpty();
    m_ParamsSet = !empty;
    return empty;
}

bool CWizBool::IsExpressionEmpty() const
{
    // Only the part after the first '=' counts: "Y = A" leaves "A", while "Y = " is empty. A text
    // without '=' is taken whole.
    const qsizetype eq = m_Expression.indexOf('=');
    QByteArray formula = eq < 0 ? m_Expression : m_Expression.mid(eq + 1);
    while (!formula.isEmpty() && formula.front() == ' ')
        formula.remove(0, 1);
    return formula.isEmpty();
}

bool CWizBool::RuleFitsInputs(const CRule* rule) const
{
    for (int i = 0; i < GetNoOfPins(); ++i) {
        const CWizPin* pin = GetPinObj(i);
        // The match must be exact both ways: with inputs 0 and 2 connected, a rule has to use 0
        // and 2 and neither 1 nor 3.
        if (pin->GetPinType() == CWizPin::BitIn && pin->IsConnected() != rule->HaveAssoc(i))
            return false;
    }
    return true;
}

bool CWizBool::SetRules(const std::map<quint16, CRule*>& rules)
{
    SetChanged();
    DeletePendingRules();
    // Copies are stored in ascending key order; the caller keeps its own rule objects.
    for (const auto& [key, rule] : rules)
        m_Pending.append(new CRule(rule));
    return true;
}

void CWizBool::DeletePendingRules()
{
    while (!m_Pending.isEmpty())
        delete m_Pending.takeFirst();
}

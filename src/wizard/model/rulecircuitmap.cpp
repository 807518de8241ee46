#include "wizard/model/rulecircuitmap.h"

#include "wizard/model/circuitnode.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizsig.h"

#include <algorithm>
#include <set>

// Keeps only the rule item, its neighbours and the sources of pulses in
// front of it; gives the node its output feeds (the root), or null.
CWizCircuitNode* CRuleCircuitMap::Reduce()
{
    std::set<CWizCircuitNode*> kept;
    m_Leaves.clear();
    CWizCircuitNode* root = nullptr;
    auto main = m_ItemNodes.find(m_RuleItem);
    if (main != m_ItemNodes.end()) {
        CWizCircuitNode* node = main->second;
        kept.insert(node);
        for (int i = 0; i < m_RuleItem->GetNoOfPins(); ++i) {
            CWizCircuitNode* linked = node->GetNeighbour(i);
            if (!linked)
                continue;
            kept.insert(linked);
            const int type = m_RuleItem->GetPinObj(i)->GetPinType();
            if (type == CWizPin::BitOut) {
                root = linked;
            } else if (type == CWizPin::BitIn && linked->GetItem()->IsEdgeItem()) {
                const CWizBlockItem* pulse = linked->GetItem();
                for (int j = 0; j < pulse->GetNoOfPins(); ++j) {
                    CWizCircuitNode* source = linked->GetNeighbour(j);
                    if (source && pulse->GetPinObj(j)->IsInput()) {
                        kept.insert(source);
                        m_Leaves.push_back(source);
                    }
                }
            } else if (type == CWizPin::BitIn) {
                m_Leaves.push_back(linked);
            }
        }
    }
    for (CWizCircuitNode* node : Nodes()) {
        if (kept.count(node))
            continue;
        const std::map<int, CWizCircuitNode*> links = node->Neighbours();
        for (const auto& link : links)
            node->Unlink(link.first);
        RemoveNode(node);
    }
    return root;
}

// Nothing to place without the rule item or what its output feeds: the
// picture stays empty.
void CRuleCircuitMap::Layout()
{
    if (m_LaidOut || !m_Output || !m_RuleItem)
        return;
    BuildNodes(m_Output);
    m_Root = Reduce();
    m_ItemNodes.clear();
    m_Bounds = DocRect();
    if (!m_Root) {
        m_Nodes.clear();
        m_Leaves.clear();
        return;
    }
    DocRect placed;
    Place(m_Root, kMargin.width(), kMargin.height(), placed);
    DocRect bounds;
    for (CWizCircuitNode* n : Nodes()) {
        const DocRect& r = n->GetRect();
        bounds = bounds.IsRectEmpty() ? r
                                      : DocRect(std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                                std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom));
    }
    m_Bounds = bounds.Inflated(kMargin.width(), kMargin.height());
    SetFrame();
    m_LaidOut = true;
}

bool CRuleCircuitMap::FitToRect(const DocRect& target)
{
    Layout();
    if (!m_LaidOut)
        return false;
    const QSize a(target.Width(), target.Height()), b(m_Bounds.Width(), m_Bounds.Height());
    const int slack = m_Fitted ? 0 : 40;
    if (a.width() + slack < b.width() || a.height() < b.height())
        return false;
    const int dx = target.left - m_Bounds.left + a.width() - b.width() + slack;
    const int dy = target.top - m_Bounds.top + (a.height() - b.height()) / 2;
    for (CWizCircuitNode* n : Nodes())
        MoveNode(n, dx, dy);
    m_Bounds = target;
    SetFrame();
    m_Frame.left += 30;
    for (CWizCircuitNode* leaf : m_Leaves) {
        CWizBlockItem* item = leaf->GetItem();
        const auto* sig = dynamic_cast<const CWizSig*>(item);
        if (sig && sig->IsIOSignal() && sig->IsInputSignal()) {
            const QPoint centre = item->GetCenterPoint(leaf->GetRect().left, leaf->GetRect().top);
            leaf->OffsetRect(m_Frame.left - centre.x(), 0);
        } else {
            leaf->OffsetRect(-10, 0);
        }
        leaf->RouteWire(item->GetOutputPinIndex());
    }
    m_Fitted = true;
    return true;
}

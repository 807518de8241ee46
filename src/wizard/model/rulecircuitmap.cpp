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
    FinishLayout();
}

// As the base, with 40 pixels to spare and the frame's edge moved by 30;
// leaves that are no input terminals move 10 to the left.
bool CRuleCircuitMap::FitToRect(const DocRect& target)
{
    return FitInto(target, 40, 30, [this](CWizCircuitNode* leaf) {
        CWizBlockItem* item = leaf->GetItem();
        const auto* sig = dynamic_cast<const CWizSig*>(item);
        if (sig && sig->IsIOSignal() && sig->IsInputSignal()) {
            CentreOnFrame(leaf);
            return;
        }
        leaf->OffsetRect(-10, 0);
        leaf->RouteWire(item->GetOutputPinIndex());
    });
}

#include "wizard/model/circuitnode.h"

CWizCircuitNode* CWizCircuitNode::GetNeighbour(int pin) const
{
    auto it = m_Neighbours.find(pin);
    return it == m_Neighbours.end() ? nullptr : it->second;
}

void CWizCircuitNode::Link(int pin, CWizCircuitNode* other, int otherPin)
{
    m_Neighbours[pin] = other;
    other->m_Neighbours[otherPin] = this;
}

void CWizCircuitNode::Unlink(int pin)
{
    m_Neighbours.erase(pin);
}

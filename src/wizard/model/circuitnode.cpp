/*
 * Keeps which nodes of a circuit picture are linked at which pins and works out the bent lines
 * between them. A wire is stored at the node whose input pin it enters, so RouteWire, GetWireRect
 * and RemoveWire, when asked about an output pin, look up the fed node and turn to its matching
 * pin. RouteWires builds the wires from the rectangles of both nodes, so those must be placed
 * first; RouteWire later adapts existing wires after a node has moved.
 */
#include "wizard/model/circuitnode.h"

#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizpin.h"

#include <QPainter>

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
    // The wire goes first: for an output pin RemoveWire needs the link to reach the node that
    // holds the wire.
    RemoveWire(pin);
    CWizCircuitNode* other = GetNeighbour(pin);
    m_Neighbours.erase(pin);
    if (!other)
        return;
    for (auto it = other->m_Neighbours.begin(); it != other->m_Neighbours.end(); ++it) {
        if (it->second == this) {
            other->m_Neighbours.erase(it);
            break;
        }
    }
}

int CWizCircuitNode::FindLinkPin(const CWizCircuitNode* node) const
{
    for (const auto& [pin, other] : m_Neighbours) {
        if (other == node)
            return pin;
    }
    return -1;
}

QPoint CWizCircuitNode::PinPoint(int pin) const
{
    const CWizPin* p = m_Item->GetPinObj(pin);
    QPoint point = m_Item->GetItemRect(m_Rect).TopLeft() + p->GetPosition();
    switch (p->GetSide()) {
    case CWizPin::Left: point.rx() -= 1; break;
    case CWizPin::Right: point.rx() += 1; break;
    case CWizPin::Top: point.ry() -= 1; break;
    default: point.ry() += 1; break;
    }
    return point;
}

// Takes the start from the pin number recorded in the input pin's connection, as the link gives
// only the node. On failure the point is left as it was.
bool CWizCircuitNode::SourcePoint(int pin, QPoint& point) const
{
    const CWizCircuitNode* source = GetNeighbour(pin);
    const CWizPin* p = m_Item->GetPinObj(pin);
    if (!source || !p || !source->m_Item->GetPinObj(p->GetConnectedPin()))
        return false;
    point = source->PinPoint(p->GetConnectedPin());
    return true;
}

// Without a source any earlier wire stays. Between different heights the wire has four points:
// from (100, 50) to (200, 90) with step 28 it runs through (172, 50) and (172, 90). At equal
// heights it is a straight line and step has no effect.
void CWizCircuitNode::MakeWire(int pin, int step)
{
    QPoint s;
    if (!SourcePoint(pin, s))
        return;
    const QPoint t = PinPoint(pin);
    std::vector<QPoint> wire{s};
    if (s.y() != t.y()) {
        wire.emplace_back(t.x() - step, s.y());
        wire.emplace_back(t.x() - step, t.y());
    }
    wire.push_back(t);
    m_Wires[pin] = std::move(wire);
}

// Wires leaving the same side the same way are staggered so that their
// vertical runs do not overlap.
void CWizCircuitNode::RouteWires()
{
    m_Wires.clear();
    int step = 3 * kUnit / 4;
    int lastSide = -1, lastDirection = 2;
    for (int pin = 0; pin < m_Item->GetNoOfPins(); ++pin) {
        const CWizPin* p = m_Item->GetPinObj(pin);
        QPoint s;
        if (!p->IsInput() || !SourcePoint(pin, s))
            continue;
        const QPoint t = PinPoint(pin);
        const int direction = s.y() > t.y() ? 1 : s.y() < t.y() ? -1 : 0;
        // With kUnit 28, successive wires from lower sources bend 28, 21, 14 before the pin, those
        // from higher sources 21, 28, 35. A change of side or direction starts the count again.
        if (p->GetSide() == lastSide && direction == lastDirection) {
            if (direction == -1)
                step += kUnit / 4;
            else if (direction == 1)
                step -= kUnit / 4;
        } else if (direction == 1) {
            step = kUnit;
        } else if (direction == -1) {
            step = 3 * kUnit / 4;
        }
        lastSide = p->GetSide();
        lastDirection = direction;
        MakeWire(pin, step);
    }
}

void CWizCircuitNode::RouteSingleWire(int pin)
{
    MakeWire(pin, kUnit);
}

void CWizCircuitNode::RouteWire(int pin)
{
    const CWizPin* p = m_Item->GetPinObj(pin);
    if (!p)
        return;
    if (!p->IsInput()) {
        if (CWizCircuitNode* down = GetNeighbour(pin)) {
            const int downPin = down->FindLinkPin(this);
            if (downPin >= 0)
                down->RouteWire(downPin);
        }
        return;
    }
    auto it = m_Wires.find(pin);
    if (it == m_Wires.end() || it->second.empty()) {
        RouteSingleWire(pin);
        return;
    }
    const QPoint t = PinPoint(pin);
    // The wire still ends where the pin used to be, so the difference is how far the node has
    // moved; all its wires shift by that much.
    const QPoint moved = t - it->second.back();
    MoveWires(moved.x(), moved.y());
    QPoint s;
    if (!SourcePoint(pin, s))
        return;
    std::vector<QPoint>& wire = it->second;
    // MoveWires shifted the start as well, though it belongs to the source node, so it is set back
    // to the source's pin.
    wire.front() = s;
    if (wire.size() > 1)
        wire[1].setY(s.y());
}

void CWizCircuitNode::MoveWires(int dx, int dy)
{
    for (auto& [pin, wire] : m_Wires) {
        for (QPoint& p : wire)
            p += QPoint(dx, dy);
    }
}

void CWizCircuitNode::DrawWire(int pin, QPainter* dc, int dx, int dy) const
{
    const std::vector<QPoint>* wire = GetWire(pin);
    if (!wire)
        return;
    for (size_t i = 1; i < wire->size(); ++i)
        dc->drawLine((*wire)[i - 1] + QPoint(dx, dy), (*wire)[i] + QPoint(dx, dy));
}

DocRect CWizCircuitNode::GetWireRect(int pin) const
{
    const CWizPin* p = m_Item->GetPinObj(pin);
    if (p && !p->IsInput()) {
        const CWizCircuitNode* down = GetNeighbour(pin);
        // FindLinkPin may give -1; the call then finds neither pin nor wire and returns an empty
        // rectangle.
        return down ? down->GetWireRect(down->FindLinkPin(this)) : DocRect();
    }
    const std::vector<QPoint>* wire = GetWire(pin);
    if (!wire || wire->empty())
        return DocRect();
    return DocRect(wire->front(), wire->back()).Normalized().Inflated(1, 1);
}

void CWizCircuitNode::RemoveWire(int pin)
{
    const CWizPin* p = m_Item ? m_Item->GetPinObj(pin) : nullptr;
    if (p && !p->IsInput()) {
        if (CWizCircuitNode* down = GetNeighbour(pin)) {
            const int downPin = down->FindLinkPin(this);
            if (downPin >= 0)
                down->m_Wires.erase(downPin);
        }
        return;
    }
    m_Wires.erase(pin);
}

const std::vector<QPoint>* CWizCircuitNode::GetWire(int pin) const
{
    auto it = m_Wires.find(pin);
    return it == m_Wires.end() ? nullptr : &it->second;
}

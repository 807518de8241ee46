#pragma once
// One placed occurrence of an item in a circuit picture: its footprint, the
// nodes linked at its pins (links stand on both sides) and the wires into
// its input pins.
#include "model/docrect.h"

#include <QPoint>
#include <map>
#include <vector>

class CWizBlockItem;
class QPainter;

class CWizCircuitNode {
public:
    // The wire unit: wires step 3U/4, U or multiples of U/4 before a pin.
    static constexpr int kUnit = 28;

    explicit CWizCircuitNode(CWizBlockItem* item = nullptr) : m_Item(item) {}
    virtual ~CWizCircuitNode() = default;

    CWizBlockItem* GetItem() const { return m_Item; }
    const DocRect& GetRect() const { return m_Rect; }
    void SetRect(const DocRect& rect) { m_Rect = rect; }
    void OffsetRect(int dx, int dy) { m_Rect.OffsetRect(dx, dy); }
    // The node linked at pin `pin`; null when none.
    CWizCircuitNode* GetNeighbour(int pin) const;
    void Link(int pin, CWizCircuitNode* other, int otherPin);
    // Removes the pin's wire, then the link on both sides.
    void Unlink(int pin);
    int GetNoOfLinks() const { return int(m_Neighbours.size()); }
    int FindLinkPin(const CWizCircuitNode* node) const;
    const std::map<int, CWizCircuitNode*>& Neighbours() const { return m_Neighbours; }

    void RouteWires();
    void RouteWire(int pin);
    void RouteSingleWire(int pin);
    void MoveWires(int dx, int dy);
    void DrawWire(int pin, QPainter* dc, int dx, int dy) const;
    DocRect GetWireRect(int pin) const;
    void RemoveWire(int pin);
    void ClearWires() { m_Wires.clear(); }
    const std::vector<QPoint>* GetWire(int pin) const;

private:
    // The pin's point in layout coordinates, one pixel out from its side.
    QPoint PinPoint(int pin) const;
    bool SourcePoint(int pin, QPoint& point) const;
    void MakeWire(int pin, int step);

    DocRect m_Rect;
    CWizBlockItem* m_Item = nullptr;
    std::map<int, CWizCircuitNode*> m_Neighbours;
    std::map<int, std::vector<QPoint>> m_Wires;
};

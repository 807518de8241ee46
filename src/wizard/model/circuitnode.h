#pragma once
// One placed occurrence of an item in a circuit picture: its footprint, the
// nodes linked at its pins and the wires into its input pins.
#include "model/docrect.h"

#include <QPoint>
#include <map>
#include <vector>

class CWizBlockItem;

class CWizCircuitNode {
public:
    explicit CWizCircuitNode(CWizBlockItem* item = nullptr) : m_Item(item) {}
    virtual ~CWizCircuitNode() = default;

    CWizBlockItem* GetItem() const { return m_Item; }
    const DocRect& GetRect() const { return m_Rect; }
    void SetRect(const DocRect& rect) { m_Rect = rect; }
    // The node linked at pin `pin`; null when none.
    CWizCircuitNode* GetNeighbour(int pin) const;
    // Links stand on both sides: this node's pin `pin` with `other`'s pin
    // `otherPin`.
    void Link(int pin, CWizCircuitNode* other, int otherPin);
    void Unlink(int pin);
    const std::map<int, CWizCircuitNode*>& Neighbours() const { return m_Neighbours; }
    std::map<int, std::vector<QPoint>>& Wires() { return m_Wires; }

private:
    DocRect m_Rect;
    CWizBlockItem* m_Item = nullptr;
    std::map<int, CWizCircuitNode*> m_Neighbours;
    std::map<int, std::vector<QPoint>> m_Wires;
};

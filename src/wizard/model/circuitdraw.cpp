// Drawing a laid-out circuit: items by state, wires by mode, value labels.
#include "wizard/model/circuitmap.h"

#include "wizard/model/circuitnode.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizpin.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

// Modes: 1 selected, 2 greyed, 3 by item states, 4 by node states, else the
// default state.
int CWizCircuitMap::GetDrawState(const CWizCircuitNode* node, int mode) const
{
    // An item without a state of its own draws as state 0 in mode 3, while in mode 4 a node
    // without one takes m_DefaultState.
    switch (mode) {
    case 1: return CWizBlockItem::Selected;
    case 2: return CWizBlockItem::Greyed;
    case 3: return GetItemState(node->GetItem());
    case 4: return GetNodeState(node);
    default: return m_DefaultState;
    }
}

void CWizCircuitMap::DrawWires(QPainter* dc, const CWizCircuitNode* node, QPoint shift, int mode) const
{
    const CWizBlockItem* item = node->GetItem();
    for (int i = 0; i < item->GetNoOfPins(); ++i) {
        const CWizCircuitNode* source = node->GetNeighbour(i);
        const int type = item->GetPinObj(i)->GetPinType();
        if (!source || !item->GetPinObj(i)->IsInput())
            continue;
        QColor colour = m_NormalWire;
        int width = 2;
        if (type == CWizPin::WordIn) {
            // Word wires are only wider: they keep the normal colour in every mode.
            width = 4;
        } else if (mode == 1) {
            colour = QGuiApplication::palette().color(QPalette::Highlight);
        } else if (mode == 2) {
            colour = QGuiApplication::palette().color(QPalette::Dark);
        } else if (mode == 3 || mode == 4) {
            // The wire takes the state of the node that feeds it, not of the node it enters, since
            // it carries the source's signal.
            const int state = mode == 3 ? GetItemState(source->GetItem()) : GetNodeState(source);
            colour = state == CWizBlockItem::MonitorOn ? m_OnWire : state == CWizBlockItem::MonitorOff ? m_OffWire
                                                                                                      : m_NormalWire;
        }
        dc->setPen(QPen(colour, width, Qt::SolidLine));
        node->DrawWire(i, dc, shift.x(), shift.y());
    }
}

// A circuit without output item draws nothing.
void CWizCircuitMap::Draw(QPainter* dc, QPoint origin, int mode, bool marks)
{
    Layout();
    if (!m_LaidOut)
        return;
    // Maps layout coordinates to the device so that the corner of the bounds lands on origin:
    // bounds starting at (10, 3) and an origin of (50, 20) give a shift of (40, 17).
    const QPoint shift = origin - m_Bounds.TopLeft();
    dc->save();
    for (const auto& n : m_Nodes) {
        const QPoint at = n->GetItem()->GetItemRect(n->GetRect()).TopLeft() + shift;
        n->GetItem()->DrawIcon(dc, at.x(), at.y(), GetDrawState(n.get(), mode));
    }
    // Wires come in a second pass, so they lie over the icons.
    for (const auto& n : m_Nodes)
        DrawWires(dc, n.get(), shift, mode);
    if (marks) {
        for (const auto& n : m_Nodes) {
            const int state = GetDrawState(n.get(), mode);
            if (state == CWizBlockItem::MonitorOn || state == CWizBlockItem::MonitorOff)
                n->GetItem()->DrawLabel(dc, n->GetRect().left + shift.x(), n->GetRect().top + shift.y());
        }
    }
    dc->restore();
}

bool CWizCircuitMap::DrawBackground(QPainter* dc, QPoint origin)
{
    // Takes the frame as it stands and runs no layout, so Layout or a fit has to come first; until
    // then the frame is empty.
    DocRect frame = m_Frame;
    frame.OffsetRect(origin - m_Bounds.TopLeft());
    dc->save();
    dc->setPen(QPen(Qt::black, 1));
    dc->setBrush(m_Background);
    // A one-pixel pen draws the outline one pixel beyond the given width and height, hence the -1
    // that keeps it inside the frame.
    dc->drawRect(frame.left, frame.top, frame.Width() - 1, frame.Height() - 1);
    dc->restore();
    return true;
}

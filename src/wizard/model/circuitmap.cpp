/*
 * Keeps the items of a circuit and turns them into a picture. Layout builds nodes upstream from
 * the output item, cuts them back to the owner's drive signals, places them and routes their
 * wires; fitting and hit tests run it on demand and share the result until ClearLayout drops it.
 * One item can stand in several nodes, so states are held both per item and per node. With an
 * owner the map only refers to the owner's items, while CopyFrom fills a circuit with clones of
 * its own. Deleting an item drops a layout that shows it and joins its neighbours.
 */
#include "wizard/model/circuitmap.h"

#include "wizard/model/blockset.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizsig.h"

#include <algorithm>

namespace {

bool IsInputType(int type)
{
    return type == CWizPin::BitIn || type == CWizPin::WordIn || type == CWizPin::BitIn2;
}

} // namespace

CWizCircuitMap::~CWizCircuitMap()
{
    // The nodes point at the items, so they go first.
    ClearLayout();
    if (m_OwnsItems) {
        for (CWizBlockItem* item : Items())
            delete item;
    }
}

// ---- items and output

CWizBlockItem* CWizCircuitMap::InsertItem(CWizBlockItem* item)
{
    // The result may be another object than the argument: an equal item already here wins, then
    // the owner's equal item. An item the owner does not know is refused with null, so callers
    // must go on with the returned pointer.
    if (!item)
        return nullptr;
    if (CWizBlockItem* stored = FindSameItem(item))
        return stored;
    CWizBlockItem* stored = m_Owner ? m_Owner->FindSameItem(item) : item;
    if (stored)
        AddItem(stored);
    return stored;
}

void CWizCircuitMap::SetOutputItem(CWizBlockItem* item)
{
    // Replacing an output empties the circuit, even when the same item is set again; items
    // inserted before a first output stay.
    if (m_Output) {
        ClearLayout();
        RemoveAll();
    }
    m_Output = item ? InsertItem(item) : nullptr;
}

void CWizCircuitMap::CollectBitItems(CWizBlockItemMap* map) const
{
    for (CWizBlockItem* item : Items()) {
        if (item->GetDeviceType() == 0)
            map->AddItem(item);
    }
}

bool CWizCircuitMap::CopyFrom(const CWizCircuitMap* other)
{
    if (!IsEmpty())
        return false;
    for (CWizBlockItem* item : other->Items()) {
        CWizBlockItem* clone = item->CreateSameKind();
        clone->CopyItem(item);
        // InsertItem returns another pointer when an equal clone is already stored; the surplus
        // clone is then freed here, as nothing else refers to it.
        if (InsertItem(clone) != clone)
            delete clone;
    }
    m_OwnsItems = true;
    CopyColors(other);
    // The other circuit's pointer is of no use here, so the output is looked up as the equal
    // clone.
    m_Output = other->m_Output ? FindSameItem(other->m_Output) : nullptr;
    return true;
}

bool CWizCircuitMap::DeleteItem(CWizBlockItem* item)
{
    // Refuses an item that is merely equal to a stored one, one already marked deleted, and the
    // output, from which the layout starts.
    if (FindSameItem(item) != item || item->IsMarkedDeleted() || item == m_Output)
        return false;
    // Has to precede the rewiring and removal below, since the nodes hold pointers to the item and
    // mirror its connections.
    if (m_ItemNodes.count(item))
        ClearLayout();
    if (item->GetOutputPinIndex() >= 0)
        BridgeAndOpen(item);
    if (!item->IsNotDiagramItem())
        return true; // stays, so that its deletion reaches the document
    // With an owner only the reference is dropped here, because the block set owns the item.
    if (m_Owner)
        RemoveItem(item);
    else
        CWizBlockItemMap::DeleteItem(item);
    return true;
}

// Bridges the item (its first found source now feeds what the item fed) and
// opens every connection of it; sources no longer used go too. An item that
// feeds nothing any more bridges nothing: then every source may go.
void CWizCircuitMap::BridgeAndOpen(CWizBlockItem* item)
{
    // The fed item and its pin are read before anything is opened, as Disconnect below would lose
    // them.
    const int outPin = item->GetOutputPinIndex();
    CWizBlockItem* down = FindConnected(item, outPin);
    const int downPin = item->GetPinObj(outPin)->GetConnectedPin();
    int bridged = -1;
    // Example: A feeds pin 0 and C pin 1 of the item, which feeds B. A is connected to B's pin and
    // bridged becomes 0; the second loop then opens all pins of the item and offers only C for
    // removal. The search stops at the first source even if there is nothing to bridge to, which
    // leaves bridged at -1.
    for (int i = 0; i < item->GetNoOfPins(); ++i) {
        const CWizPin* pin = item->GetPinObj(i);
        CWizBlockItem* source = pin->GetPinType() == CWizPin::BitIn ? FindPinConnected(pin) : nullptr;
        if (!source)
            continue;
        if (down && !down->IsMarkedDeleted()) {
            source->Connect(pin->GetConnectedPin(), down, downPin);
            bridged = i;
        }
        break;
    }
    for (int i = 0; i < item->GetNoOfPins(); ++i) {
        CWizPin* pin = item->GetPinObj(i);
        CWizBlockItem* other = FindPinConnected(pin);
        if (!other)
            continue;
        CWizPin* back = other->GetPinObj(pin->GetConnectedPin());
        unsigned code = 0, number = 0;
        int farPin = -1;
        // The far pin is opened only if it still points back at this very pin. After a bridge it
        // may already belong to the new connection, which must survive.
        if (back && back->GetConnectedDeviceInfo(code, number, farPin) && code == item->GetDeviceCode()
            && number == item->GetDeviceNumber() && farPin == i && back->Disconnect())
            other->SetChanged();
        if (pin->Disconnect())
            item->SetChanged();
        // Only sources can become useless; what the item fed stays. Without an owner this recurses
        // upstream through DeleteItem.
        if (IsInputType(pin->GetPinType()) && i != bridged) {
            if (m_Owner)
                m_Owner->RemoveIfUnreferenced(other);
            else
                DeleteItem(other);
        }
    }
}

// ---- layout

CWizCircuitNode* CWizCircuitMap::NewNode(CWizBlockItem* item)
{
    // Nodes are held by pointer, so the raw pointers in the leaves, links and maps stay valid
    // while the vector grows.
    m_Nodes.push_back(std::make_unique<CWizCircuitNode>(item));
    return m_Nodes.back().get();
}

std::vector<CWizCircuitNode*> CWizCircuitMap::Nodes() const
{
    std::vector<CWizCircuitNode*> nodes;
    for (const auto& n : m_Nodes)
        nodes.push_back(n.get());
    return nodes;
}

// Chooses the node that stands for an item in FindNode. A later node replaces one with at most one
// link, so a node with inputs is preferred to a bare source; the output item keeps its first node,
// the root.
void CWizCircuitMap::TakeAsMainNode(CWizCircuitNode* node)
{
    CWizBlockItem* item = node->GetItem();
    auto it = m_ItemNodes.find(item);
    if (it == m_ItemNodes.end() || (item != m_Output && it->second->GetNoOfLinks() <= 1))
        m_ItemNodes[item] = node;
}

CWizCircuitNode* CWizCircuitMap::BuildNodes(CWizBlockItem* item)
{
    // A node is linked to the one it feeds only after BuildNodes has returned it, so a main node
    // with no link at its outputs is still in progress.
    auto main = m_ItemNodes.find(item);
    const int outPin = item->GetOutputPinIndex(), wordPin = item->GetWordOutputPinNo();
    // Met again while still being built further down: a loop. The item
    // stands on the left once more, as a source.
    if (main != m_ItemNodes.end() && outPin >= 0 && !main->second->GetNeighbour(outPin)
        && (wordPin < 0 || !main->second->GetNeighbour(wordPin))) {
        CWizCircuitNode* leaf = NewNode(item);
        m_Leaves.push_back(leaf);
        return leaf;
    }
    CWizCircuitNode* node = NewNode(item);
    TakeAsMainNode(node);
    LinkInputs(node);
    // The new node has no output link yet, so no links means no bit source was found. Leaves are
    // gathered depth first in pin order, which TrimToDrives relies on.
    if (node->GetNoOfLinks() == 0)
        m_Leaves.push_back(node);
    else
        LinkSideInputs(node);
    return node;
}

void CWizCircuitMap::LinkInputs(CWizCircuitNode* node)
{
    CWizBlockItem* item = node->GetItem();
    for (int i = 0; i < item->GetNoOfPins(); ++i) {
        const CWizPin* pin = item->GetPinObj(i);
        if (pin->GetPinType() != CWizPin::BitIn)
            continue;
        if (CWizBlockItem* source = FindPinConnected(pin))
            node->Link(i, BuildNodes(source), pin->GetConnectedPin());
    }
}

void CWizCircuitMap::LinkSideInputs(CWizCircuitNode* node)
{
    CWizBlockItem* item = node->GetItem();
    for (int i = 0; i < item->GetNoOfPins(); ++i) {
        const CWizPin* pin = item->GetPinObj(i);
        if (pin->GetPinType() != CWizPin::WordIn && pin->GetPinType() != CWizPin::BitIn2)
            continue;
        CWizBlockItem* source = GetSideSource(pin);
        if (!source)
            continue;
        // A side source gets a single node: its own inputs are not followed and it is not a leaf.
        CWizCircuitNode* side = NewNode(source);
        if (!m_ItemNodes.count(source))
            m_ItemNodes[source] = side;
        const int sourcePin =
            pin->GetPinType() == CWizPin::WordIn ? source->GetWordOutputPinNo() : source->GetOutputPinIndex();
        node->Link(i, side, sourcePin);
    }
}

CWizBlockItem* CWizCircuitMap::GetSideSource(const CWizPin* pin)
{
    // A source not yet in this circuit is fetched from the owner and inserted, so a layout can add
    // items.
    if (CWizBlockItem* source = FindPinConnected(pin))
        return source;
    unsigned code = 0, number = 0;
    if (!m_Owner || !pin->GetConnectedDevice(code, number))
        return nullptr;
    CWizBlockItem* found = m_Owner->GetDeviceItem(code, number);
    return found ? InsertItem(found) : nullptr;
}

// Drive signals stand on the left as sources; what feeds them is not drawn.
void CWizCircuitMap::TrimToDrives()
{
    // With four keys per chain input, 0..9 covers inputs 0 and 1 and slots 0 and 1 of input 2. The
    // drives in key order are paired with the leaves in their order.
    const std::map<int, CWizBlockItem*> drives = m_Owner->DriveItems(0, 9);
    auto key = drives.begin();
    for (size_t j = 0; j < m_Leaves.size() && key != drives.end(); ++j, ++key) {
        CWizCircuitNode* leaf = m_Leaves[j];
        while (leaf->GetItem() != key->second) {
            CWizCircuitNode* down = leaf->GetNeighbour(leaf->GetItem()->GetOutputPinIndex());
            if (!down)
                break;
            // The leaf moves one step downstream until it is the drive's item. The new leaf is
            // stored before DeleteUpstream frees the old one. Removal can shift the list, so j is
            // looked up again: with leaves A and B both feeding G, moving B to G and removing A
            // leaves G alone, and j goes from 1 to 0.
            m_Leaves[j] = down;
            DeleteUpstream(down);
            leaf = down;
            j = size_t(std::find(m_Leaves.begin(), m_Leaves.end(), down) - m_Leaves.begin());
        }
    }
}

void CWizCircuitMap::DeleteUpstream(CWizCircuitNode* node)
{
    CWizBlockItem* item = node->GetItem();
    for (int i = 0; i < item->GetNoOfPins(); ++i) {
        CWizCircuitNode* up = node->GetNeighbour(i);
        if (!up || !IsInputType(item->GetPinObj(i)->GetPinType()))
            continue;
        // The link is cut first, because RemoveNode frees the node at its other end.
        node->Unlink(i);
        DeleteUpstream(up);
        RemoveNode(up);
    }
}

void CWizCircuitMap::RemoveNode(CWizCircuitNode* node)
{
    // All raw pointers to the node go before m_Nodes, which owns it, frees it.
    m_Leaves.erase(std::remove(m_Leaves.begin(), m_Leaves.end(), node), m_Leaves.end());
    for (auto it = m_ItemNodes.begin(); it != m_ItemNodes.end();)
        it = it->second == node ? m_ItemNodes.erase(it) : std::next(it);
    m_NodeStates.erase(node);
    m_Nodes.erase(std::remove_if(m_Nodes.begin(), m_Nodes.end(), [node](const auto& n) { return n.get() == node; }),
                  m_Nodes.end());
}

void CWizCircuitMap::Place(CWizCircuitNode* node, int x, int y, DocRect& out)
{
    node->ClearWires();
    TakeAsMainNode(node);
    CWizBlockItem* item = node->GetItem();
    // Leaves are told by the list, not by their pins, since a trimmed node is a leaf although its
    // item has sources.
    if (std::find(m_Leaves.begin(), m_Leaves.end(), node) != m_Leaves.end()) {
        const QSize size = item->GetBoundSize();
        node->SetRect(DocRect(x, y, x + size.width(), y + size.height()));
        out = node->GetRect();
        return;
    }
    DocRect placed;
    int cursor = y;
    for (int i = 0; i < item->GetNoOfPins(); ++i) {
        CWizCircuitNode* up = node->GetNeighbour(i);
        if (!up || item->GetPinObj(i)->GetPinType() != CWizPin::BitIn)
            continue;
        DocRect r;
        Place(up, x, cursor, r);
        placed = UniteRects(placed, r);
        // Branches are stacked from the top: if the first ends at 33, the next starts at 38. The
        // node itself follows once its sources have their rectangles.
        cursor = r.bottom + kBranchGap;
    }
    item->PlaceNode(node, x, y);
    placed = UniteRects(placed, node->GetRect());
    cursor = placed.bottom + kBranchGap;
    for (int i = 0; i < item->GetNoOfPins(); ++i) {
        CWizCircuitNode* side = node->GetNeighbour(i);
        const int type = item->GetPinObj(i)->GetPinType();
        if (!side)
            continue;
        // A side source hangs under what is linked at the pin before it.
        if (type != CWizPin::WordIn && type != CWizPin::BitIn2) {
            cursor = side->GetRect().bottom + kBranchGap;
            continue;
        }
        // The source's icon ends two units left of the node it feeds.
        CWizBlockItem* source = side->GetItem();
        const QSize size = source->GetBoundSize();
        const int iconLeft = node->GetRect().left - CWizBlockItem::kFeedDistance - source->GetSize().width();
        const DocRect icon(iconLeft, 0, iconLeft + source->GetSize().width(), source->GetSize().height());
        // The footprint can reach further left than the icon, so its left edge is derived from the
        // icon's; top and height play no part.
        const int left = source->GetFootprintRect(icon).left;
        side->SetRect(DocRect(left, cursor, left + size.width(), cursor + size.height()));
        side->ClearWires();
        if (!m_ItemNodes.count(source))
            m_ItemNodes[source] = side;
        placed = UniteRects(placed, side->GetRect());
        cursor += size.height() + kBranchGap;
    }
    out = placed;
    // Wires need the final rectangles of the node and its sources, so they come last.
    node->RouteWires();
}

void CWizCircuitMap::Layout()
{
    if (m_LaidOut || !m_Output)
        return;
    m_Root = BuildNodes(m_Output);
    // BuildNodes needed the map to notice loops. Place fills it afresh, so that it names only
    // nodes that are left after trimming.
    m_ItemNodes.clear();
    if (m_Owner)
        TrimToDrives();
    FinishLayout();
}

// Places the nodes from the root; the bounds hold them with a margin.
void CWizCircuitMap::FinishLayout()
{
    DocRect placed;
    // A lone leaf of 40 x 30 is placed at (10, 3) to (50, 33), which gives bounds of (0, 0) to
    // (60, 36).
    Place(m_Root, kMargin.width(), kMargin.height(), placed);
    DocRect bounds;
    for (const auto& n : m_Nodes)
        bounds = UniteRects(bounds, n->GetRect());
    m_Bounds = bounds.Inflated(kMargin.width(), kMargin.height());
    SetFrame();
    m_LaidOut = true;
}

void CWizCircuitMap::ClearLayout()
{
    // Item and node states are lost along with the layout.
    if (!m_LaidOut && m_Nodes.empty())
        return;
    m_LaidOut = false;
    m_Fitted = false;
    m_Root = nullptr;
    m_Bounds = m_Frame = DocRect();
    m_ItemNodes.clear();
    m_ItemStates.clear();
    m_NodeStates.clear();
    m_Leaves.clear();
    m_Nodes.clear();
}

void CWizCircuitMap::SetFrame()
{
    if (m_Bounds.IsRectEmpty())
        return;
    m_Frame = m_Bounds;
    // For an I/O signal as output the right edge runs through the symbol's centre, so the terminal
    // straddles the frame.
    if (m_Root && m_Root->GetItem()->IsIOSignal())
        m_Frame.right = m_Root->GetItem()->GetCenterPoint(m_Root->GetRect().left, m_Root->GetRect().top).x();
}

void CWizCircuitMap::MoveNode(CWizCircuitNode* node, int dx, int dy)
{
    node->OffsetRect(dx, dy);
    node->MoveWires(dx, dy);
}

// Right-aligned and vertically centred; the first fit may use 30 pixels
// of the margin on the left. Input terminals on the left stand on the
// frame's edge.
bool CWizCircuitMap::FitToRect(const DocRect& target)
{
    return FitInto(target, 30, 40, [this](CWizCircuitNode* leaf) {
        const auto* sig = dynamic_cast<const CWizSig*>(leaf->GetItem());
        if (sig && sig->IsIOSignal() && sig->IsInputSignal())
            CentreOnFrame(leaf);
    });
}

bool CWizCircuitMap::FitInto(const DocRect& target, int slack, int frameShift,
                             const std::function<void(CWizCircuitNode*)>& placeLeaf)
{
    Layout();
    if (!m_LaidOut)
        return false;
    const QSize a(target.Width(), target.Height()), b(m_Bounds.Width(), m_Bounds.Height());
    // The bounds become the target after a fit, so fitting to the same target again must move
    // nothing; a second slack would push the picture further right.
    if (m_Fitted)
        slack = 0;
    if (a.width() + slack < b.width() || a.height() < b.height())
        return false;
    const int dx = target.left - m_Bounds.left + a.width() - b.width() + slack;
    // Half the spare height goes above: a picture 60 high in a target of 100 moves down by 20.
    const int dy = target.top - m_Bounds.top + (a.height() - b.height()) / 2;
    for (const auto& n : m_Nodes)
        MoveNode(n.get(), dx, dy);
    m_Bounds = target;
    SetFrame();
    m_Frame.left += frameShift;
    for (CWizCircuitNode* leaf : m_Leaves)
        placeLeaf(leaf);
    m_Fitted = true;
    return true;
}

void CWizCircuitMap::CentreOnFrame(CWizCircuitNode* leaf)
{
    CWizBlockItem* item = leaf->GetItem();
    const QPoint centre = item->GetCenterPoint(leaf->GetRect().left, leaf->GetRect().top);
    leaf->OffsetRect(m_Frame.left - centre.x(), 0);
    // Only the leaf moves, so its output wire has to be routed anew to reach the node it feeds.
    leaf->RouteWire(item->GetOutputPinIndex());
}

QSize CWizCircuitMap::GetLayoutSize()
{
    Layout();
    return {m_Bounds.Width(), m_Bounds.Height()};
}

DocRect CWizCircuitMap::GetFrameRect(QPoint origin)
{
    Layout();
    return DocRect(origin.x(), origin.y(), origin.x() + m_Frame.Width(), origin.y() + m_Frame.Height());
}

bool CWizCircuitMap::FindNode(const CWizBlockItem* item, CWizCircuitNode*& node)
{
    Layout();
    auto it = m_ItemNodes.find(item);
    if (it == m_ItemNodes.end())
        return false;
    node = it->second;
    return true;
}

// A click within 5 pixels of an item's footprint hits it; its caption area
// does not.
CWizCircuitNode* CWizCircuitMap::NodeFromPoint(QPoint point)
{
    Layout();
    // The point is relative to the picture's corner, the reverse of the shift in Draw. Where areas
    // overlap, the node built first wins.
    const QPoint p = point + m_Bounds.TopLeft();
    for (const auto& n : m_Nodes) {
        const CWizBlockItem* item = n->GetItem();
        const DocRect icon = item->GetItemRect(n->GetRect());
        if (item->GetFootprintRect(icon, 0).Inflated(5, 5).PtInRect(p))
            return n.get();
    }
    return nullptr;
}

CWizBlockItem* CWizCircuitMap::ItemFromPoint(QPoint point)
{
    CWizCircuitNode* node = NodeFromPoint(point);
    return node ? node->GetItem() : nullptr;
}

// ---- states and colours

int CWizCircuitMap::GetItemState(const CWizBlockItem* item) const
{
    auto it = m_ItemStates.find(item);
    return it == m_ItemStates.end() ? 0 : it->second;
}

int CWizCircuitMap::GetNodeState(const CWizCircuitNode* node) const
{
    auto it = m_NodeStates.find(node);
    return it == m_NodeStates.end() ? m_DefaultState : it->second;
}

void CWizCircuitMap::SetItemState(CWizBlockItem* item, int state, CWizCircuitView* view)
{
    // Without a node the state is dropped, and no layout is started here, so states can be set
    // only after Layout.
    if (!m_ItemNodes.count(item))
        return;
    m_ItemStates[item] = state;
    if (!view)
        return;
    for (const auto& n : m_Nodes) {
        if (n->GetItem() != item)
            continue;
        // The output wire is repainted too, as its colour follows the state of its source.
        if (item->GetOutputPinIndex() >= 0)
            view->InvalidateRect(n->GetWireRect(item->GetOutputPinIndex()), false);
        view->InvalidateRect(n->GetRect(), false);
    }
}

void CWizCircuitMap::SetNodeState(CWizCircuitNode* node, int state, CWizCircuitView* view)
{
    // The node must come from the current layout, as the pointer is the key and is used below.
    m_NodeStates[node] = state;
    if (!view)
        return;
    const int outPin = node->GetItem()->GetOutputPinIndex();
    if (outPin >= 0)
        view->InvalidateRect(node->GetWireRect(outPin), false);
    view->InvalidateRect(node->GetRect(), false);
}

void CWizCircuitMap::ResetStates()
{
    m_ItemStates.clear();
    m_NodeStates.clear();
    for (CWizBlockItem* item : Items())
        item->ResetLabel();
}

void CWizCircuitMap::SetMonitorValue(CWizBlockItem* item, CMonSignal* record, CWizCircuitView* view)
{
    DocRect label;
    // The label is updated even without a view; only the repaint depends on one.
    if (!item->UpdateLabel(record, &label) || !view)
        return;
    for (const auto& n : m_Nodes) {
        if (n->GetItem() != item)
            continue;
        DocRect r = label;
        // The label's rectangle is relative to the icon, so it is shifted to each node that shows
        // the item.
        r.OffsetRect(item->GetItemRect(n->GetRect()).TopLeft());
        view->InvalidateRect(r, true);
    }
}

void CWizCircuitMap::SetWireColors(QColor normal, QColor off, QColor on)
{
    m_NormalWire = normal;
    m_OffWire = off;
    m_OnWire = on;
}

void CWizCircuitMap::CopyColors(const CWizCircuitMap* other)
{
    m_Background = other->m_Background;
    m_NormalWire = other->m_NormalWire;
    m_OffWire = other->m_OffWire;
    m_OnWire = other->m_OnWire;
}

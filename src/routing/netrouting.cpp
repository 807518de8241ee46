#include "routing/netrouting.h"

#include "blocks/display/display.h"
#include "blocks/display/lcdlayout.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/pin.h"

#include <algorithm>
#include <climits>
#include <queue>

namespace {

// The lattice lines run through the editor's grid points.
constexpr int kOriginX = 54;
constexpr int kOriginY = 42;
// A pin's stub: the wire leaves it at least this far from the icon.
constexpr int kStub = 16;
// A track closer than this to a pin's row is left out: two wires so close
// would look like one.
constexpr int kMinTrackDistance = 4;
// Costs of a route: a bend, crossing another output's wire, and, when no
// clean route exists, running along another output's wire or through a block.
constexpr int kBendCost = 2 * CZNTNetRouting::kTrackPitch;
constexpr int kCrossCost = CZNTNetRouting::kTrackPitch / 2;
constexpr int kConflictCost = 1 << 20;
// Running on the line of another output's wire, a few tracks from it.
constexpr int kNearCost = 1 << 16;
constexpr int kNearDistance = 3 * CZNTNetRouting::kTrackPitch;
constexpr int kBlockedCost = 1 << 24;

// Node kinds: what the net owning a node does there.
enum : char { kFree, kRunH, kRunV, kFixed, kCrossed };

int lastAtOrBelow(int value, int origin, int pitch)
{
    const int k = (value - origin) >= 0 ? (value - origin) / pitch : -((origin - value + pitch - 1) / pitch);
    return origin + k * pitch;
}

bool isSlotLetter(unsigned letter) { return letter == 'I' || letter == 'J' || letter == 'O' || letter == 'P'; }

DocRect unite(const DocRect& a, const DocRect& b)
{
    if (a.IsRectEmpty())
        return b;
    if (b.IsRectEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool inside(QPoint p, const DocRect& r) { return p.x() >= r.left && p.x() <= r.right && p.y() >= r.top && p.y() <= r.bottom; }

} // namespace

DocRect BlockLabelRect(const CZNTBlockItem* block)
{
    // Slot signals show none on the sheet.
    if (block->mfb_GetSigNumDspFlag() != 1 || (block->IsA() == TypeCode::Sig && isSlotLetter(block->mfui_GetDeviceLetter())))
        return DocRect();
    const QPoint at = block->mfC_GetSigNumPos();
    return DocRect(at.x(), at.y(), at.x() + 9 * int(block->mf_GetDeviceName().size()) + 2, at.y() + 12);
}

DocRect BlockScreenRect(const CZNTBlockItem* block)
{
    const auto* display = dynamic_cast<const CZNTFuncDisplay*>(block);
    if (!display || display->mfb_GetMntrInfoDspFlag() != 1)
        return DocRect();
    const QPoint origin = display->mfC_GetMonitorTextPos();
    // The cells' outlines take one unit past the last row and column.
    using namespace kal::display;
    return DocRect(origin.x(), origin.y(), origin.x() + kLcdPreviewCell * LcdWidth(display->mfi_GetSeries()) + 1,
                   origin.y() + kLcdPreviewCell * kLcdRows + 1);
}

namespace {

// Where no wire may run past the block: its icon with the pins' stubs, its
// number and its screen.
QList<DocRect> blockKeepOuts(const CZNTBlockItem* block)
{
    QList<DocRect> out{block->mfC_GetIconRect().Inflated(kStub - 1, 3)};
    if (const DocRect label = BlockLabelRect(block); !label.IsRectEmpty())
        out.append(label);
    if (const DocRect screen = BlockScreenRect(block); !screen.IsRectEmpty())
        out.append(screen.Inflated(2, 2));
    return out;
}

// The track point just outside the block where the wire of `pin` leaves it.
QPoint pinTrackPoint(const CZNTBlockItem* block, int pin)
{
    const QPoint at = block->mfC_GetPinPosition(pin);
    if (block->mfpC_GetPinObj(pin)->mfb_IsInputPin())
        return {lastAtOrBelow(at.x() - kStub, kOriginX, CZNTNetRouting::kTrackPitch), at.y()};
    int clear = at.x() + kStub;
    if (const DocRect label = BlockLabelRect(block); !label.IsRectEmpty() && at.y() >= label.top - 3 && at.y() <= label.bottom + 3)
        clear = std::max(clear, label.right + 3);
    return {lastAtOrBelow(clear + CZNTNetRouting::kTrackPitch - 1, kOriginX, CZNTNetRouting::kTrackPitch), at.y()};
}

// The bounds of a block's keep-outs and its pins' track points, edges
// included.
DocRect blockRoom(const CZNTBlockItem* block)
{
    DocRect room;
    for (const DocRect& r : blockKeepOuts(block))
        room = unite(room, r);
    for (int pin = 0; pin < block->mfi_GetNoOfPins(); ++pin)
        if (block->mfpC_GetPinObj(pin)) {
            const QPoint at = pinTrackPoint(block, pin);
            room = {std::min(room.left, at.x()), std::min(room.top, at.y()), std::max(room.right, at.x()), std::max(room.bottom, at.y())};
        }
    return room;
}

} // namespace

bool BlocksCrowd(const CZNTBlockItem* a, const CZNTBlockItem* b)
{
    const DocRect ra = blockRoom(a), rb = blockRoom(b);
    return std::max(ra.left, rb.left) <= std::min(ra.right, rb.right) && std::max(ra.top, rb.top) <= std::min(ra.bottom, rb.bottom);
}

struct CZNTNetRouting::Lattice {
    std::vector<int> xs, ys;
    std::vector<char> blocked;
    std::vector<int> owner; // the net using the node, -1 for none
    std::vector<char> kind;
    std::vector<int> layer; // the wire that took the node into its net's tree
    std::vector<int> edgeRight, edgeDown; // the net using the edge to the next node
    int nx = 0, ny = 0;

    int index(int ix, int iy) const { return ix * ny + iy; }
    QPoint point(int n) const { return {xs[size_t(n / ny)], ys[size_t(n % ny)]}; }
    int find(QPoint p) const
    {
        const auto ix = std::lower_bound(xs.begin(), xs.end(), p.x());
        const auto iy = std::lower_bound(ys.begin(), ys.end(), p.y());
        if (ix == xs.end() || *ix != p.x() || iy == ys.end() || *iy != p.y())
            return -1;
        return index(int(ix - xs.begin()), int(iy - ys.begin()));
    }
    // The node one step from `n` in direction d (0 right, 1 left, 2 down,
    // 3 up), or -1; `edge` gets the slot of the edge between them.
    int step(int n, int d, int*& edge)
    {
        const int ix = n / ny, iy = n % ny;
        switch (d) {
        case 0: if (ix + 1 >= nx) return -1; edge = &edgeRight[size_t(n)]; return index(ix + 1, iy);
        case 1: if (ix == 0) return -1; edge = &edgeRight[size_t(index(ix - 1, iy))]; return index(ix - 1, iy);
        case 2: if (iy + 1 >= ny) return -1; edge = &edgeDown[size_t(n)]; return index(ix, iy + 1);
        default: if (iy == 0) return -1; edge = &edgeDown[size_t(index(ix, iy - 1))]; return index(ix, iy - 1);
        }
    }
};

CZNTNetRouting::CZNTNetRouting(CFBDDoc& doc) : mr_Doc(doc) {}

QList<CZNTNetRouting::Net> CZNTNetRouting::mf_CollectNets() const
{
    QList<Net> nets;
    for (const auto& e : mr_Doc.mf_GetConnectItemsMap()) {
        CZNTConnect* wire = e.value;
        const CZNTBlockItem* from = wire ? mr_Doc.mfpC_GetBlockItem(wire->mfi_GetFromId()) : nullptr;
        const CZNTBlockItem* to = wire ? mr_Doc.mfpC_GetBlockItem(wire->mfi_GetToId()) : nullptr;
        if (!from || !to || from->mfi_GetWndId() != 0 || to->mfi_GetWndId() != 0 || !from->mfpC_GetPinObj(wire->mfi_GetFromPinNum())
            || !to->mfpC_GetPinObj(wire->mfi_GetToPinNum()))
            continue;
        auto net = std::find_if(nets.begin(), nets.end(), [wire](const Net& n) {
            return n.fromId == wire->mfi_GetFromId() && n.fromPin == wire->mfi_GetFromPinNum();
        });
        if (net == nets.end()) {
            nets.append({wire->mfi_GetFromId(), wire->mfi_GetFromPinNum(), {}});
            net = nets.end() - 1;
        }
        net->wires.append(wire);
    }
    // The nearest input first: it takes the wire that leaves the pin.
    for (Net& net : nets) {
        const QPoint source = mr_Doc.mfpC_GetBlockItem(net.fromId)->mfC_GetPinPosition(net.fromPin);
        std::stable_sort(net.wires.begin(), net.wires.end(), [this, source](const CZNTConnect* a, const CZNTConnect* b) {
            const QPoint pa = mr_Doc.mfpC_GetBlockItem(a->mfi_GetToId())->mfC_GetPinPosition(a->mfi_GetToPinNum());
            const QPoint pb = mr_Doc.mfpC_GetBlockItem(b->mfi_GetToId())->mfC_GetPinPosition(b->mfi_GetToPinNum());
            return std::make_pair((pa - source).manhattanLength(), a->mfi_GetId()) < std::make_pair((pb - source).manhattanLength(), b->mfi_GetId());
        });
    }
    std::stable_sort(nets.begin(), nets.end(), [this](const Net& a, const Net& b) {
        const QPoint pa = mr_Doc.mfpC_GetBlockItem(a.fromId)->mfC_GetPinPosition(a.fromPin);
        const QPoint pb = mr_Doc.mfpC_GetBlockItem(b.fromId)->mfC_GetPinPosition(b.fromPin);
        return std::make_pair(pa.x(), pa.y()) < std::make_pair(pb.x(), pb.y());
    });
    return nets;
}

// Where no wire may run: every block with its pins, number and screen, and
// the slot columns left and right of the blocks.
QList<DocRect> CZNTNetRouting::mf_KeepOuts() const
{
    QList<DocRect> out;
    for (const auto& e : *mr_Doc.mf_GetBlockItemsMap()) {
        const CZNTBlockItem* block = e.value;
        if (!block || block->mfi_GetWndId() != 0 || (block->IsA() == TypeCode::Sig && isSlotLetter(block->mfui_GetDeviceLetter())))
            continue;
        out.append(blockKeepOuts(block));
    }
    int inputsRight = INT_MIN / 4, outputsLeft = INT_MAX / 4;
    for (const CZNTFbdIoRect* slot : mr_Doc.mfpC_GetFbdWnd(0)->mf_GetIoRectList()) {
        if (slot->mfb_IsInputSlot())
            inputsRight = std::max(inputsRight, slot->mfC_GetRect().right + kStub - 1);
        else
            outputsLeft = std::min(outputsLeft, slot->mfC_GetRect().left - kStub + 1);
    }
    out.append(DocRect(INT_MIN / 4, INT_MIN / 4, inputsRight, INT_MAX / 4));
    out.append(DocRect(outputsLeft, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4));
    return out;
}

bool CZNTNetRouting::mf_RouteWires()
{
    const CFBDWnd* sheet = mr_Doc.mfpC_GetFbdWnd(0);
    if (!sheet || !sheet->mfpC_GetBaseRect())
        return true;
    const QList<Net> nets = mf_CollectNets();
    if (nets.isEmpty())
        return true;
    Lattice lattice = mf_BuildLattice(nets);
    mf_ReservePins(lattice, nets);
    for (const Net& net : nets)
        for (CZNTConnect* wire : net.wires)
            wire->mf_ResetSubWires();
    bool clean = true;
    for (int i = 0; i < int(nets.size()); ++i)
        clean = mf_RouteNet(lattice, i, nets[i]) && clean;
    return clean;
}

// The lattice: the grid's lines and every pin's row over the sheet, its
// nodes in a block, a screen or a slot column closed.
CZNTNetRouting::Lattice CZNTNetRouting::mf_BuildLattice(const QList<Net>& nets) const
{
    DocRect area = mr_Doc.mfpC_GetFbdWnd(0)->mfpC_GetBaseRect()->mfC_GetRect();
    QList<int> pinRows;
    for (const Net& net : nets)
        for (const CZNTConnect* wire : net.wires)
            for (QPoint p : {pinTrackPoint(mr_Doc.mfpC_GetBlockItem(wire->mfi_GetFromId()), wire->mfi_GetFromPinNum()),
                             pinTrackPoint(mr_Doc.mfpC_GetBlockItem(wire->mfi_GetToId()), wire->mfi_GetToPinNum())}) {
                pinRows.append(p.y());
                area = unite(area, DocRect(p.x() - kTrackPitch, p.y() - kTrackPitch, p.x() + kTrackPitch, p.y() + kTrackPitch));
            }
    Lattice lattice;
    for (int x = lastAtOrBelow(area.left, kOriginX, kTrackPitch); x <= area.right; x += kTrackPitch)
        lattice.xs.push_back(x);
    std::sort(pinRows.begin(), pinRows.end());
    for (int y = lastAtOrBelow(area.top, kOriginY, kTrackPitch); y <= area.bottom; y += kTrackPitch) {
        const auto near = std::lower_bound(pinRows.begin(), pinRows.end(), y - kMinTrackDistance + 1);
        if (near == pinRows.end() || *near >= y + kMinTrackDistance)
            lattice.ys.push_back(y);
    }
    lattice.ys.insert(lattice.ys.end(), pinRows.begin(), pinRows.end());
    std::sort(lattice.ys.begin(), lattice.ys.end());
    lattice.ys.erase(std::unique(lattice.ys.begin(), lattice.ys.end()), lattice.ys.end());
    lattice.nx = int(lattice.xs.size());
    lattice.ny = int(lattice.ys.size());
    const size_t count = size_t(lattice.nx) * size_t(lattice.ny);
    lattice.blocked.assign(count, 0);
    lattice.owner.assign(count, -1);
    lattice.kind.assign(count, kFree);
    lattice.layer.assign(count, -1);
    lattice.edgeRight.assign(count, -1);
    lattice.edgeDown.assign(count, -1);
    const QList<DocRect> keepOuts = mf_KeepOuts();
    for (size_t n = 0; n < count; ++n) {
        const QPoint p = lattice.point(int(n));
        lattice.blocked[n] = std::any_of(keepOuts.begin(), keepOuts.end(), [p](const DocRect& r) { return inside(p, r); }) ? 1 : 0;
    }
    return lattice;
}

// Each pin's track point belongs to its output from the start; the run from
// the pin to it is the wire's own and closed to every route, and the two
// tracks beyond it are the approach to the pin, where no other output's
// wire may run.
void CZNTNetRouting::mf_ReservePins(Lattice& lattice, const QList<Net>& nets) const
{
    for (int i = 0; i < int(nets.size()); ++i)
        for (const CZNTConnect* wire : nets[i].wires) {
            const CZNTBlockItem* from = mr_Doc.mfpC_GetBlockItem(wire->mfi_GetFromId());
            const CZNTBlockItem* to = mr_Doc.mfpC_GetBlockItem(wire->mfi_GetToId());
            const std::pair<QPoint, QPoint> ends[] = {
                {from->mfC_GetPinPosition(wire->mfi_GetFromPinNum()), pinTrackPoint(from, wire->mfi_GetFromPinNum())},
                {to->mfC_GetPinPosition(wire->mfi_GetToPinNum()), pinTrackPoint(to, wire->mfi_GetToPinNum())}};
            for (const auto& [pin, escape] : ends) {
                const int n = lattice.find(escape);
                if (n < 0 || lattice.owner[size_t(n)] != -1)
                    continue;
                lattice.blocked[size_t(n)] = 0;
                lattice.owner[size_t(n)] = i;
                lattice.kind[size_t(n)] = kFixed;
                const int iy = n % lattice.ny, ix = n / lattice.ny;
                for (int j = 0; j < 2; ++j) {
                    const int left = escape.x() < pin.x() ? ix - 1 - j : ix + j;
                    if (left >= 0 && left + 1 < lattice.nx && lattice.edgeRight[size_t(lattice.index(left, iy))] == -1)
                        lattice.edgeRight[size_t(lattice.index(left, iy))] = i;
                }
                const int lo = std::min(pin.x(), escape.x()), hi = std::max(pin.x(), escape.x());
                for (int ix2 = 0; ix2 < lattice.nx; ++ix2) {
                    const int x = lattice.xs[size_t(ix2)];
                    if (x < lo || x > hi)
                        continue;
                    const size_t m = size_t(lattice.index(ix2, iy));
                    if (x != escape.x()) {
                        lattice.blocked[m] = 1;
                        if (lattice.owner[m] == -1)
                            lattice.owner[m] = i;
                    }
                    if (ix2 + 1 < lattice.nx && lattice.xs[size_t(ix2 + 1)] <= hi && lattice.edgeRight[m] == -1)
                        lattice.edgeRight[m] = i;
                }
            }
        }
}

namespace {

// TRUE when a wire of another output runs on the line of the step from `u`
// to `v`, less than a few tracks before or after it: the two would seem one
// wire.
bool nearRunOfOther(auto& lattice, int net, int u, int v)
{
    const bool across = u % lattice.ny == v % lattice.ny;
    const int fixed = across ? u % lattice.ny : u / lattice.ny;
    const std::vector<int>& line = across ? lattice.xs : lattice.ys;
    const int a = across ? u / lattice.ny : u % lattice.ny, b = across ? v / lattice.ny : v % lattice.ny;
    const int low = line[size_t(std::min(a, b))] - kNearDistance, high = line[size_t(std::max(a, b))] + kNearDistance;
    // The edges from each node to the next one along the line that reach
    // into [low, high].
    const auto first = std::lower_bound(line.begin(), line.end(), low) - line.begin();
    for (auto k = std::max<std::ptrdiff_t>(first - 1, 0); k + 1 < std::ptrdiff_t(line.size()) && line[size_t(k)] <= high; ++k) {
        const int node = across ? lattice.index(int(k), fixed) : lattice.index(fixed, int(k));
        const int owner = across ? lattice.edgeRight[size_t(node)] : lattice.edgeDown[size_t(node)];
        if (owner != -1 && owner != net)
            return true;
    }
    return false;
}

// The cheapest way on the lattice from any node of the net's tree to
// `target`, coming in moving in direction `arrival` (straight towards its
// pin) and leaving the track point `start` of the output's pin straight
// away from it (the opposite way); empty when there is none. `strict`: blocked nodes are walls.
// `cost` gets what the route costs.
std::vector<int> findRoute(auto& lattice, int net, int start, int target, int arrival, bool strict, long long& cost)
{
    const size_t states = lattice.owner.size() * 4;
    std::vector<long long> dist(states, LLONG_MAX);
    std::vector<int> prev(states, -1);
    using Item = std::pair<long long, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (size_t n = 0; n < lattice.owner.size(); ++n)
        if (lattice.owner[n] == net && lattice.layer[n] != -1 && lattice.kind[n] != kCrossed)
            for (int d = 0; d < 4; ++d) {
                dist[n * 4 + size_t(d)] = 0;
                open.push({0, int(n * 4 + size_t(d))});
            }
    const auto foreign = [&](int n) { return lattice.owner[size_t(n)] != -1 && lattice.owner[size_t(n)] != net; };
    while (!open.empty()) {
        const auto [reached, state] = open.top();
        open.pop();
        if (reached != dist[size_t(state)])
            continue;
        const int u = state / 4, arrived = state % 4;
        if (u == target) {
            cost = reached;
            std::vector<int> route;
            for (int s = state; s != -1; s = prev[size_t(s)])
                route.push_back(s / 4);
            std::reverse(route.begin(), route.end());
            return route;
        }
        for (int d = 0; d < 4; ++d) {
            if ((d ^ 1) == arrived || (foreign(u) && d != arrived))
                continue;
            int* edge = nullptr;
            const int v = lattice.step(u, d, edge);
            if (v < 0)
                continue;
            long long next = reached + std::abs(lattice.point(v).x() - lattice.point(u).x()) + std::abs(lattice.point(v).y() - lattice.point(u).y());
            if (d != arrived)
                next += kBendCost;
            if ((v == target && d != arrival) || (u == start && d != arrival))
                next += kConflictCost;
            if (lattice.blocked[size_t(v)] && v != target) {
                if (strict)
                    continue;
                next += kBlockedCost;
            }
            if (*edge != -1 && *edge != net)
                next += kConflictCost;
            else if (nearRunOfOther(lattice, net, u, v))
                next += kNearCost;
            if (foreign(v)) {
                const bool across = (lattice.kind[size_t(v)] == kRunH && d >= 2) || (lattice.kind[size_t(v)] == kRunV && d < 2);
                next += across && v != target ? kCrossCost : kConflictCost;
            }
            const size_t to = size_t(v) * 4 + size_t(d);
            if (next < dist[to]) {
                dist[to] = next;
                prev[to] = state;
                open.push({next, int(to)});
            }
        }
    }
    return {};
}

// The corners of a run of points: repeated and straight-through points go.
QList<QPoint> corners(const QList<QPoint>& points)
{
    QList<QPoint> out;
    for (QPoint p : points) {
        if (!out.isEmpty() && out.last() == p)
            continue;
        if (out.size() >= 2) {
            const QPoint a = out[out.size() - 2], b = out.last();
            if ((a.x() == b.x() && b.x() == p.x()) || (a.y() == b.y() && b.y() == p.y()))
                out.removeLast();
        }
        out.append(p);
    }
    return out;
}

} // namespace

bool CZNTNetRouting::mf_RouteNet(Lattice& lattice, int net, const Net& wires)
{
    bool clean = true;
    const CZNTBlockItem* source = mr_Doc.mfpC_GetBlockItem(wires.fromId);
    CZNTPin* sourcePin = source->mfpC_GetPinObj(wires.fromPin);
    const int start = lattice.find(pinTrackPoint(source, wires.fromPin));
    int rootId = -1;
    for (CZNTConnect* wire : wires.wires) {
        const CZNTBlockItem* to = mr_Doc.mfpC_GetBlockItem(wire->mfi_GetToId());
        const int target = lattice.find(pinTrackPoint(to, wire->mfi_GetToPinNum()));
        if (start < 0 || target < 0) {
            wire->mf_Redraw();
            clean = false;
            continue;
        }
        if (rootId == -1)
            lattice.layer[size_t(start)] = wire->mfi_GetId(); // the tree starts at the pin's track point
        const int arrival = lattice.point(target).x() < to->mfC_GetPinPosition(wire->mfi_GetToPinNum()).x() ? 0 : 1;
        long long cost = 0;
        std::vector<int> route = findRoute(lattice, net, start, target, arrival, true, cost);
        // A clean route runs along no other output's wire and near none.
        clean = clean && !route.empty() && cost < kNearCost;
        if (route.empty())
            route = findRoute(lattice, net, start, target, arrival, false, cost);
        if (route.empty()) {
            wire->mf_Redraw();
            continue;
        }
        for (size_t i = 0; i < route.size(); ++i) {
            const size_t n = size_t(route[i]);
            if (lattice.owner[n] != -1 && lattice.owner[n] != net) {
                // A run of the other output is crossed. Its fixed points (a
                // pin's track point, a bend, a branch) stay its own, run
                // over only where no clean route was: its wires must still
                // start and branch there.
                if (lattice.kind[n] != kFixed)
                    lattice.kind[n] = kCrossed;
            } else {
                const bool end = i == 0 || i + 1 == route.size();
                const bool straightH = !end && lattice.point(route[i - 1]).y() == lattice.point(route[i + 1]).y();
                const bool straightV = !end && lattice.point(route[i - 1]).x() == lattice.point(route[i + 1]).x();
                const bool fresh = lattice.owner[n] == -1 || lattice.layer[n] == -1;
                lattice.kind[n] = fresh && straightH ? kRunH : fresh && straightV ? kRunV : kFixed;
                lattice.owner[n] = net;
                if (lattice.layer[n] == -1)
                    lattice.layer[n] = wire->mfi_GetId();
            }
            if (i + 1 < route.size())
                for (int d = 0; d < 4; ++d) {
                    int* edge = nullptr;
                    if (lattice.step(route[i], d, edge) == route[i + 1] && *edge == -1)
                        *edge = net;
                }
        }
        QList<QPoint> points;
        const int parentId = rootId == -1 ? -1 : lattice.layer[size_t(route.front())];
        if (rootId == -1)
            points.append(source->mfC_GetPinPosition(wires.fromPin));
        for (int n : route)
            points.append(lattice.point(n));
        points.append(to->mfC_GetPinPosition(wire->mfi_GetToPinNum()));
        wire->mf_SetRoute(corners(points), parentId == wire->mfi_GetId() ? rootId : parentId);
        if (rootId == -1) {
            rootId = wire->mfi_GetId();
            sourcePin->mf_SetPinConnect(rootId);
        }
    }
    return clean;
}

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
#include "routing/layoutprogress.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <queue>
#include <tuple>

namespace {

// The lattice lines run through the editor's grid points.
constexpr int kOriginX = 54;
constexpr int kOriginY = 42;
// A pin's stub: the wire leaves it at least this far from the icon.
constexpr int kStub = 16;
// A track closer than the clearance to a pin's row is left out: a wire of
// another output there would touch the pin's wire as drawn, and the pin's
// own output has its row. Fewer rows also leave the search fewer nodes.
constexpr int kMinTrackDistance = CZNTNetRouting::kClearance;
// Costs of a route: a bend, crossing another output's wire, and, when no
// clean route exists, running along another output's wire or through a block.
constexpr int kBendCost = 2 * CZNTNetRouting::kTrackPitch;
constexpr int kCrossCost = CZNTNetRouting::kTrackPitch / 2;
constexpr int kConflictCost = 1 << 20;
// Running near another output's wire: on its line a few tracks from it, or
// beside it on a row too close. A detour of up to this length is taken
// instead; a larger cost would have the search visit every node within
// reach before it settles where no route keeps clear.
constexpr int kNearCost = 128 * CZNTNetRouting::kTrackPitch;
constexpr int kNearDistance = 3 * CZNTNetRouting::kTrackPitch;
constexpr int kBlockedCost = 1 << 24;
constexpr int kClearance = CZNTNetRouting::kClearance;
// The columns and rows around a net and its next pin the search for a
// wire's cheapest way keeps to: the near ones first, the wide ones where no
// clean way lies near, the whole lattice only where no way at all lies
// within the wide ones.
constexpr int kNearWindow = 8;
constexpr int kWideWindow = 32;
// How much harder than the distance left the quick search for a clean way
// is led, in sixteenths: the way it finds costs at most this much times the
// cheapest, and it visits little more than the nodes along it, where the
// search for the cheapest visits every node the distance left makes look
// as promising (in a long channel beside a column of blocks, all of it).
constexpr int kLeadSixteenths = 18;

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

// The indices [first, past) of the values of the sorted `line` in
// [low, high].
std::pair<int, int> indexSpan(const std::vector<int>& line, int low, int high)
{
    return {int(std::lower_bound(line.begin(), line.end(), low) - line.begin()),
            int(std::upper_bound(line.begin(), line.end(), high) - line.begin())};
}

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

// The states a search has still to take up: the least promise first and,
// of equal promise, the one put in last. That one goes on from where the
// search just was, so of many equally short ways one is followed to its
// end before the next is tried. Promises up to a span above the least
// stand in buckets, taken and put in a step each; the rest (ways through
// what they should keep off) wait in a heap until the buckets run dry.
class OpenStates {
public:
    // `least`: no promise put in will be lower. `led`: promises are
    // kLeadUnit times a route's cost and may fall a little along a way (see
    // findRoute): a bucket then holds a unit of cost, and a state put in
    // below the one taken up last is taken up next.
    void reset(long long least, bool led)
    {
        m_Shift = led ? kLeadShift : 0;
        m_Buckets.resize(kSpan);
        for (auto& bucket : m_Buckets)
            bucket.clear();
        m_Far = {};
        m_Base = least >> m_Shift;
        m_Current = 0;
    }
    void push(long long promise, int state)
    {
        long long at = (promise >> m_Shift) - m_Base;
        if (at < m_Current) {
            at = std::max(at, 0LL);
            if (m_Shift != 0)
                m_Current = int(at);
            else
                at = m_Current;
        }
        if (at < kSpan)
            m_Buckets[size_t(at)].push_back({promise, state});
        else
            m_Far.push({promise, state});
    }
    bool pop(long long& promise, int& state)
    {
        for (;;) {
            while (m_Current < kSpan && m_Buckets[size_t(m_Current)].empty())
                ++m_Current;
            if (m_Current < kSpan) {
                std::tie(promise, state) = m_Buckets[size_t(m_Current)].back();
                m_Buckets[size_t(m_Current)].pop_back();
                return true;
            }
            if (m_Far.empty())
                return false;
            m_Base = m_Far.top().first >> m_Shift;
            m_Current = 0;
            for (; !m_Far.empty() && (m_Far.top().first >> m_Shift) - m_Base < kSpan; m_Far.pop())
                m_Buckets[size_t((m_Far.top().first >> m_Shift) - m_Base)].push_back(m_Far.top());
        }
    }

    // A led search's promise counts a unit of cost this many times over.
    static constexpr int kLeadShift = 4;
    static constexpr int kLeadUnit = 1 << kLeadShift;

private:
    using Item = std::pair<long long, int>;
    static constexpr int kSpan = 2048;
    std::vector<std::vector<Item>> m_Buckets;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> m_Far;
    long long m_Base = 0;
    int m_Current = 0;
    int m_Shift = 0;
};

// What one search leaves in its nodes, kept for the next wire: filling
// arrays over the whole lattice for every wire took longer than the
// searches. A state (node x 2 + 0 when it was entered along its row, 1
// along its column) counts as reached only when stamped by the current
// search. Turning back is never the cheaper way, so the direction along the
// line need not be told apart. A led search takes up no state twice: it
// may reach one more cheaply after taking it up, and going on from there
// again would cost more than the shorter way saves.
struct RouteSearch {
    struct Slot {
        long long dist;
        int prev;
        unsigned stamp : 31;
        unsigned takenUp : 1;
    };
    std::vector<Slot> slots;
    unsigned current = 0;
    OpenStates open;

    void begin(size_t states)
    {
        // Stamps have 31 bits: past them, every slot starts anew.
        if (slots.size() != states || current + 1 == 1u << 31) {
            slots.assign(states, {0, -1, 0, 0});
            current = 0;
        }
        ++current;
    }
    long long reached(size_t state) const { return slots[state].stamp == current ? slots[state].dist : LLONG_MAX; }
    int prev(size_t state) const { return slots[state].prev; }
    void reach(size_t state, long long d, int from)
    {
        const bool takenUp = slots[state].stamp == current && slots[state].takenUp;
        slots[state] = {d, from, current, takenUp};
    }
    // FALSE when the state was taken up before.
    bool takeUp(size_t state)
    {
        const bool first = !slots[state].takenUp;
        slots[state].takenUp = 1;
        return first;
    }
};

struct CZNTNetRouting::Lattice {
    std::vector<int> xs, ys;
    std::vector<char> blocked;
    std::vector<int> owner; // the net using the node, -1 for none
    std::vector<char> kind;
    std::vector<int> layer; // the wire that took the node into its net's tree
    std::vector<int> edgeRight, edgeDown; // the net using the edge to the next node
    // The outputs whose wires run near an edge, on its own line a few tracks
    // before or after it (along a row, along a column) or beside it on a
    // row too close (-1 none, -2 more than one): a wire of one of them there
    // would seem joined to it. Kept as the edges are taken, so that the
    // search asks once per step.
    std::vector<int> nearRight, nearDown, besideRight;
    // For each row, the first and last row closer to it than a wire of
    // another output may run (itself included).
    std::vector<std::pair<int, int>> closeRows;
    RouteSearch search;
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
    // The edge from `n` to the next node right (or down) is the net's, and
    // the edges near it learn so.
    void claim(int n, bool right, int net)
    {
        int& taken = right ? edgeRight[size_t(n)] : edgeDown[size_t(n)];
        if (taken != -1)
            return;
        taken = net;
        const int ix = n / ny, iy = n % ny;
        const std::vector<int>& line = right ? xs : ys;
        const int at = right ? ix : iy;
        const auto [first, past] = indexSpan(line, line[size_t(at)] - kNearDistance, line[size_t(at + 1)] + kNearDistance);
        for (int k = std::max(first - 1, 0); k < past && k + 1 < int(line.size()); ++k)
            mark(right ? nearRight[size_t(index(k, iy))] : nearDown[size_t(index(ix, k))], net);
        if (!right)
            return;
        for (int row = closeRows[size_t(iy)].first; row <= closeRows[size_t(iy)].second; ++row)
            for (int k = std::max(ix - 1, 0); row != iy && k <= std::min(ix + 1, nx - 2); ++k)
                mark(besideRight[size_t(index(k, row))], net);
    }
    static void mark(int& slot, int net) { slot = slot == -1 || slot == net ? net : -2; }
    static bool other(int slot, int net) { return slot != -1 && slot != net; }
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
    const QList<Net> nets = mf_CollectSheetNets();
    std::vector<int> unclean;
    return nets.isEmpty() || mf_RouteInOrder(nets, unclean);
}

namespace {

// `order` with the entries at the positions `first` moved to its front,
// each part keeping the order it had.
std::vector<int> movedToFront(const std::vector<int>& order, const std::vector<int>& first)
{
    std::vector<int> out;
    std::vector<char> moved(order.size(), 0);
    for (int k : first) {
        out.push_back(order[size_t(k)]);
        moved[size_t(k)] = 1;
    }
    for (size_t k = 0; k < order.size(); ++k)
        if (!moved[k])
            out.push_back(order[k]);
    return out;
}

} // namespace

bool CZNTNetRouting::mf_RouteWiresUncleanFirst()
{
    const QList<Net> nets = mf_CollectSheetNets();
    if (nets.isEmpty())
        return true;
    return mf_ReorderRounds(nets, true) || mf_ReorderRounds(nets, false);
}

// The rounds of mf_RouteWiresUncleanFirst, on quick ways or on the
// cheapest. An output that found no clean way in a quick round has its
// wires on their cheapest ways in the rounds after. Where the quick rounds
// end unclean, the best of them is not laid again: the cheapest rounds
// follow.
bool CZNTNetRouting::mf_ReorderRounds(const QList<Net>& nets, bool quick)
{
    std::vector<char> cheapest(size_t(nets.size()), quick ? 0 : 1);
    const auto routeInOrder = [this, &nets](const std::vector<int>& order, const std::vector<char>& marked, std::vector<int>& unclean) {
        QList<Net> ordered;
        for (int i : order) {
            ordered.append(nets[i]);
            ordered.back().cheapest = marked[size_t(i)] != 0;
        }
        return mf_RouteInOrder(ordered, unclean);
    };
    std::vector<int> order(size_t(nets.size()));
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> best = order, unclean;
    std::vector<char> bestCheapest = cheapest;
    size_t fewest = SIZE_MAX;
    bool lastIsBest = true;
    for (int round = 0; round < kReorderRounds; ++round) {
        if (routeInOrder(order, cheapest, unclean))
            return true;
        lastIsBest = unclean.size() < fewest;
        if (lastIsBest) {
            fewest = unclean.size();
            best = order;
            bestCheapest = cheapest;
        }
        // Pins too close for any order to help: only more room does.
        if (unclean.empty())
            break;
        for (int k : unclean)
            cheapest[size_t(order[size_t(k)])] = 1;
        order = movedToFront(order, unclean);
    }
    return !quick && !lastIsBest && routeInOrder(best, bestCheapest, unclean);
}

// The nets of the main sheet, none when it has no frame.
QList<CZNTNetRouting::Net> CZNTNetRouting::mf_CollectSheetNets()
{
    mC_Crowded.clear();
    const CFBDWnd* sheet = mr_Doc.mfpC_GetFbdWnd(0);
    return sheet && sheet->mfpC_GetBaseRect() ? mf_CollectNets() : QList<Net>();
}

// Lays the nets in their order; `unclean` gets those that found no clean
// way. FALSE when some wire found none.
bool CZNTNetRouting::mf_RouteInOrder(const QList<Net>& nets, std::vector<int>& unclean)
{
    mC_Crowded.clear();
    unclean.clear();
    Lattice lattice = mf_BuildLattice(nets);
    // Pins of two outputs standing so close that the runs to their track
    // points touch leave no route clean: the blocks need more room.
    bool clean = mf_ReservePins(lattice, nets);
    for (const Net& net : nets)
        for (CZNTConnect* wire : net.wires)
            wire->mf_ResetSubWires();
    const int count = int(nets.size());
    for (int i = 0; i < count; ++i) {
        if (!mf_RouteNet(lattice, i, nets[i])) {
            unclean.push_back(i);
            clean = false;
        }
        ReportLayoutStep(mr_Doc, i + 1, count);
    }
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
    lattice.nearRight.assign(count, -1);
    lattice.nearDown.assign(count, -1);
    lattice.besideRight.assign(count, -1);
    for (const DocRect& r : mf_KeepOuts()) {
        const auto [x0, x1] = indexSpan(lattice.xs, r.left, r.right);
        const auto [y0, y1] = indexSpan(lattice.ys, r.top, r.bottom);
        for (int ix = x0; ix < x1 && y0 < y1; ++ix)
            std::fill_n(lattice.blocked.begin() + lattice.index(ix, y0), y1 - y0, char(1));
    }
    lattice.closeRows.resize(size_t(lattice.ny));
    for (int iy = 0; iy < lattice.ny; ++iy) {
        const auto [low, high] = indexSpan(lattice.ys, lattice.ys[size_t(iy)] - kClearance + 1, lattice.ys[size_t(iy)] + kClearance - 1);
        lattice.closeRows[size_t(iy)] = {low, high - 1};
    }
    return lattice;
}

// Each pin's track point belongs to its output from the start; the run from
// the pin to it is the wire's own and closed to every route, and the two
// tracks beyond it are the approach to the pin, where no other output's
// wire may run. FALSE when the runs of two outputs' pins to their track
// points come closer than the clearance.
bool CZNTNetRouting::mf_ReservePins(Lattice& lattice, const QList<Net>& nets)
{
    struct Stub {
        int row, lo, hi, net;
    };
    std::vector<Stub> stubs;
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
                    if (left >= 0 && left + 1 < lattice.nx)
                        lattice.claim(lattice.index(left, iy), true, i);
                }
                const int lo = std::min(pin.x(), escape.x()), hi = std::max(pin.x(), escape.x());
                stubs.push_back({iy, lo, hi, i});
                const auto [first, past] = indexSpan(lattice.xs, lo, hi);
                for (int ix2 = first; ix2 < past; ++ix2) {
                    const size_t m = size_t(lattice.index(ix2, iy));
                    if (lattice.xs[size_t(ix2)] != escape.x()) {
                        lattice.blocked[m] = 1;
                        if (lattice.owner[m] == -1)
                            lattice.owner[m] = i;
                    }
                }
                // The stub's edges, the one it starts in between two
                // columns included: no other output's wire runs beside it.
                for (int ix2 = std::max(first - 1, 0); ix2 + 1 < lattice.nx && lattice.xs[size_t(ix2)] < hi; ++ix2) {
                    const size_t m = size_t(lattice.index(ix2, iy));
                    if (lattice.xs[size_t(ix2 + 1)] > lo)
                        lattice.claim(int(m), true, i);
                }
            }
        }
    std::sort(stubs.begin(), stubs.end(), [](const Stub& a, const Stub& b) { return a.row < b.row; });
    bool clear = true;
    for (size_t a = 0; a < stubs.size(); ++a)
        for (size_t b = a + 1; b < stubs.size() && lattice.ys[size_t(stubs[b].row)] - lattice.ys[size_t(stubs[a].row)] < kClearance; ++b) {
            const int dx = std::max(0, std::max(stubs[a].lo, stubs[b].lo) - std::min(stubs[a].hi, stubs[b].hi));
            const int dy = lattice.ys[size_t(stubs[b].row)] - lattice.ys[size_t(stubs[a].row)];
            if (stubs[a].net != stubs[b].net && dx * dx + dy * dy < kClearance * kClearance) {
                mC_Crowded.append({std::max(stubs[a].lo, stubs[b].lo), lattice.ys[size_t(stubs[a].row)]});
                clear = false;
            }
        }
    return clear;
}

namespace {

// A step from node `u` to the next node `v` in direction d (0 right, 1
// left, 2 down, 3 up) over the edge whose slot is `edge` (that of the node
// left of or above it).
struct Step {
    int u, v, d, edge;
    bool alongRow() const { return d < 2; }
};
// The ends of a wire: the track point of its output pin, that of its input
// pin and the direction it must come in to run straight on to that pin.
struct WireEnds {
    int start, target, arrival;
};

// TRUE when a wire of another output runs on the line of the step, less
// than a few tracks before or after it: the two would seem one wire.
bool nearRunOnLine(const auto& lattice, int net, const Step& s)
{
    return lattice.other((s.alongRow() ? lattice.nearRight : lattice.nearDown)[size_t(s.edge)], net);
}

// TRUE when a wire of another output runs on a row closer than the
// clearance to the step along a row, beside it or where it ends: drawn with
// their widths, the two would touch. The columns are a full pitch apart;
// only the pins' rows come closer.
bool nearRunBeside(const auto& lattice, int net, const Step& s)
{
    return s.alongRow() && lattice.other(lattice.besideRight[size_t(s.edge)], net);
}

// What a step costs besides its length and a bend: crossing a wire of
// another output a little; running near one, or along, onto or through one,
// or through a block, so much that a route does so only where no other is.
long long stepPenalty(const auto& lattice, int net, const Step& s, const WireEnds& ends)
{
    long long penalty = 0;
    if ((s.v == ends.target && s.d != ends.arrival) || (s.u == ends.start && s.d != ends.arrival))
        penalty += kConflictCost;
    if (lattice.blocked[size_t(s.v)] && s.v != ends.target)
        penalty += kBlockedCost;
    const int edgeOwner = (s.alongRow() ? lattice.edgeRight : lattice.edgeDown)[size_t(s.edge)];
    if (edgeOwner != -1 && edgeOwner != net)
        penalty += kConflictCost;
    else if (nearRunOnLine(lattice, net, s) || nearRunBeside(lattice, net, s))
        penalty += kNearCost;
    if (const int owner = lattice.owner[size_t(s.v)]; owner != -1 && owner != net) {
        const bool across = (lattice.kind[size_t(s.v)] == kRunH && !s.alongRow()) || (lattice.kind[size_t(s.v)] == kRunV && s.alongRow());
        penalty += across && s.v != ends.target ? kCrossCost : kConflictCost;
    }
    return penalty;
}

// The step from node `u` to its neighbour `v`.
Step stepBetween(const auto& lattice, int u, int v)
{
    const int d = v == u + lattice.ny ? 0 : v == u - lattice.ny ? 1 : v == u + 1 ? 2 : 3;
    return {u, v, d, std::min(u, v)};
}

// The nodes of `route` whose step on runs near, along, onto or through what
// it should keep off.
std::vector<int> uncleanSteps(const auto& lattice, int net, const std::vector<int>& route, const WireEnds& ends)
{
    std::vector<int> out;
    for (size_t i = 0; i + 1 < route.size(); ++i)
        if (stepPenalty(lattice, net, stepBetween(lattice, route[i], route[i + 1]), ends) > kCrossCost)
            out.push_back(route[i]);
    return out;
}

bool isClean(const auto& lattice, int net, const std::vector<int>& route, const WireEnds& ends)
{
    return uncleanSteps(lattice, net, route, ends).empty();
}

// The columns and rows [x0, x1] x [y0, y1] of the lattice a search keeps to.
struct SearchWindow {
    int x0, x1, y0, y1;
    bool holds(int ix, int iy) const { return ix >= x0 && ix <= x1 && iy >= y0 && iy <= y1; }
};

// The nodes of the net's tree and the target with `margin` columns and rows
// around them.
SearchWindow windowAround(const auto& lattice, const std::vector<int>& tree, int target, int margin)
{
    SearchWindow w{target / lattice.ny, target / lattice.ny, target % lattice.ny, target % lattice.ny};
    for (int n : tree)
        w = {std::min(w.x0, n / lattice.ny), std::max(w.x1, n / lattice.ny), std::min(w.y0, n % lattice.ny), std::max(w.y1, n % lattice.ny)};
    return {w.x0 - margin, w.x1 + margin, w.y0 - margin, w.y1 + margin};
}

// The cheapest way on the lattice from any node of the net's `tree` to
// `target`, coming in moving in direction `arrival` (straight towards its
// pin) and leaving the track point `start` of the output's pin straight
// away from it (the opposite way); empty when there is none. `strict`:
// blocked nodes are walls. `cost` gets what the route costs. The search is
// led towards the target by the distance left to it, which no route can
// undercut, so it finds the cheapest route while visiting little more than
// the nodes along it where the way runs straight to the target. Where it
// must turn around blocks, each node the distance left makes look as
// promising is visited too. `clean`: only a clean way is looked for, led
// kLeadSixteenths / 16 times by the distance left; it may be longer than the
// shortest, and is found while visiting little more than the nodes along
// it.
std::vector<int> findRoute(auto& lattice, int net, const std::vector<int>& tree, int start, int target, int arrival,
                           const SearchWindow& window, bool strict, long long& cost, bool clean = false)
{
    // What a state promises: the cost so far and the least still to come,
    // the latter weighed more when led harder.
    const auto promiseOf = [clean](long long sofar, long long left) {
        return clean ? OpenStates::kLeadUnit * sofar + kLeadSixteenths * left : sofar + left;
    };
    RouteSearch& search = lattice.search;
    search.begin(lattice.owner.size() * 2);
    const QPoint goal = lattice.point(target);
    // The wire comes in along the target's row, over the free run of that
    // row before the target, so its last bend stands on one of the run's
    // columns. Where blocks are walls, a way down any other column turns
    // three times at least.
    int runLow = INT_MIN, runHigh = INT_MAX;
    if (strict) {
        const int iy = target % lattice.ny, step = arrival == 0 ? -1 : 1;
        int ix = target / lattice.ny;
        while (window.holds(ix + step, iy) && ix + step >= 0 && ix + step < lattice.nx && !lattice.blocked[size_t(lattice.index(ix + step, iy))])
            ix += step;
        runLow = std::min(goal.x(), lattice.xs[size_t(ix)]);
        runHigh = std::max(goal.x(), lattice.xs[size_t(ix)]);
    }
    // The least a state's way on can cost: its length and the bends it
    // cannot do without. Counting the bends keeps the search from trying
    // every column of a channel before it turns towards the target.
    const auto remaining = [goal, runLow, runHigh](QPoint p, int axis) {
        const bool inRun = p.x() >= runLow && p.x() <= runHigh;
        const int bends = axis == 1 ? (inRun ? 1 : 3) : (p.y() != goal.y() || !inRun ? 2 : 0);
        return (long long)std::abs(p.x() - goal.x()) + std::abs(p.y() - goal.y()) + bends * kBendCost;
    };
    // No way costs less than the least still to come from where it starts.
    std::vector<std::pair<long long, int>> starts;
    long long least = LLONG_MAX;
    for (int n : tree)
        if (lattice.owner[size_t(n)] == net && lattice.layer[size_t(n)] != -1 && lattice.kind[size_t(n)] != kCrossed)
            for (int axis = 0; axis < 2; ++axis) {
                const long long left = remaining(lattice.point(n), axis);
                least = std::min(least, promiseOf(left, 0));
                starts.push_back({promiseOf(0, left), n * 2 + axis});
            }
    OpenStates& open = search.open;
    open.reset(starts.empty() ? 0 : least, clean);
    for (const auto& [promise, state] : starts) {
        search.reach(size_t(state), 0, -1);
        open.push(promise, state);
    }
    const WireEnds ends{start, target, arrival};
    // The neighbours' column and row offsets and their distance in node
    // numbers, in direction order (right, left, down, up).
    static constexpr int kColumnStep[4] = {1, -1, 0, 0}, kRowStep[4] = {0, 0, 1, -1};
    const int nodeStep[4] = {lattice.ny, -lattice.ny, 1, -1};
    long long promise = 0;
    int state = 0;
    while (open.pop(promise, state)) {
        const int u = state / 2, arrived = state % 2;
        const int ix = u / lattice.ny, iy = u - ix * lattice.ny;
        const QPoint at(lattice.xs[size_t(ix)], lattice.ys[size_t(iy)]);
        const long long reached = search.reached(size_t(state));
        if (promise != promiseOf(reached, remaining(at, arrived)))
            continue; // reached again more cheaply since
        if (clean && !search.takeUp(size_t(state)))
            continue;
        if (u == target) {
            cost = reached;
            std::vector<int> route;
            for (int s = state; s != -1; s = search.prev(size_t(s)))
                route.push_back(s / 2);
            std::reverse(route.begin(), route.end());
            return route;
        }
        // On another output's run only straight across.
        const bool crossing = lattice.owner[size_t(u)] != -1 && lattice.owner[size_t(u)] != net;
        for (int d = 0; d < 4; ++d) {
            const int axis = d / 2;
            const int jx = ix + kColumnStep[d], jy = iy + kRowStep[d];
            if ((crossing && axis != arrived) || !window.holds(jx, jy) || jx < 0 || jx >= lattice.nx || jy < 0 || jy >= lattice.ny)
                continue;
            const int v = u + nodeStep[d];
            if (strict && lattice.blocked[size_t(v)] && v != target)
                continue;
            const QPoint to(lattice.xs[size_t(jx)], lattice.ys[size_t(jy)]);
            const long long penalty = stepPenalty(lattice, net, {u, v, d, std::min(u, v)}, ends);
            if (clean && penalty > kCrossCost)
                continue;
            long long next = reached + std::abs(to.x() - at.x()) + std::abs(to.y() - at.y()) + penalty;
            if (axis != arrived)
                next += kBendCost;
            const size_t slot = size_t(v) * 2 + size_t(axis);
            if (next < search.reached(slot)) {
                search.reach(slot, next, state);
                open.push(promiseOf(next, remaining(to, axis)), int(slot));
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
    std::vector<int> tree; // the nodes the net's wires take, where a next one may branch off
    for (CZNTConnect* wire : wires.wires) {
        const CZNTBlockItem* to = mr_Doc.mfpC_GetBlockItem(wire->mfi_GetToId());
        const int target = lattice.find(pinTrackPoint(to, wire->mfi_GetToPinNum()));
        if (start < 0 || target < 0) {
            wire->mf_Redraw();
            clean = false;
            continue;
        }
        if (rootId == -1) {
            lattice.layer[size_t(start)] = wire->mfi_GetId(); // the tree starts at the pin's track point
            tree.push_back(start);
        }
        const int arrival = lattice.point(target).x() < to->mfC_GetPinPosition(wire->mfi_GetToPinNum()).x() ? 0 : 1;
        // A clean way is looked for first, led or the cheapest near the
        // tree and the target; where there is none, the cheapest a little
        // wider, which runs near, along or through what it should keep off
        // as little as it can. Where no way is clean, a search over the
        // whole lattice would visit every node before settling for one that
        // is not.
        long long cost = 0;
        std::vector<int> route;
        if (!wires.cheapest)
            route = findRoute(lattice, net, tree, start, target, arrival, windowAround(lattice, tree, target, kWideWindow), true, cost, true);
        for (int margin : {kNearWindow, kWideWindow, std::max(lattice.nx, lattice.ny)}) {
            if (!route.empty())
                break;
            // Where the led search found no clean way, none lies near.
            if (!wires.cheapest && margin == kNearWindow)
                continue;
            route = findRoute(lattice, net, tree, start, target, arrival, windowAround(lattice, tree, target, margin), true, cost);
            if (!route.empty() && margin == kNearWindow && !isClean(lattice, net, route, {start, target, arrival}))
                route.clear();
        }
        // A clean route runs along no other output's wire and near none.
        const std::vector<int> unclean = uncleanSteps(lattice, net, route, {start, target, arrival});
        for (int n : unclean)
            mC_Crowded.append(lattice.point(n));
        if (route.empty())
            mC_Crowded.append(lattice.point(target));
        clean = clean && !route.empty() && unclean.empty();
        if (route.empty())
            route = findRoute(lattice, net, tree, start, target, arrival, windowAround(lattice, tree, target, std::max(lattice.nx, lattice.ny)),
                              false, cost);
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
                if (lattice.layer[n] == -1) {
                    lattice.layer[n] = wire->mfi_GetId();
                    tree.push_back(int(n));
                }
            }
            if (i + 1 < route.size())
                lattice.claim(std::min(route[i], route[i + 1]), route[i] % lattice.ny == route[i + 1] % lattice.ny, net);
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

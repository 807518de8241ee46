#include "routing/sheetrouter.h"

#include "routing/openstates.h"
#include "routing/routelattice.h"
#include "routing/wiresearch.h"

#include <QRect>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

namespace kal::routing {

namespace {

// How often a net that found no clean way has the nets around it taken up
// and laid again after it, how many columns and rows around its unclean
// steps each try takes in, how many nets a repair may take up at most, and
// how many nets all repairs of a sheet lay again at most, in sheets: a
// repair lays the lattice again twice where it fails, and where many nets
// crowd one place it rarely helps. A third try 16 columns and rows around
// mended one net in some twenty it was tried on, at the cost of a round
// that lays the whole sheet again.
constexpr int kRepairTries = 2;
constexpr int kRepairMargins[kRepairTries] = {4, 8};
constexpr int kMaxRepairNets = 32;
constexpr int kRepairSheets = 4;
// A caller that makes room itself lays the sheet again soon where the
// repairs fail, so they lay fewer nets again for it: at Nearby, none where
// the quick ways leave more than kNearbyRepairable nets unclean (the repairs
// cleaned about one such sheet in twenty, where a roomier layout mostly
// came out clean) and one sheet's worth at most otherwise; at Repairs,
// kRoomRepairSheets sheets' worth (with four, the layings that failed took
// a fifth longer over all, and the drawings came out no smaller).
constexpr int kNearbyRepairable = 3;
constexpr int kRoomRepairSheets = 2;
// How often, where repairs leave some nets unclean, the whole sheet is laid
// again with those nets first, on their cheapest ways, and as often again
// from the sheet's own order with every net on its cheapest ways.
constexpr int kReorderRounds = 6;
// How many nets a round may leave unclean for them to be repaired before
// the next round: where few are, they mostly crowd each other in one place,
// and a repair there costs a fraction of another round. Repairing up to
// four made no sheet of some two thousand large ones take longer, and
// spared some of them rounds that each left three or four unclean; up to
// eight spared a program read back whose rounds swung between one and ten
// unclean five rounds of six, and changed no drawing of the 140 large
// programs the read-back benchmark lays.
constexpr int kRepairAfterRound = 8;

// How hard a net's wires are looked for. Quick: a clean way that may be a
// little longer than the shortest, found while visiting little more than
// the nodes along it. QuickElseLater: the same, but a wire whose every way
// runs on another wire is left without one for the repairs (see route()).
// Cheapest: the cheapest way, visiting every node that looks as promising.
enum class NetSearch { Quick, QuickElseLater, Cheapest };

// What a repair whose quick tries fail tries last: the nets it takes up on
// their cheapest ways, or nothing more. Between rounds, the next round lays
// the unclean nets on their cheapest ways anyway, and laying a large group
// on its cheapest ways cost more than that round.
enum class RepairEnd { Cheapest, QuickOnly };

// The orders a repair lays its nets in: the net it repairs first, then the
// one its new ways shut out right after it; or also that one before it
// (see repair()).
enum class RepairOrders { Usual, ShutOutFirst };

// A wire's way: its nodes from where it leaves its net's tree to its input
// pin's track point (none when its pins' track points are off the lattice).
struct WireWay {
    std::vector<int> nodes;
    // The wire of its net it branches off, -1 for the one leaving the pin.
    int parent = -1;
    // The columns and rows its nodes take (none where x0 > x1).
    SearchWindow box{INT_MAX, INT_MIN, INT_MAX, INT_MIN};
};

// A net's ways as laid, and whether they keep clear of the nets laid before.
struct NetWay {
    std::vector<WireWay> wires;
    // The start of each unclean step, and the target of each wire that
    // found no way with blocks as walls.
    std::vector<int> crowded;
    // The unclean steps: the nets around them are taken up to repair it.
    std::vector<std::pair<int, int>> uncleanSteps;
    bool clean = true;
    // Some wire was left without a way for the repairs (see route()).
    bool deferred = false;
    // The columns and rows the ways and their start take (none where
    // x0 > x1).
    SearchWindow box{INT_MAX, INT_MIN, INT_MAX, INT_MIN};
};

// The box grown to hold node `n` of the lattice.
void Grow(SearchWindow& box, const RouteLattice& lattice, int n)
{
    const int ix = n / lattice.ny, iy = n % lattice.ny;
    box = {std::min(box.x0, ix), std::max(box.x1, ix), std::min(box.y0, iy), std::max(box.y1, iy)};
}

// The nodes a repair takes nets off: every node their ways wrote to (the
// ways' nodes, their edges and the slots those edges mark as near), and the
// tiles of kTile x kTile nodes holding them or next to one. A step writes
// no further from its edge than the near distance along its line and the
// rows closer than the clearance beside it, fewer than kTile nodes: a step
// of another net writes to a node taken up only from within those tiles.
class TakenUp {
public:
    static constexpr int kTile = 8;

    void begin(const RouteLattice& lattice)
    {
        m_Ny = lattice.ny;
        m_TilesY = lattice.ny / kTile + 1;
        m_TilesX = lattice.nx / kTile + 1;
        // Only the nodes the last repair took up are marked: clearing them
        // alone spares writing over the whole lattice for every repair.
        if (m_Taken.size() != lattice.nodes.size())
            m_Taken.assign(lattice.nodes.size(), 0);
        else
            for (int n : m_Nodes)
                m_Taken[size_t(n)] = 0;
        m_Tiles.assign(size_t(m_TilesX) * size_t(m_TilesY), 0);
        m_Nodes.clear();
        m_BlocksY = lattice.ny / kBlock + 1;
        for (int way = 0; way < 2; ++way) {
            m_Blocks[way].assign(size_t(lattice.nx / kBlock + 1) * size_t(m_BlocksY), 0);
            m_Reach[way] = markReach(lattice, way == 0);
        }
    }
    void add(int n)
    {
        if (!m_Taken[size_t(n)]) {
            m_Taken[size_t(n)] = 1;
            m_Nodes.push_back(n);
        }
    }
    // After the last add: the tiles around the nodes. Many nodes share a
    // tile: each tile holding one grows the tiles around it once.
    void closeTiles()
    {
        std::vector<char> holding(m_Tiles.size(), 0);
        std::vector<int> held;
        for (int n : m_Nodes)
            if (const size_t at = size_t(n / m_Ny / kTile * m_TilesY + n % m_Ny / kTile); !holding[at]) {
                holding[at] = 1;
                held.push_back(int(at));
            }
        for (int at : held) {
            const int tx = at / m_TilesY, ty = at % m_TilesY;
            for (int x = std::max(tx - 1, 0); x <= std::min(tx + 1, m_TilesX - 1); ++x)
                for (int y = std::max(ty - 1, 0); y <= std::min(ty + 1, m_TilesY - 1); ++y)
                    m_Tiles[size_t(x * m_TilesY + y)] = 1;
        }
        closeBlocks();
        // How many tiles around the nodes lie up to each column and row of
        // tiles: a span of any size is asked in four look-ups.
        m_Counts.assign(size_t(m_TilesX + 1) * size_t(m_TilesY + 1), 0);
        for (int x = 0; x < m_TilesX; ++x)
            for (int y = 0; y < m_TilesY; ++y)
                m_Counts[countAt(x + 1, y + 1)] =
                    m_Tiles[size_t(x * m_TilesY + y)] + m_Counts[countAt(x, y + 1)] + m_Counts[countAt(x + 1, y)] - m_Counts[countAt(x, y)];
    }
    bool holds(int n) const { return m_Taken[size_t(n)]; }
    // FALSE where the edge from node `n` to the next one right (or down)
    // marks none of the nodes as near: none lies within its reach.
    bool mayMark(int n, bool right) const { return m_Blocks[right ? 0 : 1][size_t(n / m_Ny / kBlock * m_BlocksY + n % m_Ny / kBlock)]; }
    // Whether the node at column `ix`, row `iy` lies in a tile around them.
    bool near(int ix, int iy) const { return m_Tiles[size_t(unsigned(ix) / kTile * unsigned(m_TilesY) + unsigned(iy) / kTile)]; }
    // Whether a node of columns [x0, x1], rows [y0, y1] does (none where
    // the span is empty).
    bool near(const SearchWindow& span) const
    {
        const int x0 = std::max(span.x0, 0) / kTile, x1 = std::min(span.x1 / kTile, m_TilesX - 1);
        const int y0 = std::max(span.y0, 0) / kTile, y1 = std::min(span.y1 / kTile, m_TilesY - 1);
        if (span.x0 > span.x1 || span.y0 > span.y1 || x0 > x1 || y0 > y1)
            return false;
        return m_Counts[countAt(x1 + 1, y1 + 1)] - m_Counts[countAt(x0, y1 + 1)] - m_Counts[countAt(x1 + 1, y0)] + m_Counts[countAt(x0, y0)] > 0;
    }
    const std::vector<int>& nodes() const { return m_Nodes; }

private:
    // Blocks of kBlock x kBlock nodes: those holding an edge that may mark a
    // node taken up as near. A tile is much wider than an edge's marks
    // reach, and most edges through the tiles mark none of the nodes.
    static constexpr int kBlock = 4;

    // How many columns and rows at most lie between an edge right (or
    // down) and a node its marks reach (RouteLattice::forEachMark): along
    // a row, the near columns on its own row and the next column on the
    // rows too close; along a column, the near rows on its own column.
    static std::pair<int, int> markReach(const RouteLattice& lattice, bool right)
    {
        int columns = right ? 1 : 0, rows = 0;
        for (int ix = 0; right && ix + 1 < lattice.nx; ++ix)
            columns = std::max({columns, ix - lattice.nearColumns[size_t(ix)].first, lattice.nearColumns[size_t(ix)].second - 1 - ix});
        for (int iy = 0; iy < lattice.ny; ++iy)
            if (right)
                rows = std::max({rows, iy - lattice.closeRows[size_t(iy)].first, lattice.closeRows[size_t(iy)].second - iy});
            else if (iy + 1 < lattice.ny)
                rows = std::max({rows, iy - lattice.nearRows[size_t(iy)].first, lattice.nearRows[size_t(iy)].second - 1 - iy});
        return {columns, rows};
    }
    // For each way, the blocks within reach of a node taken up: two nodes
    // `reach` apart lie at most reach / kBlock blocks apart, rounded up.
    void closeBlocks()
    {
        std::vector<int> held;
        std::vector<char> holding(m_Blocks[0].size(), 0);
        for (int n : m_Nodes)
            if (const int at = n / m_Ny / kBlock * m_BlocksY + n % m_Ny / kBlock; !holding[size_t(at)]) {
                holding[size_t(at)] = 1;
                held.push_back(at);
            }
        const int blocksX = int(m_Blocks[0].size()) / m_BlocksY;
        for (int way = 0; way < 2; ++way) {
            const int bx = (m_Reach[way].first + kBlock - 1) / kBlock, by = (m_Reach[way].second + kBlock - 1) / kBlock;
            for (int at : held) {
                const int x = at / m_BlocksY, y = at % m_BlocksY;
                const int y0 = std::max(y - by, 0), y1 = std::min(y + by, m_BlocksY - 1);
                for (int ax = std::max(x - bx, 0); ax <= std::min(x + bx, blocksX - 1); ++ax)
                    std::fill_n(m_Blocks[way].begin() + ax * m_BlocksY + y0, y1 - y0 + 1, 1);
            }
        }
    }
    size_t countAt(int x, int y) const { return size_t(x) * size_t(m_TilesY + 1) + size_t(y); }

    int m_Ny = 0, m_TilesX = 1, m_TilesY = 1, m_BlocksY = 1;
    // Along a row, then along a column.
    std::pair<int, int> m_Reach[2];
    std::vector<char> m_Taken, m_Tiles, m_Blocks[2];
    std::vector<int> m_Counts;
    std::vector<int> m_Nodes;
};

// While a repair runs, each node it writes to with what the node held
// before the repair first wrote there: going back over them undoes the
// repair where it fails, at the cost of the nodes it wrote to, not of the
// lattice. A node is kept once: the steps of a wire mark the same near
// slots over and over, and keeping each time took longer than the
// repair's searches.
class RepairLog {
public:
    void begin(const RouteLattice& lattice)
    {
        m_Held.resize(lattice.nodes.size(), 0);
        m_Running = true;
    }
    bool running() const { return m_Running; }
    void keep(int n, const LatticeNode& node)
    {
        if (!m_Held[size_t(n)]) {
            m_Held[size_t(n)] = 1;
            m_Nodes.push_back({n, node});
        }
    }
    // The repair ends; where `undo`, every node it wrote to goes back to
    // what it held before.
    void end(RouteLattice& lattice, bool undo)
    {
        for (const auto& [n, node] : m_Nodes) {
            if (undo)
                lattice.nodes[size_t(n)] = node;
            m_Held[size_t(n)] = 0;
        }
        m_Nodes.clear();
        m_Running = false;
    }

private:
    std::vector<std::pair<int, LatticeNode>> m_Nodes;
    std::vector<char> m_Held;
    bool m_Running = false;
};

// The repairs that failed since the lattice last changed: a failed repair
// puts back everything it touched, so the same group laid again the same
// way fails again (a repair tried again with the net that shut it out
// laid first, where that net was laid first already). Forgotten whenever
// a repair is kept or the lattice is laid anew.
class FailedRepairs {
public:
    struct Failure {
        // The group as laid, the repaired net first, and how it was searched.
        std::vector<int> group;
        NetSearch search;
        // What the repair gave back: the net whose unclean steps ended it,
        // and whether they came to more than before.
        int shutOut;
        bool worse;
    };
    const Failure* find(const std::vector<int>& group, NetSearch search) const
    {
        const auto at = std::find_if(m_Failed.begin(), m_Failed.end(),
                                     [&](const Failure& failure) { return failure.search == search && failure.group == group; });
        return at == m_Failed.end() ? nullptr : &*at;
    }
    void add(Failure failure) { m_Failed.push_back(std::move(failure)); }
    void clear() { m_Failed.clear(); }

private:
    std::vector<Failure> m_Failed;
};

class SheetRouter {
public:
    SheetRouter(const RoutingSheet& sheet, const RouteCosts& costs, const RoutingStep& step) : mr_Sheet(sheet), m_Costs(costs), mr_Step(step) {}

    RoutingResult route(RouteEffort effort);

private:
    std::vector<int> shortestFirst() const;
    NetWay layNet(int net, NetSearch search);
    bool layDeferred();
    void repairAll(int tries, NetSearch quick, RepairEnd end = RepairEnd::Cheapest);
    std::optional<std::vector<int>> findWay(int net, const std::vector<int>& tree, const WireEnds& ends, NetSearch search);
    void occupy(int net, int wire, const std::vector<int>& nodes, std::vector<int>* tree);
    void occupyWithin(int net, int wire, const std::vector<int>& nodes, const TakenUp& within);
    void keep(int n);
    void takeNode(int net, int wire, const std::vector<int>& route, size_t i, std::vector<int>* tree);
    void claimWithin(int edge, bool right, int net, const TakenUp& within);
    void takeUp(const std::vector<int>& group);
    const RouteLattice& bare();
    void relay();
    void layAgain(int net, const TakenUp* within = nullptr);
    bool repair(int net, int attempt, NetSearch quick, RepairEnd end, RepairOrders orders = RepairOrders::Usual);
    void repairShutOutFirst(NetSearch quick);
    bool relayGroup(int net, std::vector<int> group, NetSearch search, const std::vector<int>& lead, int* shutOut = nullptr, bool* worse = nullptr);
    bool stillClean(int net, const NetWay& way) const;
    std::vector<int> netsAround(int net, int margin);
    std::vector<int> netsWithin(int net, const std::vector<SearchWindow>& boxes);
    void reorderRounds();
    void layInOrder(const std::vector<int>& order, const std::vector<NetSearch>& searches, bool keepClean);
    int uncleanNets() const;
    int uncleanCount(const std::vector<int>& nets) const;
    WireEnds endsOf(int net, int wire) const;
    RoutingResult result(bool pinsClear, const QList<QPoint>& pinsCrowded) const;

    void reportStep(int done) const
    {
        if (mr_Step)
            mr_Step(done, int(mr_Sheet.nets.size()));
    }

    const RoutingSheet& mr_Sheet;
    const RouteCosts m_Costs;
    const RoutingStep& mr_Step;
    RouteLattice m_Lattice;
    // The lattice with the pins reserved and no way laid, made when first
    // asked for (bare()): a sheet whose first pass is clean needs none.
    RouteLattice m_Bare;
    RepairLog m_Kept;
    TakenUp m_TakenUp;
    KeptSearchSlots m_KeptSearch;
    SearchSlots& m_Search = *m_KeptSearch;
    std::vector<NetWay> m_Ways;
    // The nets in the order they were laid: laid again in it, the lattice
    // holds what it held.
    std::vector<int> m_Laid;
    // How many more nets the repairs may lay again.
    int m_RepairBudget = 0;
    FailedRepairs m_Failed;
};

RoutingResult SheetRouter::route(RouteEffort effort)
{
    m_Lattice = RouteLattice::Build(mr_Sheet);
    QList<QPoint> pinsCrowded;
    const bool pinsClear = m_Lattice.mfb_ReservePins(mr_Sheet, pinsCrowded);
    m_Ways.assign(size_t(mr_Sheet.nets.size()), {});
    // Where every way of a wire runs on another wire, another net seals its
    // target off, mostly close to it. The cheapest of those ways costs more
    // to find than laying the rest of its net, and the repairs move it off
    // again. Where repairs follow, such a wire is left without a way at
    // first, and the repairs take up the nets around its target: laid first
    // then, the quick search mostly finds it a clean way.
    const NetSearch quick = effort == RouteEffort::Nearby ? NetSearch::Quick : NetSearch::QuickElseLater;
    for (int net : shortestFirst()) {
        m_Ways[size_t(net)] = layNet(net, quick);
        m_Laid.push_back(net);
        reportStep(int(m_Laid.size()));
    }
    const bool nearby = effort == RouteEffort::Nearby;
    if (nearby && uncleanNets() > kNearbyRepairable)
        return result(pinsClear, pinsCrowded);
    m_RepairBudget = (nearby ? 1 : effort == RouteEffort::Repairs ? kRoomRepairSheets : kRepairSheets) * int(mr_Sheet.nets.size());
    repairAll(nearby ? 1 : kRepairTries, quick);
    // A wire the repairs found no clean way for either gets the cheapest,
    // and its net is repaired from the steps that make that unclean.
    if (layDeferred())
        repairAll(kRepairTries, NetSearch::Quick);
    if (!nearby && uncleanNets() > 0)
        repairShutOutFirst(quick);
    if (effort == RouteEffort::Rounds)
        reorderRounds();
    return result(pinsClear, pinsCrowded);
}

// The nets by the span of their pins, the shortest first (of equal span,
// in the sheet's order). A short net has few ways to its pins and a long
// one many: laid first, the long nets took tracks the short ones could not
// do without, which then found no clean way, and the searches for the
// cheapest ways and the repairs took longer than all the quick searches.
std::vector<int> SheetRouter::shortestFirst() const
{
    std::vector<std::pair<int, int>> spans;
    for (int net = 0; net < int(mr_Sheet.nets.size()); ++net) {
        const RoutingNet& pins = mr_Sheet.nets[net];
        QRect box(pins.source.track, pins.source.track);
        for (const RoutingPin& target : pins.targets)
            box = box.united(QRect(target.track, target.track));
        spans.push_back({box.width() + box.height(), net});
    }
    std::stable_sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> order;
    for (const auto& [span, net] : spans)
        order.push_back(net);
    return order;
}

const RouteLattice& SheetRouter::bare()
{
    if (m_Bare.nodes.empty()) {
        QList<QPoint> crowded;
        m_Bare = RouteLattice::Build(mr_Sheet);
        m_Bare.mfb_ReservePins(mr_Sheet, crowded);
    }
    return m_Bare;
}

WireEnds SheetRouter::endsOf(int net, int wire) const
{
    const RoutingPin& target = mr_Sheet.nets[net].targets[wire];
    return {m_Lattice.find(mr_Sheet.nets[net].source.track), m_Lattice.find(target.track), target.track.x() < target.pin.x() ? 0 : 1};
}

// A clean way is looked for first: quick over the whole lattice, or the
// cheapest near the tree and the target. A quick search kept to a window
// around them flooded the whole window where a wire had to go round wires
// laid before it, and found no way at all where it had to go round beyond
// the window; left free, it follows the way round. Where there is no clean
// way, the cheapest a little wider, which runs near, along or through what
// it should keep off as little as it can. Only where none lies there is
// one looked for over the whole lattice: where the one a little wider runs
// on another wire, the search over the whole lattice found one that ran on
// none for none of some sixty such wires of over five hundred large sheets,
// and took longer than laying the rest of the net.
// Where no way is clean, a search there would visit every node before
// settling for one that is not: each search first learns whether a way
// off other wires is there at all, and where none is, one that runs on
// another is looked for only a little wider; laid QuickElseLater, a wire's
// is not looked for at all (none is given back).
std::optional<std::vector<int>> SheetRouter::findWay(int net, const std::vector<int>& tree, const WireEnds& ends, NetSearch search)
{
    const bool quick = search != NetSearch::Cheapest;
    // The cheapest ways learn first what a way must run near or on where
    // the quick search found no clean one.
    const SearchMode cheapest = quick ? SearchMode::AfterQuick : SearchMode::Cheapest;
    const auto find = [&](SearchMode mode, int margin) {
        return FindRoute(m_Lattice, m_Search, m_Costs, net, tree, ends, {mode, WindowAround(m_Lattice, tree, ends.target, margin)});
    };
    const int whole = std::max(m_Lattice.nx, m_Lattice.ny);
    std::vector<int> route;
    // Where the quick search finds no clean way, there is none.
    if (quick) {
        route = find(SearchMode::Quick, whole);
    } else {
        // Near, only a clean way will do.
        route = find(SearchMode::CleanCheapest, kNearWindow);
        if (!route.empty() && !UncleanSteps(m_Lattice, m_Costs, net, route, ends).empty())
            route.clear();
    }
    if (!route.empty())
        return route;
    if (std::vector<int> wider = find(quick ? SearchMode::OffOthers : SearchMode::Cheapest, kWideWindow); !wider.empty())
        return wider;
    route = find(SearchMode::OffOthers, whole);
    if (!route.empty())
        return route;
    if (search == NetSearch::QuickElseLater)
        return std::nullopt;
    // Every way runs on another wire: the cheapest a little wider (where
    // that search did not stop at learning so), or over the whole lattice
    // where none lies there.
    if (quick)
        route = find(cheapest, kWideWindow);
    return route.empty() ? find(cheapest, whole) : route;
}

NetWay SheetRouter::layNet(int net, NetSearch search)
{
    NetWay way;
    std::vector<int> tree; // the nodes the net's wires take, where a next one may branch off
    bool rooted = false;
    for (int wire = 0; wire < int(mr_Sheet.nets[net].targets.size()); ++wire) {
        const WireEnds ends = endsOf(net, wire);
        way.wires.push_back({});
        if (ends.start < 0 || ends.target < 0) {
            way.clean = false;
            continue;
        }
        if (!rooted) {
            keep(ends.start);
            m_Lattice.nodes[size_t(ends.start)].layer = NetSlot(wire); // the tree starts at the pin's track point
            tree.push_back(ends.start);
            rooted = true;
        }
        std::optional<std::vector<int>> found = findWay(net, tree, ends, search);
        if (!found) {
            way.crowded.push_back(ends.target);
            way.clean = false;
            way.deferred = true;
            continue;
        }
        std::vector<int> route = std::move(*found);
        // A clean route runs along no other output's wire and near none.
        const std::vector<int> unclean = UncleanSteps(m_Lattice, m_Costs, net, route, ends);
        for (int n : unclean) {
            way.crowded.push_back(n);
            const auto at = std::find(route.begin(), route.end(), n);
            way.uncleanSteps.push_back({n, *(at + 1)});
        }
        if (route.empty()) {
            way.crowded.push_back(ends.target);
            route = FindRoute(m_Lattice, m_Search, m_Costs, net, tree, ends,
                              {SearchMode::ThroughBlocks, WindowAround(m_Lattice, tree, ends.target, std::max(m_Lattice.nx, m_Lattice.ny))});
            for (size_t i = 0; i + 1 < route.size(); ++i)
                way.uncleanSteps.push_back({route[i], route[i + 1]});
        }
        way.clean = way.clean && way.crowded.empty();
        const int parent = route.empty() ? -1 : m_Lattice.nodes[size_t(route.front())].layer;
        occupy(net, wire, route, &tree);
        WireWay& laid = way.wires.back();
        laid = {std::move(route), parent == wire ? -1 : parent};
        for (int n : laid.nodes)
            Grow(laid.box, m_Lattice, n);
        Grow(way.box, m_Lattice, ends.start);
        way.box = {std::min(way.box.x0, laid.box.x0), std::max(way.box.x1, laid.box.x1), std::min(way.box.y0, laid.box.y0),
                   std::max(way.box.y1, laid.box.y1)};
    }
    return way;
}

// The nets still with a wire left without a way are taken up and laid
// again, each wire on a clean way or the cheapest there is. TRUE when one
// of them is not clean.
bool SheetRouter::layDeferred()
{
    bool unclean = false;
    for (int net = 0; net < int(mr_Sheet.nets.size()); ++net) {
        if (!m_Ways[size_t(net)].deferred)
            continue;
        std::erase(m_Laid, net);
        takeUp({net});
        m_Ways[size_t(net)] = layNet(net, NetSearch::Quick);
        m_Laid.push_back(net);
        unclean = unclean || !m_Ways[size_t(net)].clean;
    }
    return unclean;
}

// Each repair lays only the net and those around it; one that leaves them
// no better is undone. A try that fails for one net may still succeed on a
// wider box.
void SheetRouter::repairAll(int tries, NetSearch quick, RepairEnd end)
{
    // Laid anew since the last repairs ran.
    m_Failed.clear();
    for (int attempt = 0; attempt < tries && m_RepairBudget > 0; ++attempt)
        for (int net = 0; net < int(mr_Sheet.nets.size()) && m_RepairBudget > 0; ++net)
            if (!m_Ways[size_t(net)].clean)
                repair(net, attempt, quick, end);
}

// The wire's nodes and edges become its net's. A run of another output it
// crosses stays that output's; its fixed points (a pin's track point, a
// bend, a branch) stay its own, run over only where no clean route was: its
// wires must still start and branch there. `tree` gets the nodes the net's
// next wires may branch off.
void SheetRouter::occupy(int net, int wire, const std::vector<int>& route, std::vector<int>* tree)
{
    RouteLattice& lattice = m_Lattice;
    for (size_t i = 0; i < route.size(); ++i) {
        keep(route[i]);
        takeNode(net, wire, route, i, tree);
        if (i + 1 == route.size())
            continue;
        const int edge = std::min(route[i], route[i + 1]);
        // Neighbours: along a row a column (ny nodes) apart, along a column one.
        const bool right = std::abs(route[i + 1] - route[i]) == lattice.ny;
        if (m_Kept.running()) {
            keep(edge);
            lattice.forEachMark(edge, right, [this](int n, NetSlot&) { keep(n); });
        }
        lattice.claim(edge, right, net);
    }
}

// The wire laid as occupy() lays it, written `within` the nodes taken up
// only: the rest is left as it is (and a repair kept those nodes as they
// were when it took them up). A repair lays most nets again so, and most of
// their nodes lie away from it: the route is followed a straight run at a
// time, and only a run through a tile around the nodes taken up is looked
// at node by node.
void SheetRouter::occupyWithin(int net, int wire, const std::vector<int>& route, const TakenUp& within)
{
    if (route.empty())
        return;
    const int ny = m_Lattice.ny;
    int ix = route.front() / ny, iy = route.front() % ny;
    for (size_t i = 0; i + 1 < route.size();) {
        const int step = route[i + 1] - route[i];
        size_t end = i + 1;
        while (end + 1 < route.size() && route[end + 1] - route[end] == step)
            ++end;
        const bool right = step == ny || step == -ny;
        const int dx = right ? step / ny : 0, dy = right ? 0 : step, length = int(end - i);
        const int ex = ix + dx * length, ey = iy + dy * length;
        if (within.near(SearchWindow{std::min(ix, ex), std::max(ix, ex), std::min(iy, ey), std::max(iy, ey)}))
            for (size_t k = i; k < end; ++k) {
                const int kx = ix + dx * int(k - i), ky = iy + dy * int(k - i);
                if (within.near(kx, ky) && within.holds(route[k]))
                    takeNode(net, wire, route, k, nullptr);
                if (within.near(std::min(kx, kx + dx), std::min(ky, ky + dy)))
                    claimWithin(std::min(route[k], route[k + 1]), right, net, within);
            }
        i = end;
        ix = ex;
        iy = ey;
    }
    if (within.near(ix, iy) && within.holds(route.back()))
        takeNode(net, wire, route, route.size() - 1, nullptr);
}

// The node as it is, kept while a repair runs.
void SheetRouter::keep(int n)
{
    if (m_Kept.running())
        m_Kept.keep(n, m_Lattice.nodes[size_t(n)]);
}

// Node `i` of the wire's route as occupy() takes it.
void SheetRouter::takeNode(int net, int wire, const std::vector<int>& route, size_t i, std::vector<int>* tree)
{
    LatticeNode& node = m_Lattice.nodes[size_t(route[i])];
    if (node.owner != -1 && node.owner != net) {
        if (node.kind != kFixed)
            node.kind = kCrossed;
        return;
    }
    const bool end = i == 0 || i + 1 == route.size();
    const bool straightH = !end && m_Lattice.point(route[i - 1]).y() == m_Lattice.point(route[i + 1]).y();
    const bool straightV = !end && m_Lattice.point(route[i - 1]).x() == m_Lattice.point(route[i + 1]).x();
    const bool fresh = node.owner == -1 || node.layer == -1;
    node.kind = fresh && straightH ? kRunH : fresh && straightV ? kRunV : kFixed;
    node.owner = NetSlot(net);
    if (node.layer == -1) {
        node.layer = NetSlot(wire);
        if (tree)
            tree->push_back(route[i]);
    }
}

// The edge's claim as far as it writes to the nodes taken up. An edge taken
// up is claimed anew; one that is not was claimed first by the net that
// holds it, and the near slots have its marks (again, which changes nothing
// where they had them).
void SheetRouter::claimWithin(int edge, bool right, int net, const TakenUp& within)
{
    NetSlot& taken = right ? m_Lattice.nodes[size_t(edge)].edgeRight : m_Lattice.nodes[size_t(edge)].edgeDown;
    if (within.holds(edge)) {
        if (taken != -1)
            return;
        taken = NetSlot(net);
    } else {
        // Most edges near the nodes taken up mark none of them: asking the
        // nodes taken up first spares the look at the edge.
        if (!within.mayMark(edge, right))
            return;
        bool marks = false;
        m_Lattice.forEachMark(edge, right, [&within, &marks](int n, NetSlot&) { marks = marks || within.holds(n); });
        if (!marks || taken != net)
            return;
    }
    m_Lattice.forEachMark(edge, right, [&within, net](int n, NetSlot& slot) {
        if (within.holds(n))
            RouteLattice::mark(slot, net);
    });
}

// The nets of `group` leave the lattice: the nodes their ways wrote to go
// back to the bare lattice and take again what the other nets, laid again
// in their order, write there. The lattice then holds what laying the
// others alone leaves, at the cost of the nodes near the group's ways, not
// of the whole lattice.
void SheetRouter::takeUp(const std::vector<int>& group)
{
    m_TakenUp.begin(m_Lattice);
    for (int net : group)
        for (int wire = 0; wire < int(m_Ways[size_t(net)].wires.size()); ++wire) {
            const std::vector<int>& route = m_Ways[size_t(net)].wires[size_t(wire)].nodes;
            if (!route.empty())
                m_TakenUp.add(endsOf(net, wire).start);
            for (size_t i = 0; i < route.size(); ++i) {
                m_TakenUp.add(route[i]);
                if (i + 1 == route.size())
                    continue;
                const int edge = std::min(route[i], route[i + 1]);
                m_TakenUp.add(edge);
                m_Lattice.forEachMark(edge, route[i] % m_Lattice.ny == route[i + 1] % m_Lattice.ny,
                                      [this](int n, NetSlot&) { m_TakenUp.add(n); });
            }
        }
    m_TakenUp.closeTiles();
    const RouteLattice& pins = bare();
    for (int n : m_TakenUp.nodes()) {
        keep(n);
        m_Lattice.nodes[size_t(n)] = pins.nodes[size_t(n)];
    }
    // A net whose ways lie away from the tiles taken up writes nothing there.
    for (int net : m_Laid)
        if (m_TakenUp.near(m_Ways[size_t(net)].box))
            layAgain(net, &m_TakenUp);
}

// The lattice again as the nets in m_Laid left it, each laid as it was.
void SheetRouter::relay()
{
    m_Lattice = bare();
    for (int net : m_Laid)
        layAgain(net);
}

// The net's ways on the lattice again, as laid before (`within` the nodes
// taken up only).
void SheetRouter::layAgain(int net, const TakenUp* within)
{
    bool rooted = false;
    const NetWay& way = m_Ways[size_t(net)];
    for (int wire = 0; wire < int(way.wires.size()); ++wire) {
        const std::vector<int>& nodes = way.wires[size_t(wire)].nodes;
        if (nodes.empty())
            continue;
        if (const int start = endsOf(net, wire).start; !rooted && (!within || within->holds(start)))
            m_Lattice.nodes[size_t(start)].layer = NetSlot(wire);
        rooted = true;
        // A wire away from the tiles taken up writes nothing there.
        if (!within || within->near(way.wires[size_t(wire)].box))
            within ? occupyWithin(net, wire, nodes, *within) : occupy(net, wire, nodes, nullptr);
    }
}

int SheetRouter::uncleanCount(const std::vector<int>& nets) const
{
    int count = 0;
    for (int net : nets)
        count += m_Ways[size_t(net)].clean ? 0 : 1 + int(m_Ways[size_t(net)].crowded.size());
    return count;
}

// The nets other than `net` within `margin` columns and rows of its
// unclean steps. Where those lie far apart along a long wire, the box
// around them all holds more nets than a repair takes up, most of them in
// nobody's way: then the nets around each step alone.
std::vector<int> SheetRouter::netsAround(int net, int margin)
{
    const NetWay& way = m_Ways[size_t(net)];
    std::vector<int> steps = way.crowded;
    for (const auto& [u, v] : way.uncleanSteps)
        steps.insert(steps.end(), {u, v});
    if (steps.empty())
        return {};
    std::vector<int> nets = netsWithin(net, {WindowAround(m_Lattice, steps, steps.front(), margin)});
    if (int(nets.size()) <= kMaxRepairNets)
        return nets;
    std::vector<SearchWindow> boxes;
    for (int n : steps)
        boxes.push_back(WindowAround(m_Lattice, {}, n, margin));
    return netsWithin(net, boxes);
}

// The nets other than `net` holding a node or an edge within the boxes,
// where the pins alone leave it to none or another.
std::vector<int> SheetRouter::netsWithin(int net, const std::vector<SearchWindow>& boxes)
{
    std::vector<int> nets;
    const RouteLattice& pins = bare();
    std::vector<char> seen(size_t(mr_Sheet.nets.size()), 0);
    for (const SearchWindow& box : boxes)
        for (int ix = std::max(box.x0, 0); ix <= std::min(box.x1, m_Lattice.nx - 1); ++ix)
            for (int iy = std::max(box.y0, 0); iy <= std::min(box.y1, m_Lattice.ny - 1); ++iy) {
                const size_t at = size_t(m_Lattice.index(ix, iy));
                for (NetSlot LatticeNode::*slot : {&LatticeNode::owner, &LatticeNode::edgeRight, &LatticeNode::edgeDown}) {
                    const int other = m_Lattice.nodes[at].*slot;
                    if (other >= 0 && other != net && other != pins.nodes[at].*slot && !seen[size_t(other)]) {
                        seen[size_t(other)] = 1;
                        nets.push_back(other);
                    }
                }
            }
    return nets;
}

// The nets around `net`'s unclean steps are taken up with it, in a box
// growing with each attempt. The nets in the way of the steps it took are
// often not those that shut its clean ways (a feedback wire finds every
// column of a channel taken beside the pin it goes to, and the pin's row
// shut by another wire's bend). They are laid again on quick ways first;
// where one of them then finds no clean way, on quick ways again with it
// laid right after `net`: the others laid before it mostly shut it out;
// where `orders` says so, with it laid before `net` too. Where that fails
// too, on their cheapest ways: laid quick, the others may take the tracks
// again that shut it out. A net with a wire left without a way is laid
// quick only: its cheapest ways are looked for after the repairs; where
// `end` says so, none is.
bool SheetRouter::repair(int net, int attempt, NetSearch quick, RepairEnd end, RepairOrders orders)
{
    const std::vector<int> around = netsAround(net, kRepairMargins[attempt]);
    int shutOut = -1;
    bool worse = false;
    if (relayGroup(net, around, quick, {net}, &shutOut, &worse))
        return true;
    if (shutOut != -1 && shutOut != net
        && (relayGroup(net, around, quick, {net, shutOut})
            || (orders == RepairOrders::ShutOutFirst && relayGroup(net, around, quick, {shutOut, net}))))
        return true;
    // Where the quick ways left the group worse than it was, its cheapest
    // ways in the same box rarely did better and cost as much as all the
    // quick tries of a net: the wider box is tried first.
    if (worse && attempt + 1 < kRepairTries)
        return false;
    return end == RepairEnd::Cheapest && !m_Ways[size_t(net)].deferred && relayGroup(net, around, NetSearch::Cheapest, {net});
}

// The nets the repairs left unclean are repaired once more, where the net
// a repair's new ways shut out is laid before it too: a net crossing a
// full channel to a pin beside it leaves the wires down that channel no
// clean way round its run, where laid after them it finds a row between
// their bends (the rounds found that, at the cost of laying the whole
// sheet four or five times). The repairs that failed since the lattice
// last changed are known: only the new order is laid.
void SheetRouter::repairShutOutFirst(NetSearch quick)
{
    m_RepairBudget = std::max(m_RepairBudget, int(mr_Sheet.nets.size()));
    for (int attempt = 0; attempt < kRepairTries && m_RepairBudget > 0; ++attempt)
        for (int net = 0; net < int(mr_Sheet.nets.size()) && m_RepairBudget > 0; ++net)
            if (!m_Ways[size_t(net)].clean)
                repair(net, attempt, quick, RepairEnd::QuickOnly, RepairOrders::ShutOutFirst);
}

// The nets of `group` are taken up with `net` and laid again on `search`
// ways: those of `lead` (`net` among them) first, in its order, the others
// after them. Kept when the nets laid anew hold fewer unclean steps than
// before; otherwise the nodes the repair wrote to go back to what they
// held, kept as it went rather than laid again, `shutOut` gets the net
// whose unclean steps ended the repair and `worse` whether they came to
// more than before.
bool SheetRouter::relayGroup(int net, std::vector<int> group, NetSearch search, const std::vector<int>& lead, int* shutOut, bool* worse)
{
    if (group.empty() || int(group.size()) > kMaxRepairNets)
        return false;
    m_RepairBudget -= int(group.size()) + 1;
    // The others keep the order they were laid in.
    std::erase_if(group, [&lead](int n) { return std::find(lead.begin(), lead.end(), n) != lead.end(); });
    std::sort(group.begin(), group.end(), [this](int a, int b) {
        return std::find(m_Laid.begin(), m_Laid.end(), a) < std::find(m_Laid.begin(), m_Laid.end(), b);
    });
    group.insert(group.begin(), lead.begin(), lead.end());
    if (const FailedRepairs::Failure* failed = m_Failed.find(group, search)) {
        if (shutOut)
            *shutOut = failed->shutOut;
        if (worse)
            *worse = failed->worse;
        return false;
    }
    const int before = uncleanCount(group);
    std::vector<NetWay> saved;
    for (int n : group)
        saved.push_back(m_Ways[size_t(n)]);
    const std::vector<int> laid = m_Laid;
    m_Kept.begin(m_Lattice);
    std::erase_if(m_Laid, [&group](int n) { return std::find(group.begin(), group.end(), n) != group.end(); });
    takeUp(group);
    // Each net laid adds its unclean steps: once those of the nets laid
    // anew come to as many as before, the repair has failed. A net whose
    // ways were clean and still are, with the nets before it laid anew,
    // takes them again: searched for again, they would mostly come out as
    // good, at the cost of the searches, and the drawing changes less.
    // takeUp kept every node its ways wrote to: a repair that fails undoes
    // laying it again too.
    int after = 0;
    for (size_t k = 0; k < group.size() && after < before; ++k) {
        if (k > 0 && saved[k].clean && stillClean(group[k], saved[k])) {
            m_Ways[size_t(group[k])] = saved[k];
            layAgain(group[k]);
            m_Laid.push_back(group[k]);
            continue;
        }
        m_Ways[size_t(group[k])] = layNet(group[k], search);
        m_Laid.push_back(group[k]);
        after += uncleanCount({group[k]});
    }
    m_Kept.end(m_Lattice, after >= before);
    if (shutOut)
        *shutOut = after >= before ? m_Laid.back() : -1;
    if (worse)
        *worse = after > before;
    if (after < before) {
        m_Failed.clear();
        return true;
    }
    m_Failed.add({group, search, m_Laid.back(), after > before});
    for (size_t k = 0; k < group.size(); ++k)
        m_Ways[size_t(group[k])] = std::move(saved[k]);
    m_Laid = laid;
    return false;
}

// TRUE when no wire of the net's `way` takes an unclean step on the lattice
// as it now is.
bool SheetRouter::stillClean(int net, const NetWay& way) const
{
    for (int wire = 0; wire < int(way.wires.size()); ++wire) {
        const std::vector<int>& nodes = way.wires[size_t(wire)].nodes;
        if (nodes.empty() || !UncleanSteps(m_Lattice, m_Costs, net, nodes, endsOf(net, wire)).empty())
            return false;
    }
    return true;
}

int SheetRouter::uncleanNets() const
{
    return int(std::count_if(m_Ways.begin(), m_Ways.end(), [](const NetWay& way) { return !way.clean; }));
}

// Where nets stay unclean, an output laid early takes the tracks it likes
// best and one laid later may find none clean beside them: the sheet is laid
// again with the unclean nets first, on their cheapest ways, each round
// moving those still unclean to the front, the others keeping their ways
// where those leave them clean; a round that leaves only a few has them
// repaired before the next. Where that leaves some unclean,
// the rounds run again from the sheet's own order with every net on its
// cheapest ways. The round with the fewest unclean nets stays.
void SheetRouter::reorderRounds()
{
    std::vector<NetWay> best = m_Ways;
    std::vector<int> bestLaid = m_Laid;
    int fewest = uncleanNets();
    std::vector<NetSearch> searches(m_Ways.size(), NetSearch::Quick);
    std::vector<int> order = m_Laid;
    for (const NetSearch rest : {NetSearch::Quick, NetSearch::Cheapest}) {
        if (rest == NetSearch::Cheapest) {
            std::sort(order.begin(), order.end());
            std::fill(searches.begin(), searches.end(), NetSearch::Cheapest);
        }
        for (int round = 0; round < kReorderRounds && fewest > 0; ++round) {
            if (rest == NetSearch::Quick || round > 0) {
                std::stable_partition(order.begin(), order.end(), [this](int net) { return !m_Ways[size_t(net)].clean; });
                for (int net : order)
                    if (!m_Ways[size_t(net)].clean)
                        searches[size_t(net)] = NetSearch::Cheapest;
            }
            layInOrder(order, searches, rest == NetSearch::Quick);
            if (const int unclean = uncleanNets(); unclean > 0 && unclean <= kRepairAfterRound) {
                m_RepairBudget = int(mr_Sheet.nets.size());
                repairAll(1, NetSearch::Quick, RepairEnd::QuickOnly);
            }
            if (const int unclean = uncleanNets(); unclean < fewest) {
                fewest = unclean;
                best = m_Ways;
                bestLaid = m_Laid;
            }
            order = m_Laid;
        }
    }
    if (m_Laid != bestLaid) {
        m_Ways = std::move(best);
        m_Laid = std::move(bestLaid);
        relay();
    }
}

// The whole sheet laid again in `order`, the nets marked on their cheapest
// ways. Where `keepClean`, a net whose ways were clean and still are beside
// the nets laid before it takes them again: the unclean nets laid first
// move only the nets in their way, and searching every other net again
// made each round cost as much as the first laying (a sheet needing four
// rounds took four times as long) while mostly finding the same ways.
void SheetRouter::layInOrder(const std::vector<int>& order, const std::vector<NetSearch>& searches, bool keepClean)
{
    m_Laid.clear();
    m_Lattice = bare();
    for (int net : order) {
        if (keepClean && m_Ways[size_t(net)].clean && stillClean(net, m_Ways[size_t(net)])) {
            layAgain(net);
            m_Laid.push_back(net);
            reportStep(int(m_Laid.size()));
            continue;
        }
        m_Ways[size_t(net)] = layNet(net, searches[size_t(net)]);
        m_Laid.push_back(net);
        reportStep(int(m_Laid.size()));
    }
}

// The ways as corner points: the first wire of a net from its output pin,
// the others from where they branch off, each to its input pin.
RoutingResult SheetRouter::result(bool pinsClear, const QList<QPoint>& pinsCrowded) const
{
    RoutingResult out;
    out.clean = pinsClear;
    out.crowded = pinsCrowded;
    for (int net = 0; net < int(mr_Sheet.nets.size()); ++net) {
        const NetWay& way = m_Ways[size_t(net)];
        out.clean = out.clean && way.clean;
        for (int n : way.crowded)
            out.crowded.append(m_Lattice.point(n));
        QList<RoutedWire> wires;
        bool rooted = false;
        for (int wire = 0; wire < int(way.wires.size()); ++wire) {
            const std::vector<int>& nodes = way.wires[size_t(wire)].nodes;
            RoutedWire routed;
            if (!nodes.empty()) {
                QList<QPoint> points;
                if (!rooted)
                    points.append(mr_Sheet.nets[net].source.pin);
                routed.parent = way.wires[size_t(wire)].parent;
                for (int n : nodes)
                    points.append(m_Lattice.point(n));
                points.append(mr_Sheet.nets[net].targets[wire].pin);
                routed.points = Corners(points);
                rooted = true;
            }
            wires.append(routed);
        }
        out.nets.append(wires);
    }
    return out;
}

} // namespace

} // namespace kal::routing

RoutingResult RouteSheet(const RoutingSheet& sheet, RouteEffort effort, const RoutingStep& step, const RouteCosts& costs)
{
    // More outputs, or inputs on one, than a node's record counts: every
    // wire is left without a way, for the editor to draw from its pins.
    const bool countable = sheet.nets.size() <= kal::routing::kMaxNets
                           && std::all_of(sheet.nets.begin(), sheet.nets.end(),
                                          [](const RoutingNet& net) { return net.targets.size() <= kal::routing::kMaxNets; });
    if (!countable) {
        RoutingResult unlaid;
        unlaid.clean = false;
        for (const RoutingNet& net : sheet.nets)
            unlaid.nets.append(QList<RoutedWire>(net.targets.size()));
        return unlaid;
    }
    return kal::routing::SheetRouter(sheet, costs, step).route(effort);
}

#include "routing/wiresearch.h"

#include "routing/openstates.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>

namespace kal::routing {

namespace {

// A step from node `u` to the next node `v` in direction d (0 right, 1
// left, 2 down, 3 up) over the edge whose slot is `edge` (that of the node
// left of or above it).
struct Step {
    int u, v, d, edge;
    bool alongRow() const { return d < 2; }
};

// TRUE when a wire of another output runs on the line of the step, less
// than a few tracks before or after it: the two would seem one wire.
bool nearRunOnLine(const RouteLattice& lattice, int net, const Step& s)
{
    const LatticeNode& edge = lattice.nodes[size_t(s.edge)];
    return RouteLattice::other(s.alongRow() ? edge.nearRight : edge.nearDown, net);
}

// TRUE when a wire of another output runs on a row closer than the
// clearance to the step along a row, beside it or where it ends: drawn with
// their widths, the two would touch. The columns are a full pitch apart;
// only the pins' rows come closer.
bool nearRunBeside(const RouteLattice& lattice, int net, const Step& s)
{
    return s.alongRow() && RouteLattice::other(lattice.nodes[size_t(s.edge)].besideRight, net);
}

// What a step costs besides its length and a bend: crossing a wire of
// another output a little; running near one, or along, onto or through one,
// or through a block, so much that a route does so only where no other is.
// Inlined into the search's step, where the direction is known: a call at
// every step cost more than its work.
Q_ALWAYS_INLINE long long stepPenalty(const RouteLattice& lattice, const RouteCosts& costs, int net, const Step& s, const WireEnds& ends)
{
    long long penalty = 0;
    if ((s.v == ends.target && s.d != ends.arrival) || (s.u == ends.start && s.d != ends.arrival))
        penalty += costs.conflict;
    const LatticeNode& to = lattice.nodes[size_t(s.v)];
    if (to.blocked && s.v != ends.target)
        penalty += costs.blocked;
    const LatticeNode& edge = lattice.nodes[size_t(s.edge)];
    const int edgeOwner = s.alongRow() ? edge.edgeRight : edge.edgeDown;
    if (edgeOwner != -1 && edgeOwner != net)
        penalty += costs.conflict;
    else if (nearRunOnLine(lattice, net, s) || nearRunBeside(lattice, net, s))
        penalty += costs.near;
    if (const int owner = to.owner; owner != -1 && owner != net) {
        const bool across = (to.kind == kRunH && !s.alongRow()) || (to.kind == kRunV && s.alongRow());
        penalty += across && s.v != ends.target ? costs.cross : costs.conflict;
    }
    return penalty;
}

// The neighbours' column and row offsets, in direction order (right, left,
// down, up).
constexpr int kColumnStep[4] = {1, -1, 0, 0}, kRowStep[4] = {0, 0, 1, -1};

// TRUE when a search may go to column `ix`, row `iy`: a node of the lattice
// within its window.
bool onPlan(const RouteLattice& lattice, const SearchPlan& plan, int ix, int iy)
{
    return plan.window.holds(ix, iy) && ix >= 0 && ix < lattice.nx && iy >= 0 && iy < lattice.ny;
}

// The window's columns and rows that lie on the lattice.
SearchWindow onLattice(const RouteLattice& lattice, const SearchWindow& w)
{
    return {std::max(w.x0, 0), std::min(w.x1, lattice.nx - 1), std::max(w.y0, 0), std::min(w.y1, lattice.ny - 1)};
}

// TRUE when a way may start from `node` of the net's tree: not where it
// only crosses another output's run. A way leaves it even where it lies in
// a block (a wire laid through one where no other way was).
bool startsFrom(const LatticeNode& node, int net) { return node.owner == net && node.layer != -1 && node.kind != kCrossed; }

// The step from node `u` to its neighbour `v`.
Step stepBetween(const RouteLattice& lattice, int u, int v)
{
    const int d = v == u + lattice.ny ? 0 : v == u - lattice.ny ? 1 : v == u + 1 ? 2 : 3;
    return {u, v, d, std::min(u, v)};
}

// The least a state's way on to the goal can cost: its length and the bends
// it cannot do without. The wire comes in along the target's row, over the
// free run of that row before the target, so its last bend stands on one
// of the run's columns; where blocks are walls, a way down any other column
// turns three times at least. Counting the bends keeps the search from
// trying every column of a channel before it turns towards the target.
// The two are told apart: a search led harder by the length left alone
// gains nothing by bending before it must. A clean way turns into the run
// only where a clean step comes in from above or below, and where other
// wires cross the run close before the target that is far back: a way from
// beyond it runs out to that column and back. Counting that keeps the
// quick search from visiting every node on the near side before it turns
// away to come in from the far side.
class Remaining {
public:
    Remaining(const RouteLattice& lattice, const RouteCosts& costs, int net, const WireEnds& ends, const SearchPlan& plan)
        : m_Goal(lattice.point(ends.target)), m_Entry(m_Goal.x()), m_Bend(costs.bend)
    {
        if (plan.mode == SearchMode::ThroughBlocks)
            return;
        const int iy = ends.target % lattice.ny, step = ends.arrival == 0 ? -1 : 1;
        int ix = ends.target / lattice.ny;
        while (onPlan(lattice, plan, ix + step, iy) && !lattice.nodes[size_t(lattice.index(ix + step, iy))].blocked)
            ix += step;
        m_RunLow = std::min(m_Goal.x(), lattice.xs[size_t(ix)]);
        m_RunHigh = std::max(m_Goal.x(), lattice.xs[size_t(ix)]);
        if (plan.mode == SearchMode::Quick)
            m_Entry = cleanEntry(lattice, costs, net, ends, plan);
    }
    // FALSE when no clean step comes into the run: no clean way reaches the
    // target.
    bool reachable() const { return m_Entry != INT_MIN; }
    // The least still to come from a state: its length, and the cost of
    // its bends and of the penalties it cannot do without.
    struct Left {
        long long length, fixed;
    };
    Left operator()(QPoint p, int axis) const
    {
        const bool inRun = p.x() >= m_RunLow && p.x() <= m_RunHigh;
        const int bends = axis == 1 ? (inRun ? 1 : 3) : (p.y() != m_Goal.y() || !inRun ? 2 : 0);
        const bool comingIn = axis == 0 && p.y() == m_Goal.y() && p.x() >= std::min(m_Entry, m_Goal.x())
                              && p.x() <= std::max(m_Entry, m_Goal.x());
        const long long across = comingIn ? std::abs(p.x() - m_Goal.x()) : std::abs(p.x() - m_Entry) + std::abs(m_Entry - m_Goal.x());
        return {across + std::abs(p.y() - m_Goal.y()), (long long)bends * m_Bend};
    }

private:
    // The x of the column nearest the target where a clean way can turn
    // into the run and go on clean to the target: one of the net's own
    // nodes, or a free one a clean step comes into from above or below.
    // INT_MIN when there is none.
    static int cleanEntry(const RouteLattice& lattice, const RouteCosts& costs, int net, const WireEnds& ends, const SearchPlan& plan)
    {
        const int iy = ends.target % lattice.ny, step = ends.arrival == 0 ? -1 : 1;
        const auto clean = [&](int from, int to) {
            const LatticeNode& node = lattice.nodes[size_t(from)];
            return (!node.blocked || startsFrom(node, net)) && stepPenalty(lattice, costs, net, stepBetween(lattice, from, to), ends) <= costs.cross;
        };
        for (int ix = ends.target / lattice.ny; onPlan(lattice, plan, ix + step, iy); ix += step) {
            const int n = lattice.index(ix + step, iy);
            if (!clean(n, lattice.index(ix, iy)))
                return INT_MIN;
            const int owner = lattice.nodes[size_t(n)].owner;
            const bool fromAbove = onPlan(lattice, plan, ix + step, iy - 1) && clean(n - 1, n);
            const bool fromBelow = onPlan(lattice, plan, ix + step, iy + 1) && clean(n + 1, n);
            if (owner == net || (owner == -1 && (fromAbove || fromBelow)))
                return lattice.xs[size_t(ix + step)];
        }
        return INT_MIN;
    }

    QPoint m_Goal;
    int m_Entry;
    int m_Bend;
    int m_RunLow = INT_MIN, m_RunHigh = INT_MAX;
};

// How many nodes the search for the cheapest way looks at to learn the
// penalties on the way to the target: where more lie nearer than its
// start, those beyond count as no less than the last.
constexpr int kApproachNodes = 1 << 17;

// The nodes a search in penalties has reached at more than the penalty it
// takes now, by penalty: a step adds none, one, or one of a few large
// ones, so few penalties wait at once, and a list for each is put in
// faster than a heap of them all. Most are never taken out: the search
// ends first.
class LaterNodes {
public:
    bool empty() const { return m_Waiting.empty(); }
    int least() const { return m_Waiting.begin()->first; }
    void put(int penalty, int node) { m_Waiting[penalty].push_back(node); }
    // Moves the nodes at the least penalty to the end of `level`, in
    // increasing order: which of them are taken before the search ends
    // depends on it.
    void takeLeast(std::vector<int>& level)
    {
        const auto first = m_Waiting.begin();
        std::sort(first->second.begin(), first->second.end());
        level.insert(level.end(), first->second.begin(), first->second.end());
        m_Waiting.erase(first);
    }

private:
    std::map<int, std::vector<int>> m_Waiting;
};

// The least penalty every way from a node to the target takes, in units of
// `unit` (a step's penalty counts the whole units it holds): in units of
// running near another output's wire, whether a clean way is there at
// all; in units of a crossing, what a way from a node must pay on to the
// target, crossings too, to lead a search for the cheapest way (a long
// way crosses many wires, and counted by its length alone, every node
// beside it as far as those crossings cost looks as promising).
// Learnt by going back from the target over the steps the search could
// take, the least penalty first, until a node the search starts from is
// reached, `limit` nodes are taken, or the least penalty still to come is
// above `highest`. The crossing rule is left out, which only lets more
// ways count.
// Where only a way off other wires will do, it stops as soon as the least
// penalty still to come is that of running on one: no such way is there.
class ApproachPenalties {
public:
    ApproachPenalties(const RouteLattice& lattice, SearchSlots& search, const RouteCosts& costs, int net, const WireEnds& ends,
                      const SearchPlan& plan, int unit, int limit = kApproachNodes, int highest = INT_MAX)
        : m_Search(search), m_Unit(unit)
    {
        std::vector<int> level{ends.target}; // the nodes to take at m_Frontier
        LaterNodes later;
        reach(ends.target, 0);
        // The neighbours' distance in node numbers, and the columns and rows
        // a step may come from.
        const int nodeStep[4] = {lattice.ny, -lattice.ny, 1, -1};
        const SearchWindow window = onLattice(lattice, plan.window);
        for (int taken = 0; taken < limit;) {
            if (level.empty()) {
                if (later.empty()) {
                    m_Frontier = kUnreachable;
                    return;
                }
                m_Frontier = later.least();
                if ((plan.mode == SearchMode::OffOthers && least() >= costs.conflict) || m_Frontier > highest)
                    return;
                later.takeLeast(level);
            }
            const int m = level.back();
            level.pop_back();
            SearchSlots::Approach& at = search.approach[size_t(m)];
            // Taken already, or reached again with less since it was put in.
            if (at.settled || at.penalty != m_Frontier)
                continue;
            at.settled = 1;
            ++taken;
            if (startsFrom(lattice.nodes[size_t(m)], net))
                return;
            // Every node taken lies within the window (the target does), so a
            // neighbour lies within it unless the node stands on the window's
            // edge on that side.
            const int ix = m / lattice.ny, iy = m - ix * lattice.ny;
            const bool inWindow[4] = {ix < window.x1, ix > window.x0, iy < window.y1, iy > window.y0};
            // Unrolled, each direction's step is worked out with its
            // direction and edge known beforehand.
#pragma GCC unroll 4
            for (int d = 0; d < 4; ++d) {
                if (!inWindow[d])
                    continue;
                const int n = m + nodeStep[d];
                // A neighbour reached with no more than this node's penalty
                // (the one it was reached from, mostly) would gain nothing
                // from the step: neither it nor the step needs a look.
                const int before = tentative(n);
                if (before <= m_Frontier)
                    continue;
                const LatticeNode& from = lattice.nodes[size_t(n)];
                if (plan.mode != SearchMode::ThroughBlocks && from.blocked && !startsFrom(from, net))
                    continue;
                // The step from n back to m: the opposite direction, over the
                // edge of whichever of the two lies left or above.
                const int units = int(stepPenalty(lattice, costs, net, {n, m, d ^ 1, d % 2 == 0 ? m : n}, ends) / m_Unit);
                const int penalty = int(std::min<long long>((long long)m_Frontier + units, kUnreachable - 1));
                if (penalty >= before)
                    continue;
                reach(n, penalty);
                if (units == 0)
                    level.push_back(n);
                else
                    later.put(penalty, n);
            }
        }
    }
    // No way from the tree reaches the target.
    bool unreachable() const { return m_Frontier == kUnreachable; }
    // The least penalty of any way from the tree to the target.
    long long least() const { return (long long)m_Frontier * m_Unit; }
    // The least penalty of a way from node `n` to the target.
    long long operator()(int n) const
    {
        const SearchSlots::Approach& at = m_Search.approach[size_t(n)];
        return (long long)(at.stamp == m_Search.learnt && at.settled ? at.penalty : m_Frontier) * m_Unit;
    }

private:
    static constexpr int kUnreachable = INT_MAX;
    int tentative(int n) const
    {
        const SearchSlots::Approach& at = m_Search.approach[size_t(n)];
        return at.stamp == m_Search.learnt ? at.penalty : INT_MAX;
    }
    // A node is reached only at less than it was: never once taken.
    void reach(int n, int penalty) { m_Search.approach[size_t(n)] = {m_Search.learnt, 0, penalty}; }

    SearchSlots& m_Search;
    int m_Unit;
    int m_Frontier = 0;
};

// A search for a clean way that has taken up this many states without
// reaching the target looks back from the target (ApproachPenalties) over
// as many nodes: where other wires seal it in a small pocket, no clean way
// reaches it, and the search would take up every state the tree reaches
// before it found so (on a large sheet, a tenth of a second each time). A
// search that gets there sooner pays nothing for the look.
constexpr int kSealedCheckAfter = 4096;

// A search for the cheapest way that has taken up this many states without
// reaching the target starts again led by the penalties no way from a node
// can do without (see FindRoute): learning them costs about as much.
constexpr int kLedByPenaltiesAfter = 1 << 15;

// A search that has taken up this many states without reaching the target
// floods the lattice, and starts again led harder by the distance left (see
// FindRoute): one led by the penalties where how long a way is and what it
// runs near trade off (a way round a wire, or one beside it), a quick one
// where the clean way turns away from the target for longer than its lead
// allows. A long quick search on a large sheet takes up to about 100 k.
constexpr int kFloodingAfter = 1 << 16;
constexpr int kQuickFloodingAfter = 1 << 17;

// The way back from the target's state to where the search started.
std::vector<int> wayTo(const SearchSlots& search, int state)
{
    std::vector<int> route;
    for (int s = state; s != -1; s = search.prev(size_t(s)))
        route.push_back(s / 2);
    std::reverse(route.begin(), route.end());
    return route;
}

std::vector<int> SearchWay(const RouteLattice& lattice, SearchSlots& search, const RouteCosts& costs, int net, const std::vector<int>& tree,
                           const WireEnds& ends, const SearchPlan& plan, const ApproachPenalties* learnt);

} // namespace

SearchWindow WindowAround(const RouteLattice& lattice, const std::vector<int>& tree, int target, int margin)
{
    SearchWindow w{target / lattice.ny, target / lattice.ny, target % lattice.ny, target % lattice.ny};
    for (int n : tree)
        w = {std::min(w.x0, n / lattice.ny), std::max(w.x1, n / lattice.ny), std::min(w.y0, n % lattice.ny), std::max(w.y1, n % lattice.ny)};
    return {w.x0 - margin, w.x1 + margin, w.y0 - margin, w.y1 + margin};
}

std::vector<int> UncleanSteps(const RouteLattice& lattice, const RouteCosts& costs, int net, const std::vector<int>& route, const WireEnds& ends)
{
    std::vector<int> out;
    for (size_t i = 0; i + 1 < route.size(); ++i)
        if (stepPenalty(lattice, costs, net, stepBetween(lattice, route[i], route[i + 1]), ends) > costs.cross)
            out.push_back(route[i]);
    return out;
}

// The search is led towards the target by the distance left to it, which
// no route can undercut, so the cheapest search finds the cheapest route
// while visiting little more than the nodes along it where the way runs
// straight to the target. Where it must turn around blocks, each node the
// distance left makes look as promising is visited too. The quick search
// takes only clean steps and is led costs.leadSixteenths / 16 times by the
// distance left: its way may be longer than the shortest, and is found
// while visiting little more than the nodes along it.
std::vector<int> FindRoute(const RouteLattice& lattice, SearchSlots& search, const RouteCosts& costs, int net, const std::vector<int>& tree,
                           const WireEnds& ends, const SearchPlan& plan)
{
    return SearchWay(lattice, search, costs, net, tree, ends, plan, nullptr);
}

namespace {

// FindRoute's search. One led by the penalties that starts again after
// flooding the lattice keeps the penalties its first start `learnt`: they
// are the same, and learning them again cost as much as the first time.
std::vector<int> SearchWay(const RouteLattice& lattice, SearchSlots& search, const RouteCosts& costs, int net, const std::vector<int>& tree,
                           const WireEnds& ends, const SearchPlan& plan, const ApproachPenalties* learnt)
{
    const bool quick = plan.mode == SearchMode::Quick;
    const bool cheapest = plan.mode == SearchMode::Cheapest || plan.mode == SearchMode::CleanCheapest;
    const bool cleanOnly = quick || plan.mode == SearchMode::CleanCheapest;
    const bool throughBlocks = plan.mode == SearchMode::ThroughBlocks;
    const bool penaltyLed = plan.mode == SearchMode::AfterQuick || plan.mode == SearchMode::OffOthers;
    // What a state promises: the cost so far and the least still to come,
    // its length weighed more when led harder.
    const bool led = quick || (penaltyLed && plan.ledHarder);
    const int lead = quick && plan.ledHarder ? costs.floodLeadSixteenths : costs.leadSixteenths;
    const auto promiseOf = [led, lead](long long sofar, Remaining::Left left) {
        return led ? OpenStates::kLeadUnit * (sofar + left.fixed) + lead * left.length : sofar + left.length + left.fixed;
    };
    const bool keepsLearnt = learnt && search.again();
    if (!keepsLearnt)
        search.begin(lattice.nodes.size() * 2);
    const Remaining remaining(lattice, costs, net, ends, plan);
    if (!remaining.reachable())
        return {};
    // The least still to come from a state: its length and bends, and the
    // penalties no way from it can do without.
    std::optional<ApproachPenalties> learning;
    if (penaltyLed && !keepsLearnt) {
        // In crossings, but never so fine that the penalties of a long way
        // overflow their count.
        learning.emplace(lattice, search, costs, net, ends, plan, std::max({costs.cross, costs.near / 256, 1}));
        if (learning->unreachable() || (plan.mode == SearchMode::OffOthers && learning->least() >= costs.conflict))
            return {};
    }
    const ApproachPenalties* penalties = keepsLearnt ? learnt : learning ? &*learning : nullptr;
    const auto leftFrom = [&](QPoint p, int state) {
        Remaining::Left left = remaining(p, state % 2);
        left.fixed += penalties ? (*penalties)(state / 2) : 0;
        return left;
    };
    // No way costs less than the least still to come from where it starts.
    std::vector<std::pair<long long, int>> starts;
    long long least = LLONG_MAX;
    for (int n : tree)
        if (startsFrom(lattice.nodes[size_t(n)], net))
            for (int axis = 0; axis < 2; ++axis) {
                const Remaining::Left left = leftFrom(lattice.point(n), n * 2 + axis);
                least = std::min(least, promiseOf(left.length + left.fixed, {0, 0}));
                starts.push_back({promiseOf(0, left), n * 2 + axis});
            }
    OpenStates& open = search.open;
    open.reset(starts.empty() ? 0 : least, led);
    for (const auto& [promise, state] : starts)
        search.reach(size_t(state), 0, -1);
    open.putStarts(starts);
    // The neighbours' distance in node numbers, and the columns and rows a
    // step may go to.
    const int nodeStep[4] = {lattice.ny, -lattice.ny, 1, -1};
    const SearchWindow window = onLattice(lattice, plan.window);
    int state = 0;
    long long cost = 0;
    int pops = 0;
    while (open.pop(state, cost)) {
        // A search for the cheapest way led by length and bends alone takes
        // up every state cheaper than the way it finds: where no clean way
        // reaches the target, every state cheaper than running near a wire,
        // and along a long way, every state the crossings it cannot do
        // without leave as cheap. Led by the penalties no way from a node can
        // do without instead, it finds a way as cheap while leaving most
        // alone.
        ++pops;
        if (cleanOnly || cheapest) {
            if (pops == kSealedCheckAfter && ApproachPenalties(lattice, search, costs, net, ends, plan, costs.near, kSealedCheckAfter, 0).least() > 0)
                return cleanOnly ? std::vector<int>{} : FindRoute(lattice, search, costs, net, tree, ends, {SearchMode::AfterQuick, plan.window});
            if (cheapest && pops == kLedByPenaltiesAfter)
                return FindRoute(lattice, search, costs, net, tree, ends, {SearchMode::AfterQuick, plan.window});
        }
        if ((quick || penaltyLed) && !plan.ledHarder && pops == (quick ? kQuickFloodingAfter : kFloodingAfter))
            return SearchWay(lattice, search, costs, net, tree, ends, {plan.mode, plan.window, true}, penalties);
        const int u = state / 2, arrived = state % 2;
        const int ix = u / lattice.ny, iy = u - ix * lattice.ny;
        const QPoint at(lattice.xs[size_t(ix)], lattice.ys[size_t(iy)]);
        const long long reached = search.reached(size_t(state));
        if (cost != reached)
            continue; // reached again more cheaply since
        if (led && !search.takeUp(size_t(state)))
            continue;
        if (u == ends.target)
            return wayTo(search, state);
        // On another output's run only straight across.
        const bool crossing = RouteLattice::other(lattice.nodes[size_t(u)].owner, net);
        // The search starts within its window (WindowAround holds the
        // tree), so a neighbour lies within it unless the state stands on
        // the window's edge on that side.
        const bool inWindow[4] = {ix < window.x1, ix > window.x0, iy < window.y1, iy > window.y0};
        // Unrolled, each direction's step is worked out with what it asks
        // of the lattice and the penalty's branches known beforehand.
#pragma GCC unroll 4
        for (int d = 0; d < 4; ++d) {
            const int axis = d / 2;
            if (!inWindow[d] || (crossing && axis != arrived))
                continue;
            const int jx = ix + kColumnStep[d], jy = iy + kRowStep[d];
            const int v = u + nodeStep[d];
            if (!throughBlocks && lattice.nodes[size_t(v)].blocked && v != ends.target)
                continue;
            // The step's length: along a row only its columns differ, along a
            // column only its rows.
            const int length = axis == 0 ? std::abs(lattice.xs[size_t(jx)] - at.x()) : std::abs(lattice.ys[size_t(jy)] - at.y());
            long long next = reached + length;
            if (axis != arrived)
                next += costs.bend;
            // A neighbour reached as cheaply without the step's penalty
            // (the one just come from, mostly) needs no look at what the
            // step runs near.
            const size_t slot = size_t(v) * 2 + size_t(axis);
            const long long known = search.reached(slot);
            if (next >= known)
                continue;
            const long long penalty = stepPenalty(lattice, costs, net, {u, v, d, std::min(u, v)}, ends);
            if (quick && penalty > costs.cross)
                continue;
            next += penalty;
            if (next < known) {
                search.reach(slot, next, state);
                const QPoint to(lattice.xs[size_t(jx)], lattice.ys[size_t(jy)]);
                open.push(promiseOf(next, leftFrom(to, int(slot))), int(slot), next);
            }
        }
    }
    return {};
}

} // namespace

} // namespace kal::routing

#include "routing/addedwire.h"

#include "routing/openstates.h"
#include "routing/routelattice.h"
#include "routing/wiresearch.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace kal::routing;

// How far around the new wire's pins (and its net's wires) the lattice is
// first laid: most clean ways lie close by, and a lattice of the whole of a
// large sheet takes longer to lay than the search on it. Where none lies
// there, the whole sheet is searched. (A second, wider window found few
// more and cost as much as it saved.)
constexpr int kNearMargin = 20 * kTrackPitch;

bool holds(const DocRect& r, QPoint p) { return p.x() >= r.left && p.x() <= r.right && p.y() >= r.top && p.y() <= r.bottom; }

// The sheet as far as `area` reaches: the pins in it, each net's under a
// number of its own (`number`: -1 for a net with no pin there); the new
// wire's net and target come along whatever the area.
struct SheetPart {
    RoutingSheet sheet;
    std::vector<int> number;
    int net = -1, target = -1;
};

SheetPart partOf(const RoutingSheet& whole, const DocRect& area, int net, int target)
{
    SheetPart part;
    part.sheet = {area, whole.keepOuts, {}};
    for (int i = 0; i < int(whole.nets.size()); ++i) {
        const RoutingNet& n = whole.nets[i];
        QList<RoutingPin> pins;
        if (i == net || holds(area, n.source.track))
            pins.append(n.source);
        for (int k = 0; k < int(n.targets.size()); ++k)
            if ((i == net && k == target) || holds(area, n.targets[k].track)) {
                if (i == net && k == target)
                    part.target = int(pins.size()) - 1;
                pins.append(n.targets[k]);
            }
        // The reservation treats a net's source and targets alike: where the
        // source lies outside, one of its targets stands in for it.
        if (pins.isEmpty()) {
            part.number.push_back(-1);
            continue;
        }
        if (i == net)
            part.net = int(part.sheet.nets.size());
        part.number.push_back(int(part.sheet.nets.size()));
        part.sheet.nets.append({pins.first(), pins.mid(1)});
    }
    return part;
}

// The lattice's node at the line `at` of `line`, -1 when it has none.
int lineIndex(const std::vector<int>& line, int at)
{
    const auto it = std::lower_bound(line.begin(), line.end(), at);
    return it != line.end() && *it == at ? int(it - line.begin()) : -1;
}

// A drawn wire's runs become its net's on the lattice, as a wire the router
// laid: its nodes (a node where another net's run lies stays that net's,
// crossed), the edges along its runs, and along a run down a column also
// those of the columns too close beside it, which the lattice does not mark
// by itself (its own columns lie a full pitch apart). `own` gets the nodes
// a wire of the net may leave from.
void claimWire(RouteLattice& lattice, int net, const QList<QPoint>& points, std::vector<int>* own)
{
    const auto take = [&](int n, char kind) {
        LatticeNode& node = lattice.nodes[size_t(n)];
        if (node.owner != -1 && node.owner != net) {
            if (node.kind != kFixed)
                node.kind = kCrossed;
            return;
        }
        node.kind = node.owner == net && node.kind != kind && node.kind != kFree ? char(kFixed) : kind;
        node.owner = NetSlot(net);
        // A branch leaves its net's wire clear of blocks, not in a pin's run.
        if (own && node.layer == -1 && !node.blocked) {
            node.layer = 0;
            own->push_back(n);
        }
    };
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPoint a = points[i], b = points[i + 1];
        const bool alongRow = a.y() == b.y();
        if (!alongRow && a.x() != b.x())
            continue;
        const std::vector<int>& across = alongRow ? lattice.ys : lattice.xs;
        const std::vector<int>& along = alongRow ? lattice.xs : lattice.ys;
        const int line = alongRow ? a.y() : a.x();
        const int low = alongRow ? std::min(a.x(), b.x()) : std::min(a.y(), b.y());
        const int high = alongRow ? std::max(a.x(), b.x()) : std::max(a.y(), b.y());
        const auto [first, past] = IndexSpan(along, low, high);
        const auto node = [&](int lineAt, int k) { return alongRow ? lattice.index(k, lineAt) : lattice.index(lineAt, k); };
        const auto [beside, besidePast] = alongRow ? std::pair{lineIndex(across, line), lineIndex(across, line) + 1}
                                                   : IndexSpan(across, line - kClearance + 1, line + kClearance - 1);
        for (int l = std::max(beside, 0); l < besidePast; ++l)
            for (int k = first; k + 1 < past; ++k)
                lattice.claim(node(l, k), alongRow, net);
        const int at = lineIndex(across, line);
        if (at < 0)
            continue;
        for (int k = first; k < past; ++k) {
            const QPoint p = lattice.point(node(at, k));
            const bool corner = std::find(points.begin(), points.end(), p) != points.end();
            take(node(at, k), corner ? kFixed : alongRow ? kRunH : kRunV);
        }
    }
}

// The columns and rows the drawn wires run on.
struct DrawnLines {
    QList<int> columns, rows;
};

// What routeOn settles for: a clean way only, or the cheapest where none
// is clean.
enum class Settle { Clean, Cheapest };

// The wire's way on the lattice of `sheet` (the new wire's net `net`, its
// target `target`), or none.
AddedWay routeOn(const RoutingSheet& sheet, const DrawnLines& lines, const QList<LaidWire>& laid, const std::vector<int>& number, int net,
                 int target, const RouteCosts& costs, Settle settle)
{
    RouteLattice lattice = RouteLattice::Build(sheet, lines.columns, lines.rows);
    QList<QPoint> crowded;
    lattice.mfb_ReservePins(sheet, crowded);
    // Nets with no pin in the part still own their runs there, under
    // numbers of their own.
    const auto numberOf = [&](int n) { return number[size_t(n)] >= 0 ? number[size_t(n)] : int(sheet.nets.size()) + n; };
    std::vector<int> tree;
    bool branches = false;
    for (const LaidWire& wire : laid) {
        const bool own = numberOf(wire.net) == net;
        branches = branches || own;
        claimWire(lattice, numberOf(wire.net), wire.points, own ? &tree : nullptr);
    }
    const RoutingNet& pins = sheet.nets[net];
    const RoutingPin& to = pins.targets[target];
    const WireEnds ends{lattice.find(pins.source.track), lattice.find(to.track), to.track.x() < to.pin.x() ? 0 : 1};
    if (ends.start < 0 || ends.target < 0)
        return {};
    if (!branches) {
        lattice.nodes[size_t(ends.start)].layer = 0;
        tree = {ends.start};
    }
    KeptSearchSlots search;
    const int whole = std::max(lattice.nx, lattice.ny);
    const SearchWindow window = WindowAround(lattice, tree, ends.target, whole);
    std::vector<int> route = FindRoute(lattice, *search, costs, net, tree, ends, {SearchMode::Quick, window});
    if (!route.empty() && !UncleanSteps(lattice, costs, net, route, ends).empty())
        route.clear();
    if (route.empty() && settle == Settle::Cheapest)
        route = FindRoute(lattice, *search, costs, net, tree, ends, {SearchMode::Cheapest, window});
    if (route.empty())
        return {};
    QList<QPoint> points;
    if (!branches)
        points.append(pins.source.pin);
    for (int n : route)
        points.append(lattice.point(n));
    points.append(to.pin);
    AddedWay way{Corners(points), -1};
    if (!branches)
        return way;
    // It leaves the wire of its net its first point lies on.
    for (int i = 0; i < int(laid.size()); ++i) {
        const QList<QPoint>& p = laid[i].points;
        if (numberOf(laid[i].net) != net)
            continue;
        for (qsizetype k = 0; k + 1 < p.size(); ++k)
            if (holds(DocRect(std::min(p[k].x(), p[k + 1].x()), std::min(p[k].y(), p[k + 1].y()), std::max(p[k].x(), p[k + 1].x()),
                              std::max(p[k].y(), p[k + 1].y())),
                      way.points.first())) {
                way.parent = i;
                return way;
            }
    }
    return {};
}

// The span of a run along its line.
std::pair<int, int> span(QPoint a, QPoint b, bool alongRow)
{
    return alongRow ? std::pair{std::min(a.x(), b.x()), std::max(a.x(), b.x())} : std::pair{std::min(a.y(), b.y()), std::max(a.y(), b.y())};
}

// TRUE when point `p` lies on the run a-b as drawn.
bool onRun(QPoint p, QPoint a, QPoint b)
{
    const bool alongRow = a.y() == b.y();
    const auto [low, high] = span(a, b, alongRow);
    const int along = alongRow ? p.x() : p.y();
    const int off = alongRow ? p.y() - a.y() : p.x() - a.x();
    return along >= low && along <= high && std::abs(off) < kDrawnTouch;
}

// TRUE when the runs a-b and c-d of two nets touch as drawn: beside each
// other too close, or one's end or corner on the other.
bool runsTouch(QPoint a, QPoint b, QPoint c, QPoint d)
{
    const bool rowAB = a.y() == b.y(), rowCD = c.y() == d.y();
    if (rowAB == rowCD && a != b && c != d) {
        const auto [low1, high1] = span(a, b, rowAB);
        const auto [low2, high2] = span(c, d, rowCD);
        const int apart = rowAB ? std::abs(a.y() - c.y()) : std::abs(a.x() - c.x());
        if (apart < kDrawnTouch && std::max(low1, low2) <= std::min(high1, high2))
            return true;
    }
    return onRun(a, c, d) || onRun(b, c, d) || onRun(c, a, b) || onRun(d, a, b);
}

// TRUE when the run a-b enters the inside of `r`.
bool entersBody(QPoint a, QPoint b, const DocRect& r)
{
    return std::max(a.x(), b.x()) > r.left && std::min(a.x(), b.x()) < r.right && std::max(a.y(), b.y()) > r.top
           && std::min(a.y(), b.y()) < r.bottom;
}

} // namespace

AddedWay RouteAddedWire(const RoutingSheet& sheet, const QList<LaidWire>& laid, int net, int target, const RouteCosts& costs)
{
    if (net < 0 || net >= int(sheet.nets.size()) || target < 0 || target >= int(sheet.nets[net].targets.size()) || sheet.nets.size() > kMaxNets / 2)
        return {};
    // The lattice holds the drawn wires' runs where they are.
    DrawnLines lines;
    DocRect near(sheet.nets[net].source.track.x(), sheet.nets[net].source.track.y(), sheet.nets[net].source.track.x(),
                 sheet.nets[net].source.track.y());
    const QPoint to = sheet.nets[net].targets[target].track;
    near = Unite(near, DocRect(to.x(), to.y(), to.x(), to.y()));
    for (const LaidWire& wire : laid)
        for (qsizetype k = 0; k < wire.points.size(); ++k) {
            const QPoint p = wire.points[k];
            if (k + 1 < wire.points.size() && wire.points[k + 1].x() == p.x())
                lines.columns.append(p.x());
            if (k + 1 < wire.points.size() && wire.points[k + 1].y() == p.y())
                lines.rows.append(p.y());
            if (wire.net == net)
                near = Unite(near, DocRect(p.x(), p.y(), p.x(), p.y()));
        }
    const DocRect area(std::max(near.left - kNearMargin, sheet.area.left), std::max(near.top - kNearMargin, sheet.area.top),
                       std::min(near.right + kNearMargin, sheet.area.right), std::min(near.bottom + kNearMargin, sheet.area.bottom));
    // A window that takes in most of the sheet saves little and would be
    // laid twice where it holds no clean way.
    const auto size = [](const DocRect& r) { return double(r.right - r.left) * double(r.bottom - r.top); };
    if (size(area) < 0.5 * size(sheet.area)) {
        const SheetPart part = partOf(sheet, area, net, target);
        if (AddedWay way = routeOn(part.sheet, lines, laid, part.number, part.net, part.target, costs, Settle::Clean); !way.points.isEmpty())
            return way;
    }
    std::vector<int> same(size_t(sheet.nets.size()));
    for (int i = 0; i < int(same.size()); ++i)
        same[size_t(i)] = i;
    // Where a wire drawn runs close in front of a pin (off the lattice's
    // rows, or past a pin left free when it was laid), no way into the pin
    // is clean however it goes: the cheapest runs near others only where
    // it must.
    return routeOn(sheet, lines, laid, same, net, target, costs, Settle::Cheapest);
}

bool WayMeetsOthers(const QList<QPoint>& way, int net, const QList<DocRect>& bodies, const QList<LaidWire>& laid)
{
    // The way's ends, drawn back out of their pins' pictures.
    QList<QPoint> clear = way;
    const auto backOut = [](QPoint& end, QPoint next) {
        if (end.y() == next.y())
            end.rx() += std::clamp(next.x() - end.x(), -kPinReach, kPinReach);
    };
    if (clear.size() >= 2) {
        backOut(clear.first(), clear[1]);
        backOut(clear.last(), clear[clear.size() - 2]);
    }
    for (qsizetype i = 0; i + 1 < way.size(); ++i) {
        const QPoint a = way[i], b = way[i + 1];
        for (const DocRect& body : bodies)
            if (entersBody(clear[i], clear[i + 1], body))
                return true;
        for (const LaidWire& wire : laid)
            if (wire.net != net)
                for (qsizetype k = 0; k + 1 < wire.points.size(); ++k)
                    if (runsTouch(a, b, wire.points[k], wire.points[k + 1]))
                        return true;
    }
    return false;
}

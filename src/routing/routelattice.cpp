#include "routing/routelattice.h"

#include "model/grid.h"

#include <algorithm>

namespace kal::routing {

namespace {

// The lattice lines run through the editor's grid points.
constexpr int kOriginX = CZNTGrid::kFbdOriginX;
constexpr int kOriginY = CZNTGrid::kFbdOriginY;
// A track closer than the clearance to a pin's row is left out: a wire of
// another output there would touch the pin's wire as drawn, and the pin's
// own output has its row. Fewer rows also leave the search fewer nodes.
constexpr int kMinTrackDistance = kClearance;

// For each line of `line` but the last, the lines [first, past) whose span
// to the next one lies closer than kNearDistance to its own span to the
// next one, the one just before the first included.
std::vector<std::pair<int, int>> nearSpans(const std::vector<int>& line)
{
    std::vector<std::pair<int, int>> spans;
    for (size_t at = 0; at + 1 < line.size(); ++at) {
        const auto [first, past] = IndexSpan(line, line[at] - kNearDistance, line[at + 1] + kNearDistance);
        spans.push_back({std::max(first - 1, 0), std::min(past, int(line.size()) - 1)});
    }
    return spans;
}

// Every pin of the sheet with the net it belongs to.
std::vector<std::pair<RoutingPin, int>> pinsOf(const RoutingSheet& sheet)
{
    std::vector<std::pair<RoutingPin, int>> pins;
    for (int i = 0; i < int(sheet.nets.size()); ++i) {
        pins.push_back({sheet.nets[i].source, i});
        for (const RoutingPin& target : sheet.nets[i].targets)
            pins.push_back({target, i});
    }
    return pins;
}

} // namespace

DocRect Unite(const DocRect& a, const DocRect& b)
{
    if (a.IsRectEmpty())
        return b;
    if (b.IsRectEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

QList<QPoint> Corners(const QList<QPoint>& points)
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

int LastAtOrBelow(int value, int origin, int pitch)
{
    const int k = (value - origin) >= 0 ? (value - origin) / pitch : -((origin - value + pitch - 1) / pitch);
    return origin + k * pitch;
}

std::pair<int, int> IndexSpan(const std::vector<int>& line, int low, int high)
{
    return {int(std::lower_bound(line.begin(), line.end(), low) - line.begin()),
            int(std::upper_bound(line.begin(), line.end(), high) - line.begin())};
}

RouteLattice RouteLattice::Build(const RoutingSheet& sheet, const QList<int>& columns, const QList<int>& rows)
{
    DocRect area = sheet.area;
    std::vector<int> pinRows;
    for (const auto& [pin, net] : pinsOf(sheet)) {
        const QPoint p = pin.track;
        pinRows.push_back(p.y());
        area = Unite(area, DocRect(p.x() - kTrackPitch, p.y() - kTrackPitch, p.x() + kTrackPitch, p.y() + kTrackPitch));
    }
    RouteLattice lattice;
    for (int x = LastAtOrBelow(area.left, kOriginX, kTrackPitch); x <= area.right; x += kTrackPitch)
        lattice.xs.push_back(x);
    for (int x : columns)
        if (x >= area.left && x <= area.right)
            lattice.xs.push_back(x);
    std::sort(lattice.xs.begin(), lattice.xs.end());
    lattice.xs.erase(std::unique(lattice.xs.begin(), lattice.xs.end()), lattice.xs.end());
    std::sort(pinRows.begin(), pinRows.end());
    for (int y = LastAtOrBelow(area.top, kOriginY, kTrackPitch); y <= area.bottom; y += kTrackPitch) {
        const auto near = std::lower_bound(pinRows.begin(), pinRows.end(), y - kMinTrackDistance + 1);
        if (near == pinRows.end() || *near >= y + kMinTrackDistance)
            lattice.ys.push_back(y);
    }
    lattice.ys.insert(lattice.ys.end(), pinRows.begin(), pinRows.end());
    for (int y : rows)
        if (y >= area.top && y <= area.bottom)
            lattice.ys.push_back(y);
    std::sort(lattice.ys.begin(), lattice.ys.end());
    lattice.ys.erase(std::unique(lattice.ys.begin(), lattice.ys.end()), lattice.ys.end());
    lattice.nx = int(lattice.xs.size());
    lattice.ny = int(lattice.ys.size());
    const size_t count = size_t(lattice.nx) * size_t(lattice.ny);
    lattice.nodes.assign(count, LatticeNode{});
    for (const DocRect& r : sheet.keepOuts) {
        const auto [x0, x1] = IndexSpan(lattice.xs, r.left, r.right);
        const auto [y0, y1] = IndexSpan(lattice.ys, r.top, r.bottom);
        for (int ix = x0; ix < x1 && y0 < y1; ++ix)
            for (int iy = y0; iy < y1; ++iy)
                lattice.nodes[size_t(lattice.index(ix, iy))].blocked = 1;
    }
    lattice.closeRows.resize(size_t(lattice.ny));
    for (int iy = 0; iy < lattice.ny; ++iy) {
        const auto [low, high] = IndexSpan(lattice.ys, lattice.ys[size_t(iy)] - kClearance + 1, lattice.ys[size_t(iy)] + kClearance - 1);
        lattice.closeRows[size_t(iy)] = {low, high - 1};
    }
    lattice.nearColumns = nearSpans(lattice.xs);
    lattice.nearRows = nearSpans(lattice.ys);
    return lattice;
}

int RouteLattice::find(QPoint p) const
{
    const auto ix = std::lower_bound(xs.begin(), xs.end(), p.x());
    const auto iy = std::lower_bound(ys.begin(), ys.end(), p.y());
    if (ix == xs.end() || *ix != p.x() || iy == ys.end() || *iy != p.y())
        return -1;
    return index(int(ix - xs.begin()), int(iy - ys.begin()));
}

bool RouteLattice::claim(int n, bool right, int net)
{
    NetSlot& taken = right ? nodes[size_t(n)].edgeRight : nodes[size_t(n)].edgeDown;
    if (taken != -1)
        return false;
    taken = NetSlot(net);
    forEachMark(n, right, [net](int, NetSlot& slot) { mark(slot, net); });
    return true;
}

// The run from a pin to its track point is the wire's own and closed to
// every route, and the two tracks beyond it are the approach to the pin,
// where no other output's wire may run. Pins of two outputs standing so
// close that the runs to their track points touch leave no route clean:
// the blocks need more room.
bool RouteLattice::mfb_ReservePins(const RoutingSheet& sheet, QList<QPoint>& crowded)
{
    struct Stub {
        int row, lo, hi, net;
    };
    std::vector<Stub> stubs;
    for (const auto& [end, i] : pinsOf(sheet)) {
        const QPoint pin = end.pin, escape = end.track;
        const int n = find(escape);
        if (n < 0 || nodes[size_t(n)].owner != -1)
            continue;
        nodes[size_t(n)].blocked = 0;
        nodes[size_t(n)].owner = NetSlot(i);
        nodes[size_t(n)].kind = kFixed;
        const int iy = n % ny, ix = n / ny;
        for (int j = 0; j < 2; ++j) {
            const int left = escape.x() < pin.x() ? ix - 1 - j : ix + j;
            if (left >= 0 && left + 1 < nx)
                claim(index(left, iy), true, i);
        }
        const int lo = std::min(pin.x(), escape.x()), hi = std::max(pin.x(), escape.x());
        stubs.push_back({iy, lo, hi, i});
        const auto [first, past] = IndexSpan(xs, lo, hi);
        for (int ix2 = first; ix2 < past; ++ix2) {
            const size_t m = size_t(index(ix2, iy));
            if (xs[size_t(ix2)] != escape.x()) {
                nodes[m].blocked = 1;
                if (nodes[m].owner == -1)
                    nodes[m].owner = NetSlot(i);
            }
        }
        // The stub's edges, the one it starts in between two columns
        // included: no other output's wire runs beside it.
        for (int ix2 = std::max(first - 1, 0); ix2 + 1 < nx && xs[size_t(ix2)] < hi; ++ix2)
            if (xs[size_t(ix2 + 1)] > lo)
                claim(index(ix2, iy), true, i);
    }
    std::sort(stubs.begin(), stubs.end(), [](const Stub& a, const Stub& b) { return a.row < b.row; });
    bool clear = true;
    for (size_t a = 0; a < stubs.size(); ++a)
        for (size_t b = a + 1; b < stubs.size() && ys[size_t(stubs[b].row)] - ys[size_t(stubs[a].row)] < kClearance; ++b) {
            const int dx = std::max(0, std::max(stubs[a].lo, stubs[b].lo) - std::min(stubs[a].hi, stubs[b].hi));
            const int dy = ys[size_t(stubs[b].row)] - ys[size_t(stubs[a].row)];
            if (stubs[a].net != stubs[b].net && dx * dx + dy * dy < kClearance * kClearance) {
                crowded.append({std::max(stubs[a].lo, stubs[b].lo), ys[size_t(stubs[a].row)]});
                clear = false;
            }
        }
    return clear;
}

} // namespace kal::routing

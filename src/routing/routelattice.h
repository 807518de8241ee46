#pragma once
// The lattice the router lays wires on: the grid's lines and every pin's
// row over the sheet, and what each net holds of it. A wire of another net
// may cross a net's run at right angles but never runs along it, ends or
// bends on it, nor so close beside it that the two touch as drawn.
#include "routing/largearray.h"
#include "routing/routingsheet.h"

#include <QList>
#include <QPoint>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace kal::routing {

// A wire of another output on the same line closer than this seems to run
// on as one wire.
constexpr int kNearDistance = 3 * kTrackPitch;

// The corners of a run of points: repeated and straight-through points go.
QList<QPoint> Corners(const QList<QPoint>& points);
// The last value of origin + k x pitch at or below `value`.
int LastAtOrBelow(int value, int origin, int pitch);
// The smallest rectangle holding both (an empty one holds nothing).
DocRect Unite(const DocRect& a, const DocRect& b);
// The indices [first, past) of the values of the sorted `line` in
// [low, high].
std::pair<int, int> IndexSpan(const std::vector<int>& line, int low, int high);

// Node kinds: what the net owning a node does there.
enum NodeKind : char { kFree, kRunH, kRunV, kFixed, kCrossed };

// What the lattice knows of one node and the edges to the next node right
// and down. Kept together: a search step asks most of it at once, and one
// node's all lie in one cache line.
// A net's number (or a wire's among its net's) as a node keeps it: 16 bits
// keep a node's record in half a cache line, and a sheet holds some hundred
// outputs at the most (RouteSheet lays no more than kMaxNets).
using NetSlot = std::int16_t;
constexpr int kMaxNets = INT16_MAX;

struct LatticeNode {
    NetSlot owner = -1; // the net using the node, -1 for none
    // The wire of the owning net that took the node into its net's tree
    // (its index among the net's targets), -1 for none.
    NetSlot layer = -1;
    NetSlot edgeRight = -1, edgeDown = -1; // the net using the edge to the next node
    // The outputs whose wires run near an edge, on its own line a few tracks
    // before or after it (along a row, along a column) or beside it on a
    // row too close (-1 none, -2 more than one): a wire of one of them there
    // would seem joined to it. Kept as the edges are taken, so that the
    // search asks once per step.
    NetSlot nearRight = -1, nearDown = -1, besideRight = -1;
    char blocked = 0;
    char kind = kFree;
};

struct RouteLattice {
    std::vector<int> xs, ys;
    LargeArray<LatticeNode> nodes;
    // For each row, the first and last row closer to it than a wire of
    // another output may run (itself included).
    std::vector<std::pair<int, int>> closeRows;
    // For each column (row) but the last, the columns (rows) [first, past)
    // whose edge to the next one runs on the same row (column) closer than
    // kNearDistance to the edge from it to the next: those a wire taking
    // that edge marks near (forEachMark). Worked out once, not at every
    // edge a wire takes.
    std::vector<std::pair<int, int>> nearColumns, nearRows;
    int nx = 0, ny = 0;

    // The lattice over the sheet, its nodes in a keep-out closed. It holds
    // `columns` and `rows` besides the grid's lines and the pins' rows
    // (where wires already drawn run, so that their runs lie on it).
    static RouteLattice Build(const RoutingSheet& sheet, const QList<int>& columns = {}, const QList<int>& rows = {});
    // Each pin's track point belongs to its net from the start (see the
    // definition). FALSE when the runs of two nets' pins to their track
    // points come closer than the clearance; `crowded` gets where.
    bool mfb_ReservePins(const RoutingSheet& sheet, QList<QPoint>& crowded);

    int index(int ix, int iy) const { return ix * ny + iy; }
    QPoint point(int n) const { return {xs[size_t(n / ny)], ys[size_t(n % ny)]}; }
    // The node at `p`, -1 when it is none.
    int find(QPoint p) const;
    // The edge from `n` to the next node right (or down) is the net's, and
    // the edges near it learn so. FALSE when another net held it already.
    bool claim(int n, bool right, int net);
    // Each node whose near or beside slot the edge from `n` to the next node
    // right (or down) marks when taken, with the slot: visit(node, slot).
    template <class Visit>
    void forEachMark(int n, bool right, Visit&& visit);
    static bool other(int slot, int net) { return slot != -1 && slot != net; }
    // The slot learns that the net's wire runs near: the slot ends up the
    // same whatever the order and however often a net marks it.
    static void mark(NetSlot& slot, int net) { slot = NetSlot(slot == -1 || slot == net ? net : -2); }
};

template <class Visit>
void RouteLattice::forEachMark(int n, bool right, Visit&& visit)
{
    const int ix = n / ny, iy = n % ny;
    // A loop for each way: every edge a wire takes marks, and asking the
    // way at every slot cost a third of it.
    if (!right) {
        const auto [first, past] = nearRows[size_t(iy)];
        for (int k = first; k < past; ++k)
            visit(index(ix, k), nodes[size_t(index(ix, k))].nearDown);
        return;
    }
    const auto [first, past] = nearColumns[size_t(ix)];
    for (int k = first; k < past; ++k)
        visit(index(k, iy), nodes[size_t(index(k, iy))].nearRight);
    for (int row = closeRows[size_t(iy)].first; row <= closeRows[size_t(iy)].second; ++row)
        for (int k = std::max(ix - 1, 0); row != iy && k <= std::min(ix + 1, nx - 2); ++k)
            visit(index(k, row), nodes[size_t(index(k, row))].besideRight);
}

} // namespace kal::routing

#pragma once
// The search for one wire's way on the lattice, from the tree of its net's
// wires laid so far to its input pin's track point, and what makes a step
// of it unclean.
#include "routing/routelattice.h"
#include "routing/routingsheet.h"

#include <vector>

namespace kal::routing {

struct SearchSlots;

// The columns and rows around a net and its next pin the search for a
// wire's cheapest way keeps to: the near ones first, the wide ones where no
// clean way lies near, the whole lattice only where no way at all lies
// within the wide ones.
constexpr int kNearWindow = 8;
constexpr int kWideWindow = 32;

// The ends of a wire: the track point of its output pin, that of its input
// pin and the direction it must come in to run straight on to that pin (0
// right, 1 left).
struct WireEnds {
    int start, target, arrival;
};

// The columns and rows [x0, x1] x [y0, y1] of the lattice a search keeps to.
struct SearchWindow {
    int x0, x1, y0, y1;
    bool holds(int ix, int iy) const { return ix >= x0 && ix <= x1 && iy >= y0 && iy <= y1; }
};

// The nodes of the net's tree and the target with `margin` columns and rows
// around them.
SearchWindow WindowAround(const RouteLattice& lattice, const std::vector<int>& tree, int target, int margin);

// What one search looks for. Quick: a clean way, taking clean steps only.
// Cheapest: the cheapest way, running near or on other wires where it must.
// AfterQuick: the same where a quick search found no clean way: the search
// first learns the least penalty a way from each node to the target must
// take, and counts it in what is still to come from there, so it leaves
// most nodes alone. OffOthers: the same, but only a way that runs on no
// other wire will do: where what it learns shows that every way does (or
// runs near others as often as that costs), it looks no further.
// ThroughBlocks: blocks are no walls, and a way is found wherever one
// lies, through them if need be. CleanCheapest: the cheapest way where
// only a clean one will do: a search that has not reached the target
// after a while gives up where other wires seal it off (it may still
// give back a way that is not clean where it got there sooner).
enum class SearchMode { Quick, Cheapest, AfterQuick, OffOthers, ThroughBlocks, CleanCheapest };

struct SearchPlan {
    SearchMode mode;
    SearchWindow window;
    // Started again after flooding the lattice: led harder by the distance
    // left (see FindRoute).
    bool ledHarder = false;
};

// The way on the lattice from any node of the net's `tree` to the target,
// coming in moving in the arrival direction and leaving the start straight
// away from its pin; empty when there is none. The plan's window holds the
// tree and the target (as WindowAround's does): the search checks only
// that a step does not leave it.
std::vector<int> FindRoute(const RouteLattice& lattice, SearchSlots& search, const RouteCosts& costs, int net, const std::vector<int>& tree,
                           const WireEnds& ends, const SearchPlan& plan);

// The nodes of `route` whose step on runs near, along, onto or through what
// it should keep off.
std::vector<int> UncleanSteps(const RouteLattice& lattice, const RouteCosts& costs, int net, const std::vector<int>& route, const WireEnds& ends);


} // namespace kal::routing

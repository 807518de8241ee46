#pragma once
// What the router knows of a sheet, and what it gives back: no document,
// no block, only points and rectangles, so that it can be driven on a small
// sheet made by hand as well as on the main sheet of a program.
#include "model/docrect.h"

#include <QList>
#include <QPoint>

namespace kal::routing {

// Horizontal distance between two tracks of the lattice.
constexpr int kTrackPitch = 8;
// Wires of two outputs on neighbouring rows stay this far apart: the wider
// of two drawn wires (a word's 4 units) and a visible gap of 4. A junction
// dot (10 wide) then keeps clear of a wire of another output too.
constexpr int kClearance = 8;

} // namespace kal::routing

// A pin and the track point just outside its block where its wire leaves
// it: the run between the two is the wire's own.
struct RoutingPin {
    QPoint pin;
    QPoint track;
};

// One output pin and the input pins it feeds, the one its first wire goes
// to first: each further wire branches off the wires laid before it.
struct RoutingNet {
    RoutingPin source;
    QList<RoutingPin> targets;
};

struct RoutingSheet {
    // The frame; the lattice takes in every pin's track point beside it.
    DocRect area;
    // Where no wire may run: blocks with their pins' stubs, numbers and
    // screens, the slot columns.
    QList<DocRect> keepOuts;
    QList<RoutingNet> nets;
};

// What the search for a wire's way counts a way at besides its length: a
// router is made with them. Running near another output's wire (on its
// line a few tracks from it, or beside it on a row too close) costs a
// detour of up to that length; a larger cost would have the search visit
// every node within reach before it settles where no way keeps clear.
// Running along, onto or through another output's wire costs more than any
// way off them, and through a block more still. The quick search for a
// clean way is led `leadSixteenths` / 16 times by the distance left: the
// way it finds costs at most that much times the cheapest, and it visits
// little more than the nodes along it, where the search for the cheapest
// visits every node the distance left makes look as promising (in a long
// channel beside a column of blocks, all of it). A search that floods the
// lattice without reaching its target starts again led harder: a quick one
// `floodLeadSixteenths` / 16 times, one for the cheapest way as a quick one.
// Near, along and through are counted in whole units of `near` where the
// search learns the penalties a way cannot do without: the others should be
// multiples of it.
struct RouteCosts {
    int bend = 2 * kal::routing::kTrackPitch;
    int cross = kal::routing::kTrackPitch / 2;
    int near = 128 * kal::routing::kTrackPitch;
    int conflict = 1 << 20;
    int blocked = 1 << 24;
    int leadSixteenths = 18;
    int floodLeadSixteenths = 20;
};

// How hard the router tries where some wire finds no clean way. Nearby:
// only the nets close around it are taken up and laid again, no more in all
// than the sheet holds and none where the quick ways leave more than a few
// nets unclean, for a caller that makes room itself where that fails
// (wider repairs that fail cost more than laying the roomier sheet).
// Repairs: the nets in ever wider boxes around it, for such a caller too
// (no more in all than twice the sheet holds). Rounds: the repairs go on
// longer, and where they leave some unclean, the whole sheet is laid again
// in other orders too, which takes many times as long.
enum class RouteEffort { Nearby, Repairs, Rounds };

// A wire as laid: its corners from the output pin (or from the point where
// it branches off wire `parent` of its net) to its input pin. No points
// when no way was found at all (its pin's track point is off the lattice).
struct RoutedWire {
    QList<QPoint> points;
    int parent = -1;
};

struct RoutingResult {
    // The nets' wires, in the order of the sheet's nets and targets.
    QList<QList<RoutedWire>> nets;
    // FALSE when some wire found no clean way (it runs near, along or
    // through what it should keep off), or pins of two outputs stand too
    // close for their wires to keep apart.
    bool clean = true;
    // Where it is not clean: a point of every step of a wire that runs
    // near, along or through what it should keep off, and of every pin's
    // run that comes too close to another output's. The channel there is
    // too narrow for the wires it holds.
    QList<QPoint> crowded;
};

#pragma once
// One wire more on a sheet whose other wires stay as they are drawn: the
// user's new wire, where the editor's own route for it would run through a
// block or on a wire of another output. The wires drawn lie on the lattice
// as they are; the new one looks for a clean way between them.
#include "routing/routingsheet.h"

#include <QList>
#include <QPoint>

// A wire as it is drawn, of the sheet's net `net`.
struct LaidWire {
    int net = 0;
    QList<QPoint> points;
};

// The way found for the new wire: its corners from the output pin, or from
// the point where it leaves the wire `parent` of `laid` (a wire of its own
// net), to its input pin. No points when no clean way was found.
struct AddedWay {
    QList<QPoint> points;
    int parent = -1;
};

// Wires of two outputs closer than this beside each other touch as drawn (a
// word wire is 4 wide); a corner or end this close to a run of another
// lies on it.
inline constexpr int kDrawnTouch = 4;

// A clean way for the wire to target `target` of net `net` of the sheet,
// else the cheapest (which runs near other wires only where no way keeps
// clear of them): the sheet's nets hold every pin wired (the new wire's
// target among its net's), `laid` every other wire drawn. A new net's wire
// leaves its pin; one of a net with wires leaves one of them.
AddedWay RouteAddedWire(const RoutingSheet& sheet, const QList<LaidWire>& laid, int net, int target, const RouteCosts& costs = {});

// A pin's picture reaches this far out of its block's icon (8 x 7).
inline constexpr int kPinReach = 8;

// TRUE when the way runs into one of the blocks (`bodies`: each icon with
// its pins' pictures beside it) or touches as drawn a wire of `laid` of
// another net than `net`. The way's own runs into its pins' pictures, as
// far as they reach, do not count.
bool WayMeetsOthers(const QList<QPoint>& way, int net, const QList<DocRect>& bodies, const QList<LaidWire>& laid);

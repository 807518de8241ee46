#pragma once
// What the program does where the wires of a drawing it lays out itself
// find no clean way: the wires are laid, and while some find none, the
// drawing's owner is asked for more room and the wires are laid again.
// The read-back and the wizard both lay their drawings so (on a document:
// routing/sheetwiring.h).
#include "routing/routingsheet.h"

#include <QList>
#include <QPoint>

#include <functional>
#include <vector>

// A way to make more room where the wires found no clean way (the crowded
// points the router gave). FALSE when it has no more to give.
using MakeRoom = std::function<bool(const QList<QPoint>& crowded)>;

// A step for more room, and how hard the wires are laid in it: a step that
// is cheap to take is tried before the router lays the sheet again in
// other orders. A step without `make` only lays the wires harder.
struct MoreRoom {
    MakeRoom make;
    RouteEffort effort = RouteEffort::Rounds;
};

// Lays the wires, the way the wires are laid with a given effort.
using LayWires = std::function<RoutingResult(RouteEffort effort)>;
// Keeps the drawing's layout as it stands, and gives back how to return to
// it.
using KeepLayout = std::function<std::function<void()>()>;

// Lays the wires by `lay` with the first step's effort; while they are not
// clean, the first step that still has room to give makes more and they
// are laid again. A step that lays harder than the one before first lays
// the wires so without more room. Where the last laying is not clean and
// an earlier one was better (clean, or fewer crowded points), the layout
// goes back to that one (`keep`) and the wires are laid so again: more room
// can crowd other wires. The verdict of the last laying.
RoutingResult LayWithRoom(const LayWires& lay, const QList<MoreRoom>& steps, const KeepLayout& keep = {});
// The x of the channels the crowded points lie in, left to right: points
// less than `apart` from the one before lie in its channel.
std::vector<int> CrowdedChannels(const QList<QPoint>& crowded, int apart);

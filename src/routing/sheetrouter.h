#pragma once
// Lays every wire of a sheet, each output's wires as one tree on the
// lattice. Each net is laid on quick ways first, those whose pins lie
// closest together first; where a wire finds no clean way, the nets in its
// way or around it are laid again after it, so that only they are laid
// anew, not the whole sheet. Where that leaves some unclean and the effort
// allows, the whole sheet is laid again in other orders. The ways are kept
// beside the sheet; the result is the best found.
#include "routing/routingsheet.h"

#include <functional>

// Tells that `done` of the `total` nets of the current pass are laid; a
// pass that lays the sheet again starts again from 0.
using RoutingStep = std::function<void(int done, int total)>;

// Lays the sheet's wires, their ways counted at `costs`. The same sheet
// gives the same result.
RoutingResult RouteSheet(const RoutingSheet& sheet, RouteEffort effort = RouteEffort::Rounds, const RoutingStep& step = {},
                         const RouteCosts& costs = {});

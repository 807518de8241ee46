#pragma once
// Lays every wire of a sheet, each output's wires as one tree on the
// lattice. Each net is laid on quick ways first; where a wire finds no
// clean way, the nets in its way are taken up and laid again after it, so
// that only they are laid anew, not the whole sheet. The ways are kept
// beside the sheet; the result is the best found.
#include "routing/routingsheet.h"

// Lays the sheet's wires. The same sheet gives the same result.
RoutingResult RouteSheet(const RoutingSheet& sheet);

#pragma once
// An FBD sheet's grid runs through this point: left of the inputs' column
// and below the sheet's top edge. The schematic's runs through 0, 0. The
// editor snaps to it and the router lays its lattice through it.
inline constexpr int kFbdOriginX = 54;
inline constexpr int kFbdOriginY = 42;

#pragma once
// The counting, comparing, analog, arithmetic, display, clock and message
// kinds of the simulator: their registration with the object factory.
#include "sim/simcode.h"

// Registers the kinds above with the object factory; safe to call repeatedly.
void SimRegisterControlAndDisplayKinds();


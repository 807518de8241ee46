#pragma once
// The counting, comparing, analog, arithmetic, display, clock and message
// kinds of the simulator: their registration with the object factory and the
// values a monitor record of their kind carries.
#include "sim/simcode.h"

// Registers the kinds above with the object factory; safe to call repeatedly.
void SimRegisterControlAndDisplayKinds();

// Fills values 1..14 (`values[0]` is value 1) of a monitor record of `kind`
// from an object of these kinds; false when the object is not of the kind's
// class, so the record keeps its status only.
bool SimFillBlockMonitorValues(const CSimCode& object, int kind, int* values);

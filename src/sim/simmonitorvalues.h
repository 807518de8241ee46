#pragma once
// The values a monitor record carries from the simulator's object of its
// block, by the record's kind (kinds/monitorkinds.h).
#include "sim/simcode.h"

// Fills values 1..14 (`values[0]` is value 1) of a monitor record of `kind`
// from the block's object; false when the kind carries no values of an
// object or the object is not of the kind's class, so the record keeps its
// status only.
bool SimFillBlockMonitorValues(const CSimCode& object, int kind, int* values);

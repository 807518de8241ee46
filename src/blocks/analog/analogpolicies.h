#pragma once
// How the analog blocks' word inputs sit on their pins.
#include "blocks/arith/wordinputs.h"

namespace kal::analog {

// Compare, zone compare, Schmitt trigger, gain: inputs on pins 1.., no
// values fetched, expansion signals lead out of sub-sheets.
inline ZNTWordPolicy ComparePolicy(int inputs)
{
    ZNTWordPolicy policy;
    policy.inputs = inputs;
    policy.firstInputPin = 1;
    policy.expansionLeavesSubSheet = true;
    policy.fetchesValues = false;
    return policy;
}

// Zone compare and Schmitt trigger: as compare with inputs A to C, and the
// display mode of a retentive timer is the one on the variable value A.
inline ZNTWordPolicy ZonePolicy()
{
    ZNTWordPolicy policy = ComparePolicy(3);
    policy.onlyInputATakesMode = true;
    return policy;
}

// Blocks whose inputs keep the source's value (analog output, PID, PWM,
// speed detection, up/down counter).
inline ZNTWordPolicy ValuePolicy(int inputs, int firstPin, bool enablePin)
{
    ZNTWordPolicy policy;
    policy.inputs = inputs;
    policy.firstInputPin = firstPin;
    policy.hasEnablePin = enablePin;
    return policy;
}

// PID and speed detection: two value inputs on pins 3 and 4; a retentive
// timer's display mode comes from the first input's source.
inline ZNTWordPolicy PairPolicy()
{
    ZNTWordPolicy policy = ValuePolicy(2, 3, true);
    policy.onlyInputATakesMode = true;
    return policy;
}

} // namespace kal::analog

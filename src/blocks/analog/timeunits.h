#pragma once
// Which pins of an analog block take part in the time-unit check, how the
// wire-delete flag answers two different units, and which pairs of timers
// are locked only when they are different blocks.
#include <vector>

struct ZNTTimeUnitRule {
    std::vector<int> pins;
    // Different units raise the flag only on the second series (else always).
    bool flagBySeries = true;
    // TRUE when the pair (i < j) is locked only for two different timers.
    bool (*needsDifferentTimers)(int i, int j) = nullptr;
    // TRUE when deleting the wire of one of the pins forgets its unit, so a
    // later check no longer pairs the timer that fed it.
    bool wireDeleteForgetsUnit = false;
};

namespace kal::analog {

// Compare, zone compare, Schmitt trigger: pairs with the enable pin.
inline bool PairsWithEnable(int i, int) { return i == 0; }
// Gain and pulse-width modulation: every pair.
inline bool EveryPair(int, int) { return true; }
// Speed detection: a bit input with a threshold.
inline bool BitWithThreshold(int i, int j) { return i <= 2 && j >= 3; }
// Up/down counter: pairs with the set count.
inline bool PairsWithSetCount(int, int j) { return j == 4; }

} // namespace kal::analog

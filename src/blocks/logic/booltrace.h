#pragma once
// Where a Boolean block's input really comes from: the wire is followed
// into user-function blocks (to the block that feeds the output slot behind
// the pin) and out of sub-sheets (through the user-function block's pin).
class CZNTBlockItem;

namespace kal::logic {

// TRUE when the wire on the block's input pin reaches a source. A missing
// wire or slot ends the trace without one, and an input signal still lying
// on a sub-sheet does not count.
bool TraceBoolInputSource(const CZNTBlockItem* block, int pin);
// The source itself, or null where the trace above finds none.
const CZNTBlockItem* BoolInputSource(const CZNTBlockItem* block, int pin);

} // namespace kal::logic

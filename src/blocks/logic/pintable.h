#pragma once
// Pins of a block from its table: every function block makes its pins the
// same way, and only in the FBD document (a schematic copy has none).
#include <span>

class CZNTBlockItem;

namespace kal::logic {

struct ZNTPinLayout {
    int x;
    int y;
    int side; // 0 left edge, 1 right edge
    int type; // ZNTPinType
};

// Detaches and deletes the old pins, then makes the table's pins (numbered by
// their index) when the block's document is the FBD document.
void CreatePinsFromTable(CZNTBlockItem* block, std::span<const ZNTPinLayout> pins);

} // namespace kal::logic

/*
 * Rebuilds a block's pins from a constant table, whose row order decides the pin numbers.
 */
#include "blocks/logic/pintable.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/pin.h"

namespace kal::logic {

void CreatePinsFromTable(CZNTBlockItem* block, std::span<const ZNTPinLayout> pins)
{
    block->mf_DeletePins();
    CZNTDoc* doc = block->mfpC_GetDocument();
    if (!doc || doc->IsA() != TypeCode::FbdDoc) {
        // The old pins are already gone here, so the count drops to 0 to match.
        block->mf_SetNoOfPins(0);
        return;
    }
    block->mf_SetNoOfPins(int(pins.size()));
    for (int i = 0; i < int(pins.size()); ++i) {
        auto* pin = new CZNTPin(doc);
        pin->mf_SetPinInfo(i, pins[i].x, pins[i].y, pins[i].side, pins[i].type);
        block->mf_SetPinObj(i, pin);
    }
}

} // namespace kal::logic

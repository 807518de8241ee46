/*
 * Chooses what the block at a wire's receiving end is told: mf_WireDeleted when the giving block's
 * letter is 'I' or 'J', mf_WireConnected for other letters.
 */
#include "model/wordsource.h"

#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/pin.h"

void RelearnWordSource(CFBDDoc& doc, const CZNTConnect& wire)
{
    CZNTBlockItem* from = doc.mfpC_GetBlockItem(wire.mfi_GetFromId());
    CZNTBlockItem* to = doc.mfpC_GetBlockItem(wire.mfi_GetToId());
    CZNTPin* fromPin = from ? from->mfpC_GetPinObj(wire.mfi_GetFromPinNum()) : nullptr;
    // A non-null fromPin implies a non-null from, so this covers both blocks; a bit pin changes
    // nothing.
    if (!to || !fromPin || fromPin->mfb_IsBitPin())
        return;
    const unsigned letter = from->mfui_GetDeviceLetter();
    if (letter == 'I' || letter == 'J')
        to->mf_WireDeleted(wire.mfi_GetToPinNum());
    else
        to->mf_WireConnected(wire.mfi_GetToPinNum());
}

/*
 * Follows connections through user-function blocks and their sub-sheets. Going down, a pin leads
 * to the icon in its slot and along that icon's wire; going out, an icon leads to the owning user
 * function, its pin and the wire there. mfpC_GetActualBlock chains these steps, first down and
 * then out, and the other functions each supply one link.
 */
#include "model/actualblock.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/pin.h"

namespace {

// Longer than any real chain of folds; a damaged program that leads round
// in a circle ends here.
constexpr int kMaxIconSteps = 10000;

bool isUserFuncBlock(const CZNTBlockItem* block) { return block && block->IsA() == TypeCode::UserFunc; }

} // namespace

CZNTBlockItem* mfpC_GetSubSheetIcon(const CZNTDoc* doc, const CZNTBlockItem* userFunc, int pin)
{
    CZNTFbdHost* host = mfpC_FbdHostOf(doc);
    // The user function's device number is the number of its sub-sheet.
    CFBDWnd* sheet = host && userFunc ? host->mfpC_GetFbdWnd(int(userFunc->mfui_GetDeviceNo())) : nullptr;
    CZNTFbdIoRect* slot = sheet ? sheet->mfpC_GetIoRectById(sheet->mfi_GetIoRectIdOfPin(pin)) : nullptr;
    if (!slot || !slot->mfb_IsIconPresent())
        return nullptr;
    return doc->mfpC_GetBlockItem(slot->mfi_GetId());
}

bool mfb_GetIconFarEnd(const CZNTDoc* doc, const CZNTBlockItem* icon, CZNTBlockItem*& block, int& pin)
{
    int id = -1;
    if (!icon || !icon->mfb_GetConnectDeviceId(0, id))
        return false;
    block = doc->mfpC_GetBlockItem(id);
    pin = icon->mfi_GetConnectedPin(0);
    return block != nullptr && pin >= 0;
}

bool mfb_GetIconOwner(const CZNTDoc* doc, const CZNTBlockItem* icon, CZNTBlockItem*& userFunc, int& pin)
{
    // A user function's object id is its sheet number plus 9899, so sheet 1 belongs to block 9900.
    CZNTBlockItem* owner = doc->mfpC_GetBlockItem(icon->mfi_GetWndId() + 9899);
    CZNTFbdHost* host = mfpC_FbdHostOf(doc);
    CFBDWnd* sheet = host ? host->mfpC_GetFbdWnd(icon->mfi_GetWndId()) : nullptr;
    if (!isUserFuncBlock(owner) || !sheet)
        return false;
    // The owner's pins are searched for the one whose slot id equals the icon's own id.
    for (int i = 0; i < owner->mfi_GetNoOfPins(); ++i)
        if (sheet->mfi_GetIoRectIdOfPin(i) == icon->mfi_GetId()) {
            userFunc = owner;
            pin = i;
            return true;
        }
    return false;
}

CZNTConnect* mfpC_GetOwnerWire(const CZNTDoc* doc, const CZNTBlockItem* icon)
{
    CZNTBlockItem* owner = nullptr;
    int ownerPin = 0;
    if (!mfb_GetIconOwner(doc, icon, owner, ownerPin))
        return nullptr;
    CZNTPin* p = owner->mfpC_GetPinObj(ownerPin);
    return p ? doc->mfpC_GetConnectObj(p->mfi_GetWireId()) : nullptr;
}

CZNTBlockItem* mfpC_GetActualBlock(const CZNTDoc* doc, CZNTBlockItem* block, int pin)
{
    int steps = 0;
    while (isUserFuncBlock(block) && ++steps < kMaxIconSteps) {
        CZNTBlockItem* far = nullptr;
        int farPin = 0;
        // A dead end inside returns the user function reached so far, not null.
        if (!mfb_GetIconFarEnd(doc, mfpC_GetSubSheetIcon(doc, block, pin), far, farPin))
            return block;
        block = far;
        pin = farPin;
    }
    // The step count carries on from the first loop, so one limit covers both directions.
    while (block && block->IsA() == TypeCode::Sig && block->mfi_GetWndId() != 0 && ++steps < kMaxIconSteps) {
        const unsigned letter = block->mfui_GetDeviceLetter();
        if (letter != 'I' && letter != 'O')
            break;
        CZNTConnect* wire = mfpC_GetOwnerWire(doc, block);
        // An input icon gets its signal from outside, so the wire's source is next; an output icon
        // feeds the outside, so its reader is next.
        CZNTBlockItem* next = wire ? doc->mfpC_GetBlockItem(letter == 'I' ? wire->mfi_GetFromId() : wire->mfi_GetToId()) : nullptr;
        if (!next)
            break;
        block = next;
    }
    return block;
}

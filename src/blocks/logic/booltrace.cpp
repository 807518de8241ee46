#include "blocks/logic/booltrace.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"

namespace kal::logic {

namespace {

constexpr unsigned kUserFunction = TypeCode::UserFunc;
constexpr unsigned kSignal = TypeCode::Sig;
// Sheets nest only a few levels; a wire loop must not keep the trace going.
constexpr int kMaxSteps = 256;

bool isSlotLetter(unsigned letter)
{
    return letter == 'I' || letter == 'J' || letter == 'O' || letter == 'P';
}

// The signal in the output slot behind a user function's pin.
CZNTBlockItem* SlotSignalBehind(const CZNTDoc* doc, const CZNTBlockItem* userFunc, int pin)
{
    CZNTFbdHost* host = mfpC_FbdHostOf(doc);
    CFBDWnd* sheet = host ? host->mfpC_GetFbdWnd(int(userFunc->mfui_GetDeviceNo())) : nullptr;
    CZNTFbdIoRect* slot = sheet ? sheet->mfpC_GetIoRectById(sheet->mfi_GetIoRectIdOfPin(pin)) : nullptr;
    return slot && slot->mfb_IsIconPresent() ? slot->mfpC_GetItem() : nullptr;
}

} // namespace

bool TraceBoolInputSource(const CZNTBlockItem* block, int pin)
{
    return BoolInputSource(block, pin) != nullptr;
}

const CZNTBlockItem* BoolInputSource(const CZNTBlockItem* block, int pin)
{
    const CZNTDoc* doc = block ? block->mfpC_GetDocument() : nullptr;
    if (!doc)
        return nullptr;
    const CZNTBlockItem* from = block;
    int fromPin = pin;
    for (int step = 0; step < kMaxSteps; ++step) {
        CZNTBlockItem* item = from->mfpC_GetConnectBlk(fromPin);
        if (!item)
            return nullptr;
        if (item->IsA() == kUserFunction) {
            // Into the sub-sheet: on from the signal in the slot behind the pin.
            CZNTBlockItem* signal = SlotSignalBehind(doc, item, from->mfi_GetConnectedPin(fromPin));
            if (!signal)
                return nullptr;
            from = signal;
            fromPin = 0;
            continue;
        }
        const unsigned number = item->mfui_GetDeviceNo();
        if (item->IsA() == kSignal && isSlotLetter(item->mfui_GetDeviceLetter()) && item->mfi_GetWndId() != 0) {
            // Out of the sub-sheet through the pin of its user-function block.
            CZNTBlockItem* owner = doc->mfpC_GetBlockItem(unsigned('F'), unsigned(item->mfi_GetWndId()));
            if (!owner || number == 0)
                return nullptr;
            from = owner;
            fromPin = int(number) - 1;
            continue;
        }
        return item;
    }
    return nullptr;
}

} // namespace kal::logic

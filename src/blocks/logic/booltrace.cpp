#include "blocks/logic/booltrace.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/slotletter.h"
#include "model/sourcetrace.h"

using kal::model::isSlotLetter;

namespace kal::logic {

namespace {

constexpr unsigned kUserFunction = TypeCode::UserFunc;
constexpr unsigned kSignal = TypeCode::Sig;

} // namespace

bool TraceBoolInputSource(const CZNTBlockItem* block, int pin)
{
    return BoolInputSource(block, pin) != nullptr;
}

const CZNTBlockItem* BoolInputSource(const CZNTBlockItem* block, int pin)
{
    ZNTSourceWalk walk{DocTraceHost(block ? block->mfpC_GetDocument() : nullptr)};
    if (!walk.host || !walk.mfb_StartAt(block, pin))
        return nullptr;
    // Bit values pass through signals of either sheet: the walk alternates
    // between entering functions and leaving sub-sheets until a block or a
    // main-sheet signal delivers.
    while (!walk.mfb_TooLong()) {
        CZNTBlockItem* item = walk.item;
        if (item->IsA() == kUserFunction) {
            walk.mf_Descend();
            if (walk.item->IsA() == kUserFunction)
                return nullptr;
            continue;
        }
        if (item->IsA() == kSignal && isSlotLetter(item->mfui_GetDeviceLetter()) && item->mfi_GetWndId() != 0) {
            walk.mf_TakeOwnDevice();
            if (!walk.mfb_StepOut(item->mfi_GetWndId()))
                return nullptr;
            continue;
        }
        return item;
    }
    return nullptr;
}

} // namespace kal::logic

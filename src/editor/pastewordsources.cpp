// After a paste the word inputs of the pasted blocks have taken the sources
// their wires lead to. A source that is no value at all (a plain input
// signal on the main sheet, a sub-sheet input whose function pin on the
// parent sheet is unwired) must not stay behind as a stale reference from
// the copied program: such inputs fall back to a constant.
#include "editor/fbdview.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/compareinput.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/sourcetrace.h"

#include <set>

namespace {

// The stored input (1..4) behind a word-input pin of the blocks whose
// inputs keep a reference to their source; 0 when the pin has none.
int wordInputOfPin(unsigned typeCode, int pin)
{
    switch (typeCode) {
    case TypeCode::Compare:
    case TypeCode::Addition:
    case TypeCode::Subtraction:
    case TypeCode::Multiplication:
    case TypeCode::Division: return pin == 1 || pin == 2 ? pin : 0;
    case TypeCode::Schmitt:
    case TypeCode::ZoneCmp: return pin >= 1 && pin <= 3 ? pin : 0;
    case TypeCode::Calculation: return pin >= 1 && pin <= 4 ? pin : 0;
    case TypeCode::SpeedDetect:
    case TypeCode::PID: return pin == 3 || pin == 4 ? pin - 2 : 0;
    // One word input, whichever pin carries it.
    case TypeCode::Display:
    case TypeCode::UDCounter:
    case TypeCode::PWM:
    case TypeCode::AnalogOutput: return 1;
    default: return 0;
    }
}

bool isPlainSignal(const CZNTBlockItem* item)
{
    return item && item->IsA() == TypeCode::Sig && !IsAnalogSignal(item);
}

// The block or analog signal that delivers the value arriving over `wire`
// at `block`; NULL when nothing does. Plain signals on the way are passed
// through; a signal met twice ends the search where it stands.
CZNTBlockItem* pastedSource(const CZNTBlockItem* block, CFBDDoc* doc, const CZNTConnect* wire)
{
    CZNTBlockItem* far = doc->mfpC_GetBlockItem(wire->mfi_GetFromId());
    if (!far)
        return nullptr;
    CZNTBlockItem* source = block->mfpC_TraceSourceBlkEx(far, wire->mfi_GetFromPinNum());
    std::set<const CZNTBlockItem*> visited;
    while (isPlainSignal(source) && visited.insert(source).second) {
        unsigned letter = 0, number = 0;
        source->mf_GetDeviceInfo(letter, number);
        source = block->mfpC_TraceSourceBlk(source, letter, number, 0);
    }
    return source;
}

} // namespace

void CFBDView::mf_ClearWordInputSource(CZNTBlockItem* block, int pin)
{
    const int n = block ? wordInputOfPin(block->IsA(), pin) : 0;
    _compareInput* record = n ? block->mfps_GetWordInputRecord(n) : nullptr;
    if (!record || record->mi_SourceType == 0)
        return;
    const bool divisor = block->IsA() == TypeCode::Division && n == 2;
    *record = {0, 0, divisor ? 1 : 0};
}

void CFBDView::mf_SettlePastedWordSources(const std::vector<int>& wireIds)
{
    auto* fbd = mfpC_FbdDoc();
    if (!fbd)
        return;
    for (const int id : wireIds) {
        const CZNTConnect* wire = fbd->mfpC_GetConnectObj(id);
        CZNTBlockItem* block = wire ? fbd->mfpC_GetBlockItem(wire->mfi_GetToId()) : nullptr;
        const CZNTPin* pin = block ? block->mfpC_GetPinObj(wire->mfi_GetToPinNum()) : nullptr;
        if (!pin || pin->mfi_GetPinType() != PIN_WORD_IN || !wordInputOfPin(block->IsA(), wire->mfi_GetToPinNum()))
            continue;
        if (!pastedSource(block, fbd, wire))
            mf_ClearWordInputSource(block, wire->mfi_GetToPinNum());
    }
}

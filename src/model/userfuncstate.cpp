#include "model/userfuncstate.h"

#include "kinds/typecodes.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/pin.h"
#include "model/userfunc.h"

namespace {

// A damaged program may wire a sheet back into itself: the way ends there.
constexpr int kMaxSteps = 1000;

struct ZNTWireEnd {
    const CZNTBlockItem* block = nullptr;
    int pin = -1;
};

// The other end of a wire that leaves or enters `from`.
ZNTWireEnd OtherEnd(const CFBDDoc& doc, const CZNTBlockItem& from, int wireId)
{
    const CZNTConnect* wire = wireId < 0 ? nullptr : doc.mfpC_GetConnectObj(wireId);
    if (!wire)
        return {};
    if (wire->mfi_GetFromId() == from.mfi_GetId())
        return {doc.mfpC_GetBlockItem(wire->mfi_GetToId()), wire->mfi_GetToPinNum()};
    return {doc.mfpC_GetBlockItem(wire->mfi_GetFromId()), wire->mfi_GetFromPinNum()};
}

int PinWire(const CZNTBlockItem& block, int pin)
{
    const CZNTPin* p = pin >= 0 && pin < block.mfi_GetNoOfPins() ? block.mfpC_GetPinObj(pin) : nullptr;
    return p ? p->mfi_GetRawWireId() : -1;
}

// The wire a pin signal of a sheet carries on.
int SignalWire(const CZNTBlockItem& signal)
{
    for (int i = 0; i < signal.mfi_GetNoOfPins(); ++i)
        if (const int wire = PinWire(signal, i); wire >= 0)
            return wire;
    return -1;
}

// Into the sheet of the function reached: on from the pin signal of the
// slot behind the pin the wire arrived at.
ZNTWireEnd IntoSheet(const CFBDDoc& doc, const ZNTWireEnd& at)
{
    const CFBDWnd* sheet = doc.mfpC_GetFBDWindow(int(at.block->mfui_GetDeviceNo()));
    const CZNTBlockItem* signal = sheet ? doc.mfpC_GetBlockItem(sheet->mfi_GetIoRectIdOfPin(at.pin)) : nullptr;
    return signal ? OtherEnd(doc, *signal, SignalWire(*signal)) : ZNTWireEnd{};
}

bool IsSheetSignal(const CZNTBlockItem& block)
{
    const unsigned letter = block.mfui_GetDeviceLetter();
    return block.mfi_GetWndId() > 0 && (letter == 'I' || letter == 'O' || letter == 'J' || letter == 'P');
}

// Out of a sheet: on from the enclosing function's pin whose slot holds the
// signal reached. FALSE when the signal stands in no slot.
bool OutOfSheet(const CFBDDoc& doc, const CZNTBlockItem& signal, ZNTWireEnd& next)
{
    const int sheetId = signal.mfi_GetWndId();
    const CZNTBlockItem* outer = doc.mfpC_GetBlockItem(sheetId + CZNTUserFunc::kFirstUserFuncId);
    const CFBDWnd* sheet = doc.mfpC_GetFBDWindow(sheetId);
    if (!outer || !sheet)
        return false;
    for (int pin = 0; pin < outer->mfi_GetNoOfPins(); ++pin)
        if (sheet->mfi_GetIoRectIdOfPin(pin) == signal.mfi_GetId()) {
            next = OtherEnd(doc, *outer, PinWire(*outer, pin));
            return true;
        }
    return false;
}

bool LeadsToOn(const CFBDDoc& doc, ZNTWireEnd at)
{
    for (int step = 0; at.block && step < kMaxSteps; ++step) {
        if (at.block->IsA() == TypeCode::UserFunc) {
            at = IntoSheet(doc, at);
            continue;
        }
        ZNTWireEnd next;
        if (IsSheetSignal(*at.block) && OutOfSheet(doc, *at.block, next)) {
            at = next;
            continue;
        }
        return at.block->mfi_GetIconState() == 1;
    }
    return false;
}

} // namespace

bool UserFuncDrivesOn(const CFBDDoc& doc, const CZNTUserFunc& function)
{
    for (int pin = function.mfi_GetInputs(); pin < function.mfi_GetNoOfPins(); ++pin) {
        const int wire = PinWire(function, pin);
        if (wire >= 0 && LeadsToOn(doc, OtherEnd(doc, function, wire)))
            return true;
    }
    return false;
}

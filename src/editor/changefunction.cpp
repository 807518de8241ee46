// Change of function: a new block of another kind takes the place and the
// number of a function block, and the old block's wires move over to it
// where the new block's pins allow.
#include "editor/fbdview.h"

#include "editor/editstate.h"
#include "editor/undobuffer.h"
#include "editor/wordwalk.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/grid.h"
#include "model/pin.h"
#include "platform/messageservice.h"

#include <algorithm>

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;

namespace {

enum class WireRole { Input, Output, Loop };

// One wire of the old block, kept by value: the wire itself goes when the
// old block's pins are deleted.
struct RecordedWire {
    WireRole role = WireRole::Input;
    bool bit = true;
    bool secondBitInput = false;
    CZNTConnect::End from;
    CZNTConnect::End to;
    DocRect rect;
};

// A wire to make: the new block's pin at its from end or its to end (-1
// where the recorded wire's own end stays).
struct PlannedWire {
    std::size_t record = 0;
    int fromPin = -1;
    int toPin = -1;
};

RecordedWire recordOf(const CZNTConnect* wire, WireRole role, bool secondBitInput)
{
    RecordedWire r;
    r.role = role;
    r.bit = wire->mfi_GetWireThickness() != 4;
    r.secondBitInput = secondBitInput;
    r.from = wire->mfC_GetFrom();
    r.to = wire->mfC_GetTo();
    r.rect = wire->mfC_GetRect();
    return r;
}

// Input wires in pin order, then output and loop wires in wire-map order.
std::vector<RecordedWire> recordWires(CZNTBlockItem* old, CFBDDoc* fbd, int wndId)
{
    std::vector<RecordedWire> wires;
    const int id = old->mfi_GetId();
    for (int i = 0; i < old->mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = old->mfpC_GetPinObj(i);
        if (!pin || pin->mfb_IsPinVacant() || !pin->mfb_IsInputPin())
            continue;
        const CZNTConnect* wire = fbd->mfpC_GetConnectObj(pin->mfi_GetWireId());
        if (wire && wire->mfi_GetFromId() != wire->mfi_GetToId())
            wires.push_back(recordOf(wire, WireRole::Input, pin->mfi_GetPinType() == PIN_BIT_IN2));
    }
    for (const auto& entry : fbd->mf_GetConnectItemsMap()) {
        const CZNTConnect* wire = entry.value;
        if (!wire || wire->mfi_GetWndId() != wndId || wire->mfi_GetFromId() != id)
            continue;
        wires.push_back(recordOf(wire, wire->mfi_GetToId() == id ? WireRole::Loop : WireRole::Output, false));
    }
    return wires;
}

int firstOutputIndex(const CZNTBlockItem* block)
{
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i)
        if (const CZNTPin* pin = block->mfpC_GetPinObj(i); pin && !pin->mfb_IsInputPin())
            return i;
    return 10;
}

bool hasWordOutputPin(const CZNTBlockItem* block)
{
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i)
        if (const CZNTPin* pin = block->mfpC_GetPinObj(i); pin && !pin->mfb_IsInputPin() && !pin->mfb_IsBitPin())
            return true;
    return false;
}

// A word value the new kind may not take from this source: a gain block
// reads input signals only, and a time switch feeds display blocks only,
// also through user functions.
bool sourceRefused(CZNTDoc* doc, const RecordedWire& w, int paletteId)
{
    if (w.bit)
        return false;
    CZNTBlockItem* source = doc->mfpC_GetBlockItem(w.from.blockId);
    const unsigned kind = source ? source->IsA() : 0;
    if (paletteId == 20311 && kind != TypeCode::Sig && kind != TypeCode::UserFunc)
        return true;
    if (kind == TypeCode::RTC && paletteId != 20314)
        return true;
    CZNTWordWalk walk(doc, false);
    if (paletteId == 20311 && !walk.mfb_IsGainSourceSignal(source, w.from.pin))
        return true;
    return paletteId != 20314 && !walk.mfb_IsNonRTCWordSource(source, w.from.pin);
}

// Which recorded wires the new block takes, and on which of its pins.
std::vector<PlannedWire> planWires(const std::vector<RecordedWire>& wires, CZNTBlockItem* block, CZNTDoc* doc,
                                   int paletteId)
{
    const int first = firstOutputIndex(block), count = block->mfi_GetNoOfPins();
    std::vector<bool> taken(std::size_t(std::max(count, 0)), false);
    auto vacant = [&](int r) {
        CZNTPin* pin = block->mfpC_GetPinObj(r);
        return pin && !taken[std::size_t(r)] && pin->mfb_IsPinVacant();
    };
    std::vector<PlannedWire> plan;
    int inputs = 0, loops = 0;
    for (std::size_t k = 0; k < wires.size(); ++k) {
        const RecordedWire& w = wires[k];
        if (w.role == WireRole::Input) {
            for (int r = inputs; r < first && r < count; ++r) {
                const CZNTPin* pin = block->mfpC_GetPinObj(r);
                if (!pin)
                    break;
                if (!vacant(r) || !pin->mfb_IsInputPin() || pin->mfb_IsBitPin() != w.bit ||
                    (pin->mfi_GetPinType() == PIN_BIT_IN2) != w.secondBitInput || sourceRefused(doc, w, paletteId))
                    continue;
                plan.push_back({k, -1, r});
                taken[std::size_t(r)] = true;
                ++inputs;
                ++loops;
                break;
            }
            continue;
        }
        if (paletteId == 20310 && !w.bit)
            continue;
        int out = -1;
        for (int r = first; r < count; ++r) {
            const CZNTPin* pin = block->mfpC_GetPinObj(r);
            if (!pin)
                break;
            if (pin->mfb_IsBitPin() == w.bit) {
                out = r;
                break;
            }
        }
        if (out < 0)
            continue;
        if (w.role == WireRole::Output) {
            plan.push_back({k, out, -1});
            continue;
        }
        const CZNTPin* in = loops < first ? block->mfpC_GetPinObj(loops) : nullptr;
        if (in && vacant(loops) && in->mfb_IsBitPin() == block->mfpC_GetPinObj(out)->mfb_IsBitPin()) {
            plan.push_back({k, out, loops});
            taken[std::size_t(loops)] = true;
            ++loops;
        }
    }
    return plan;
}

// Makes the planned wires on sheet `wndId`; stops when no wire id is free.
void makePlannedWires(CFBDDoc* fbd, int wndId, CZNTBlockItem* block, const std::vector<RecordedWire>& wires,
                      const std::vector<PlannedWire>& plan)
{
    const unsigned letter = block->mfui_GetDeviceLetter(), number = block->mfui_GetDeviceNo();
    for (const PlannedWire& p : plan) {
        const RecordedWire& w = wires[p.record];
        const int id = fbd->mfi_CreateConnectObjsId();
        if (id == -1)
            return;
        auto* wire = new CZNTConnect(w.rect, fbd);
        wire->mf_SetId(id);
        wire->mf_SetWndId(wndId);
        if (p.fromPin >= 0) {
            wire->mf_SetFromPin(letter, number, p.fromPin);
            wire->mf_SetFromPinId(block->mfi_GetId());
        } else {
            wire->mf_SetFromPin(w.from.letter, w.from.number, w.from.pin);
            wire->mf_SetFromPinId(w.from.blockId);
        }
        if (p.toPin >= 0) {
            wire->mf_SetToPin(letter, number, p.toPin);
            wire->mf_SetToPinId(block->mfi_GetId());
        } else {
            wire->mf_SetToPin(w.to.letter, w.to.number, w.to.pin);
            wire->mf_SetToPinId(w.to.blockId);
        }
        wire->mf_SetWidth(w.bit ? 2 : 4);
        fbd->mf_AddConnectObj(id, wire);
        wire->mf_Redraw();
        fbd->mf_CopyCommentToUserFunc(wire, true);
    }
}

} // namespace

// The new block's rectangle where the old block's icon stood.
void CZNTView::mf_PlaceLike(CZNTBlockItem* block, const CZNTBlockItem* old)
{
    QPoint topLeft = old->mfC_GetIconPos();
    if (mfr_Grid().mb_GridChecked)
        mf_GridTopLeft(topLeft);
    const QSize icon = block->mfC_GetIconSize();
    block->mf_SetRect(DocRect(topLeft.x(), topLeft.y(), topLeft.x() + icon.width(), topLeft.y() + icon.height())
                          .Inflated(CZNTBlockItem::kIconMargin, CZNTBlockItem::kIconMargin));
    block->mf_SetWndId(old->mfi_GetWndId());
    block->mf_ResetAllPinConnects();
}

// The new block takes the old one's key in the block map; FALSE (old block
// back in place, new block freed) when the program would not fit.
bool CZNTView::mfb_SwapInBlock(CZNTBlockItem* block, CZNTBlockItem* old)
{
    const int id = old->mfi_GetId();
    const int nextNumber = mp_Doc->mfr_ProgramData().mi_NextBlockId;
    mp_Doc->mf_RemoveBlockItem(id);
    if (mp_Doc->mf_AddBlockItem(id, block))
        return true;
    // A refusal may give back the number this change never took: the old
    // block still holds it.
    mp_Doc->mfr_ProgramData().mi_NextBlockId = nextNumber;
    mp_Doc->mfb_PutBackBlockItem(id, old);
    delete block;
    return false;
}

void CZNTView::mf_ChangeFunction(CZNTBlockItem* block, CZNTBlockItem* old)
{
    // A block of the schematic has no pins, so it is simply replaced.
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    const std::vector<RecordedWire> wires =
        fbd && block->mfi_GetNoOfPins() > 0 ? recordWires(old, fbd, mfi_GetCurWndId()) : std::vector<RecordedWire>{};
    const std::vector<PlannedWire> plan = planWires(wires, block, mp_Doc, mr_Edit.mfi_PaletteId());
    if (plan.size() < wires.size()) {
        const QString dropped = QString::number(wires.size() - plan.size());
        if (kal::platform::ShowMessage(61734, MessageIcon::Question, MessageButtons::YesNo, dropped) !=
            kal::platform::IdYes) {
            delete block;
            mf_EndMenuPlacing(false);
            return;
        }
    }
    // Word inputs fed by the old block lose their source until the new
    // block's wires exist.
    std::vector<std::pair<int, int>> noted;
    for (int i = 0; fbd && i < old->mfi_GetNoOfPins(); ++i)
        if (CZNTPin* pin = old->mfpC_GetPinObj(i); pin && !pin->mfb_IsInputPin() && !pin->mfb_IsBitPin())
            mf_TellWordInputs(fbd->mfpC_GetConnectObj(pin->mfi_GetRawWireId()), false, &noted);
    mf_PlaceLike(block, old);
    if (!mfb_SwapInBlock(block, old)) {
        mf_TellNotedInputs(noted);
        mf_EndMenuPlacing(false);
        return;
    }
    if (hasWordOutputPin(old))
        mf_RelinkDisplayManagerDPs(old, hasWordOutputPin(block) ? block : old, hasWordOutputPin(block) ? 1 : 0);
    mfi_SelectObj(nullptr, false);
    if (!wires.empty()) {
        old->mf_DeletePins();
        makePlannedWires(fbd, mfi_GetCurWndId(), block, wires, plan);
    }
    delete old;
    // The detached wires were kept for undo, which a change does not offer:
    // the guard would keep them as the command's step.
    mf_ClearUndoBuffer();
    mp_Doc->UpdateAllViews();
    if (CZNTDoc* partner = mp_Doc->mfpC_GetPartnerDoc())
        partner->UpdateAllViews();
    mf_TellNotedInputs(noted);
    mf_TellWordInputsOfNewBlock(block);
    mf_ConnectDisplayManagerDPs(block);
    mp_Doc->SetModifiedFlag();
    mf_EndMenuPlacing(false);
}

// Blocks that read word values learn which of their word inputs are wired.
void CZNTView::mf_TellWordInputsOfNewBlock(CZNTBlockItem* block)
{
    using namespace TypeCode;
    // Display named in full: X11's Display is global where Qt's platform header is seen.
    static constexpr int kinds[] = {Compare, Schmitt, ZoneCmp, TypeCode::Display, UDCounter, SpeedDetect, PWM,
                                    Addition, Subtraction, Multiplication, Division, Calculation, PID, AnalogOutput};
    if (std::find(std::begin(kinds), std::end(kinds), int(block->IsA())) == std::end(kinds))
        return;
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i)
        if (CZNTPin* pin = block->mfpC_GetPinObj(i); pin && pin->mfb_IsInputPin() && !pin->mfb_IsBitPin() && !pin->mfb_IsPinVacant())
            block->mf_WireConnected(i);
}

// Drawing wires on an FBD sheet: by dragging from pin to pin with the wire
// tool, or by clicking a pin and then a second one (the wire follows the
// pointer in between). Every connection passes the pin-kind rules; a
// refused or abandoned wire leaves the document as it was, its id given
// back.
#include "editor/fbdview.h"
#include "editor/editstate.h"
#include "editor/toolcursor.h"

#include "editor/undobuffer.h"
#include "editor/wordwalk.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/messages.h"
#include "model/pin.h"
#include "routing/netrouting.h"

#include <algorithm>

using kal::model::ShowError;

namespace {

// A wire being drawn: its free end (handle 2) follows the pointer from its
// first move on.
ZNTObjectDrags drawnWireDrag(const CZNTConnect* wire)
{
    ZNTObjectDrags drags;
    ZNTObjectDrag& end = drags.mfr_Begin(wire);
    end.handle = 2;
    end.pointerLeft = true;
    return drags;
}

// The block a wire can end at: a block, or the signal standing in a slot.
CZNTBlockItem* connectable(CZNTDrawObj* obj)
{
    if (!obj)
        return nullptr;
    if (obj->IsA() == TypeCode::FbdIoRect) {
        auto* slot = static_cast<CZNTFbdIoRect*>(obj);
        return slot->mfb_IsIconPresent() ? slot->mfpC_GetItem() : nullptr;
    }
    return dynamic_cast<CZNTBlockItem*>(obj);
}

bool isBlockOrSlot(const CZNTDrawObj* obj)
{
    return obj && (obj->IsA() == TypeCode::FbdIoRect || dynamic_cast<const CZNTBlockItem*>(obj));
}

} // namespace

// ---------------------------------------------------------------- helpers

CFBDDoc* CFBDView::mfpC_FbdDoc() const
{
    return dynamic_cast<CFBDDoc*>(mp_Doc);
}

// A vacant slot signal whose twin in the schematic is an analog device
// cannot be wired.
bool CFBDView::mfb_AnalogTwinRefuses(const CZNTBlockItem* block) const
{
    if (!block || !block->mfb_IsVacantSig())
        return false;
    CZNTDoc* schematic = mp_Doc ? mp_Doc->mfpC_GetPartnerDoc() : nullptr;
    const CZNTBlockItem* twin = schematic ? schematic->mfpC_GetBlockItem(block->mfi_GetId()) : nullptr;
    if (!twin || twin->mfb_GetDeviceType() != 1)
        return false;
    ShowError(13280);
    return true;
}

ZNTWireStart CFBDView::mfC_WireStartAt(const CZNTBlockItem* block, int pin)
{
    return {int(block->mfui_GetDeviceLetter()), int(block->mfui_GetDeviceNo()), block->mfi_GetId(), pin};
}

// A wire being drawn is the view's own until it is finished: the view
// paints it, and it joins the sheet's wires and the undo store then.
std::unique_ptr<CZNTConnect> CFBDView::mfpC_NewWire(QPoint p)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    const int id = fbd ? fbd->mfi_CreateConnectObjsId() : -1;
    if (id == -1)
        return nullptr;
    auto wire = std::make_unique<CZNTConnect>(DocRect(p, p), fbd);
    wire->mf_SetId(id);
    wire->mf_SetWndId(mi_CurWndId);
    mfi_SelectObj(wire.get(), false);
    return wire;
}

// Takes an unfinished wire away and gives its id back.
void CFBDView::mf_DropWire(CZNTConnect* wire)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    if (!wire || !fbd)
        return;
    if (fbd->mfpC_GetConnectObj(wire->mfi_GetId()) == wire)
        fbd->mf_RemoveConnectObj(wire->mfi_GetId());
    mf_DeselectObj(wire);
    delete wire;
    fbd->mf_DecreamentConnectObjsId();
    mf_GestureLeftNothing();
    mf_SetCursor(ZNTCursor::Arrow);
    mf_ReleaseCapture();
    mf_InvalidateAll();
}

CZNTConnect* CFBDView::mfpC_WireBeingDrawn() const
{
    if (const ZNTToolWire* drawn = mfp_InFlight<ZNTToolWire>())
        return drawn->wire.get();
    if (const ZNTPinWire* pin = mfp_InFlight<ZNTPinWire>())
        return pin->wire.get();
    return nullptr;
}

CZNTConnect* CFBDView::mfpC_DragWire() const
{
    if (mC_SelectionList.empty() || mC_SelectionList.back()->IsA() != TypeCode::Connect)
        return nullptr;
    return static_cast<CZNTConnect*>(mC_SelectionList.back());
}

void CFBDView::mf_DiscardPinWire(CZNTConnect* wire)
{
    mf_DropWire(wire);
    if (mr_Edit.mfb_WireToolHeld())
        mr_Edit.mf_SetTool(ZNTEditTool::Wire);
}

// ---------------------------------------------------------------- rules

// The end pin at `q` on `target` for a wire from `from`, -1 when there is
// none (the pin test has said why).
int CFBDView::mfi_EndPinAt(const ZNTWireStart& from, CZNTBlockItem* target, QPoint q, bool wide) const
{
    CZNTBlockItem* start = mp_Doc->mfpC_GetBlockItem(from.blockId);
    CZNTPin* startPin = start ? start->mfpC_GetPinObj(from.pin) : nullptr;
    if (startPin && startPin->mfi_GetPinType() == PIN_WORD_OUT)
        return target->mfi_HitTestPinForWire(q, wide);
    return target->mfi_HitTestPin(q, wide);
}

bool CFBDView::mfb_PinKindsAllow(const ZNTWireStart& from, CZNTBlockItem* target, int endPin) const
{
    CZNTBlockItem* start = mp_Doc->mfpC_GetBlockItem(from.blockId);
    CZNTPin* startPin = start ? start->mfpC_GetPinObj(from.pin) : nullptr;
    CZNTPin* end = target->mfpC_GetPinObj(endPin);
    return startPin && end && startPin->mfb_IsValidConnection(end->mfi_GetPinType());
}

bool CFBDView::mfb_CheckTimeSwitchToDisplay(const ZNTWireStart& from, CZNTBlockItem* a, CZNTBlockItem* b, int pin)
{
    CZNTWordWalk walk(mp_Doc, false);
    if (walk.mfb_TimeSwitchToDisplayAllowed(a, from.pin, b, pin))
        return true;
    ShowError(13348);
    return false;
}

// Word values cross user functions and sub-sheets, so both ends are asked
// where the value really comes from and where it really goes.
bool CFBDView::mfb_WordRulesAllow(const ZNTWireStart& from, CZNTBlockItem* target, int endPin)
{
    CZNTBlockItem* start = mp_Doc->mfpC_GetBlockItem(from.blockId);
    CZNTPin* end = target->mfpC_GetPinObj(endPin);
    if (!start || !end || end->mfb_IsBitPin())
        return true;
    bool allowed = true;
    if (mp_Doc->mfi_Series() == 1)
        allowed = mfb_CheckTimeSwitchToDisplay(from, start, target, endPin);
    // The input side is asked where the value goes, the output side where
    // it comes from. Both refusals may be shown for one wire; the second
    // refuses at once. Each rule walks on its own: what one met, and where
    // the time-switch rule's trace started, is no answer to the other.
    auto gainFails = [&](CZNTBlockItem* sink, int sinkPin, CZNTBlockItem* source, int sourcePin) {
        CZNTWordWalk walk(mp_Doc, false);
        return walk.mfb_ReachesGain(sink->mfi_GetId(), sinkPin) && !walk.mfb_IsGainSourceSignal(source, sourcePin);
    };
    auto timeSwitchFails = [&](CZNTBlockItem* sink, int sinkPin, CZNTBlockItem* source, int sourcePin) {
        CZNTWordWalk walk(mp_Doc, false);
        if (!walk.mfb_ReachesWordConsumer(sink->mfi_GetId(), sinkPin))
            return false;
        walk.mf_SetTraceStart(source, sourcePin);
        return !walk.mfb_IsNonRTCWordSource(source, sourcePin);
    };
    if (end->mfb_IsInputPin()) {
        if (gainFails(target, endPin, start, from.pin)) {
            ShowError(13146);
            allowed = false;
        }
        if (timeSwitchFails(target, endPin, start, from.pin)) {
            ShowError(13339);
            return false;
        }
    } else {
        if (timeSwitchFails(start, from.pin, target, endPin)) {
            ShowError(13339);
            allowed = false;
        }
        if (gainFails(start, from.pin, target, endPin)) {
            ShowError(13146);
            return false;
        }
    }
    return allowed;
}

bool CFBDView::mfb_WordWireAllowed(CZNTDoc* doc, CZNTConnect* wire)
{
    CFBDView* view = nullptr;
    for (CZNTViewServices* v : doc->mf_GetViews())
        if ((view = dynamic_cast<CFBDView*>(v)))
            break;
    CZNTBlockItem* target = doc->mfpC_GetBlockItem(wire->mfi_GetToId());
    if (!view || !target)
        return true;
    // As if the wire were drawn now from its output.
    ZNTWireStart from;
    from.blockId = wire->mfi_GetFromId();
    from.pin = wire->mfi_GetFromPinNum();
    return view->mfb_WordRulesAllow(from, target, wire->mfi_GetToPinNum());
}

// Joins the start pin `from` and the end pin with `wire`: the output is
// always the wire's from end, and the wire is as wide as its output.
void CFBDView::mf_BuildWire(const ZNTWireStart& from, CZNTConnect* wire, CZNTBlockItem* target, int endPin)
{
    CZNTBlockItem* start = mp_Doc->mfpC_GetBlockItem(from.blockId);
    CZNTPin* startPin = start->mfpC_GetPinObj(from.pin);
    CZNTPin* end = target->mfpC_GetPinObj(endPin);
    if (end->mfb_IsInputPin()) {
        wire->mf_SetFromPin(unsigned(from.device), unsigned(from.number), from.pin);
        wire->mf_SetFromPinId(from.blockId);
        wire->mf_SetToPin(target->mfui_GetDeviceLetter(), target->mfui_GetDeviceNo(), endPin);
        wire->mf_SetToPinId(target->mfi_GetId());
        wire->mf_SetWidth(startPin->mfb_IsBitPin() ? 2 : 4);
    } else {
        wire->mf_SetFromPin(target->mfui_GetDeviceLetter(), target->mfui_GetDeviceNo(), endPin);
        wire->mf_SetFromPinId(target->mfi_GetId());
        wire->mf_SetToPin(unsigned(from.device), unsigned(from.number), from.pin);
        wire->mf_SetToPinId(from.blockId);
        wire->mf_SetWidth(end->mfb_IsBitPin() ? 2 : 4);
    }
    wire->mf_CalcWires();
    if (CFBDDoc* fbd = mfpC_FbdDoc())
        fbd->mf_CopyCommentToUserFunc(wire, true);
    mf_TellWordInputs(wire, true);
    mp_Doc->SetModifiedFlag();
}

// The new wire is the one step to undo: its undo gives back the blocks it
// fed as they were before it.
void CFBDView::mf_BuildRecordedWire(const ZNTWireStart& from, CZNTConnect* wire, CZNTBlockItem* target, int endPin)
{
    mf_StartUndoStep();
    mpC_UndoBuffer->mf_AddNewObject(wire);
    CZNTBlockRecords before = CZNTBlockRecords::mfC_Take(mp_Doc);
    mf_BuildWire(from, wire, target, endPin);
    before.mf_KeepChanged();
    mpC_UndoBuffer->mf_KeepBlocksBefore(std::move(before));
}

// A new wire whose route runs into a block or onto a wire of another
// output would show a connection that does not exist: it takes a clean way
// instead, once it has been snapped to the grid as every new wire is.
void CFBDView::mf_LayClear(CZNTConnect* wire, const CZNTBlockItem* start, const CZNTBlockItem* target)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    if (fbd && LayDrawnWireClear(*fbd, wire)) {
        fbd->UpdateAllViews();
        return;
    }
    mf_RepaintBetween(start, target);
}

void CFBDView::mf_RepaintBetween(const CZNTBlockItem* a, const CZNTBlockItem* b)
{
    if (!a || !b) {
        mf_InvalidateAll();
        return;
    }
    const DocRect ra = a->mfC_GetRect(), rb = b->mfC_GetRect();
    const DocRect r(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                    std::max(ra.bottom, rb.bottom));
    mf_InvalidateDocRect(r.Inflated(15, 15));
}

// ---------------------------------------------------------------- drag wiring

void CFBDView::mf_WirePress(unsigned, QPoint p)
{
    CZNTDrawObj* hit = mfpC_HitTest(p);
    CZNTBlockItem* start = isBlockOrSlot(hit) ? connectable(hit) : nullptr;
    if (!start || mfb_AnalogTwinRefuses(start)) {
        mr_Edit.mf_PutDownTool();
        mf_SetCursor(ZNTCursor::Arrow);
        return;
    }
    const int pin = start->mfi_HitTestPin(p, true);
    if (pin < 0) {
        mf_ReleaseCapture();
        // A press beside the pins changes nothing the guard would see.
        mf_ClearUndoBuffer();
        return;
    }
    mf_SetCapture();
    std::unique_ptr<CZNTConnect> wire = mfpC_NewWire(p);
    if (!wire) {
        mr_Edit.mf_PutDownTool();
        mf_SetCursor(ZNTCursor::Arrow);
        mf_ReleaseCapture();
        return;
    }
    ZNTObjectDrags drag = drawnWireDrag(wire.get());
    mf_BeginInFlight(ZNTToolWire{std::move(wire), mfC_WireStartAt(start, pin), std::move(drag)});
}

void CFBDView::mf_WireMove(unsigned flags, QPoint doc)
{
    mf_SetCursor(ZNTCursor::Cross);
    if (mC_SelectionList.size() != 1 || mC_SelectionList.front()->IsA() != TypeCode::Connect)
        return;
    auto* wire = static_cast<CZNTConnect*>(mC_SelectionList.front());
    if (mfb_HasCapture())
        wire->OnMouseMove(this, flags, doc);
    else if (mfp_InFlight<ZNTToolWire>())
        mf_GiveUpInFlight(); // the mouse went elsewhere
}

void CFBDView::mf_WireRelease(unsigned flags, QPoint q)
{
    // The release ends the drawing: a wire made, refused, or one that now
    // follows the pointer to a second click. The wire is the release's to
    // put in or drop from here on.
    const bool drawing = mfp_InFlight<ZNTToolWire>() != nullptr;
    ZNTToolWire drawn = drawing ? std::get<ZNTToolWire>(mfC_FinishInFlight()) : ZNTToolWire{};
    const ZNTWireStart from = drawn.from;
    CZNTConnect* wire = drawing ? drawn.wire.release() : mfpC_DragWire();
    if (!wire || !drawing) {
        mf_ReleaseBookkeeping();
        return;
    }
    CZNTDrawObj* hit = mfpC_HitTest(q);
    if (q == mC_ActionPoint && !mfb_IsPinWireMode() && isBlockOrSlot(hit)) {
        CZNTBlockItem* target = connectable(hit);
        const int pin = target ? target->mfi_HitTestPin(q, false) : -1;
        CZNTPin* p = pin >= 0 ? target->mfpC_GetPinObj(pin) : nullptr;
        if (p && (p->mfb_IsPinVacant() || !p->mfb_IsInputPin())) {
            // A click on a pin: the wire follows the pointer to a second click.
            mf_SetCapture();
            mf_BeginInFlight(ZNTPinWire{std::unique_ptr<CZNTConnect>(wire), mfC_WireStartAt(target, pin), {}, false,
                                        drawnWireDrag(wire)});
            mr_Edit.mf_SetTool(ZNTEditTool::Select);
            return;
        }
    }
    CZNTBlockItem* target = isBlockOrSlot(hit) ? connectable(hit) : nullptr;
    if (!target) {
        ShowError(13085);
        mf_DropWire(wire);
        return;
    }
    if (mfb_AnalogTwinRefuses(target)) {
        mf_DropWire(wire);
        return;
    }
    const int endPin = mfi_EndPinAt(from, target, q, true);
    if (endPin < 0 || (target->mfi_GetId() == from.blockId && endPin == from.pin)
        || !mfb_PinKindsAllow(from, target, endPin) || !mfb_WordRulesAllow(from, target, endPin)) {
        mf_DropWire(wire);
        return;
    }
    CZNTBlockItem* start = mp_Doc->mfpC_GetBlockItem(from.blockId);
    mfpC_FbdDoc()->mf_AddConnectObj(wire->mfi_GetId(), wire);
    mf_BuildRecordedWire(from, wire, target, endPin);
    wire->mf_EndDrawnRelease(this, q);
    mfi_SelectObj(nullptr, false);
    mf_LayClear(wire, start, target);
    mf_ReleaseCapture();
    mp_Doc->mf_DisplayUsedMemory();
}

// ---------------------------------------------------------------- click to click

bool CFBDView::mf_PinRelease(unsigned flags, QPoint q)
{
    // A pin under the release matters to a click or a move only: a rubber
    // band or a handle drag is ended by its own release wherever it is let go.
    if (!mfb_IsPinWireMode()) {
        CFBDWnd* sheet = mfpC_GetCurFbdWnd();
        CZNTFbdBaseRect* base = sheet ? sheet->mfpC_GetBaseRect() : nullptr;
        if (mfp_InFlight<ZNTRubberBand>() || mfp_InFlight<ZNTSlotDrag>() || (base && base->mfi_GetDragHandle()))
            return false;
    }
    CZNTDrawObj* hit = mfpC_HitTest(q);
    CZNTBlockItem* target = isBlockOrSlot(hit) ? connectable(hit) : nullptr;
    if (!target) {
        if (!mfb_IsPinWireMode())
            return false;
        CZNTConnect* wire = std::get<ZNTPinWire>(mfC_FinishInFlight()).wire.release();
        ShowError(13085);
        mf_DiscardPinWire(wire);
        return true;
    }
    if (mfb_AnalogTwinRefuses(target)) {
        // A pending pin wire stays and still follows the pointer; anything
        // else ends with this release.
        mr_Edit.mf_SetTool(ZNTEditTool::Select);
        mf_SetCursor(ZNTCursor::Arrow);
        mf_ReleaseBookkeeping();
        return true;
    }
    if (mfb_IsPinWireMode())
        return mf_SecondClick(flags, target, q);
    const int pin = target->mfi_HitTestPin(q, false);
    if (pin < 0)
        return false;
    if (q != mC_ActionPoint) {
        // A move that ends over a pin: still one step to undo.
        mf_EndSelectionMoves(flags, q, true);
        mf_ReleaseBookkeeping();
        return true;
    }
    mf_StartPinWire(flags, target, pin, q);
    return true;
}

void CFBDView::mf_EndSelectionMoves(unsigned flags, QPoint q, bool recordMove)
{
    mf_ReleaseSelection(flags, q);
    if (recordMove) {
        // A move whose objects all came back leaves the program as the
        // press found it, modified state included.
        mfb_EndPressRecord();
        mf_SaveMoveForUndo();
    }
    mC_SelectionList.clear();
}

void CFBDView::mf_StartPinWire(unsigned flags, CZNTBlockItem* start, int pin, QPoint q)
{
    mr_Edit.mf_SetTool(ZNTEditTool::Wire);
    mf_EndSelectionMoves(flags, q);
    mf_SetCapture();
    std::unique_ptr<CZNTConnect> wire = mfpC_NewWire(q);
    if (!wire) {
        mr_Edit.mf_SetTool(ZNTEditTool::Select);
        mf_SetCursor(ZNTCursor::Arrow);
        mf_ReleaseBookkeeping();
        return;
    }
    // The wire goes on from the press that found it.
    ZNTDragStart found;
    if (ZNTDragStart* record = mfp_PressRecord())
        found = std::move(*record);
    ZNTObjectDrags drag = drawnWireDrag(wire.get());
    mf_BeginInFlight(ZNTPinWire{std::move(wire), mfC_WireStartAt(start, pin), std::move(found), false, std::move(drag)});
    mr_Edit.mf_SetTool(ZNTEditTool::Select);
}

bool CFBDView::mf_SecondClick(unsigned flags, CZNTBlockItem* target, QPoint q)
{
    // The second click ends the wire, made or not.
    ZNTPinWire pending = std::get<ZNTPinWire>(mfC_FinishInFlight());
    CZNTConnect* wire = pending.wire.release();
    const ZNTWireStart& from = pending.from;
    const int pin = target->mfi_HitTestPin(q, false);
    if (pin < 0) {
        mf_DiscardPinWire(wire);
        return true;
    }
    if (q != mC_ActionPoint) {
        mf_EndSelectionMoves(flags, q);
        mf_DiscardPinWire(wire);
        return true;
    }
    const int endPin = mfi_EndPinAt(from, target, q, false);
    if (endPin < 0) {
        mf_DiscardPinWire(wire);
        mf_EndSelectionMoves(flags, q);
        mr_Edit.mf_SetTool(ZNTEditTool::Select);
        return true;
    }
    if (!mfb_PinKindsAllow(from, target, endPin) || !mfb_WordRulesAllow(from, target, endPin)) {
        mf_DiscardPinWire(wire);
        return true;
    }
    // Room for one more wire? The id this asks for is spent unused; the
    // wire keeps the one it was made with.
    CFBDDoc* fbd = mfpC_FbdDoc();
    if (fbd->mfi_CreateConnectObjsId() == -1) {
        mf_DiscardPinWire(wire);
        mr_Edit.mf_SetTool(ZNTEditTool::Select);
        mf_SetCursor(ZNTCursor::Arrow);
        mf_ReleaseBookkeeping();
        return true;
    }
    fbd->mf_AddConnectObj(wire->mfi_GetId(), wire);
    const bool rearm = mr_Edit.mfb_WireToolHeld();
    CZNTBlockItem* start = mp_Doc->mfpC_GetBlockItem(from.blockId);
    mf_BuildRecordedWire(from, wire, target, endPin);
    mf_EndSelectionMoves(flags, q);
    mf_LayClear(wire, start, target);
    // The wire tool held down stays up for the next wire, with its cross.
    mr_Edit.mf_SetTool(rearm ? ZNTEditTool::Wire : ZNTEditTool::Select);
    kal::editor::ShowToolCursor(*this);
    mf_ReleaseBookkeeping();
    return true;
}

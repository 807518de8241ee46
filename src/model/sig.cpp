/*
 * Implements the signal item: its record, pins, monitor text, forcing by hand, and its moves
 * between I/O slots and the open sheet. A drag ends in mf_EndMoveFbd, where mfb_IsInIoRect tests
 * the slot under the icon; a paste enters through mfi_PlaceIntoIoRect, and both hand over to
 * mfi_Place. A drop beside the slots goes to mfb_DetachFromIoRect. The document finds a signal by
 * its id, so a move takes it out under the old id, changes id, letter and number together, then
 * puts it back. Pin layout and wires are adapted after that, because they refer to the new id.
 */
#include "model/sig.h"

#include "model/slotletter.h"
#include "model/speclcdimg.h"

#include "kinds/typecodes.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/iorect.h"
#include "model/labeltext.h"
#include "model/messages.h"
#include "model/onlineservices.h"
#include "model/pin.h"
#include "model/services.h"
#include "model/shape.h"
#include "model/statepicture.h"
#include "model/objectdrag.h"
#include "model/viewservices.h"
#include "platform/missingservice.h"
#include "platform/strings.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

using kal::platform::Archive;
using kal::model::ShowError;
using kal::model::isSlotLetter;

KAL_IMPLEMENT_SERIAL(CZNTSig, CZNTBlockItem, 0)

namespace {

// Accepts null, so callers can pass the result of a pin lookup straight in.
bool pinCarriesWire(CZNTPin* pin)
{
    return pin && !pin->mfb_IsPinVacant();
}

// The schematic keeps the slot from the signal: it already shows a signal
// of the slot's device, or it shows this signal while the slot holds its
// vacant item, whose place the signal would take under another device.
bool schematicKeepsSlot(const CZNTDoc& fbd, const CZNTFbdIoRect& slot, const CZNTBlockItem& sig,
                        const CZNTBlockItem* slotItem)
{
    const CZNTDoc* schematic = fbd.mfpC_GetPartnerDoc();
    if (!schematic)
        return false;
    const CZNTBlockItem* shown = schematic->mfpC_GetBlockItem(slot.mfui_GetLetter(), slot.mfui_GetNumber());
    if (shown && !shown->mfb_IsVacantSig())
        return true;
    // Example: I3 is dropped on slot I5, which holds its vacant item. If the schematic has an item
    // for I3, the slot is refused; if it has none, nothing there would change its device and the
    // slot may be taken.
    return slotItem && slotItem->mfb_IsVacantSig() &&
           schematic->mfpC_GetBlockItem(sig.mfui_GetDeviceLetter(), sig.mfui_GetDeviceNo());
}

} // namespace

// Signals with these letters fit no I/O slot: both placing routes refuse them at the first slot
// they meet.
bool CZNTSig::mfb_IsSpecialLetter(unsigned letter)
{
    return letter == 'A' || letter == 'E' || letter == 'K' || letter == 'M' || letter == 'N';
}

CZNTSig::CZNTSig()
{
    mb_ShowMonitor = 1;
    mf_PrepareMonitorStr(0);
}

// The body sets letter, number, device type and kind before mf_CreatePins, which picks the layout
// from them. The 24 by 24 size matches the pin positions in mf_BuildPins: x 0 and 24, y 12.
CZNTSig::CZNTSig(QPoint position, const QByteArray& iconName, unsigned letter, unsigned number, int deviceType, int kind,
                 CZNTDoc* doc)
    : CZNTBlockItem(position, 24, 24, doc), mi_Kind(kind)
{
    mC_IconName = iconName;
    mui_DeviceLetter = letter;
    mui_DeviceNo = number;
    mi_DeviceType = deviceType;
    mb_ShowMonitor = 1;
    mf_CreatePins();
    mf_PrepareMonitorStr(0);
}

// ---------------------------------------------------------------- record

void CZNTSig::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        // Vacant items travel as plain signal icons without a number shown;
        // a free input item without monitor information.
        const QByteArray name = mC_IconName;
        // The base class writes the members themselves, so they are swapped for the time of the
        // write and restored afterwards. Without the restore, saving would change the item on the
        // sheet.
        const int sigNum = mb_ShowSigNum, monitor = mb_ShowMonitor;
        if (mfb_IsVacantSig()) {
            mC_IconName = mi_Kind == 0 ? "INPUT S" : "OUTPUT S";
            mb_ShowSigNum = 0;
        }
        // A cleared monitor flag on a 'B' item is the mark by which the reading branch recognises
        // a free input and sets its kind back to 0.
        if (mui_DeviceLetter == 'B' && mi_Kind == 0)
            mb_ShowMonitor = 0;
        CZNTBlockItem::Serialize(ar);
        mC_IconName = name;
        mb_ShowSigNum = sigNum;
        mb_ShowMonitor = monitor;
        ar << mi_Kind;
        return;
    }
    CZNTBlockItem::Serialize(ar);
    ar >> mi_Kind;
    // Undoes the disguise of the storing branch: a plain icon with a hidden number on an item that
    // is not 'B' becomes a vacant item again.
    if (mui_DeviceLetter != 'B' && mb_ShowSigNum == 0 && (mC_IconName == "INPUT S" || mC_IconName == "OUTPUT S")) {
        mC_IconName = "VACANT WHITE";
        mb_ShowSigNum = 1;
    }
    if (mui_DeviceLetter == 'B' && mb_ShowMonitor == 0) {
        mi_Kind = 0;
        mb_ShowMonitor = 1;
    }
    // Records of version 100 use other icon names. They are translated after the vacancy test
    // above, so an "INPUT L" with a hidden number stays an ordinary signal.
    if (ar.version() == 100) {
        if (mC_IconName == "INPUT L")
            mC_IconName = "INPUT S";
        else if (mC_IconName == "OUTPUT L")
            mC_IconName = "OUTPUT S";
    }
    // A sub-sheet output has a single input pin in mf_CreatePins. Pins are dropped from the end,
    // so pin 0, the input, survives with its wire.
    if (mi_Kind == 1 && mfb_IsSubFbdIoPin() && mui_DeviceLetter != 'B' && mC_Pins.size() >= 2) {
        while (mC_Pins.size() > 1)
            delete mC_Pins.takeLast();
    }
    // A free input read with one pin gets its pins built anew. mf_CreatePins deletes the pin that
    // was read and chooses the layout for letter 'B'.
    if (mi_Kind == 0 && mui_DeviceLetter == 'B' && mC_Pins.size() == 1)
        mf_CreatePins();
}

// ---------------------------------------------------------------- pins

void CZNTSig::mf_BuildPins(bool twoPins, bool bitPins)
{
    for (CZNTPin* pin : mC_Pins)
        delete pin;
    mC_Pins.clear();
    const int inType = bitPins ? PIN_BIT_IN : PIN_WORD_IN;
    const int outType = bitPins ? PIN_BIT_OUT : PIN_WORD_OUT;
    if (twoPins) {
        auto* in = new CZNTPin(mp_Doc);
        in->mf_SetPinInfo(0, 0, 12, 0, inType);
        auto* out = new CZNTPin(mp_Doc);
        out->mf_SetPinInfo(1, 24, 12, 1, outType);
        mC_Pins << in << out;
    } else {
        auto* out = new CZNTPin(mp_Doc);
        out->mf_SetPinInfo(0, 24, 12, 1, outType);
        mC_Pins << out;
    }
}

// Picks the layout from kind, letter and sheet. An input in a slot, such as I3, gets one output
// pin; an output on a sub-sheet, or a 'B' item for which mfb_IsSubFbdIoPin holds, gets one input
// pin; the rest, such as a main sheet output or a free input, get both. Device type 0 makes bit
// pins, other types word pins. Outside an FBD document the item ends up without pins.
void CZNTSig::mf_CreatePins()
{
    CZNTBlockItem::mf_DeletePins();
    if (!mfb_IsFbdDoc())
        return;
    const bool bit = mi_DeviceType == 0;
    if (mi_Kind == 0 && mui_DeviceLetter != 'B') {
        mf_BuildPins(false, bit);
        return;
    }
    if (mfb_IsSubFbdIoPin() && (mi_Kind == 1 || mui_DeviceLetter == 'B')) {
        auto* in = new CZNTPin(mp_Doc);
        in->mf_SetPinInfo(0, 0, 12, 0, bit ? PIN_BIT_IN : PIN_WORD_IN);
        mC_Pins << in;
        return;
    }
    mf_BuildPins(true, bit);
}

bool CZNTSig::mfb_HasConnectedPin()
{
    for (CZNTPin* pin : mC_Pins)
        if (pinCarriesWire(pin))
            return true;
    return false;
}

// Switches between one and two pins and keeps the output's wire: from pin 0 to pin 1 when growing,
// from pin 1 to pin 0 when shrinking. A wire on the input pin is not carried over, which is why
// mfi_Place turns such a signal away beforehand. The wire is told the current mi_ObjectId, so the
// item must have its new id by now.
void CZNTSig::mf_ChangePinLayout()
{
    const bool toTwo = mC_Pins.size() < 2;
    const int fromPin = toTwo ? 0 : 1;
    const int toPin = toTwo ? 1 : 0;
    CZNTPin* old = mfpC_GetPinObj(fromPin);
    const int wire = old && pinCarriesWire(old) ? old->mfi_GetRawWireId() : -1;
    // Detach the wire before the old pins go, so it is not told of a deletion.
    if (old)
        old->mf_SetWireId();
    mf_BuildPins(toTwo, true);
    if (wire != -1 && mp_Doc) {
        mC_Pins[toPin]->mf_SetPinConnect(wire);
        if (CZNTConnect* connect = mp_Doc->mfpC_GetConnectObj(wire)) {
            connect->mf_ChangeConnectedDevice(mi_ObjectId, toPin);
            connect->mf_Redraw();
        }
    }
}

// A pasted copy gives up its connections instead of moving them to the new output pin.
void CZNTSig::mf_ChangePinLayoutForPaste()
{
    mf_ResetAllPinConnects();
    mf_BuildPins(mC_Pins.size() < 2, true);
}

// ---------------------------------------------------------------- values

void CZNTSig::mf_SetAnalogValue(int value)
{
    if (value == mi_AnalogValue)
        return;
    mi_AnalogValue = value;
    mf_PrepareMonitorStr(0);
}

// Does nothing for signals that are not analog. Printing swaps in a fixed text and sets the value
// to -1, so that the next real value differs from the stored one and mf_SetAnalogValue rebuilds
// the text instead of returning early.
void CZNTSig::mf_PrepareMonitorStr(int printing)
{
    if (mi_DeviceType != 1)
        return;
    if (printing) {
        mC_MonitorText = kal::platform::LoadString(61837).toUtf8();
        mi_AnalogValue = -1;
        return;
    }
    mC_MonitorText = kal::platform::LoadString(61838).replace(QStringLiteral("%1"), QString::number(mi_AnalogValue)).toUtf8();
}

void CZNTSig::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    if (mi_DeviceType == 1 && other)
        mi_AnalogValue = other->mfi_GetAnalogValue();
}

// A vacant signal in state 0 or 1 is painted here as a coloured square with ON or OFF beside it;
// other signals and states are left to the base class.
void CZNTSig::mf_DrawIcon(ZNTPaintContext& dc)
{
    if (!(mfb_IsVacantSig() && (mi_IconState == 0 || mi_IconState == 1)) || !dc.painter) {
        CZNTBlockItem::mf_DrawIcon(dc);
        return;
    }
    const CZNTDoc* fbd = mp_Doc ? mp_Doc->mfpC_GetFbdDoc() : nullptr;
    unsigned on = 0x0000FF, off = 0xFF0000, edit = 0;
    if (fbd)
        fbd->mf_GetWireClrInfo(on, off, edit);
    const DocRect icon = mfC_GetIconRect();
    QPainter* p = dc.painter;
    p->save();
    p->fillRect(icon.toQRect(), mfC_ColorFromRef(mi_IconState == 1 ? on : off));
    p->setPen(Qt::black);
    // The word normally sits near the icon's lower edge, but a larger floor value pushes it down.
    // With a bottom of 100 and a smaller floor the base line is 100 - 14 + 12 = 98.
    CZNTLabelText::mf_DrawOnBaseLine(p, CZNTLabelText::mfC_Font(QStringLiteral("LinePrinter"), 14, false, false, false),
                                     QPoint(icon.right + 7, std::max(icon.bottom - 14, StateWordFloorOf(*this)) + 12),
                                     mi_IconState == 1 ? QStringLiteral("ON") : QStringLiteral("OFF"));
    p->setBrush(Qt::NoBrush);
    // A one pixel pen draws a rectangle one pixel wider and higher than its size, so the size is
    // cut by one to keep the frame inside the filled square.
    p->drawRect(QRect(icon.left, icon.top, icon.Width() - 1, icon.Height() - 1));
    p->restore();
}

// ---------------------------------------------------------------- forcing

void CZNTSig::mf_TestDevice()
{
    if (mb_MonitorMark)
        return;
    const CZNTServices* services = mp_Doc ? &mp_Doc->mfr_Services() : nullptr;
    CZNTOnlineServices* online = services ? services->mp_Online : nullptr;
    const bool realController = mfb_IsMonitoring() && online && online->mfb_MonitoringRealController();
    if (mui_DeviceLetter == 'M') {
        // M0 to M5, M8 and M9 cannot be forced at all. M6, M7 and those from M10 up can, unless a
        // real controller is being monitored.
        const bool fixed = mui_DeviceNo <= 9 && mui_DeviceNo != 6 && mui_DeviceNo != 7;
        if (fixed || realController) {
            ShowError(13214);
            return;
        }
    }
    // On an HMI document the write goes to the signal of the same letter and number in the partner
    // document. Both items are updated afterwards so that the two documents show the same.
    CZNTBlockItem* target = this;
    if (mp_Doc && mp_Doc->IsA() == TypeCode::HmiDoc) {
        CZNTDoc* fbd = mp_Doc->mfpC_GetPartnerDoc();
        target = fbd ? fbd->mfpC_GetBlockItem(mui_DeviceLetter, mui_DeviceNo) : nullptr;
        if (!target) {
            ShowError(13215);
            return;
        }
    }
    if (!kal::platform::RequireService(online, "online services"))
        return;
    if (mi_DeviceType == 1) {
        if (mfb_IsMonitoring() && mfi_Series() == 1)
            return;
        CZNTAnalogValueServices* analog = services->mp_AnalogValue;
        int value = mi_AnalogValue;
        if (!analog || !analog->mfb_AskAnalogValue(this, value))
            return;
        if (online->mfi_WriteOwnDevice(target, value) == 0) {
            mf_SetAnalogValue(value);
            if (target != this)
                target->mf_SetAnalogValue(value);
            analog->mf_AnalogValueTaken(target);
        }
        return;
    }
    // Any state other than 1 counts as off and toggles to 1.
    const int newState = mi_IconState == 1 ? 0 : 1;
    if (online->mfi_WriteOwnDevice(target, newState) == 0) {
        mf_SetIconState(newState);
        if (target != this)
            target->mf_SetIconState(newState);
        // The LCD picture's navigation follows N04, the inputs and the keys.
        CZNTSpecLCDImg::mf_OnSignalForced(mp_Doc, mui_DeviceLetter, mui_DeviceNo, newState);
    }
}

// ---------------------------------------------------------------- slots

CZNTBlockItem* CZNTSig::mfpC_SlotItem(const CZNTFbdIoRect* slot) const
{
    const CZNTDoc* fbd = mp_Doc ? mp_Doc->mfpC_GetFbdDoc() : nullptr;
    return fbd ? fbd->mfpC_GetBlockItem(slot->mfui_GetLetter(), slot->mfui_GetNumber()) : nullptr;
}

std::vector<CZNTSig::SlotUnderIcon> CZNTSig::mfC_SlotsUnderIcon(const CZNTDoc& fbd) const
{
    std::vector<SlotUnderIcon> under;
    const DocRect icon = mfC_GetIconRect();
    bool fitSeen = false;
    for (CZNTFbdIoRect* slot : fbd.mf_GetIoRects(mi_WndId)) {
        if (!slot->mfC_GetRect().Intersects(icon))
            continue;
        const bool fits = fitSeen || (mi_Kind == 0 && slot->mfb_IsInputSlot()) || (mi_Kind == 1 && !slot->mfb_IsInputSlot());
        fitSeen = fitSeen || fits;
        const CZNTBlockItem* held = mfpC_SlotItem(slot);
        // Neither the signal itself nor a vacant item makes a slot occupied: the first is being
        // moved, the second gives way in mfi_Place.
        const bool occupied = slot->mfb_IsIconPresent() && held && held != this && !held->mfb_IsVacantSig();
        under.push_back({slot, fits, occupied});
    }
    return under;
}

// Not a mere test, despite the name: it returns a ZNTPlaceResult and, when the slot accepts the
// signal, has already placed it through mfi_Place. Refusals found here leave the document
// unchanged.
int CZNTSig::mfb_IsInIoRect(CZNTViewServices* view)
{
    const CZNTDoc* fbd = mp_Doc ? mp_Doc->mfpC_GetFbdDoc() : nullptr;
    if (!fbd)
        return PLACE_NO_SLOT;
    // Each path through the body returns, so the first slot met decides, even if the icon touches
    // several.
    for (const SlotUnderIcon& under : mfC_SlotsUnderIcon(*fbd)) {
        CZNTFbdIoRect* slot = under.slot;
        if (mfb_IsSpecialLetter(mui_DeviceLetter)) {
            ShowError(13176);
            return PLACE_REFUSED;
        }
        // A group may not be renumbered by a drop. With I3 and I4 selected, dropping I3 on a slot
        // numbered 5 is refused, while a slot numbered 3 goes on to the next tests.
        if (view && view->mfi_GetSelectedCount() > 1 && slot->mfui_GetNumber() != mui_DeviceNo) {
            ShowError(13120);
            return PLACE_MULTI_SELECT;
        }
        const bool fits = under.fits, occupied = under.occupied;
        if (slot->mfui_GetLetter() == mui_DeviceLetter && slot->mfui_GetNumber() == mui_DeviceNo)
            return PLACE_SAME_SLOT;
        if (fits) {
            if (occupied) {
                ShowError(13053);
                return PLACE_REFUSED;
            }
            if (mfb_IsAnalog() && slot->mfui_GetNumber() > 8) {
                ShowError(13271);
                return PLACE_ANALOG;
            }
            if (schematicKeepsSlot(*fbd, *slot, *this, mfpC_SlotItem(slot))) {
                ShowError(13086);
                return PLACE_REFUSED;
            }
            return mfi_Place(slot, view, false);
        }
        if (occupied) {
            ShowError(13053);
            return PLACE_REFUSED;
        }
        ShowError(slot->mfb_IsInputSlot() ? 13054 : 13055);
        return PLACE_REFUSED;
    }
    return PLACE_NO_SLOT;
}

// Does the move for both drag and paste; the callers have checked that mp_Doc is set and the slot
// suits the signal. The tests on wires come before the first change, so those results need no
// undoing. Later the one way to fail is that the document will not take the signal under its new
// id, and then the old keys are restored.
int CZNTSig::mfi_Place(CZNTFbdIoRect* slot, CZNTViewServices* view, bool paste)
{
    CZNTDoc* doc = mp_Doc;
    CZNTBlockItem* vacantItem = mfpC_SlotItem(slot);
    auto* vacant = dynamic_cast<CZNTSig*>(vacantItem);
    const bool vacantWired = vacant && vacant->mfb_HasConnectedPin();
    // Only one side may have wires, since the signal takes over those of the vacant item. A wired
    // input pin is refused as well, because in an input slot the signal keeps nothing but its
    // output pin.
    if (vacantWired && mfb_HasConnectedPin())
        return PLACE_WIRES;
    if (mC_Pins.size() >= 2 && mi_Kind == 0 && pinCarriesWire(mC_Pins[0]))
        return PLACE_WIRES;
    if (isSlotLetter(mui_DeviceLetter) && mfb_IsVacantSig() && vacantWired)
        return PLACE_VACANT_WIRED;
    if (vacant) {
        if (mfb_IsAnalog() && pinCarriesWire(vacant->mfpC_GetPinObj(0))) {
            ShowError(33026);
            return PLACE_ANALOG;
        }
        // Taken out of the document but not deleted: its wires are still to be taken over, and it
        // has to go back if the signal is refused.
        doc->mf_RemoveBlockItem(vacant->mfi_GetId());
        if (vacantWired && view)
            view->mf_WiredItemRemoved(vacant->mfi_GetId());
    }

    const int oldId = mi_ObjectId;
    const unsigned oldLetter = mui_DeviceLetter, oldNumber = mui_DeviceNo;
    // A pasted copy is not in the program yet: its id and slot are still
    // those of the signal it was copied from, which keeps them.
    const bool inProgram = doc->mfpC_GetBlockItem(oldId) == this;
    // The new id is asked for after the vacant item has left and before the signal itself is
    // removed from its old id.
    const int newId = doc->mfi_CreateBlockItemsId(slot->mfui_GetLetter(), slot->mfui_GetNumber());
    if (inProgram)
        doc->mf_RemoveBlockItem(oldId);
    mi_ObjectId = newId;
    mf_SetDeviceInfo(slot->mfui_GetLetter(), slot->mfui_GetNumber());
    // The signal only changes its key: the memory is not asked again.
    if (!doc->mfb_PutBackBlockItem(newId, this)) {
        // Another item holds the slot's id: everything stays as it was.
        mi_ObjectId = oldId;
        mf_SetDeviceInfo(oldLetter, oldNumber);
        if (inProgram)
            doc->mfb_PutBackBlockItem(oldId, this);
        if (vacant)
            doc->mfb_PutBackBlockItem(vacant->mfi_GetId(), vacant);
        return PLACE_REFUSED;
    }
    if (paste && view)
        view->mf_PastedIdChanged(oldId, newId);

    // An input that lay free has two pins and shrinks to the single output pin of a slot. This
    // must precede mf_TakeOverWires, which matches pins by index and needs the output at index 0.
    if (mi_Kind == 0 && mC_Pins.size() >= 2) {
        if (paste)
            mf_ChangePinLayoutForPaste();
        else
            mf_ChangePinLayout();
    }
    mf_TakeOverWires(vacant);
    slot->mf_SetIconPresent(true);
    // Set after mf_TakeOverWires, which copies the vacant item's rectangle; the slot's own
    // rectangle, widened by the margin, has the last word.
    mC_Rect = slot->mfC_GetRect().Inflated(kIconMargin, kIconMargin);

    // The schematic follows: the vacant item's partner goes, ours is re-keyed.
    if (CZNTDoc* partner = doc->mfpC_GetPartnerDoc()) {
        if (vacant) {
            if (CZNTBlockItem* vacantPartner = partner->mfpC_GetBlockItem(vacant->mfi_GetId())) {
                partner->mf_RemoveBlockItem(vacant->mfi_GetId());
                for (CZNTViewServices* partnerView : partner->mf_GetViews())
                    partnerView->mf_Deselect(vacantPartner);
                delete vacantPartner;
            }
        }
    }
    if (inProgram)
        mf_ReplacePartnerItem(oldId);
    // A selection that held the vacant signal (select all takes it) lets go
    // of it before it goes.
    if (vacant)
        for (CZNTViewServices* docView : doc->mf_GetViews())
            docView->mf_Deselect(vacant);
    delete vacant;

    for (CZNTPin* pin : mC_Pins)
        if (pin) {
            pin->mf_RedrawWiring();
            pin->mf_ChangeInIORect();
        }
    // A signal that came from another slot leaves a new vacant item there. One that lay free as
    // 'B' leaves no slot behind.
    if (inProgram && isSlotLetter(oldLetter)) {
        if (CZNTFbdIoRect* oldSlot = doc->mfpC_GetIoRect(oldLetter, oldNumber, mi_WndId)) {
            oldSlot->mf_SetIconPresent(false);
            doc->mfpC_CreateVacantSignal(oldSlot);
        }
        if (!paste)
            mf_ClearDisplayRefs(oldId);
    }
    doc->mf_DisplayUsedMemory();
    doc->UpdateAllViews();
    return PLACE_DONE;
}

// The paste route. It tests like mfb_IsInIoRect but without the rule for several selected objects.
// Pins are built first if need be, because mfi_Place looks at them. A copy of I3 lying on slot I3
// still has that letter and number, so it gets PLACE_SAME_SLOT before the occupied test is
// reached.
int CZNTSig::mfi_PlaceIntoIoRect(bool pinsReady, CZNTViewServices* view)
{
    if (!pinsReady)
        mf_CreatePins();
    const CZNTDoc* fbd = mp_Doc ? mp_Doc->mfpC_GetFbdDoc() : nullptr;
    if (!fbd)
        return PLACE_NO_SLOT;
    for (const SlotUnderIcon& under : mfC_SlotsUnderIcon(*fbd)) {
        CZNTFbdIoRect* slot = under.slot;
        if (mfb_IsSpecialLetter(mui_DeviceLetter)) {
            ShowError(13176);
            return PLACE_REFUSED;
        }
        const bool fits = under.fits, occupied = under.occupied;
        if (slot->mfui_GetLetter() == mui_DeviceLetter && slot->mfui_GetNumber() == mui_DeviceNo)
            return PLACE_SAME_SLOT;
        if (occupied) {
            ShowError(13053);
            return PLACE_REFUSED;
        }
        if (!fits) {
            ShowError(slot->mfb_IsInputSlot() ? 13054 : 13055);
            return PLACE_REFUSED;
        }
        if (mfb_IsAnalog() && slot->mfui_GetNumber() > 8) {
            ShowError(13271);
            return PLACE_ANALOG;
        }
        if (schematicKeepsSlot(*fbd, *slot, *this, mfpC_SlotItem(slot))) {
            ShowError(13086);
            return PLACE_REFUSED;
        }
        return mfi_Place(slot, view, true);
    }
    return PLACE_NO_SLOT;
}

void CZNTSig::mf_EndMoveFbd(CZNTViewServices* view, ZNTObjectDrag& drag, ZNTReleaseEnds ends)
{
    const int result = mfb_IsInIoRect(view);
    const bool dropRejected = view && view->mfb_DropRejected();
    // A refused signal's placing step goes with it (the guard would keep it).
    auto clearUndo = [view] {
        if (view)
            view->mf_ClearUndoBuffer();
    };
    switch (result) {
    case PLACE_NO_SLOT:
        // An analog signal cannot lie free on the sheet, so beside the slots it goes back to where
        // it came from.
        if (mfb_IsAnalog()) {
            if (!dropRejected)
                ShowError(13138);
            clearUndo();
            mf_MoveBack(view, drag);
            return;
        }
        if (!mfb_IsOutOfBaseRect()) {
            // Zero also comes back when the signal was already free; then it just stays where it
            // was dropped and is redrawn.
            if (mfb_DetachFromIoRect() != 0)
                mf_MoveBack(view, drag);
            else if (view)
                view->mfi_InvalidateObj(this);
            return;
        }
        if (!dropRejected)
            ShowError(13068);
        [[fallthrough]];
    case PLACE_REFUSED:
        mf_Refuse(view, drag, ends);
        return;
    case PLACE_MULTI_SELECT:
    case PLACE_WIRES:
    case PLACE_VACANT_WIRED:
    case PLACE_ANALOG:
        clearUndo();
        mf_MoveBack(view, drag);
        return;
    case PLACE_SAME_SLOT:
        mf_MoveBack(view, drag);
        return;
    default:
        if (view)
            view->mfi_InvalidateObj(this);
        return;
    }
}

// Returns 0 when the signal is now free or had no slot to leave, and 1 when it must go back. A
// free item's number equals its id: with id 12 it becomes B12. Vacant items and sub-sheet pins may
// not leave their slot.
int CZNTSig::mfb_DetachFromIoRect(int freeId)
{
    CZNTDoc* doc = mp_Doc;
    if (!doc || mfb_IsAnalog())
        return 0;
    CZNTFbdIoRect* slot = isSlotLetter(mui_DeviceLetter) ? doc->mfpC_GetIoRect(mui_DeviceLetter, mui_DeviceNo, mi_WndId) : nullptr;
    if (!slot)
        return 0;
    if (mfb_IsVacantSig() || mfb_IsSubFbdIoPin())
        return 1;
    const int newId = freeId > 0 && !doc->mfpC_GetBlockItem(freeId) ? freeId : doc->mfi_CreateBlockItemsId('B', 0);
    if (newId < 0)
        return 1;
    const int oldId = mi_ObjectId;
    const unsigned oldLetter = mui_DeviceLetter, oldNumber = mui_DeviceNo;
    doc->mf_RemoveBlockItem(oldId);
    mi_ObjectId = newId;
    // Letter and number are set directly for a trial, so that the size check sees the program with
    // the free item in it. Once it fits, the old values return and mf_SetDeviceInfo makes the real
    // change from them.
    mui_DeviceLetter = 'B';
    mui_DeviceNo = unsigned(newId);
    const bool added = doc->mf_AddBlockItem(newId, this);
    // The code size is computed for the program as it would be now; a value
    // from an earlier calculation never decides.
    if (!added || !doc->mfb_ProgramFits()) {
        if (added)
            doc->mf_RemoveBlockItem(newId);
        mi_ObjectId = oldId;
        mui_DeviceLetter = oldLetter;
        mui_DeviceNo = oldNumber;
        // Back where it was, whatever the memory says; the number goes back
        // once, whoever refused it.
        doc->mfb_PutBackBlockItem(oldId, this);
        doc->mf_GiveBackBlockId(newId);
        return 1;
    }
    mui_DeviceLetter = oldLetter;
    mui_DeviceNo = oldNumber;
    mf_SetDeviceInfo('B', unsigned(newId));
    // Outside a slot an input also needs an input pin. The output moves from index 0 to 1, and its
    // wire follows.
    if (mi_Kind == 0 && mC_Pins.size() < 2)
        mf_ChangePinLayout();
    mf_ReplacePartnerItem(oldId);
    for (CZNTPin* pin : mC_Pins)
        if (pin)
            pin->mf_ChangeInIORect();
    doc->mfpC_CreateVacantSignal(slot);
    doc->UpdateAllViews();
    doc->mf_DisplayUsedMemory();
    return 0;
}

// Moves the wires of a vacant item to this signal, pin by pin at equal indexes. Does nothing
// without such an item or when it is analog.
void CZNTSig::mf_TakeOverWires(CZNTSig* other)
{
    if (!other || other->mfb_IsAnalog() || !mp_Doc)
        return;
    mC_Rect = other->mfC_GetRect();
    for (int i = 0; i < other->mfi_GetNoOfPins(); ++i) {
        CZNTPin* theirs = other->mfpC_GetPinObj(i);
        if (!pinCarriesWire(theirs))
            continue;
        const int wire = theirs->mfi_GetRawWireId();
        CZNTConnect* connect = mp_Doc->mfpC_GetConnectObj(wire);
        CZNTPin* mine = mfpC_GetPinObj(i);
        if (!connect || !mine)
            continue;
        const auto& from = connect->mfC_GetFrom();
        // The wire's start names the other item's letter and number if the wire leaves from it;
        // otherwise the other item must be at the wire's end, and that end is rewritten.
        if (from.letter == other->mfui_GetDeviceLetter() && from.number == other->mfui_GetDeviceNo()) {
            connect->mf_SetFromPin(mui_DeviceLetter, mui_DeviceNo, i);
            connect->mf_SetFromPinId(mi_ObjectId);
        } else {
            connect->mf_SetToPin(mui_DeviceLetter, mui_DeviceNo, i);
            connect->mf_SetToPinId(mi_ObjectId);
        }
        // A pin holds one wire id. If this pin already has a wire, the new one is attached to it
        // as its child.
        if (pinCarriesWire(mine))
            connect->mf_SetParentWireId(mine->mfi_GetRawWireId());
        else
            mine->mf_SetPinConnect(wire);
        if (mp_Doc->mfpC_GetBlockItem(connect->mfC_GetTo().blockId)) {
            connect->mf_Redraw();
            if (CZNTConnect* parent = mp_Doc->mfpC_GetConnectObj(connect->mfi_GetParentWireId()))
                parent->mf_Redraw();
        }
        // Their pin lets go of the wire, which now belongs here, before mfi_Place deletes the
        // item.
        theirs->mf_SetWireId();
    }
}

// Runs after the old slot has been refilled, since it looks up whatever item holds the old id now.
// If that is an 'I' signal, the display inputs bound to it are released.
void CZNTSig::mf_ClearDisplayRefs(int oldId)
{
    if (!mp_Doc)
        return;
    CZNTBlockItem* now = mp_Doc->mfpC_GetBlockItem(oldId);
    if (now && now->mfui_GetDeviceLetter() == 'I')
        mp_Doc->mf_UnbindDisplayInputs(now->mfui_GetDeviceLetter(), now->mfui_GetDeviceNo());
}

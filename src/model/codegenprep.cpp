// The flat diagram code generation reads: the user functions are dissolved
// into the blocks of their sub-sheets (the wires on their pins joined
// through to the blocks inside), and afterwards every block, wire, pin and
// word input is put back as it was.
#include "kinds/typecodes.h"
#include "model/fbddoc.h"

#include "appstate/zntapp.h"
#include "model/compareinput.h"
#include "model/connect.h"
#include "model/fbdwnd.h"
#include "model/pin.h"
#include "model/userfunc.h"
#include "model/viewservices.h"

#include <algorithm>

namespace {

constexpr unsigned kUserFunction = TypeCode::UserFunc;

// Set while the state of a user-function input wired to its own function is
// read: its wire then reports its from-pin. Per thread, as the monitoring
// thread deduces states while the UI thread may ask wires as well.
thread_local int tl_SelfConnection = 0;

// Word inputs kept over the preparation, by type code: how many.
int SavedInputCount(unsigned typeCode)
{
    // The count has to cover each record that mfps_GetWordInputRecord gives for the type.
    // mf_WriteBackWordInputs goes over all four slots of a saved block, so a record beyond the
    // count would be overwritten from a slot that was never filled. No type may have more than
    // four.
    switch (typeCode) {
    case TypeCode::Display: case TypeCode::UDCounter: case TypeCode::PWM: case TypeCode::AnalogOutput: return 1;
    case TypeCode::Compare: case TypeCode::SpeedDetect: case TypeCode::Addition: case TypeCode::Subtraction:
    case TypeCode::Multiplication: case TypeCode::Division: case TypeCode::PID: return 2;
    case TypeCode::Schmitt: case TypeCode::ZoneCmp: return 3;
    case TypeCode::Calculation: return 4;
    default: return 0;
    }
}

// Blocks whose word-input pins are told again about their wires after restoring.
bool TellsWordWires(unsigned typeCode)
{
    switch (typeCode) {
    case TypeCode::Compare: case TypeCode::Schmitt: case TypeCode::ZoneCmp: case TypeCode::Display:
    case TypeCode::UDCounter: case TypeCode::DelayAlt: case TypeCode::DelayOneShot: case TypeCode::RandomOneShot:
    case TypeCode::SpeedDetect: case TypeCode::PWM:
    case TypeCode::Addition: case TypeCode::Subtraction: case TypeCode::Multiplication: case TypeCode::Division:
    case TypeCode::Shift: case TypeCode::Calculation: case TypeCode::PID: case TypeCode::AnalogOutput:
    case TypeCode::SMR: case TypeCode::CallDetect:
        return true;
    default:
        return false;
    }
}

bool IsWordInput(const CZNTPin* pin) { return pin && pin->mfi_GetPinType() == PIN_WORD_IN; }

} // namespace

// True only during the short stretch in mf_DeduceStates where the far pin of a self-wired input is
// asked for, and only on the thread that asks.
bool CFBDDoc::mfb_IsDeducingUserFuncStates() const { return tl_SelfConnection != 0; }

// ---------------------------------------------------------------- saved state

void CFBDDoc::mf_SaveWordInputs()
{
    // Must run before any wire is moved, as the values are taken from the live records. Blocks
    // without word inputs get no entry, so the write-back does not touch them.
    mC_SavedInputs.clear();
    for (const auto& e : m_BlockItems) {
        const int count = SavedInputCount(e.value->IsA());
        if (count == 0)
            continue;
        _savedWordInputs saved;
        saved.mi_Id = e.value->mfi_GetId();
        for (int n = 1; n <= count; ++n)
            if (const _compareInput* in = e.value->mfps_GetWordInputRecord(n))
                saved.mC_Inputs[size_t(n - 1)] = {in->mi_SourceType, in->mi_SourceNo, in->mi_Value};
        mC_SavedInputs[saved.mi_Id] = saved;
    }
}

// Runs twice on the same saved values: at the end of the preparation, so that the flat diagram is
// read with the original inputs, and again after restoring. Blocks that cannot be found by id,
// such as those taken out, are skipped the first time. The saved values therefore have to survive
// the first call.
void CFBDDoc::mf_WriteBackWordInputs()
{
    for (const auto& [id, saved] : mC_SavedInputs) {
        CZNTBlockItem* block = mfpC_GetBlockItem(id);
        if (!block)
            continue;
        for (int n = 1; n <= 4; ++n)
            if (_compareInput* in = block->mfps_GetWordInputRecord(n)) {
                const auto& s = saved.mC_Inputs[size_t(n - 1)];
                *in = {s[0], s[1], s[2]};
            }
    }
}

// Takes down both ends, the branches, the points and the division ratio of each wire, all by value
// and by id, so that a wire can be rebuilt even after its object was changed. It has to run before
// the first user function is dissolved. The first loop must finish over all wires before any
// points are copied, and the sub-wire offsets of a wire are calculated only after its own points
// are saved.
void CFBDDoc::mf_SnapshotWires()
{
    mC_SavedWires.clear();
    for (const auto& e : m_ConnectItems)
        e.value->mf_CalculateOffsetAfterSerialize();
    for (const auto& e : m_ConnectItems) {
        CZNTConnect* wire = e.value;
        _savedWire s;
        s.mi_Id = wire->mfi_GetId();
        s.mi_ParentId = wire->mfi_GetParentWireId();
        s.mC_SubWires = wire->mfC_GetSubWires();
        s.mC_Points = wire->mfp_GetPoints();
        s.mi_Ratio = wire->mfi_GetDivisionRatioValue();
        int pin = 0;
        wire->mf_GetFromWireInfo(s.mui_FromLetter, s.mui_FromNumber, pin);
        s.mi_FromPin = pin;
        s.mi_FromId = wire->mfi_GetFromId();
        wire->mf_GetToWireInfo(s.mui_ToLetter, s.mui_ToNumber, pin);
        s.mi_ToPin = pin;
        s.mi_ToId = wire->mfi_GetToId();
        // A pin holds a single wire id, though several wires may name it as their source. Only the
        // wire that the pin itself names is marked; otherwise each wire restored later would claim
        // the pin and the last one would win.
        const CZNTBlockItem* from = mfpC_GetBlockItem(s.mi_FromId);
        const CZNTPin* fromPin = from ? from->mfpC_GetPinObj(s.mi_FromPin) : nullptr;
        s.mb_FromPinHeld = fromPin && fromPin->mfi_GetRawWireId() == s.mi_Id ? 1 : 0;
        mC_SavedWires.push_back(std::move(s));
        wire->mf_CalculateOffsetForSubWires();
    }
}

// Wires and blocks are found by id, so mf_UpdateAfterForge has to put the taken-out ones back into
// the maps first. A wire that is not found is skipped. The target pin is always given its wire,
// the source pin only when it held this wire at the snapshot.
void CFBDDoc::mf_RestoreWires()
{
    for (const _savedWire& s : mC_SavedWires) {
        CZNTConnect* wire = mfpC_GetConnectObj(s.mi_Id);
        if (!wire)
            continue;
        wire->mf_SetParentWireId(s.mi_ParentId);
        wire->mf_SetFromPin(s.mui_FromLetter, s.mui_FromNumber, s.mi_FromPin);
        wire->mf_SetFromPinId(s.mi_FromId);
        wire->mf_SetToPin(s.mui_ToLetter, s.mui_ToNumber, s.mi_ToPin);
        wire->mf_SetToPinId(s.mi_ToId);
        if (s.mb_FromPinHeld)
            if (CZNTBlockItem* from = mfpC_GetBlockItem(s.mi_FromId))
                if (CZNTPin* pin = from->mfpC_GetPinObj(s.mi_FromPin))
                    pin->mf_SetPinConnect(s.mi_Id);
        if (CZNTBlockItem* to = mfpC_GetBlockItem(s.mi_ToId))
            if (CZNTPin* pin = to->mfpC_GetPinObj(s.mi_ToPin))
                pin->mf_SetPinConnect(s.mi_Id);
        wire->mf_ResetSubWires();
        for (int sub : s.mC_SubWires)
            wire->mf_AddSubWire(sub);
        wire->mfp_GetPoints() = s.mC_Points;
        wire->mf_SetDivisionRatio(s.mi_Ratio);
    }
    mC_SavedWires.clear();
    // Drawing waits until every saved wire has its ends, branches and points back, so no wire is
    // drawn against a neighbour that is still rewired.
    mb_BulkReroute = 1;
    for (const auto& e : m_ConnectItems)
        e.value->mf_Redraw();
    mb_BulkReroute = 0;
}

// ---------------------------------------------------------------- preparing

void CFBDDoc::mf_PutIntoUpdateList(CZNTConnect* wire)
{
    // Call this before the wire is changed, as the copy keeps its state of that moment. The copy
    // is marked as not taken out, which makes mf_UpdateAfterForge delete it instead of putting it
    // into the wire map; the live wire gets its old ends from the snapshot. The stamp tells which
    // function's pass made the copy.
    auto* copy = new CZNTConnect(DocRect(), this);
    copy->mf_Copy(wire);
    copy->mf_SetTakenOut(false);
    copy->mf_SetPassStamp(mi_PassStamp);
    mC_UpdateList.push_back(copy);
}

// The sheet id stands for the depth: functions on sheets 0, 3, 1 and 3 come out in the order 3, 3,
// 1, 0.
std::vector<CZNTBlockItem*> CFBDDoc::mf_CollectUserFuncs() const
{
    std::vector<CZNTBlockItem*> found;
    for (const auto& e : m_BlockItems)
        if (e.value->IsA() == kUserFunction)
            found.push_back(e.value);
    // Deepest sheets first; blocks of one sheet keep the map's order.
    std::stable_sort(found.begin(), found.end(),
                     [](const CZNTBlockItem* a, const CZNTBlockItem* b) { return a->mfi_GetWndId() > b->mfi_GetWndId(); });
    return found;
}

void CFBDDoc::mf_GenerateMapsForForge()
{
    // Nothing is drawn from the flattened diagram: the views keep their picture.
    for (CZNTViewServices* view : mf_GetViews())
        view->mf_HoldPicture(true);
    mf_DisplayUsedMemory();
    mf_SaveWordInputs();
    mb_Preparing = 1;
    // A deleted user function cannot come back into a diagram that code
    // generation takes apart and puts together again; the diagram ends as
    // it was, so no guard would see a change.
    for (CZNTViewServices* view : mf_GetViews())
        if (view->mfb_IsUserFuncInUndo())
            view->mf_ClearUndoBuffer();
    // From here on wires are changed, so the word inputs and the wires must both be saved by now.
    mf_SnapshotWires();
    // Each round works in three steps: rewire around all functions found, settle the wires left
    // pending, then take the blocks out. Taking out comes last because the rewiring still looks up
    // signals and neighbouring functions by id. The round removes every function it collected, and
    // the list is gathered anew until none is left.
    for (std::vector<CZNTBlockItem*> functions = mf_CollectUserFuncs(); !functions.empty();
         functions = mf_CollectUserFuncs()) {
        mC_PendingWires.clear();
        for (CZNTBlockItem* function : functions) {
            mf_ChangeBeforeGenCode(function->mfi_GetId(), int(function->mfui_GetDeviceNo()));
            // Each function gets a stamp of its own, by which mf_SortUpdateList later groups the
            // saved wires.
            ++mi_PassStamp;
        }
        // The list is moved out first, so a wire added to mC_PendingWires during these calls
        // cannot disturb the loop.
        for (CZNTConnect* wire : std::exchange(mC_PendingWires, {}))
            mf_DetectUserFuncWireThenDeleteAndUpdate(wire);
        for (CZNTBlockItem* function : functions) {
            // The signals are gathered before any is taken out, as mf_TakeOutBlock removes entries
            // from the very map this loop walks.
            std::vector<CZNTBlockItem*> pinSignals;
            for (const auto& e : m_BlockItems)
                if (e.value->mfb_IsSubFbdIoPin() && e.value->mfi_GetWndId() == int(function->mfui_GetDeviceNo()))
                    pinSignals.push_back(e.value);
            for (CZNTBlockItem* signal : pinSignals)
                mf_TakeOutBlock(signal);
            mf_TakeOutBlock(function);
        }
    }
    mi_PassStamp = 1;
    mf_WriteBackWordInputs();
}

// The block is not deleted: the update list keeps it until mf_UpdateAfterForge returns it to the
// map under the same id. The taken-out mark is what tells it from a copy that is to be deleted, so
// it must be set. Inserting at the front puts the block taken out last first in the list.
void CFBDDoc::mf_TakeOutBlock(CZNTBlockItem* block)
{
    // Its pins stay as they are: nothing reads them while it is out, and
    // the wire snapshots give them their wires back.
    block->mf_SetTakenOut(true);
    block->mf_SetMonitorMark(1);
    mC_UpdateList.insert(mC_UpdateList.begin(), block);
    m_BlockItems.RemoveKey(quint16(block->mfi_GetId()));
}

// Finds the block inside the sheet that stands for one pin of the user function. The result is
// null when the sheet is missing, the pin has no slot, the slot's block is gone or that block is
// not an input or output signal, so each caller has to check it.
CZNTBlockItem* CFBDDoc::mfpC_SlotSignal(int sheetId, int pin) const
{
    const CFBDWnd* sheet = mfpC_GetFBDWindow(sheetId);
    const int slot = sheet ? sheet->mfi_GetIoRectIdOfPin(pin) : -1;
    CZNTBlockItem* signal = slot == -1 ? nullptr : mfpC_GetBlockItem(slot);
    return signal && signal->mfb_IsSubFbdIoPin() ? signal : nullptr;
}

void CFBDDoc::mf_CheckUserFuncWire(CZNTConnect* outer)
{
    if (outer)
        mf_DetectUserFuncWireThenDeleteAndUpdate(outer);
}

// Goes over the pins of one user function. A pin with nothing outside loses the wires inside on
// its signal. A pin wired to a function with the same sheet number is first treated as a
// self-wire. Then each pin with a signal and a far block goes to mf_JoinThroughSlot, which also
// deals with the outer wire.
void CFBDDoc::mf_ChangeBeforeGenCode(int blockId, int number)
{
    CZNTBlockItem* function = mfpC_GetBlockItem(blockId);
    if (!function)
        return;
    for (int i = 0; i < function->mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = function->mfpC_GetPinObj(i);
        CZNTBlockItem* signal = mfpC_SlotSignal(number, i);
        int farId = -1;
        if (!function->mfb_GetConnectDeviceId(i, farId)) {
            // Nothing outside: the wires inside on the slot's signal go.
            if (signal)
                for (CZNTPin* p : signal->mfpC_GetPinArray())
                    if (p && p->mfi_GetRawWireId() != -1)
                        mf_DeleteAndSaveWire(p->mfi_GetRawWireId(), p->mfb_IsInputPin());
            continue;
        }
        CZNTBlockItem* far = mfpC_GetBlockItem(farId);
        const int farPin = function->mfi_GetConnectedPin(i);
        CZNTConnect* outer = mfpC_GetConnectObj(pin->mfi_GetRawWireId());
        if (outer && far && far->IsA() == kUserFunction && int(far->mfui_GetDeviceNo()) == number) {
            const CFBDWnd* sheet = mfpC_GetFBDWindow(number);
            if (!sheet || sheet->mfi_GetIoRectIdOfPin(i) == -1)
                continue;
            if (signal)
                mf_DissolveSelfWire(signal, outer);
        }
        if (!signal || !far)
            continue;
        // The outer wire is looked up again by id instead of reusing `outer`, since dissolving a
        // self-wire may have taken wires out in between.
        mf_JoinThroughSlot(signal, mfpC_GetConnectObj(pin->mfi_GetRawWireId()), far, farPin, pin->mfb_IsInputPin());
    }
}

// A wire from the user function back to itself: the wire inside on the
// slot's signal is moved to the outer wire's source.
void CFBDDoc::mf_DissolveSelfWire(CZNTBlockItem* signal, CZNTConnect* outer)
{
    CZNTPin* signalPin = signal->mfpC_GetPinObj(0);
    if (!signalPin)
        return;
    int innerFar = -1;
    CZNTConnect* inner = mfpC_GetConnectObj(signalPin->mfi_GetRawWireId());
    if (!signal->mfb_GetConnectDeviceId(0, innerFar) || !inner) {
        if (signalPin->mfi_GetRawWireId() != -1)
            mf_DeleteAndSaveWire(signalPin->mfi_GetRawWireId(), signalPin->mfb_IsInputPin());
        return;
    }
    // The signal's pin lets go of the wire and a copy is saved before the wire gets its new
    // source; saved later, the copy would hold the changed end.
    signalPin->mf_SetWireId();
    mf_PutIntoUpdateList(inner);
    inner->mf_ChangeWireInfo(outer->mfi_GetFromId(), outer->mfi_GetFromPinNum(), false);
    CZNTBlockItem* from = mfpC_GetBlockItem(outer->mfi_GetFromId());
    CZNTPin* fromPin = from ? from->mfpC_GetPinObj(outer->mfi_GetFromPinNum()) : nullptr;
    // With no parent, the outer wire starts at the source pin itself, so the inner wire takes its
    // place there and its own branches go. If the outer wire is a branch, or its source pin is not
    // found, the inner wire goes altogether. The branch ids are copied first because the deletions
    // may change the wire's own list.
    if (outer->mfi_GetParentWireId() == -1 && fromPin) {
        fromPin->mf_SetPinConnect(inner->mfi_GetId());
        const QList<int> subs = inner->mfC_GetSubWires();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            mf_DeleteAndSaveWire(*it, signalPin->mfb_IsInputPin());
    } else {
        mf_DeleteAndSaveWire(inner->mfi_GetId(), signalPin->mfb_IsInputPin());
    }
}

// Joins the wire inside on the slot's signal directly to the block outside
// (the source of an input, the consumer of an output); the outer wire goes.
void CFBDDoc::mf_JoinThroughSlot(CZNTBlockItem* signal, CZNTConnect* outer, CZNTBlockItem* far, int farPin, bool input)
{
    CZNTPin* signalPin = signal->mfpC_GetPinObj(0);
    CZNTConnect* inner = signalPin ? mfpC_GetConnectObj(signalPin->mfi_GetRawWireId()) : nullptr;
    // With no wire inside, there is nothing to join. The outer wire is handed on with the pending
    // list and then checked for removal.
    if (!inner) {
        if (outer) {
            mf_updateUserFuncWiresForForge(outer, mC_PendingWires);
            mf_CheckUserFuncWire(outer);
        }
        return;
    }
    signalPin->mf_SetWireId();
    mf_PutIntoUpdateList(inner);
    inner->mf_ChangeWireInfo(far->mfi_GetId(), farPin, true);
    bool connect = true;
    if (input) {
        // The source pin may name the inner wire only if the outer wire was alone there. If the
        // source also feeds a second block, the outer wire is a branch or has one, and the pin
        // keeps the wire it names. This is worked out before the call below, after which `outer`
        // must not be used.
        connect = outer && outer->mfi_GetParentWireId() == -1 && outer->mfC_GetSubWires().isEmpty();
        mf_CheckUserFuncWire(outer);
    } else {
        // An output may feed several blocks outside. Each branch of the outer wire is saved and
        // then moved to the block and pin inside that drive the inner wire, so that the other
        // consumers stay fed once the outer wire goes. This too has to come before the outer wire
        // is checked.
        if (outer)
            for (int id : outer->mfC_GetSubWires())
                if (CZNTConnect* branch = mfpC_GetConnectObj(id)) {
                    mf_PutIntoUpdateList(branch);
                    branch->mf_ChangeWireInfo(inner->mfi_GetFromId(), inner->mfi_GetFromPinNum(), true);
                    CZNTBlockItem* to = mfpC_GetBlockItem(branch->mfi_GetToId());
                    if (to && IsWordInput(to->mfpC_GetPinObj(branch->mfi_GetToPinNum())))
                        to->mf_WireConnected(branch->mfi_GetToPinNum());
                }
        mf_CheckUserFuncWire(outer);
    }
    CZNTPin* farEnd = far->mfpC_GetPinObj(farPin);
    if (connect && farEnd) {
        farEnd->mf_SetPinConnect(inner->mfi_GetId());
        if (!inner->mfC_GetSubWires().isEmpty())
            mf_updateUserFuncWiresForForge(inner, mC_PendingWires);
    }
    inner->mf_Redraw();
    // Only for an output is the far block the consumer; for an input it is the source and has no
    // word input to be told about.
    if (!input && IsWordInput(farEnd))
        far->mf_WireConnected(farPin);
}

// ---------------------------------------------------------------- restoring

void CFBDDoc::mf_SortUpdateList()
{
    const int lastStamp = mfr_ProgramData().mi_NextUserFuncId - 1;
    if (lastStamp <= 1)
        return;
    auto wires = std::stable_partition(mC_UpdateList.begin(), mC_UpdateList.end(),
                                       [](CZNTDrawObj* o) { return o->IsA() != TypeCode::Connect; });
    std::vector<CZNTDrawObj*> ordered(mC_UpdateList.begin(), wires);
    std::vector<CZNTDrawObj*> rest(wires, mC_UpdateList.end());
    // Within the wires the last pass comes first, and within a pass the newest: wires A, B and C
    // with stamps 1, 1 and 2 end up as C, B, A. Blocks stay ahead of all wires in their old order.
    // Stamps above `lastStamp` are not met here and fall to the loop below.
    for (int stamp = lastStamp; stamp >= 1; --stamp)
        for (auto it = rest.rbegin(); it != rest.rend(); ++it)
            if (static_cast<CZNTConnect*>(*it)->mfi_GetPassStamp() == stamp)
                ordered.push_back(*it);
    // Wires of no pass in range keep their place at the end.
    for (CZNTDrawObj* o : rest)
        if (std::find(ordered.begin(), ordered.end(), o) == ordered.end())
            ordered.push_back(o);
    mC_UpdateList = std::move(ordered);
}

void CFBDDoc::mf_UpdateAfterForge()
{
    // The whole diagram is back when this ends, whichever way: paint it.
    struct Release {
        CFBDDoc* doc;
        ~Release()
        {
            for (CZNTViewServices* view : doc->mf_GetViews())
                view->mf_HoldPicture(false);
        }
    } release{this};
    // The views are released on this way out too. The saved word inputs stay until the next
    // mf_SaveWordInputs clears them.
    if (mC_UpdateList.empty()) {
        mC_SavedWires.clear();
        mb_Preparing = 0;
        return;
    }
    mf_SortUpdateList();
    // Only objects that were taken out go back into the maps. The others are copies of wires, and
    // entering one would replace the live wire of that id.
    for (CZNTDrawObj* o : mC_UpdateList) {
        if (!o->mfb_IsTakenOut())
            continue;
        if (o->IsA() == TypeCode::Connect)
            m_ConnectItems.SetAt(quint16(o->mfi_GetId()), static_cast<CZNTConnect*>(o));
        else
            m_BlockItems.SetAt(quint16(o->mfi_GetId()), static_cast<CZNTBlockItem*>(o));
    }
    mf_RestoreWires();
    // The taken-out mark decides who owns the object: a marked one is in its map again and lives
    // on, an unmarked copy belongs to the list alone and is deleted. Clearing the list afterwards
    // drops pointers only.
    for (CZNTDrawObj* o : mC_UpdateList) {
        if (o->mfb_IsTakenOut())
            o->mf_SetTakenOut(false);
        else
            delete o;
    }
    mC_UpdateList.clear();
    mb_Preparing = 0;
    for (const auto& e : m_ConnectItems) {
        CZNTBlockItem* to = mfpC_GetBlockItem(e.value->mfi_GetToId());
        if (to && TellsWordWires(to->IsA()) && IsWordInput(to->mfpC_GetPinObj(e.value->mfi_GetToPinNum())))
            to->mf_WireConnected(e.value->mfi_GetToPinNum());
    }
    // Comes after the blocks were told of their wires, so the saved values prevail over whatever
    // those calls set in the records.
    mf_WriteBackWordInputs();
    mC_SavedInputs.clear();
}

// ---------------------------------------------------------------- monitoring

void CFBDDoc::mf_DeduceStatesForLeftOutBlockItems()
{
    // The ids are gathered first, so that the map is not being walked while states are set;
    // mf_DeduceStates looks each block up again and skips one that is gone.
    std::vector<int> functions;
    for (const auto& e : m_BlockItems)
        if (e.value->IsA() == kUserFunction)
            functions.push_back(e.value->mfi_GetId());
    for (int id : functions)
        mf_DeduceStates(id);
}

// For a user function the state of a pin is that of the block inside which drives the slot's
// signal. If that block is a user function as well, the call repeats one sheet deeper until it
// meets an ordinary block. A missing block, signal or inner wire gives 0, and so does a signal
// that leads back to the same function, which would otherwise recurse without end.
int CFBDDoc::mfi_GetIconState(CZNTBlockItem* block, int pin)
{
    if (!block)
        return 0;
    if (block->IsA() != kUserFunction)
        return block->mfi_GetIconState();
    CZNTBlockItem* signal = mfpC_SlotSignal(int(block->mfui_GetDeviceNo()), pin);
    int innerId = -1;
    if (!signal || !signal->mfb_GetConnectDeviceId(0, innerId) || innerId == block->mfi_GetId())
        return 0;
    return mfi_GetIconState(mfpC_GetBlockItem(innerId), signal->mfi_GetConnectedPin(0));
}

// Carries states across the border of one user function. For an input, the state of the source
// outside is set on the signal inside, or 0 when nothing is wired. For an output, the state found
// inside is set on the signal and then colours the wire outside.
void CFBDDoc::mf_DeduceStates(int blockId)
{
    CZNTBlockItem* function = mfpC_GetBlockItem(blockId);
    if (!function)
        return;
    const int sheet = int(function->mfui_GetDeviceNo());
    unsigned on = 0, off = 0, edit = 0;
    mf_GetWireClrInfo(on, off, edit);
    for (int i = 0; i < function->mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = function->mfpC_GetPinObj(i);
        CZNTBlockItem* signal = mfpC_SlotSignal(sheet, i);
        int farId = -1;
        const bool leads = function->mfb_GetConnectDeviceId(i, farId);
        if (pin->mfb_IsInputPin()) {
            int state = 0;
            if (leads) {
                CZNTBlockItem* source = mfpC_GetBlockItem(farId);
                // The flag is up only while the far pin is asked for, and is lowered before the
                // state is read, so that other wires asked on the way do not see it.
                tl_SelfConnection = source == function ? 1 : 0;
                const int farPin = function->mfi_GetConnectedPin(i);
                tl_SelfConnection = 0;
                state = mfi_GetIconState(source, farPin);
            }
            if (signal)
                signal->mf_SetIconState(state);
            continue;
        }
        if (!signal)
            continue;
        int state = 0;
        int innerId = -1;
        const bool inside = signal->mfb_GetConnectDeviceId(0, innerId);
        if (inside) {
            state = mfi_GetIconState(mfpC_GetBlockItem(innerId), signal->mfi_GetConnectedPin(0));
            // State 2 from inside is not taken as it stands: the block outside on this pin decides
            // instead, or 0 if there is none.
            if (state == 2)
                state = leads ? mfi_GetIconState(mfpC_GetBlockItem(farId), function->mfi_GetConnectedPin(i)) : 0;
        }
        signal->mf_SetIconState(state);
        CZNTConnect* wire = mfpC_GetConnectObj(pin->mfi_GetRawWireId());
        if (!wire)
            continue;
        CZNTBlockItem* from = mfpC_GetBlockItem(wire->mfi_GetFromId());
        const CZNTPin* fromPin = from ? from->mfpC_GetPinObj(wire->mfi_GetFromPinNum()) : nullptr;
        // Only a wire that starts at a bit output is coloured by state; others keep their colour.
        if (!fromPin || fromPin->mfi_GetPinType() != PIN_BIT_OUT)
            continue;
        // Without a wire inside the colour is `off`, whatever the state. Otherwise 1 gives `on`
        // and 0 gives `off`; another state, such as a 2 that the outside block confirmed, gives
        // `edit` in edit mode and `off` elsewhere.
        const unsigned colour = !inside ? off : state == 1 ? on : state == 0 ? off : (mfb_IsEditMode() ? edit : off);
        wire->mf_SetColor(colour);
    }
}

/*
 * Keeps the editable design behind one output: the items themselves, the circuit they form, the
 * chain of functions leading to the output, and the conditions and signals that drive the chain
 * inputs. Choosing an output clears the old design, tracks the chain and imports the sources of
 * its open ends from the document on demand. The maps refer to items by raw pointer while the set
 * owns them, so references have to be dropped before an item is deleted. Drives are stored under
 * keys that combine chain input and slot, and editing methods keep these keys and the pin
 * connections in step. At the end MakeSpecialSigInfo compares the imported special signals with
 * the current ones and records the differences.
 */
#include "wizard/model/blockset.h"

#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/iorect.h"
#include "platform/messageservice.h"
#include "platform/strings.h"
#include "wizard/model/specialsig.h"
#include "wizard/model/wizfactory.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizservices.h"
#include "wizard/model/wizsig.h"

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::wizard::AbortWizard;
using kal::wizard::IsWizardAborted;

namespace {

// A drive key is kSlots * n + slot, where n is the chain input. Key 6, for example, is slot 2 of
// input 1. A signal that feeds the chain input without a condition uses slot 0.
constexpr int kSlots = 4;
constexpr int kBoolKind = 2002;
constexpr int kContinuousOn = 1;

// The lowest byte is red, as in a Windows COLORREF: 0x00804020 becomes red 32, green 64, blue 128.
QColor FromColorRef(unsigned c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Compares device code and number, not pointers, because a pin names its partner by device. An
// open pin refers to nothing.
bool RefersTo(const CWizPin* pin, const CWizBlockItem* item)
{
    unsigned code = 0, number = 0;
    return pin->GetConnectedDevice(code, number) && code == item->GetDeviceCode()
        && number == item->GetDeviceNumber();
}

} // namespace

CWizBlockSet::CWizBlockSet() : m_Circuit(this), m_Chain(this) {}

CWizBlockSet::~CWizBlockSet()
{
    DeleteAllItems();
}

bool CWizBlockSet::IsTerminal(const CWizBlockItem* item)
{
    const unsigned c = item->GetDeviceCode();
    return item->IsSignal() && (c == 'I' || c == 'J' || c == 'O' || c == 'P');
}

// Accepts null, which the Note methods rely on when a pin has no source.
bool CWizBlockSet::IsSpecial(const CWizBlockItem* item)
{
    return item && (item->GetDeviceCode() == 'M' || item->GetDeviceCode() == 'K');
}

// ---- creation and import

void CWizBlockSet::SetDocument(CFBDDoc* doc)
{
    m_Doc = doc;
    if (!doc)
        return;
    unsigned on = 0, off = 0, edit = 0;
    doc->mf_GetWireClrInfo(on, off, edit);
    // The document returns the colors as on, off, edit, while the circuit takes them in the
    // reverse order.
    m_Circuit.SetWireColors(FromColorRef(edit), FromColorRef(off), FromColorRef(on));
    m_Circuit.SetBkColor(FromColorRef(doc->mfui_GetBaseColor()));
    ImportIoRects();
}

// Needs m_Doc to be set. An abort in the middle leaves the rectangles read so far in place.
void CWizBlockSet::ImportIoRects()
{
    for (CZNTFbdIoRect* rect : m_Doc->mf_GetIoRects(0)) {
        if (IsWizardAborted())
            return;
        auto* sig = new CWizSig;
        sig->SetIdMap(this);
        sig->ImportIoRect(rect, m_Doc);
        const unsigned code = rect->mfui_GetLetter();
        if (code == 'I' || code == 'J')
            m_InputTerminals.AddItem(sig);
        else if (code == 'O' || code == 'P')
            m_OutputTerminals.AddItem(sig);
        // A signal for the same device may already be in the set. References to the old object are
        // dropped first, then its entry, and only then is it deleted, since the maps hold raw
        // pointers.
        if (CWizBlockItem* old = FindSameItem(sig); old && old != sig) {
            ForgetItem(old);
            RemoveItem(old);
            delete old;
        }
        AddItem(sig);
    }
}

CWizBlockItemMap* CWizBlockSet::GetTerminalMap(int kind)
{
    return kind == 0 ? &m_InputTerminals : kind == 1 ? &m_OutputTerminals : nullptr;
}

CWizBlockItem* CWizBlockSet::CreateItem(int kind)
{
    CWizBlockItem* item = CreateItemOfKind(kind);
    if (!item)
        return nullptr;
    item->SetIdMap(this);
    item->InitNewItem(m_Doc);
    AddItem(item);
    return item;
}

CWizBlockItem* CWizBlockSet::CreateCircuitItem(int kind)
{
    CWizBlockItem* item = CreateItem(kind);
    if (item) {
        m_Circuit.InsertItem(item);
        // Makes SetOutputItem ask the user before this design is thrown away.
        m_Modified = true;
    }
    return item;
}

// Items are imported lazily: the set is searched first and the document only if that fails.
// Returns null if there is no document, no such block, or no item kind for the block's type.
CWizBlockItem* CWizBlockSet::GetDeviceItem(unsigned code, unsigned number)
{
    if (CWizBlockItem* item = FindItem(code, number))
        return item;
    CZNTBlockItem* block = m_Doc ? m_Doc->mfpC_GetBlockItem(code, number) : nullptr;
    return block ? ImportBlock(block) : nullptr;
}

CWizBlockItem* CWizBlockSet::ImportBlock(CZNTBlockItem* block)
{
    unsigned code = 0, number = 0;
    block->mf_GetDeviceInfo(code, number);
    // Callers can pass a block directly, so the lookup is repeated here to keep one item per
    // device.
    if (CWizBlockItem* item = FindItem(code, number))
        return item;
    CWizBlockItem* item = CreateItemForBlockType(int(block->IsA()));
    if (!item)
        return nullptr;
    item->SetIdMap(this);
    item->ImportBlockItem(block, m_Doc);
    AddItem(item);
    return item;
}

// Null means either an open pin or a connected device that can't be turned into an item. Callers
// tell the two apart with IsConnected and abort the wizard in the second case.
CWizBlockItem* CWizBlockSet::GetPinSource(const CWizPin* pin)
{
    unsigned code = 0, number = 0;
    if (!pin || !pin->GetConnectedDevice(code, number))
        return nullptr;
    return GetDeviceItem(code, number);
}

// Follows the circuit first and imports only what it lacks. Whichever way the source was found, it
// ends up in both the circuit and the set, and the set is what deletes it later.
CWizBlockItem* CWizBlockSet::GetConnectedItem(const CWizPin* pin)
{
    CWizBlockItem* found = m_Circuit.FindPinConnected(pin);
    if (!found) {
        found = GetPinSource(pin);
        if (found)
            m_Circuit.InsertItem(found);
    }
    if (found && FindSameItem(found) != found)
        AddItem(found);
    return found;
}

// Both ends of the range are included, so 0 to 3 gives the drives of chain input 0. The result is
// a copy of the entries, and changing it leaves the design alone.
std::map<int, CWizBlockItem*> CWizBlockSet::DriveItems(int from, int to) const
{
    std::map<int, CWizBlockItem*> items;
    for (const auto& [key, item] : m_Drives) {
        if (key >= from && key <= to)
            items[key] = item;
    }
    return items;
}

// ---- the output

bool CWizBlockSet::SetOutputItem(CWizBlockItem* item)
{
    CWizBlockItem* old = m_Circuit.GetOutputItem();
    if (item == old)
        return true;
    if (m_Modified) {
        if (kal::platform::ShowMessage(24665, MessageIcon::Warning, MessageButtons::YesNo) != kal::platform::IdYes)
            return false;
        m_Modified = false;
    }
    if (old) {
        // The old output is unhooked before ClearDesign, because it can be a terminal that
        // survives in the set and would otherwise keep a link to a deleted item.
        if (CWizPin* pin = old->GetPinObj(old->GetInputPinNo()); pin && pin->Disconnect())
            old->SetChanged();
    }
    ClearDesign();
    m_Circuit.SetOutputItem(item);
    if (item)
        RebuildFromOutput();
    return true;
}

// Terminals stay in the set (the terminal maps list them); everything else
// of the old circuit goes.
void CWizBlockSet::ClearDesign()
{
    // The maps are emptied before the loop below deletes the items they point to.
    m_Chain.Clear();
    m_Drives.clear();
    m_Conditions.clear();
    m_ImportedSpecialDrives.clear();
    m_SpecialDrives.clear();
    m_ImportedSpecialInputs.clear();
    m_SpecialInputs.clear();
    m_Baseline.RemoveAll();
    m_Circuit.ClearLayout();
    for (CWizBlockItem* item : m_Circuit.Items()) {
        m_Circuit.RemoveItem(item);
        if (IsTerminal(item) || item->IsIOSignal())
            continue;
        RemoveItem(item);
        delete item;
    }
    m_Circuit.SetOutputItem(nullptr);
}

// The order matters: Track finds the chain inputs, AttachChainInputs imports their sources, and
// only then is the baseline collected, because attaching can add imported items and mark others as
// changed. Items that are neither changed nor imported stay out of the baseline.
void CWizBlockSet::RebuildFromOutput()
{
    m_Chain.Clear();
    m_Drives.clear();
    m_Conditions.clear();
    m_Circuit.ClearLayout();
    m_Baseline.RemoveAll();
    m_Chain.Track(m_Circuit.GetOutputItem());
    AttachChainInputs();
    m_Circuit.CollectByFlag(CWizBlockItem::Changed, &m_Baseline);
    m_Circuit.CollectByFlag(CWizBlockItem::Imported, &m_Baseline);
}

void CWizBlockSet::AttachChainInputs()
{
    for (int i = 0; i < m_Chain.GetNoOfInputs() && !IsWizardAborted(); ++i) {
        CWizBlockItem* item = nullptr;
        int pinNo = -1;
        m_Chain.GetInput(i, item, pinNo);
        CWizPin* pin = item->GetPinObj(pinNo);
        CWizBlockItem* source = GetConnectedItem(pin);
        // An open input is fine and is skipped, but a connected one whose source can't be found
        // means the document can't be represented, so the wizard stops.
        if (!source) {
            if (pin->IsConnected())
                AbortWizard(false);
            continue;
        }
        if (source->IsChainSource()) {
            AttachCondition(i, source);
            continue;
        }
        // Noted before SetDrive, since a refused drive is disconnected and the id is read from the
        // pin. A refused special signal thus stays on record, and MakeSpecialSigInfo can mark it
        // for removal.
        NoteImportedSpecialDrive(kSlots * i, source, pin);
        if (!SetDrive(kSlots * i, source) && pin->Disconnect())
            item->SetChanged();
    }
}

// Turns the inputs of a condition into drives of chain input n. The key advances on open bit
// inputs too, so each signal keeps its slot, but it skips pins of other types. As other methods
// use the slot directly as a pin index, the bit inputs must be the first pins of the condition.
void CWizBlockSet::AttachCondition(int n, CWizBlockItem* condition)
{
    m_Conditions[n] = condition;
    // An item can't be both a condition and a drive. The range 0 to -1 covers every key; if the
    // item is found, its drive entries under inputs 0 and 1 are given up and the condition role
    // wins.
    if (IsDriveSignal(condition, 0, -1)) {
        kal::platform::ShowMessage(24705, MessageIcon::None, MessageButtons::Ok);
        RemoveDriveSignal(condition, 0);
        RemoveDriveSignal(condition, 1);
    }
    int key = kSlots * n;
    for (int i = 0; i < condition->GetNoOfPins() && !IsWizardAborted(); ++i) {
        CWizPin* own = condition->GetPinObj(i);
        if (own->GetPinType() != CWizPin::BitIn)
            continue;
        CWizPin* pin = own;
        CWizBlockItem* source = GetConnectedItem(pin);
        // A pulse in front of the condition is looked through.
        if (source && source->IsEdgeItem()) {
            // From here pin is the input of the pulse while own remains the pin of the condition.
            // The drive recorded is the signal behind the pulse, but a refused drive is cut at the
            // condition.
            source->GetChainInputPin(&pin);
            source = pin ? GetConnectedItem(pin) : nullptr;
        }
        if (source) {
            NoteImportedSpecialDrive(key, source, pin);
            if (!SetDrive(key, source) && own->Disconnect())
                condition->SetChanged();
        } else if (pin && pin->IsConnected()) {
            AbortWizard(false);
        }
        ++key;
    }
}

// Refuses a signal that is the condition of the other one of the first two chain inputs, or that
// already drives input n. The same signal may drive two different inputs. False means the caller
// must not leave the wire in place.
bool CWizBlockSet::SetDrive(int key, CWizBlockItem* item)
{
    const int n = key / kSlots;
    for (int i = 0; i < 2; ++i) {
        if (i != n && GetCondition(i) == item) {
            kal::platform::ShowMessage(24705, MessageIcon::None, MessageButtons::Ok);
            return false;
        }
    }
    if (IsDriveSignal(item, kSlots * n, kSlots * n + kSlots - 1)) {
        const CWizBlockItem* condition = GetCondition(n);
        QString text = kal::platform::LoadString(24714);
        // Each replace fills the first placeholder still left, so the signal's name has to go in
        // before the condition's.
        text.replace(text.indexOf(QLatin1String("%s")), 2, item->GetDeviceName());
        text.replace(text.indexOf(QLatin1String("%s")), 2, condition ? condition->GetDeviceName() : QString());
        kal::platform::ShowMessageText(text, MessageIcon::None, MessageButtons::Ok);
        return false;
    }
    // A key that is taken keeps its driver; it has to be freed before another signal can use it.
    if (auto it = m_Drives.find(key); it != m_Drives.end())
        return it->second == item;
    m_Drives[key] = item;
    m_Circuit.InsertItem(item);
    return true;
}

// A value of -1 for the upper end means no upper limit.
bool CWizBlockSet::IsDriveSignal(const CWizBlockItem* item, int from, int to) const
{
    for (const auto& [key, driver] : m_Drives) {
        if (driver == item && from <= key && (to == -1 || key <= to))
            return true;
    }
    return false;
}

CWizBlockItem* CWizBlockSet::GetCondition(int n) const
{
    // Uses find because operator[] would add an empty entry for n.
    auto it = m_Conditions.find(n);
    return it == m_Conditions.end() ? nullptr : it->second;
}

// False only if there is no condition and slot 0 holds the always-on signal. An input with no
// drive yet therefore counts as dependent.
bool CWizBlockSet::IsDependent(int n) const
{
    if (GetCondition(n))
        return true;
    auto it = m_Drives.find(kSlots * n);
    return !(it != m_Drives.end() && it->second->GetSpecialSigNo() == kContinuousOn);
}

bool CWizBlockSet::HasBoolCondition(int n) const
{
    const CWizBlockItem* condition = GetCondition(n);
    return condition && condition->IsChainSource();
}

// Gives 0 slots for an always-on input, 4 behind a condition, and 1 for a signal that feeds the
// chain input directly. An n past the end of the chain without a condition gives 0.
int CWizBlockSet::GetNoOfDriveSlots(int n) const
{
    if (!IsDependent(n))
        return 0;
    if (HasBoolCondition(n))
        return kSlots;
    return n < m_Chain.GetNoOfInputs() ? 1 : 0;
}

// Does nothing if the input already has a condition. An always-on signal is dropped, since it
// would make the condition pointless, while an ordinary signal keeps slot 0 and moves behind the
// condition. For n = 1, the drive at key 4 ends up on pin 0 of the new condition.
void CWizBlockSet::AddCondition(int n)
{
    if (GetCondition(n))
        return;
    CWizBlockItem* condition = CreateCircuitItem(kBoolKind);
    if (!condition)
        return;
    m_Conditions[n] = condition;
    auto it = m_Drives.find(kSlots * n);
    if (it != m_Drives.end() && it->second->GetSpecialSigNo() == kContinuousOn) {
        CWizBlockItem* always = it->second;
        m_Drives.erase(it);
        m_SpecialDrives.erase(kSlots * n);
        RemoveIfUnreferenced(always);
    }
    WireCondition(n);
}

// Connects the condition to the chain input and each stored drive to the pin with its slot number.
// Also returns true when there was nothing to wire.
bool CWizBlockSet::WireCondition(int n)
{
    CWizBlockItem* condition = GetCondition(n);
    CWizBlockItem* item = nullptr;
    int pin = -1;
    if (!condition || !m_Chain.GetInput(n, item, pin))
        return true;
    item->Connect(pin, condition, condition->GetOutputPinIndex());
    for (int s = 0; s < kSlots; ++s) {
        auto it = m_Drives.find(kSlots * n + s);
        if (it != m_Drives.end())
            it->second->Connect(it->second->GetOutputPinIndex(), condition, s);
    }
    return true;
}

// Replaces whatever feeds chain input n by the always-on signal at slot 0. The existing special
// signal is reused if the set has one.
void CWizBlockSet::SetAlwaysActive(int n)
{
    CWizBlockItem* item = nullptr;
    int pinNo = -1;
    if (!IsDependent(n) || !m_Chain.GetInput(n, item, pinNo))
        return;
    // Remembered now, because after the rewiring below the pin no longer leads to it.
    CWizBlockItem* feeder = FindPinConnected(item->GetPinObj(pinNo));
    if (feeder) {
        if (CWizPin* out = feeder->GetPinObj(feeder->GetOutputPinIndex()); out && out->Disconnect())
            feeder->SetChanged();
    }
    for (int s = 0; s < kSlots; ++s)
        m_Drives.erase(kSlots * n + s);
    CWizBlockItem* always = FindSpecialSig(kContinuousOn);
    if (!always) {
        auto* sig = new CWizSig;
        sig->SetIdMap(this);
        sig->SetSpecialSig(kContinuousOn, m_Doc);
        always = sig;
    }
    AddItem(always);
    always->Connect(always->GetOutputPinIndex(), item, pinNo);
    m_Drives[kSlots * n] = always;
    m_SpecialDrives[kSlots * n] = always;
    m_Circuit.InsertItem(always);
    if (feeder)
        RemoveIfUnreferenced(feeder);
}

bool CWizBlockSet::AddDriveSignal(CWizBlockItem* item, int n)
{
    return AddDriveSignalVia(item, nullptr, n);
}

// With a substitute (a pulse whose input is the chosen signal), the chosen
// signal holds the key and the substitute is wired to the input.
bool CWizBlockSet::AddDriveSignalVia(CWizBlockItem* item, CWizBlockItem* substitute, int n)
{
    // A signal that already drives this input is reported as success and nothing changes.
    if (IsDriveSignal(item, kSlots * n, kSlots * n + kSlots - 1))
        return true;
    CWizBlockItem* target = nullptr;
    int pin = -1, key = -1;
    if (HasBoolCondition(n)) {
        target = GetCondition(n);
        // Takes the lowest free slot. With n = 1 and keys 4 and 6 taken, the signal gets key 5 and
        // goes to pin 1 of the condition.
        for (int s = 0; s < kSlots && key < 0; ++s) {
            if (!m_Drives.count(kSlots * n + s))
                key = kSlots * n + s;
        }
        if (key < 0)
            return false; // every slot is taken
        pin = key % kSlots;
    } else {
        key = kSlots * n;
        if (m_Drives.count(key) || !m_Chain.GetInput(n, target, pin))
            return false;
    }
    const bool ok = SetDrive(key, item);
    if (!substitute)
        NoteSpecialDrive(key, item);
    if (ok) {
        // InsertItem may return an item other than the substitute passed in, so the wire is made
        // from the item that the circuit really holds.
        CWizBlockItem* wired = substitute ? m_Circuit.InsertItem(substitute) : item;
        if (wired)
            wired->Connect(wired->GetOutputPinIndex(), target, pin);
        m_Circuit.ClearLayout();
    }
    return true;
}

bool CWizBlockSet::RemoveDriveSignal(CWizBlockItem* item, int n)
{
    bool removed = false;
    for (int key = kSlots * n; key < kSlots * n + kSlots; ++key) {
        auto it = m_Drives.find(key);
        if (it != m_Drives.end() && it->second == item)
            removed = RemoveDriveKey(key) || removed;
    }
    return removed;
}

// Erasing the key first keeps a nested DeleteItem from finding it again. For a signal that feeds
// the chain directly, GetConditionPin fails and only the key goes.
bool CWizBlockSet::RemoveDriveKey(int key)
{
    m_Drives.erase(key);
    CWizBlockItem* condition = nullptr;
    int pinNo = -1;
    if (GetConditionPin(key, condition, pinNo)) {
        CWizPin* pin = condition->GetPinObj(pinNo);
        // Looked up before the pin is disconnected. It can be a pulse in front of the pin and not
        // the signal stored under the key.
        CWizBlockItem* source = FindPinConnected(pin);
        if (pin->Disconnect())
            condition->SetChanged();
        if (source) {
            if (CWizPin* out = source->GetPinObj(source->GetOutputPinIndex()); out && out->Disconnect())
                source->SetChanged();
            RemoveIfUnreferenced(source);
        }
    }
    return true;
}

// Leaves condition and pin untouched when it returns false, which includes a condition pin that
// exists but is open.
bool CWizBlockSet::GetConditionPin(int key, CWizBlockItem*& condition, int& pin) const
{
    CWizBlockItem* c = GetCondition(key / kSlots);
    const CWizPin* p = c ? c->GetPinObj(key % kSlots) : nullptr;
    if (!p || !p->IsConnected())
        return false;
    condition = c;
    pin = key % kSlots;
    return true;
}

// Drops only the entries for input n; wires are not cut and items are not deleted.
void CWizBlockSet::RemoveChainInput(int n)
{
    m_Conditions.erase(n);
    for (int s = 0; s < kSlots; ++s)
        m_Drives.erase(kSlots * n + s);
}

bool CWizBlockSet::RemoveCondition(const CWizBlockItem* item)
{
    for (auto it = m_Conditions.begin(); it != m_Conditions.end(); ++it) {
        if (it->second == item) {
            m_Conditions.erase(it);
            return true;
        }
    }
    return false;
}

// A condition takes precedence over the drive in slot 0, because behind a condition that drive
// feeds the condition and not the chain. Inputs with neither are left as they are.
bool CWizBlockSet::ReconnectChainInputs()
{
    for (int n = 0; n < m_Chain.GetNoOfInputs(); ++n) {
        CWizBlockItem* item = nullptr;
        int pin = -1;
        m_Chain.GetInput(n, item, pin);
        CWizBlockItem* feeder = GetCondition(n);
        if (!feeder) {
            auto it = m_Drives.find(kSlots * n);
            feeder = it == m_Drives.end() ? nullptr : it->second;
        }
        if (feeder)
            feeder->Connect(feeder->GetOutputPinIndex(), item, pin);
    }
    return true;
}

// The arrangement holds copies, so each is matched to the set's own item by FindSameItem and only
// its connections are taken over. New wiring changes which pins are the chain's inputs, so the
// chain is tracked again before conditions and drives are attached to them by number.
bool CWizBlockSet::ApplyArrangement(CWizBlockItemMap* arrangement)
{
    for (CWizBlockItem* item : arrangement->Items()) {
        if (CWizBlockItem* mine = FindSameItem(item))
            mine->CopyConnections(item);
    }
    m_Circuit.ClearLayout();
    m_Chain.Track(m_Circuit.GetOutputItem());
    return ReconnectChainInputs();
}

// ---- removing

bool CWizBlockSet::RemoveIfUnreferenced(CWizBlockItem* item)
{
    for (CWizBlockItem* other : m_Circuit.Items()) {
        if (other == item)
            continue;
        for (int i = 0; i < other->GetNoOfPins(); ++i) {
            const CWizPin* pin = other->GetPinObj(i);
            const int type = pin->GetPinType();
            if ((type != CWizPin::BitIn && type != CWizPin::BitIn2 && type != CWizPin::WordIn) || !RefersTo(pin, item))
                continue;
            const int out = type == CWizPin::WordIn ? item->GetWordOutputPinNo() : item->GetOutputPinIndex();
            if (const CWizPin* own = item->GetPinObj(out); own && !own->IsConnected())
                item->Connect(out, other, i);
            return false;
        }
    }
    return DeleteItem(item);
}

// Takes the item out of the chain, the conditions and the drives of inputs 0 and 1 before it
// decides on deletion. False can therefore come back after the design has already changed.
bool CWizBlockSet::DeleteItem(CWizBlockItem* item)
{
    if (m_Chain.Contains(item)) {
        m_Chain.Remove(item);
        m_Modified = true;
    }
    if (RemoveCondition(item))
        m_Modified = true;
    if (RemoveDriveSignal(item, 0))
        m_Modified = true;
    if (RemoveDriveSignal(item, 1))
        m_Modified = true;
    if (item == m_Circuit.GetOutputItem())
        return false;
    m_Circuit.ClearLayout();
    m_Circuit.DeleteItem(item);
    // An item in the baseline is not taken out of the circuit by this step.
    if (m_Circuit.FindSameItem(item) == item && m_Baseline.FindSameItem(item) != item)
        m_Circuit.RemoveItem(item);
    m_SpecialInputs.erase(item);
    // Terminals stay in the set: the terminal maps list them.
    if (item->IsIOSignal() || IsTerminal(item)) {
        item->DisconnectAll();
        return true;
    }
    if (item->IsMarkedDeleted())
        return false;
    if (item->IsNotDiagramItem()) {
        ForgetItem(item);
        m_Circuit.RemoveItem(item);
    }
    return CWizBlockItemMap::DeleteItem(item);
}

// Drops every reference of the set's maps to an item about to be deleted.
void CWizBlockSet::ForgetItem(const CWizBlockItem* item)
{
    auto dropValues = [item](std::map<int, CWizBlockItem*>& map) {
        for (auto it = map.begin(); it != map.end();)
            it = it->second == item ? map.erase(it) : std::next(it);
    };
    dropValues(m_Conditions);
    dropValues(m_Drives);
    dropValues(m_SpecialDrives);
    m_ImportedSpecialInputs.erase(const_cast<CWizBlockItem*>(item));
    m_SpecialInputs.erase(const_cast<CWizBlockItem*>(item));
    for (auto it = m_SpecialInputs.begin(); it != m_SpecialInputs.end();)
        it = it->second == item ? m_SpecialInputs.erase(it) : std::next(it);
    m_Baseline.RemoveItem(const_cast<CWizBlockItem*>(item));
    // The terminal map finds items by sameness, so the pointer is compared as well. When
    // ImportIoRects replaces a signal, the map may already hold the new object for the same
    // device, and that one must stay.
    if (m_InputTerminals.FindSameItem(item) == item)
        m_InputTerminals.RemoveItem(const_cast<CWizBlockItem*>(item));
    if (m_OutputTerminals.FindSameItem(item) == item)
        m_OutputTerminals.RemoveItem(const_cast<CWizBlockItem*>(item));
}

// Every map that only refers to items is emptied first; the base class then deletes the items.
void CWizBlockSet::DeleteAllItems()
{
    m_Circuit.ClearLayout();
    m_Circuit.SetOutputItem(nullptr);
    m_Circuit.RemoveAll();
    m_Chain.Clear();
    m_Conditions.clear();
    m_Drives.clear();
    m_ImportedSpecialDrives.clear();
    m_SpecialDrives.clear();
    m_ImportedSpecialInputs.clear();
    m_SpecialInputs.clear();
    m_InputTerminals.RemoveAll();
    m_OutputTerminals.RemoveAll();
    m_Baseline.RemoveAll();
    CWizBlockItemMap::DeleteAllItems();
}

// The circuit, the chain, the conditions and the terminal maps are emptied whatever flag is
// passed. Items with another flag survive in the set only.
void CWizBlockSet::DeleteItemsByFlag(int flag)
{
    m_Conditions.clear();
    m_InputTerminals.RemoveAll();
    m_OutputTerminals.RemoveAll();
    m_Chain.Clear();
    m_Circuit.ClearLayout();
    m_Circuit.SetOutputItem(nullptr);
    m_Circuit.RemoveAll();
    for (CWizBlockItem* item : Items()) {
        if (item->GetOperationFlag() != flag)
            continue;
        ForgetItem(item);
        DeleteEntry(item);
    }
}

// ---- special signals

void CWizBlockSet::NoteImportedSpecialDrive(int key, const CWizBlockItem* source, const CWizPin* pin)
{
    if (IsSpecial(source) && pin && pin->GetConnectedId() != -1)
        m_ImportedSpecialDrives[key] = pin->GetConnectedId();
}

void CWizBlockSet::NoteImportedSpecialInput(CWizBlockItem* item, const CWizBlockItem* source, const CWizPin* pin)
{
    if (IsSpecial(source) && pin && pin->GetConnectedId() != -1)
        m_ImportedSpecialInputs[item] = pin->GetConnectedId();
}

// An ordinary signal clears the key, so that a special signal noted there earlier is not reported
// later.
void CWizBlockSet::NoteSpecialDrive(int key, CWizBlockItem* item)
{
    if (IsSpecial(item))
        m_SpecialDrives[key] = item;
    else
        m_SpecialDrives.erase(key);
}

void CWizBlockSet::SetSpecialSigDrive(CWizBlockItem* item, CWizBlockItem* signal)
{
    if (IsSpecial(signal))
        m_SpecialInputs[item] = signal;
    else
        m_SpecialInputs.erase(item);
}

// The item and pin a drive key's signal feeds: the chain input, or, behind a
// condition, the pin reached walking upstream from the condition's slot.
bool CWizBlockSet::GetDriveTarget(int key, CWizBlockItem*& item, int& pin) const
{
    const int n = key / kSlots;
    CWizBlockItem* condition = GetCondition(n);
    if (!condition)
        return m_Chain.GetInput(n, item, pin);
    auto drive = m_Drives.find(key);
    CWizBlockItem* current = condition;
    int currentPin = key % kSlots;
    // The limit ends the walk if the wiring forms a loop.
    for (int guard = 0; guard < GetCount() + 1; ++guard) {
        CWizBlockItem* source = FindPinConnected(current->GetPinObj(currentPin));
        if (!source)
            return false;
        if (drive != m_Drives.end() && source == drive->second) {
            item = current;
            pin = currentPin;
            return true;
        }
        current = source;
        currentPin = source->GetInputPinNo();
        if (currentPin < 0)
            return false;
    }
    return false;
}

// Keeps one record per document id, so several uses of the same signal collect in the same record.
// Returns null if the document no longer has the block.
CWizSpecialSigInfo* CWizBlockSet::RecordFor(CWizSpecialSigMap& out, int id)
{
    auto it = out.find(id);
    if (it != out.end())
        return it->second.get();
    const CZNTBlockItem* block = m_Doc ? m_Doc->mfpC_GetBlockItem(id) : nullptr;
    if (!block)
        return nullptr;
    return (out[id] = std::make_unique<CWizSpecialSigInfo>(block)).get();
}

// Imported signals come first, and they are matched against the current design: still in use adds
// a connection, otherwise the record is checked for removal. The later passes add signals set in
// the wizard and look into the records made here, so the order of the passes must stay.
void CWizBlockSet::MakeSpecialSigInfo(CWizSpecialSigMap& out)
{
    // Special signals the document had on drive keys.
    for (const auto& [key, id] : m_ImportedSpecialDrives) {
        CWizSpecialSigInfo* record = RecordFor(out, id);
        if (!record)
            continue;
        auto drive = m_Drives.find(key);
        CWizBlockItem* item = nullptr;
        int pin = -1;
        if (drive != m_Drives.end() && record->IsSameSignal(drive->second) && GetDriveTarget(key, item, pin)) {
            // A new or changed target means its link to the signal may have to be written again,
            // so the record is checked for modification.
            const int flag = item->GetOperationFlag();
            if (flag == CWizBlockItem::New || flag == CWizBlockItem::Changed)
                record->CheckModify();
            record->AddConnection(item, pin);
        } else {
            record->CheckRemove();
        }
    }
    // ... and on second bit inputs.
    for (const auto& [item, id] : m_ImportedSpecialInputs) {
        CWizSpecialSigInfo* record = RecordFor(out, id);
        if (!record)
            continue;
        if (item->GetOperationFlag() == CWizBlockItem::Delete) {
            record->CheckRemove();
            continue;
        }
        for (int i = 0; i < item->GetNoOfPins(); ++i) {
            const CWizPin* pin = item->GetPinObj(i);
            if (pin->GetPinType() != CWizPin::BitIn2)
                continue;
            // A second bit input that now has another source, or none, counts as a removal of the
            // imported signal.
            const CWizBlockItem* source = FindPinConnected(pin);
            if (source && record->IsSameSignal(source))
                record->AddConnection(item, i);
            else
                record->CheckRemove();
        }
    }
    // True if the imported pass already covers this signal on this key. The found flag is passed
    // along because the iterator may be the end iterator and must not be read then.
    auto importedSame = [&out](const std::map<int, int>::const_iterator& it, bool found, const CWizBlockItem* sig) {
        if (!found)
            return false;
        auto rec = out.find(it->second);
        return rec != out.end() && rec->second->IsSameSignal(sig);
    };
    // New special signals on drive keys.
    for (const auto& [key, sig] : m_SpecialDrives) {
        // RemoveDriveKey erases only the drive, so a special entry can outlast it; such a key is
        // skipped here.
        if (!m_Drives.count(key) || !IsSpecial(sig))
            continue;
        auto imported = m_ImportedSpecialDrives.find(key);
        if (importedSame(imported, imported != m_ImportedSpecialDrives.end(), sig))
            continue;
        auto record = std::make_unique<CWizSpecialSigInfo>(sig->GetSpecialSigNo());
        CWizBlockItem* item = nullptr;
        int pin = -1;
        if (GetDriveTarget(key, item, pin))
            record->AddConnection(item, pin);
        // The signal may not exist in the document yet, so its id is made from device code and
        // number.
        const int id = m_Doc->mfi_CreateBlockItemsId(sig->GetDeviceCode(), sig->GetDeviceNumber());
        out[id] = std::move(record);
    }
    // ... and on second bit inputs.
    for (const auto& [item, sig] : m_SpecialInputs) {
        auto imported = m_ImportedSpecialInputs.find(item);
        if (imported != m_ImportedSpecialInputs.end()) {
            auto rec = out.find(imported->second);
            if (rec != out.end() && rec->second->IsSameSignal(sig))
                continue;
        }
        auto record = std::make_unique<CWizSpecialSigInfo>(sig->GetSpecialSigNo());
        for (int i = 0; i < item->GetNoOfPins(); ++i) {
            if (item->GetPinObj(i)->GetPinType() == CWizPin::BitIn2)
                record->AddConnection(item, i);
        }
        const int id = m_Doc->mfi_CreateBlockItemsId(sig->GetDeviceCode(), sig->GetDeviceNumber());
        out[id] = std::move(record);
    }
    // Nothing to do for a record the design never touched.
    for (auto it = out.begin(); it != out.end();)
        it = it->second->GetOperationFlag() == 3 ? out.erase(it) : std::next(it);
}

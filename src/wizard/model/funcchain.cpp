/*
 * Follows the functions in front of a design's output from pin to pin and lets functions be
 * spliced in or taken out without breaking the signal path. Track starts at the driven end and
 * lets Walk go upstream, filling m_Classes with the items and the two parallel input lists with
 * the bit inputs where the chain ends. AddFunction inserts at those inputs, while Unlink joins an
 * item's source to what it fed and passes its input entry on. The connections live in the items'
 * pins, and the owner finds the item behind a pin, so it must be set before tracking.
 */
#include "wizard/model/funcchain.h"

#include "wizard/model/blockset.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizfactory.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizservices.h"
#include "wizard/model/wizsig.h"

#include <memory>

using kal::wizard::AbortWizard;
using kal::wizard::IsWizardAborted;

bool CWizFuncChain::SetOwner(CWizBlockSet* owner)
{
    if (m_Owner)
        return false;
    m_Owner = owner;
    return true;
}

void CWizFuncChain::Clear()
{
    m_InputItems.clear();
    m_InputPins.clear();
    m_Classes.clear();
    m_Head = nullptr;
}

// The pointers are compared because another item of the same kind is not part of the chain.
bool CWizFuncChain::Contains(const CWizBlockItem* item) const
{
    return FindFunction(item->IsA()) == item;
}

CWizBlockItem* CWizFuncChain::FindFunction(int kind) const
{
    for (const auto& [k, item] : m_Classes) {
        if (k == kind)
            return item;
    }
    return nullptr;
}

std::vector<CWizBlockItem*> CWizFuncChain::Items() const
{
    std::vector<CWizBlockItem*> items;
    for (const auto& entry : m_Classes)
        items.push_back(entry.second);
    return items;
}

bool CWizFuncChain::GetInput(int n, CWizBlockItem*& item, int& pin) const
{
    if (n < 0 || n >= GetNoOfInputs())
        return false;
    item = m_InputItems[size_t(n)];
    pin = m_InputPins[size_t(n)];
    return true;
}

// An n at or past the end appends, whatever its value, so Walk may pass a counter that has run
// ahead of the list.
void CWizFuncChain::SetInput(int n, CWizBlockItem* item, int pin)
{
    if (n < GetNoOfInputs()) {
        m_InputItems[size_t(n)] = item;
        m_InputPins[size_t(n)] = pin;
        return;
    }
    m_InputItems.push_back(item);
    m_InputPins.push_back(pin);
}

// Neither a Boolean item nor an input signal can be driven by a chain.
bool CWizFuncChain::Track(CWizBlockItem* item)
{
    const auto* sig = dynamic_cast<const CWizSig*>(item);
    if (!item || item->IsChainSource() || (sig && sig->IsInputSignal()))
        return false;
    Clear();
    m_Head = item;
    int a = 0;
    Walk(a, item);
    m_Changed = false;
    return true;
}

// An item whose kind is already in the chain is refused, which also stops a walk round a loop; the
// caller then records its own pin as an input. The counter a is shared by the whole recursion, so
// the inputs of a source come before the later pins of the item it feeds.
bool CWizFuncChain::Walk(int& a, CWizBlockItem* item)
{
    if (IsWizardAborted() || FindFunction(item->IsA()))
        return false;
    m_Classes.emplace_back(item->IsA(), item);
    for (int i = 0; i < item->GetNoOfPins() && !IsWizardAborted(); ++i) {
        CWizPin* pin = item->GetPinObj(i);
        const int type = pin->GetPinType();
        if (type != CWizPin::BitIn && type != CWizPin::BitIn2 && type != CWizPin::WordIn)
            continue;
        CWizBlockItem* source = m_Owner->GetConnectedItem(pin);
        if (!source && pin->IsConnected()) {
            AbortWizard(false); // fed by something the wizard cannot handle
            if (type != CWizPin::BitIn2)
                return false;
            continue;
        }
        if (type == CWizPin::BitIn2) {
            if (source) {
                source->Connect(source->GetOutputPinIndex(), item, i);
                m_Owner->NoteImportedSpecialInput(item, source, pin);
            }
            continue;
        }
        if (type == CWizPin::WordIn) {
            if (source)
                source->Connect(source->GetWordOutputPinNo(), item, i);
            continue;
        }
        if (!source) {
            SetInput(a, item, i);
        } else {
            source->Connect(source->GetOutputPinIndex(), item, i);
            const bool endsChain = source->IsChainSource() || dynamic_cast<CWizSig*>(source)
                || dynamic_cast<CWizRTC*>(source);
            if (endsChain || (source->IsChainFunction() && !Walk(a, source)))
                SetInput(a, item, i);
        }
        // Also counts a pin whose source was walked, so a can exceed the size of the list;
        // SetInput then simply appends.
        ++a;
    }
    return true;
}

bool CWizFuncChain::AddFunction(int kind)
{
    if (!m_Owner || FindFunction(kind))
        return false;
    // A throwaway item of the kind is asked for its bit inputs, so that a refusal for too many
    // inputs leaves the circuit untouched.
    std::unique_ptr<CWizBlockItem> probe(CreateItemOfKind(kind));
    if (!probe)
        return false;
    probe->InitNewItem(nullptr);
    int bitInputs = 0;
    for (int i = 0; i < probe->GetNoOfPins(); ++i)
        bitInputs += probe->GetPinObj(i)->GetPinType() == CWizPin::BitIn ? 1 : 0;
    // The larger count decides, not the sum, because splicing replaces existing inputs: a chain
    // with one input and a function with two give two.
    if (std::max(bitInputs, GetNoOfInputs()) > kMaxInputs)
        return false;
    m_Changed = true;
    CWizBlockItem* item = m_Owner->CreateCircuitItem(kind);
    if (!item)
        return false;
    m_Classes.emplace_back(kind, item);
    int k = 0;
    for (int b = 0; b < item->GetNoOfPins(); ++b) {
        if (item->GetPinObj(b)->GetPinType() == CWizPin::BitIn)
            SpliceAtInput(k++, item, b);
    }
    return true;
}

// Puts the item in front of chain input k.
void CWizFuncChain::SpliceAtInput(int k, CWizBlockItem* item, int b)
{
    if (k < GetNoOfInputs()) {
        CWizBlockItem* p = m_InputItems[size_t(k)];
        const int c = m_InputPins[size_t(k)];
        CWizPin* pin = p->GetPinObj(c);
        if (pin->IsConnected()) {
            // The old source moves to the new item before pin c is pointed at that item;
            // afterwards the pin no longer names the source.
            if (CWizBlockItem* source = m_Owner->GetConnectedItem(pin))
                source->Connect(pin->GetConnectedPin(), item, b);
        }
        p->Connect(c, item, item->GetOutputPinIndex());
    }
    SetInput(k, item, b);
}

bool CWizFuncChain::Remove(CWizBlockItem* item)
{
    if (item != m_Head)
        return Contains(item) && Unlink(item);
    // The head is not unlinked: the chain is read again from its pins. Clearing first leaves the
    // chain empty should Track refuse the item.
    Clear();
    Track(item);
    return true;
}

bool CWizFuncChain::RemoveFunction(int kind)
{
    CWizBlockItem* item = FindFunction(kind);
    if (!item)
        return false;
    Unlink(item);
    return m_Owner->RemoveIfUnreferenced(item);
}

// Looks for the chain item whose bit input names this item's device code and number, so it still
// works when the item's own output is already disconnected, as in Unlink.
bool CWizFuncChain::FindFeeding(const CWizBlockItem* item, CWizBlockItem*& down, int& downPin) const
{
    for (const auto& [kind, candidate] : m_Classes) {
        for (int i = 0; i < candidate->GetNoOfPins(); ++i) {
            const CWizPin* pin = candidate->GetPinObj(i);
            unsigned code = 0, number = 0;
            if (pin->GetPinType() == CWizPin::BitIn && pin->GetConnectedDevice(code, number)
                && code == item->GetDeviceCode() && number == item->GetDeviceNumber()) {
                down = candidate;
                downPin = i;
                return true;
            }
        }
    }
    return false;
}

void CWizFuncChain::RemoveInput(int n)
{
    m_InputItems.erase(m_InputItems.begin() + n);
    m_InputPins.erase(m_InputPins.begin() + n);
    // The owner gets the same index, since later inputs have just moved down by one and what it
    // keeps per input must stay in step.
    m_Owner->RemoveChainInput(n);
}

// Takes the item out and bridges its neighbours: what fed it now feeds what
// it fed.
bool CWizFuncChain::Unlink(CWizBlockItem* item)
{
    // Dropped from the list first so that FindFeeding searches just the remaining items.
    for (auto it = m_Classes.begin(); it != m_Classes.end(); ++it) {
        if (it->second == item) {
            m_Classes.erase(it);
            break;
        }
    }
    const int outPin = item->GetOutputPinIndex();
    if (outPin >= 0 && item->GetPinObj(outPin)->Disconnect())
        item->SetChanged();
    CWizBlockItem* down = nullptr;
    int downPin = -1;
    const bool fed = FindFeeding(item, down, downPin);
    const int chainPin = item->GetInputPinNo();
    CWizPin* own = item->GetPinObj(chainPin);
    if (fed && own) {
        if (CWizBlockItem* source = m_Owner->FindPinConnected(own))
            source->Connect(own->GetConnectedPin(), down, downPin);
        else
            down->GetPinObj(downPin)->CopyConnection(own);
        if (own->Disconnect())
            item->SetChanged();
    }
    const bool setReset = dynamic_cast<CWizSetReset*>(item) != nullptr;
    bool moved = false;
    // At most one entry passes to the fed item and the others go: a set/reset item holding inputs
    // 0 (its chain pin) and 1 leaves input 0, now at the fed pin. After RemoveInput n stays,
    // because the next entry has moved into its place.
    for (int n = 0; n < GetNoOfInputs();) {
        if (m_InputItems[size_t(n)] != item) {
            ++n;
            continue;
        }
        if (fed && !moved && (!setReset || m_InputPins[size_t(n)] == chainPin)) {
            SetInput(n, down, downPin);
            moved = true;
            ++n;
        } else {
            RemoveInput(n);
        }
    }
    return true;
}

void CWizFuncChain::Retrack()
{
    if (CWizBlockItem* end = FindEnd())
        Track(end);
}

CWizBlockItem* CWizFuncChain::GetHead()
{
    if (!m_Head)
        Retrack();
    return m_Head;
}

CWizBlockItem* CWizFuncChain::FindEnd() const
{
    if (m_Classes.empty())
        return nullptr;
    CWizBlockItem* last = m_Classes.front().second;
    // The guard bounds the search should the outputs form a ring.
    for (int guard = 0; guard <= int(m_Classes.size()); ++guard) {
        CWizBlockItem* next = m_Owner->FindConnected(last, last->GetOutputPinIndex());
        if (!next || !Contains(next))
            break;
        last = next;
    }
    return last;
}

/*
 * Stores wizard items under a text key made from device code and number, and finds, compares and
 * deletes them by that pair. Connection queries read the pair kept in a pin and look it up here,
 * so a link resolves only while its partner is in the same map. Removing an entry leaves the
 * object alive, whereas DeleteEntry also destroys it. Bulk operations walk the snapshot from
 * Items, which lets them change the map on the way.
 */
#include "wizard/model/wizmap.h"

#include "wizard/model/specialsig.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizsig.h"

#include <cstdlib>

// The pair ('B', 12) becomes "66\12". Values beyond the int range are written as negative numbers,
// and ConvertToWW turns them back into the same unsigned value.
QByteArray CWizMapWWToOb::ConvertToStr(unsigned a, unsigned b)
{
    return QByteArray::number(int(a)) + '\\' + QByteArray::number(int(b));
}

void CWizMapWWToOb::ConvertToWW(unsigned& a, unsigned& b, const QByteArray& key)
{
    const qsizetype slash = key.indexOf('\\');
    // A key without a separator is read as a bare number with code 0.
    if (slash < 0) {
        a = 0;
        b = unsigned(std::atoi(key.constData()));
        return;
    }
    a = unsigned(std::atoi(key.left(slash).constData()));
    b = unsigned(std::atoi(key.mid(slash + 1).constData()));
}

void CWizMapWWToOb::GetNextAssoc(Position& pos, unsigned& a, unsigned& b, CWizObject*& value) const
{
    QByteArray key;
    m_Map.GetNextAssoc(pos, key, value);
    ConvertToWW(a, b, key);
}

QSet<int> CWizMapWWToOb::BlockNumbers() const
{
    QSet<int> numbers;
    for (const auto& e : m_Map) {
        unsigned a = 0, b = 0;
        ConvertToWW(a, b, e.key);
        if (a == 'B')
            numbers.insert(int(b));
    }
    return numbers;
}

// The cast is unchecked, so this map may hold block items only, although its base accepts any
// CWizObject.
std::vector<CWizBlockItem*> CWizBlockItemMap::Items() const
{
    std::vector<CWizBlockItem*> items;
    items.reserve(size_t(m_Map.GetCount()));
    for (const auto& e : m_Map)
        items.push_back(static_cast<CWizBlockItem*>(e.value));
    return items;
}

CWizBlockItem* CWizBlockItemMap::FindItem(unsigned code, unsigned number) const
{
    CWizObject* value = nullptr;
    return Lookup(code, number, value) ? static_cast<CWizBlockItem*>(value) : nullptr;
}

// Matches by device pair, not by address: the result may be a different object from the argument.
CWizBlockItem* CWizBlockItemMap::FindSameItem(const CWizBlockItem* item) const
{
    return FindItem(item->GetDeviceCode(), item->GetDeviceNumber());
}

CWizBlockItem* CWizBlockItemMap::FindPinConnected(const CWizPin* pin) const
{
    unsigned code = 0, number = 0;
    if (!pin || !pin->GetConnectedDevice(code, number))
        return nullptr;
    return FindItem(code, number);
}

CWizBlockItem* CWizBlockItemMap::FindConnected(const CWizBlockItem* item, int n) const
{
    if (n == -1)
        return nullptr;
    return FindPinConnected(item->GetPinObj(n));
}

CWizBlockItem* CWizBlockItemMap::FindSpecialSig(int type) const
{
    return FindItem(GetSpecialSigCode(type), GetSpecialSigNumber(type));
}

void CWizBlockItemMap::GetNextItem(Position& pos, CWizBlockItem*& item) const
{
    unsigned a = 0, b = 0;
    CWizObject* value = nullptr;
    GetNextAssoc(pos, a, b, value);
    item = static_cast<CWizBlockItem*>(value);
}

// The key is taken from the item now. If its code or number changes later, the entry stays under
// the old key and RemoveItem looks under the new one.
void CWizBlockItemMap::AddItem(CWizBlockItem* item)
{
    SetAt(item->GetDeviceCode(), item->GetDeviceNumber(), item);
}

bool CWizBlockItemMap::RemoveItem(CWizBlockItem* item)
{
    return RemoveKey(item->GetDeviceCode(), item->GetDeviceNumber());
}

bool CWizBlockItemMap::DeleteEntry(CWizBlockItem* item)
{
    CWizBlockItem* stored = FindSameItem(item);
    if (!stored)
        return false;
    // Must precede the delete, because the key is read from the item itself.
    RemoveItem(stored);
    delete stored;
    return true;
}

// Diagram items are only marked and stay in the map; others are destroyed at once, so the caller's
// pointer may be dead after true. False means the item was already marked.
bool CWizBlockItemMap::DeleteItem(CWizBlockItem* item)
{
    if (item->IsMarkedDeleted())
        return false;
    if (item->IsNotDiagramItem())
        DeleteEntry(item);
    else
        item->MarkDeleted();
    return true;
}

void CWizBlockItemMap::DeleteAllItems()
{
    for (CWizBlockItem* item : Items())
        DeleteEntry(item);
}

void CWizBlockItemMap::DeleteItemsByFlag(int flag)
{
    for (CWizBlockItem* item : Items()) {
        if (item->GetOperationFlag() == flag)
            DeleteEntry(item);
    }
}

void CWizBlockItemMap::RemoveSpecialSigs()
{
    for (CWizBlockItem* item : Items()) {
        auto* sig = dynamic_cast<CWizSig*>(item);
        // Taken out without being deleted; the objects live on outside this map.
        if (sig && sig->IsSpecialSig(-1))
            RemoveItem(item);
    }
}

// Both maps then point to the same objects, so deleting through one leaves dangling pointers in
// the other.
void CWizBlockItemMap::CollectByFlag(int flag, CWizBlockItemMap* dest) const
{
    for (CWizBlockItem* item : Items()) {
        if (item->GetOperationFlag() == flag)
            dest->AddItem(item);
    }
}

bool CWizBlockItemMap::IsDifferent(const CWizBlockItemMap* other) const
{
    // With equal counts and unique keys, checking one direction is enough.
    if (GetCount() != other->GetCount())
        return true;
    for (CWizBlockItem* item : Items()) {
        const CWizBlockItem* same = other->FindSameItem(item);
        if (!same || item->IsDifferent(same))
            return true;
    }
    return false;
}

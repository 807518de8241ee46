#pragma once
// The stored form of a sheet inside a program file: its slot totals, frame
// placement and show state, frame and title block, slots, the items, comments
// and wires drawn on it, and its name.
#include "platform/archive.h"
#include "platform/objectmap.h"

#include <QHash>

#include <array>
#include <utility>
#include <vector>

class CFBDWnd;
class CZNTBlockItem;
class CZNTConnect;
class CZNTFbdIoRect;

class CZNTSheetStorage {
public:
    // Writes or reads `sheet` (whose document is the archive's FBD document).
    // Reading enters the items and wires under their stored ids.
    static void mf_Serialize(CFBDWnd& sheet, kal::platform::Archive& ar);

    // The sheet of a registered function: written in the exchange form; read
    // into a fresh sub-sheet with new ids for everything it holds. FALSE when
    // the ids ran out; nothing read then stays in the document.
    static bool mfb_SerializeUserFunc(CFBDWnd& sheet, kal::platform::Archive& ar);

    // TRUE (after its message) when the stored function that `ar` holds
    // cannot go into the program of `sheet`: a special output it holds is
    // there already, or it brings link signals while all four are in use.
    static bool mfb_CheckInsertConflicts(CFBDWnd& sheet, kal::platform::Archive& ar);

    // TRUE for a slot of one of the sheet's pins (inputs, outputs, expansion
    // inputs and outputs): files keep no other slots.
    static bool mfb_IsPinSlot(const CZNTFbdIoRect* slot);

    // Pasting: while the document's paste flag is set, reading renumbers
    // what it reads into the program and leaves out what the controller type
    // cannot take (with its wires).
    // FALSE when the item cannot be inserted (it is then deleted by the reader).
    static bool mfb_PreparePastedBlock(CFBDWnd& sheet, CZNTBlockItem* item);
    // Gives a pasted wire the new ids of its ends; FALSE when an end was left out.
    static bool mfb_RelinkPastedWire(CFBDWnd& sheet, CZNTConnect* wire, const QHash<int, CZNTBlockItem*>& accepted,
                                     bool pinFlag);
};

// Word-keyed entries (key, object), no key twice, in the order a map of them
// iterates when each bucket holds its entries in the order given: bucket by
// bucket, stably.
template <class Entry>
std::vector<const Entry*> mfC_InBucketOrder(const std::vector<Entry>& entries)
{
    std::array<size_t, kal::platform::kMapBuckets + 1> start{};
    for (const Entry& e : entries)
        ++start[size_t(kal::platform::wordMapBucket(e.first)) + 1];
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::vector<const Entry*> order(entries.size());
    for (const Entry& e : entries)
        order[start[size_t(kal::platform::wordMapBucket(e.first))]++] = &e;
    return order;
}

// The entries of a word-keyed map that pass `wanted`, in its order.
template <class Map, class Pred>
auto mfC_EntriesOf(const Map& source, Pred wanted)
{
    std::vector<std::pair<quint16, decltype(source.begin()->value)>> entries;
    for (const auto& e : source)
        if (wanted(e.value))
            entries.emplace_back(e.key, e.value);
    return entries;
}

// Writes entries (in the order a source map iterates them, no key twice) as
// a map of just them writes itself in the order files keep: the count, then
// bucket by bucket each bucket's entries in the order given, key and object.
// The bytes of a map filled with them from the last entry, without the map.
template <class Entries>
void mf_WriteInMapOrder(kal::platform::Archive& ar, const Entries& entries)
{
    ar.WriteCount(quint32(entries.size()));
    for (const auto* e : mfC_InBucketOrder(entries)) {
        ar << quint16(e->first);
        ar.WriteObject(e->second);
    }
}

// Reads a word-keyed list of objects and hands each one to `take(key,
// object)`, which becomes its only owner and returns false to stop reading
// there. Returns false when `take` stopped it. A back-reference in the list
// (an object with a second owner) is the bad-index error of the archive.
template <class T, class Take>
bool mf_ReadClaimedObjects(kal::platform::Archive& ar, Take take)
{
    const quint32 count = ar.ReadCount(4);
    for (quint32 i = 0; i < count; ++i) {
        quint16 key;
        ar >> key;
        T* object = ar.template ReadOwnedObjectAs<T>();
        if (!object)
            continue;
        if (!take(key, object))
            return false;
    }
    return true;
}

// Reads a word-keyed map whose objects the caller owns. An object met twice
// or a key met twice is the bad-index error; the objects taken so far stay
// in the map for their owner to free.
template <class T>
void mf_ReadOwnedMap(kal::platform::Archive& ar, kal::platform::WordObjectMap<T>& map)
{
    mf_ReadClaimedObjects<T>(ar, [&map](quint16 key, T* object) {
        if (map.Contains(key)) {
            delete object;
            throw kal::platform::ArchiveError(kal::platform::ArchiveError::BadIndex);
        }
        map.SetAt(key, object);
        return true;
    });
}

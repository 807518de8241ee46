#pragma once
// The stored form of a sheet inside a program file: its slot totals, frame
// placement and show state, frame and title block, slots, the items, comments
// and wires drawn on it, and its name.
#include "platform/archive.h"
#include "platform/objectmap.h"

#include <QHash>

#include <iterator>
#include <utility>
#include <vector>

class CFBDWnd;
class CZNTBlockItem;
class CZNTConnect;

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

    // Pasting: while the document's paste flag is set, reading renumbers
    // what it reads into the program and leaves out what the controller type
    // cannot take (with its wires).
    // FALSE when the item cannot be inserted (it is then deleted by the reader).
    static bool mfb_PreparePastedBlock(CFBDWnd& sheet, CZNTBlockItem* item);
    // Gives a pasted wire the new ids of its ends; FALSE when an end was left out.
    static bool mfb_RelinkPastedWire(CFBDWnd& sheet, CZNTConnect* wire, const QHash<int, CZNTBlockItem*>& accepted,
                                     bool pinFlag);
};

// A map of the given entries (in the order a source map iterates them, no
// key twice) that iterates in the order files keep: bucket by bucket, each
// bucket's entries in the order given. A map puts a new entry first in its
// bucket, so it is filled from the last entry.
template <class Map, class Entries>
Map mfC_OrderedMap(const Entries& entries)
{
    Map ordered;
    for (auto it = std::rbegin(entries); it != std::rend(entries); ++it)
        ordered.SetAt(it->first, it->second);
    return ordered;
}

// Copies the entries of a map that pass `wanted` into a new map in the order
// files keep.
template <class Map, class Pred>
Map mfC_OrderedCopy(const Map& source, Pred wanted)
{
    std::vector<std::pair<decltype(source.begin()->key), decltype(source.begin()->value)>> entries;
    for (const auto& e : source)
        if (wanted(e.value))
            entries.emplace_back(e.key, e.value);
    return mfC_OrderedMap<Map>(entries);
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

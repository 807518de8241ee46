#pragma once
// The stored records of the blocks that take word inputs, as they lay at
// one moment: before an edit, so that its undo gives back every block the
// edit changed as it was (a wire drawn into a word input hands the blocks
// it feeds its source's value and name and what they work out from them;
// a deletion tells them their sources went); and before a playback, so
// that restoring wires works nothing out anew.
#include <QByteArray>

#include <map>
#include <utility>

class CZNTBlockItem;
class CZNTDoc;

class CZNTBlockRecords {
public:
    // Every block of `doc` that takes word inputs, and its picture in the
    // other document of the program, as they are now.
    static CZNTBlockRecords mfC_Take(CZNTDoc* doc);
    // Forgets the blocks whose record is the same now: what is left is what
    // the edit since changed, a block it took out of its document included
    // (its record serves when it comes back).
    void mf_KeepChanged();
    // Each block noted that is still in its document takes its record
    // back.
    void mf_PutBack() const;

private:
    // A document and a block's id in it.
    using Key = std::pair<CZNTDoc*, int>;
    struct Noted {
        CZNTBlockItem* block;
        QByteArray record;
    };
    static bool mfb_StillThere(const Key& key, const Noted& noted);

    std::map<Key, Noted> mC_Blocks;
};

#pragma once
// The stored records of the blocks a new wire changed as they lay before
// it: a wire drawn into a word input hands the blocks it feeds its
// source's value and name and what they work out from them. Taking the
// wire away as the user deletes one leaves those; the undo of its drawing
// puts the records back, so that the blocks are as they were.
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
    // Forgets the blocks that left their document and those whose record
    // is the same now: what is left is what the edit since changed.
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

#pragma once
// The stored records of the blocks a new wire changed as they lay before
// it: a wire drawn into a word input hands the blocks it feeds its
// source's value and name and what they work out from them. Taking the
// wire away as the user deletes one leaves those; the undo of its drawing
// puts the records back, so that the blocks are as they were.
#include <QByteArray>

#include <map>

class CZNTBlockItem;
class CZNTDoc;

class CZNTBlockRecords {
public:
    // Every block of `doc` that takes word inputs, as it is now.
    static CZNTBlockRecords mfC_Take(CZNTDoc* doc);
    // Forgets the blocks that left `doc` and those whose record is the
    // same now: what is left is what the edit since changed.
    void mf_KeepChanged(CZNTDoc* doc);
    // Each block noted that is still in `doc` takes its record back.
    void mf_PutBack(CZNTDoc* doc) const;

private:
    struct Noted {
        CZNTBlockItem* block;
        QByteArray record;
    };
    // By block id.
    std::map<int, Noted> mC_Blocks;
};

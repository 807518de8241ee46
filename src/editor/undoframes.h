#pragma once
// The frames of a program's sheets, or of its schematic picture, as they
// lie before an edit. A paste or a placing that widened or lengthened a
// frame to make room gives the room back on its undo, a sheet's output
// slots along the right edge going back with it, and takes it again on its
// redo.
#include "model/docrect.h"

#include <map>
#include <set>
#include <utility>

class CZNTDoc;

class CZNTSheetFrames {
public:
    static CZNTSheetFrames mfC_Take(CZNTDoc* doc);
    // Every frame of `doc` noted here that differs now gets its noted size
    // back, unless that would leave outside it what it held when noted.
    // TRUE when one did.
    bool mfb_PutBack(CZNTDoc* doc) const;

    // An object of a sheet or of the picture: its kind and id.
    using Key = std::pair<int, int>;

private:
    struct Noted {
        DocRect frame;
        // What lay beyond its right or bottom edge then: a block the user
        // left hanging over the edge does not keep the room a paste added.
        std::set<Key> beyond;
    };
    // By sheet; the schematic picture's frame under -1.
    std::map<int, Noted> mC_Frames;
};

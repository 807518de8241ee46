#pragma once
// The frames of a program's sheets, or of its schematic picture, as they
// lie before an edit. A paste or a placing that widened or lengthened a
// frame to make room gives the room back on its undo, a sheet's output
// slots along the right edge going back with it, and takes it again on its
// redo.
#include "model/docrect.h"

#include <map>

class CZNTDoc;

class CZNTSheetFrames {
public:
    static CZNTSheetFrames mfC_Take(CZNTDoc* doc);
    // Every frame of `doc` noted here that differs now gets its noted size
    // back, unless that would leave what it holds outside it. TRUE when one
    // did.
    bool mfb_PutBack(CZNTDoc* doc) const;

private:
    // By sheet; the schematic picture's frame under -1.
    std::map<int, DocRect> mC_Frames;
};

#pragma once
// The frames of a program's sheets as they lie before an edit. A paste or
// a placing that widened or lengthened a frame to make room gives the room
// back on its undo, the output slots along the right edge going back with
// it, and takes it again on its redo.
#include "model/docrect.h"

#include <map>

class CZNTDoc;

class CZNTSheetFrames {
public:
    // Empty for a document without sheets (the schematic).
    static CZNTSheetFrames mfC_Take(CZNTDoc* doc);
    // Every sheet of `doc` noted here whose frame differs now gets the
    // noted frame back, unless that would leave what the sheet holds
    // outside it. TRUE when one did.
    bool mfb_PutBack(CZNTDoc* doc) const;

private:
    std::map<int, DocRect> mC_Frames;
};

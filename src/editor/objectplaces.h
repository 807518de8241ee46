#pragma once
// Where every object of a program's document lay when a press took it: the
// sheets' frames and title blocks, the slots, blocks, signals and comments,
// the schematic's shapes, embedded objects and image groups. A gesture given
// up puts each one back as found, whatever its kind of drag moved on the
// way (a frame's edge pulls its output slots and their signals along, a
// handle taken off its exact point, a step onto the grid), and whether each
// slot held its signal (a signal's first step out of its slot empties it).
// Wires are not noted here: their courses are put back with their own
// record.
#include "model/docrect.h"

#include <unordered_map>

class CZNTDoc;
class CZNTDrawObj;

class ZNTObjectPlaces {
public:
    static ZNTObjectPlaces mfC_Take(CZNTDoc* doc);
    // Every object of `doc` noted here that lies elsewhere now goes back;
    // an object that came since is left alone, and one that went is not
    // looked for. TRUE when the document holds the very objects noted.
    bool mfb_PutBack(CZNTDoc* doc) const;

private:
    struct Place {
        DocRect rect;
        // A slot's: it held its signal.
        bool holding = false;
    };
    // By the object itself: it is only compared with the objects the
    // document holds when put back, never followed.
    std::unordered_map<const CZNTDrawObj*, Place> mC_Places;
};

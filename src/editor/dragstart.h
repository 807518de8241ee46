#pragma once
// What a drag on a sheet or on the schematic found at its press: where the
// dragged objects and every other object lay, how every wire ran and
// whether the program was modified. A drag given up, whatever its kind and
// whatever ended it, puts all of it back through one routine
// (`mfb_GiveUp`). A drag that brings every object back to where it found
// it leaves the program as it was: a moved block's wires are re-routed at
// every step, and the way back need not give the course they had, and
// each step marks the program modified. The gesture a view has in flight
// holds the record of its press (`ZNTViewGesture`).
#include "editor/objectplaces.h"
#include "editor/undowirecourses.h"
#include "model/docrect.h"

#include <vector>

class CZNTDoc;
class CZNTDrawObj;

class ZNTDragStart {
public:
    // Taken at a press in `doc` that may drag `objects` (the selection and
    // the frame whose handle the press may have taken); `wires` are the
    // document's wires as the press found them.
    void mf_Take(CZNTDoc* doc, const std::vector<CZNTDrawObj*>& objects, CZNTWireCourses wires);
    // A step of the drag: once every object is back where the press found
    // it, the wires run as they ran then, and later steps start from that.
    // `present` lists the objects the view still holds.
    void mf_Step(const std::vector<CZNTDrawObj*>& present);
    // The end of the drag: with every object back, the wires and the
    // modified flag are put back as the press found them. TRUE when so.
    // Otherwise the wires of every output whose blocks all stand where they
    // stood are put back (some objects moved, others went back after their
    // move was refused).
    bool mfb_End(const std::vector<CZNTDrawObj*>& present);
    // The gesture given up in `doc`, whatever ended it: every object, the
    // frames and what follows them included, every wire and the modified
    // state go back as the press found them. TRUE when the program is as
    // the press found it. A record of a press in another document is only
    // forgotten.
    bool mfb_GiveUp(CZNTDoc* doc);
    // Objects leave the window (or the press began no drag): nothing is
    // put back.
    void mf_Forget();

private:
    bool mfb_AllHeld(const std::vector<CZNTDrawObj*>& present) const;
    bool mfb_AllBack(const std::vector<CZNTDrawObj*>& present) const;
    void mf_PutBackWires() const;

    struct Held {
        CZNTDrawObj* obj;
        DocRect rect;
    };
    CZNTDoc* mp_Doc = nullptr;
    std::vector<Held> mC_Objects;
    ZNTObjectPlaces mC_Places;
    CZNTWireCourses mC_Wires;
    int mi_RatioIndex = 0;
    bool mb_WasModified = false;
    unsigned mu_Changes = 0;
};

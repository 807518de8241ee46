#pragma once
// The wires of an FBD document as they lie, with the places of the blocks
// they join. Undo and redo lay the wires of the objects they move or bring
// back again, and laying a wire again need not find the way it had: the
// picture is put back from what was taken before the action (for an undo)
// and before the undo (for a redo).
#include "model/docrect.h"

#include <QList>
#include <QPoint>

#include <map>
#include <vector>

class CZNTConnect;
class CZNTDoc;
class CZNTDrawObj;

// Where a wire runs and how it was laid: its points, its place in the tree
// of its output and what the routing remembers of it.
struct ZNTWireCourse {
    QList<QPoint> points;
    int parentId = -1;
    QList<int> subWires;
    DocRect rect;
    int ratio = 0;
    QPoint corner;
    int horzMargin = 0, vertMargin = 0, trackSegment = 0;
    bool moved = false;

    static ZNTWireCourse mfo_Of(const CZNTConnect& wire);
    // The whole course back on the wire; the caller lays every wire of the
    // tree, so parents and branches name each other again.
    void mf_LayOn(CZNTConnect& wire) const;
};

// One press (or command) takes the wires once: the undo store keeps them as
// the wires before the action it records, and a drag puts them back when
// everything it moved comes back.
class CZNTWireCourses {
public:
    // Empty for a document without wires of its own (the schematic).
    static CZNTWireCourses mfC_Take(const CZNTDoc* doc);
    bool mfb_IsEmpty() const { return mC_Blocks.empty(); }

    // When every block of `doc` stands where it stood and the same wires
    // join the same pins, every wire goes back on its course and every pin
    // holds the wire it held: TRUE. Otherwise nothing changes: FALSE.
    bool mfb_PutBack(CZNTDoc* doc) const;
    // The course the wire of this id had, null for a wire made since.
    const ZNTWireCourse* mfp_CourseOf(int wireId) const;
    // Where only some blocks came back (the others moved, or a move was
    // refused for some): the wires of every output whose blocks all stand
    // where they stood, and that has the same wires as then, go back on
    // their courses, the output's pin holding the wire it held. A wire in
    // `dragged` (a segment the drag took) is left as it runs.
    void mf_PutBackStillOutputs(CZNTDoc* doc, const std::vector<CZNTDrawObj*>& dragged) const;

private:

    struct Block {
        DocRect rect;
        std::vector<int> pinWires;
    };
    struct Wire {
        int fromId, fromPin, toId, toPin;
        ZNTWireCourse course;
    };
    static std::map<int, Block> blocksOf(const CZNTDoc* doc);
    bool mfb_SameWires(const CZNTDoc* doc) const;

    std::map<int, Block> mC_Blocks;
    std::map<int, Wire> mC_Wires;
};

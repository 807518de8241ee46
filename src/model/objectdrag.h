#pragma once
// A drawing object's drag by the mouse while it lasts, held by the gesture
// in flight, and what a move was once it is over: the record Undo plays it
// back and forth with.
#include "model/docrect.h"

#include <QPoint>

#include <unordered_map>

// The points a move went from and to (where the press took the object and
// where the release left the pointer, or a command's corner before and
// after), and for a resize the rectangle before it.
struct ZNTObjectMove {
    QPoint down;
    QPoint last;
    bool resized = false;
    DocRect rectBefore;

    // A handle let go where it left the rectangle as the press found it
    // changed nothing, wherever the pointer went.
    bool mfb_Changed(const DocRect& now) const { return resized ? now != rectBefore : down != last; }
};

class CZNTDrawObj;

// One object's drag by the mouse, from the press that took it to the
// release. The gesture in flight holds it, never the object: a drag ended
// or given up leaves nothing on the object that a copy, a later press, a
// paint or an Undo could find.
struct ZNTObjectDrag {
    // The handle the press took; 0 when the object moves whole.
    int handle = 0;
    // The pointer has left the press and the object follows it: it is
    // drawn as its outline.
    bool dragging = false;
    // Where the press took the object and where the pointer is now.
    QPoint down;
    QPoint last;
    bool pointerLeft = false;
    // On the grid the first step only puts the object's corner on it; the
    // corner as the press found it.
    bool snapPending = false;
    QPoint downCorner;
    // The rectangle as the press found it when the press took a handle,
    // and whether the handle has moved since.
    DocRect pressRect;
    bool handleMoved = false;
    // Where the view was scrolled at the press: a move sent back scrolls
    // back there.
    QPoint savedScroll;
    // A frame's edge follows the hand, not the scrolling: the sheet's point
    // at the window's corner at the press, and the pointer's last point in
    // the window.
    QPoint pressOrigin;
    QPoint anchor;

    // TRUE when the pointer is away from where the press took the object.
    bool mfb_HasMoved() const { return down != last; }
    // A press takes the object at `point`: both drag points start there.
    void mf_NotePress(QPoint point)
    {
        down = last = point;
        pointerLeft = false;
    }
    // TRUE once the pressed pointer has left the press point. A move onto
    // the press point alone changes nothing, but once the pointer has been
    // away, the step back onto it must be followed like any other.
    bool mfb_PointerLeftPress(QPoint point)
    {
        if (point != down)
            pointerLeft = true;
        return pointerLeft;
    }
    // A step that moved the object by `moved` where the pointer went from
    // the last point to `point` (the first step on the grid only snaps it):
    // the press point shifts by the difference, so the drag points keep
    // spanning the move the object really made, which Undo plays back.
    void mf_NoteOwnStep(QPoint point, QPoint moved) { down += point - last - moved; }
    // The view scrolled by `shift` (document units) under the pointer to
    // keep what it drags in sight: both points follow the sheet, so the next
    // step counts from where the pointer points now, and the scrolling does
    // not carry the object on.
    void mf_ScrolledUnderPointer(QPoint shift)
    {
        down += shift;
        last += shift;
    }
    // What the drag did, as Undo plays it back.
    ZNTObjectMove mfC_Move() const { return {down, last, handleMoved, pressRect}; }
};

// The drags one gesture holds, one for each object its press took; every
// object's step and paint finds its own, so a selection of any size is
// found at once.
class ZNTObjectDrags {
public:
    // The drag of `obj` begins anew.
    ZNTObjectDrag& mfr_Begin(const CZNTDrawObj* obj) { return mC_Drags[obj] = ZNTObjectDrag{}; }
    ZNTObjectDrag* mfp_Find(const CZNTDrawObj* obj)
    {
        const auto held = mC_Drags.find(obj);
        return held == mC_Drags.end() ? nullptr : &held->second;
    }
    const ZNTObjectDrag* mfpC_Find(const CZNTDrawObj* obj) const
    {
        const auto held = mC_Drags.find(obj);
        return held == mC_Drags.end() ? nullptr : &held->second;
    }

private:
    // Node-based: a drag found stays where it is while others begin.
    std::unordered_map<const CZNTDrawObj*, ZNTObjectDrag> mC_Drags;
};

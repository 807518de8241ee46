#pragma once
// The gesture a view has in flight, as one value: none, or one kind with
// what its press found. It ends in one of two ways: finished by its own
// release, or given up (Escape, a command by any route, another window, a
// context menu, the mouse lost). A gesture given up puts back what its
// press found through one routine, the same for every kind
// (`CZNTView::mf_GiveUpInFlight`). A kind that can move objects holds the
// record of what its press found (`press`); what a kind draws (a wire, a
// placed object) it holds outside the program until it ends. A kind begun
// at a press lasts until that press's release.
#include "editor/dragstart.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/objectdrag.h"
#include "model/shape.h"

#include <QPoint>
#include <QRect>

class CZNTDrawObj;
class CZNTFbdIoRect;

#include <memory>
#include <variant>
#include <vector>

// A press of the select tool and what it moves until the release: the
// selection's objects (blocks, wire segments, drawing objects, pictures,
// an object by one of its handles), or nothing (a Shift click, a press the
// tool let go at once). Given up, every object goes back where the press
// found it.
struct ZNTSelectionMove {
    ZNTDragStart press;
    // The press was handed to the selection's objects: the release ends
    // their move (a Shift click or a press on nothing moves nothing).
    bool selectionPressed = false;
    // Each selected member of a schematic's image at the press: its
    // rectangle and its distances to the right and bottom of the members'
    // union, so that the image keeps its shape however the members snap.
    struct GroupMember {
        int id;
        unsigned type;
        DocRect rect;
        int toRight;
        int toBottom;
    };
    std::vector<GroupMember> groupMembers{};
    ZNTObjectDrags drags{};
};

// How a placing ends at its release, once its object is in the program.
enum class ZNTPlacingEnds {
    // The release settles the object where it lies, or refuses it.
    AtRelease,
    // A signal named in a dialog is settled at once: the release finds
    // nothing selected.
    Settled,
    // A new user function: its own sheet is made and opened.
    NewUserFunc,
    // A registered user function: its sheet is read from its file.
    RegisteredUserFunc,
};

// A press of the Place tool: the armed object it made, numbered as it
// will be, which the view paints where it goes but which is none of the
// program's until the release puts it in, as one step. Given up, it goes,
// and nothing else changed.
struct ZNTPlacing {
    std::unique_ptr<CZNTBlockItem> preview;
    // The letter whose next number the object has; the release takes it.
    // 0 when its number is its own (a slot's, a special or link signal's).
    unsigned numberedBy = 0;
    // The slot of a sheet's frame the object goes into.
    CZNTFbdIoRect* slot = nullptr;
    ZNTPlacingEnds ends = ZNTPlacingEnds::AtRelease;
};

// The source's drag of an object out of its window, from the move that
// pulled it out to the drop, with what the press of the move found.
struct ZNTDragOut {
    ZNTDragStart press;
    ZNTObjectDrags drags{};
};

// The frame of a sheet or of the schematic dragged by a handle or an edge.
// Given up, the frame and what follows it go back.
struct ZNTFrameDrag {
    ZNTDragStart press;
    ZNTObjectDrags drags{};
};

// A rubber band drawn out from the press (client points): let go, it
// selects what it frames; given up, it selects nothing.
struct ZNTRubberBand {
    QPoint anchor;
    QPoint corner;
    ZNTDragStart press;
    QRect mfC_Rect() const { return QRect(anchor, corner).normalized(); }
};

// A shape of the schematic drawn out by its end handle from the press
// (document point, on the grid when it snaps); none of the program's until
// its release: let go away from the press, it joins the program as one
// step; let go on the press or given up, it goes, and the program is as
// the press found it.
struct ZNTShapeDrawing {
    std::unique_ptr<CZNTShape> shape;
    QPoint from;
    ZNTObjectDrags drags{};
};

// A slot of a sheet's frame dragged by its handle.
struct ZNTSlotDrag {
    CZNTDrawObj* slot;
    ZNTDragStart press;
    ZNTObjectDrags drags{};
};

// The pin a wire being drawn starts from: its block's letter, number and
// id, and the pin's number.
struct ZNTWireStart {
    int device = 0;
    int number = 0;
    int blockId = -1;
    int pin = 0;
};

// A wire begun by a click on a pin, following the pointer to a second
// click; not yet one of the sheet's wires. Given up, it goes and its id
// goes back. Begun by a release, it holds what the press before it found;
// the press of its second click notes the program anew.
struct ZNTPinWire {
    std::unique_ptr<CZNTConnect> wire;
    ZNTWireStart from;
    ZNTDragStart press;
    // The second click's button is down: its release is still to come.
    bool secondPress = false;
    ZNTObjectDrags drags{};
};

// A wire drawn with the wire tool from the pin pressed to the release; not
// yet one of the sheet's wires. Given up, it goes and its id goes back.
struct ZNTToolWire {
    std::unique_ptr<CZNTConnect> wire;
    ZNTWireStart from;
    ZNTObjectDrags drags{};
};

// A comment the comment tool put down at the press; none of the program's
// until the release adds it as one step. Given up, it goes, and the
// program is as the press found it.
struct ZNTNewComment {
    std::unique_ptr<CZNTComment> comment;
};

using ZNTViewGesture = std::variant<std::monostate, ZNTSelectionMove, ZNTPlacing, ZNTDragOut, ZNTFrameDrag,
                                    ZNTRubberBand, ZNTShapeDrawing, ZNTSlotDrag, ZNTPinWire, ZNTToolWire, ZNTNewComment>;

// The overloads of one visit of a gesture, one per kind: a concern (its
// end, its give-up, its picture) is one visit over every kind, with no
// catch-all, so that a kind added without its answer does not compile.
template <class... Kind>
struct ZNTEachKind : Kind... {
    using Kind::operator()...;
};
template <class... Kind>
ZNTEachKind(Kind...) -> ZNTEachKind<Kind...>;

// The record of what the gesture's press found; null for a kind that keeps
// none.
inline ZNTDragStart* mfp_PressRecordOf(ZNTViewGesture& gesture)
{
    return std::visit(ZNTEachKind{
                          [](std::monostate&) -> ZNTDragStart* { return nullptr; },
                          [](ZNTSelectionMove& k) -> ZNTDragStart* { return &k.press; },
                          [](ZNTPlacing&) -> ZNTDragStart* { return nullptr; },
                          [](ZNTDragOut& k) -> ZNTDragStart* { return &k.press; },
                          [](ZNTFrameDrag& k) -> ZNTDragStart* { return &k.press; },
                          [](ZNTRubberBand& k) -> ZNTDragStart* { return &k.press; },
                          [](ZNTShapeDrawing&) -> ZNTDragStart* { return nullptr; },
                          [](ZNTSlotDrag& k) -> ZNTDragStart* { return &k.press; },
                          [](ZNTPinWire& k) -> ZNTDragStart* { return &k.press; },
                          [](ZNTToolWire&) -> ZNTDragStart* { return nullptr; },
                          [](ZNTNewComment&) -> ZNTDragStart* { return nullptr; },
                      },
                      gesture);
}

// The drags of the objects the gesture's press took; null for a kind that
// drags none.
inline ZNTObjectDrags* mfp_DragsOf(ZNTViewGesture& gesture)
{
    return std::visit(ZNTEachKind{
                          [](std::monostate&) -> ZNTObjectDrags* { return nullptr; },
                          [](ZNTSelectionMove& k) -> ZNTObjectDrags* { return &k.drags; },
                          [](ZNTPlacing&) -> ZNTObjectDrags* { return nullptr; },
                          [](ZNTDragOut& k) -> ZNTObjectDrags* { return &k.drags; },
                          [](ZNTFrameDrag& k) -> ZNTObjectDrags* { return &k.drags; },
                          [](ZNTRubberBand&) -> ZNTObjectDrags* { return nullptr; },
                          [](ZNTShapeDrawing& k) -> ZNTObjectDrags* { return &k.drags; },
                          [](ZNTSlotDrag& k) -> ZNTObjectDrags* { return &k.drags; },
                          [](ZNTPinWire& k) -> ZNTObjectDrags* { return &k.drags; },
                          [](ZNTToolWire& k) -> ZNTObjectDrags* { return &k.drags; },
                          [](ZNTNewComment&) -> ZNTObjectDrags* { return nullptr; },
                      },
                      gesture);
}

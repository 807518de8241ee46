#pragma once
// The gesture a view has in flight, as one value: none, or one kind with
// what its press found. It ends in one of two ways: finished by its own
// release, or given up (Escape, a command by any route, another window, a
// context menu, the mouse lost). A gesture given up puts back what its
// press found through one routine, the same for every kind
// (`CZNTView::mf_GiveUpInFlight`).
#include <QPoint>
#include <QRect>

class CZNTConnect;
class CZNTDrawObj;

#include <variant>

// A rubber band drawn out from the press (client points): let go, it
// selects what it frames; given up, it selects nothing.
struct ZNTRubberBand {
    QPoint anchor;
    QPoint corner;
    QRect mfC_Rect() const { return QRect(anchor, corner).normalized(); }
};

// A shape of the schematic drawn out by its end handle from the press
// (document point, on the grid when it snaps): let go away from the press,
// it stays; let go on the press or given up, it goes.
struct ZNTShapeDrawing {
    QPoint from;
};

// A slot of a sheet's frame dragged by its handle. Where it and every other
// object lay is in the press record the views share.
struct ZNTSlotDrag {
    CZNTDrawObj* slot;
};

// A wire begun by a click on a pin, following the pointer to a second
// click; not yet one of the sheet's wires. Given up, it goes and its id
// goes back.
struct ZNTPinWire {
    CZNTConnect* wire;
};

// A wire drawn with the wire tool from the pin pressed to the release; not
// yet one of the sheet's wires. Given up, it goes and its id goes back.
struct ZNTToolWire {
    CZNTConnect* wire;
};

using ZNTViewGesture =
    std::variant<std::monostate, ZNTRubberBand, ZNTShapeDrawing, ZNTSlotDrag, ZNTPinWire, ZNTToolWire>;

#pragma once
// What a move of a drawing object was, once it is over: the record Undo
// plays it back and forth with.
#include "model/docrect.h"

#include <QPoint>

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

#pragma once
// Whether the frame has room for what a palette id places at a press,
// asked before anything is made, numbered or drawn.
#include <QPoint>

class CZNTDoc;
class CZNTViewServices;

namespace kal::editor {

// TRUE when the frame of sheet `wndId` (-1: the schematic) holds the item
// palette id `paletteId` makes with its corner at `p` as the end of a move
// would keep it there; otherwise FALSE after the message that move gets.
bool mfb_PaletteItemHasRoom(CZNTViewServices* view, CZNTDoc* doc, int wndId, int paletteId, QPoint p);

} // namespace kal::editor

// Drawing wires on an FBD sheet.
#include "editor/fbdview.h"

void CFBDView::mf_WirePress(unsigned, QPoint) { mi_EditMode = 0; }
void CFBDView::mf_WireMove(unsigned, QPoint) { mf_SetCursor(ZNTCursor::Cross); }
void CFBDView::mf_WireRelease(unsigned, QPoint) { mi_EditMode = mb_WireToolSticky ? 2 : 0; }
bool CFBDView::mf_PinRelease(unsigned, QPoint) { return false; }
void CFBDView::mf_CancelWire() { mb_PinWireMode = 0; }

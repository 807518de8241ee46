// Placing palette objects on an FBD sheet.
#include "editor/fbdview.h"

void CFBDView::mf_PlacePress(unsigned, QPoint, QPoint) {}
void CFBDView::mf_PlaceRelease(unsigned, QPoint) { mi_EditMode = 0; }

#pragma once
// The Window menu's list of the program's open windows.
class QMdiArea;
class QMenu;

namespace kal::app {

// Lists the open windows of `area` below the menu's own commands, numbered
// 1 to 9 in the order they were opened, the active one ticked; choosing
// one brings it forward. Earlier entries of the list are replaced.
void FillWindowList(QMenu* menu, QMdiArea* area);

} // namespace kal::app

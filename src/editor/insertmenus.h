#pragma once
// The function and gate lists of the insert and change menus, shared by
// the context menu and the main window's Edit menu. Each item carries its
// command id as data.
class QMenu;

namespace kal::editor {

// The functions of the controller series: 16 plain items on the first
// series, the two alphabetical submenus on the second.
void mf_FillFunctionMenu(QMenu* functions, int series);
// The Edit menu's function popups follow a change of series: a flat list
// on the second series gives way to the two submenus under the Edit menu's
// own titles; two submenus on the first series become the flat list. A menu
// already in the series' form stays as it is.
void mf_BringIntoSeriesForm(QMenu* functions, int series);
void mf_FillGateMenu(QMenu* gates);

} // namespace kal::editor

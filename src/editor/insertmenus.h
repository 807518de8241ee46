#pragma once
// The function and gate lists of the insert and change menus, shared by
// the context menu and the main window's Edit menu. Each item carries its
// command id as data.
class QMenu;

namespace kal::editor {

// The functions of the controller series: 16 plain items on the first
// series, the two alphabetical submenus on the second.
void mf_FillFunctionMenu(QMenu* functions, int series);
void mf_FillGateMenu(QMenu* gates);

} // namespace kal::editor

#pragma once
// The selection of a drop-down list with an edit (a combo box the user may
// type into). Its list has a selected item only once the user picks one or
// the program selects one; filling the list selects nothing, and the edit
// shows whatever it is given. Text typed into the edit is not a choice: it
// drops the list's selection, and leaving the edit never selects the item
// that happens to read the same. Commands that act on "the selected item"
// then act only on what was really chosen.
class QComboBox;

namespace kal::model {

// Makes `box` (editable) keep its selection as described above.
void SelectOnlyWhenPicked(QComboBox* box);
// Leaves `box` without a selected item, its edit showing what it showed.
void DropSelection(QComboBox* box);

} // namespace kal::model

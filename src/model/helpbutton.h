#pragma once
// The help buttons of the dialogs. The program has no help browser: a help
// button keeps its topic (the property "helpContext", 0x20000 + the dialog
// id as a rule) and is greyed, in every dialog alike, as the Help menu's
// commands and their key F1 are greyed in the main window.
class QAbstractButton;
class QDialogButtonBox;
class QPushButton;
class QString;

namespace kal::model {

// Adds the button "Справка" with this object name and topic to the box.
QPushButton* AddHelpButton(QDialogButtonBox* buttons, const QString& name, int context);
// Makes a button of the dialog's own its help button with this topic.
void SetHelpButton(QAbstractButton* button, int context);

} // namespace kal::model

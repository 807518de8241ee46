#pragma once
// The value-kind helper's work on dialog controls: the source-value list and
// the switch between the source controls and the constant controls.
#include "model/comninput.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace CZNTComnInputUi {

// Fills the combo box with the names of the source type's values in a
// program of controller series `series`.
void mf_LoadComboBox(const CZNTComnInput& helper, int sourceType, int series, QComboBox* combo);
// Shows the constant controls (TRUE) or the source controls.
void mf_LoadBmpsOrEdits(bool constant, QComboBox* combo, QWidget* picture, QLineEdit* edit, QLabel* label);
void mf_LoadBmpsOrEditsSpin(bool constant, QComboBox* combo, QWidget* picture, QLineEdit* edit, QLabel* label,
                            QSpinBox* spin);

} // namespace CZNTComnInputUi

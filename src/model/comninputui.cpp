#include "model/comninputui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace CZNTComnInputUi {

void mf_LoadComboBox(const CZNTComnInput& helper, int sourceType, int series, QComboBox* combo)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(helper.mf_GetComboNames(sourceType, series));
    // A filled list selects nothing: a stored value the list does not offer
    // is kept until the user picks an entry.
    combo->setCurrentIndex(-1);
}

static void setShown(QWidget* widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}

void mf_LoadBmpsOrEdits(bool constant, QComboBox* combo, QWidget* picture, QLineEdit* edit, QLabel* label)
{
    setShown(combo, !constant);
    setShown(picture, !constant);
    setShown(edit, constant);
    setShown(label, constant);
}

void mf_LoadBmpsOrEditsSpin(bool constant, QComboBox* combo, QWidget* picture, QLineEdit* edit, QLabel* label,
                            QSpinBox* spin)
{
    mf_LoadBmpsOrEdits(constant, combo, picture, edit, label);
    setShown(spin, constant);
}

} // namespace CZNTComnInputUi

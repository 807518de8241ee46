#include "model/droplistchoice.h"

#include <QComboBox>
#include <QLineEdit>

namespace kal::model {

void DropSelection(QComboBox* box)
{
    QLineEdit* edit = box->lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(-1); // clears the edit: given back below
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

void SelectOnlyWhenPicked(QComboBox* box)
{
    QLineEdit* edit = box->lineEdit();
    // The combo box selects the item matching the edit when the edit loses
    // the focus or takes Return, and reports it as the user's pick.
    QObject::disconnect(edit, &QLineEdit::editingFinished, box, nullptr);
    QObject::connect(edit, &QLineEdit::textEdited, box, [box] {
        if (box->currentIndex() >= 0)
            DropSelection(box);
    });
}

} // namespace kal::model

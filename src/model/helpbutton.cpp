/*
 * Gives a dialog button the help text and topic and leaves it disabled, whether the button is new
 * in the box or already the dialog's own.
 */
#include "model/helpbutton.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace kal::model {

QPushButton* AddHelpButton(QDialogButtonBox* buttons, const QString& name, int context)
{
    QPushButton* help = buttons->addButton(QStringLiteral("Справка"), QDialogButtonBox::HelpRole);
    help->setObjectName(name);
    SetHelpButton(help, context);
    return help;
}

void SetHelpButton(QAbstractButton* button, int context)
{
    button->setText(QStringLiteral("Справка"));
    button->setProperty("helpContext", context);
    // Other button kinds have no auto-default, so the cast skips them.
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(false);
    button->setEnabled(false);
}

} // namespace kal::model

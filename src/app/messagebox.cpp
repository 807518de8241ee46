/*
 * Shows a platform message as a modal Qt message box and returns the answer as one of the
 * platform's button ids. show() has the box built from the message's caption, text, icon and
 * button set, runs it, and translates the clicked button back; a box that ends without one counts
 * as cancelled.
 */
#include "app/messagebox.h"

#include "platform/strings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace kal::app {

using kal::platform::Message;
using kal::platform::MessageButtons;
using kal::platform::MessageIcon;

namespace {

QMessageBox::Icon iconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The order matters: a message's defaultButton is an index into this list, so reordering a set
// moves its default.
QList<QMessageBox::StandardButton> buttonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return {QMessageBox::Ok};
    case MessageButtons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case MessageButtons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case MessageButtons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MessageButtons::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    case MessageButtons::AbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    }
    return {QMessageBox::Ok};
}

} // namespace

// The caller owns the returned box. A captionId of 0 selects the common caption.
QMessageBox* MessageBoxService::buildBox(const Message& message)
{
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setWindowTitle(message.captionId ? kal::platform::LoadString(message.captionId)
                                          : kal::platform::messageCaption());
    box->setText(message.text);
    box->setTextFormat(Qt::PlainText); // texts and their arguments are never markup
    box->setIcon(iconOf(message.icon));
    const QList<QMessageBox::StandardButton> buttons = buttonsOf(message.buttons);
    for (QMessageBox::StandardButton b : buttons)
        box->addButton(b);
    // value() falls back to the first button for an index outside the list: with YesNoCancel, 1
    // gives No and 3 gives Yes.
    box->setDefaultButton(buttons.value(message.defaultButton, buttons.first()));
    // Closing the box by its frame or Escape answers Cancel when there is one,
    // else the only button (OK).
    if (buttons.contains(QMessageBox::Cancel))
        box->setEscapeButton(QMessageBox::Cancel);
    else if (buttons.size() == 1)
        box->setEscapeButton(buttons.first());
    // The YesNo and AbortRetryIgnore sets get no escape button here, which leaves the choice to
    // Qt's own rules.
    return box;
}

int MessageBoxService::answerOf(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Ok: return kal::platform::IdOk;
    case QMessageBox::Cancel: return kal::platform::IdCancel;
    case QMessageBox::Abort: return kal::platform::IdAbort;
    case QMessageBox::Retry: return kal::platform::IdRetry;
    case QMessageBox::Ignore: return kal::platform::IdIgnore;
    case QMessageBox::Yes: return kal::platform::IdYes;
    case QMessageBox::No: return kal::platform::IdNo;
    default: break;
    }
    return kal::platform::IdCancel;
}

int MessageBoxService::show(const Message& message)
{
    std::unique_ptr<QMessageBox> box(buildBox(message));
    // A message that comes during a transfer is answered with the arrow.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // exec() blocks in its own event loop. Qt keeps override cursors on a stack, so the restore
    // after it must match the set before it to bring back the previous cursor.
    box->exec();
    QApplication::restoreOverrideCursor();
    QAbstractButton* clicked = box->clickedButton();
    if (!clicked)
        return kal::platform::IdCancel;
    // The clicked button belongs to the box, which lives until this function returns.
    return answerOf(box->standardButton(clicked));
}

} // namespace kal::app

/*
 * Makes a message's text, mostly from the string table, and packs it with its icon and buttons
 * into a Message for present(). That hands it to the installed service or, with none, logs it and
 * takes the preselected answer. The Show functions differ in how they build the text and which
 * fields they set. The service pointer is shared and atomic, but not owned: a service must outlive
 * any show() still running on it.
 */
#include "platform/messageservice.h"

#include <QDebug>
#include <QList>
#include <atomic>

#include "platform/strings.h"

namespace kal::platform {
namespace {

std::atomic<MessageService*> g_service{nullptr};

int answerAt(const Message& m)
{
    // A position outside the set falls back to the first button: for YesNo, 1 gives IdNo and 2
    // gives IdYes. first() is evaluated every time, so the list must not be empty.
    const QList<int> answers = answersOf(m.buttons);
    return answers.value(m.defaultButton, answers.first());
}

int present(const Message& m)
{
    // Loaded once, so the pointer tested is the pointer called even if another thread replaces the
    // service in between.
    if (MessageService* service = g_service.load())
        return service->show(m);
    qWarning().noquote() << "message" << m.stringId << m.text;
    return answerAt(m);
}

} // namespace

MessageService::~MessageService() = default;

void setMessageService(MessageService* service) { g_service.store(service); }
MessageService* messageService() { return g_service.load(); }

QList<int> answersOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return {IdOk};
    case MessageButtons::OkCancel: return {IdOk, IdCancel};
    case MessageButtons::YesNo: return {IdYes, IdNo};
    case MessageButtons::YesNoCancel: return {IdYes, IdNo, IdCancel};
    case MessageButtons::RetryCancel: return {IdRetry, IdCancel};
    case MessageButtons::AbortRetryIgnore: return {IdAbort, IdRetry, IdIgnore};
    }
    // Reached only by a value outside the enumeration; it keeps the list non-empty for answerAt().
    return {IdOk};
}

int ShowMessage(unsigned stringId, MessageIcon icon, MessageButtons buttons, const QString& argument,
                int defaultButton)
{
    // One plain replacement: the argument is shown as it is, never read as a format.
    return present({.stringId = stringId,
                    .text = LoadString(stringId).replace(QLatin1String("%1"), argument),
                    .argument = argument,
                    .icon = icon,
                    .buttons = buttons,
                    .defaultButton = defaultButton});
}

int ShowCaptionedMessage(unsigned stringId, unsigned captionId, MessageIcon icon, MessageButtons buttons)
{
    return present({.stringId = stringId,
                    .text = LoadString(stringId),
                    .argument = {},
                    .icon = icon,
                    .buttons = buttons,
                    .defaultButton = 0,
                    .captionId = captionId});
}

int ShowMessageArgs(unsigned stringId, const QStringList& arguments, MessageIcon icon, MessageButtons buttons)
{
    const QString format = LoadString(stringId);
    QString text;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // One digit is read, so "%10" is "%1" followed by "0". A "%" at the end, before a
        // non-digit or with a number beyond the arguments is copied as it is: with two arguments
        // "%3" stays "%3".
        const qsizetype n = i + 1 < format.size() ? format[i + 1].digitValue() : -1;
        if (format[i] == QLatin1Char('%') && n >= 1 && n <= arguments.size()) {
            text += arguments[n - 1];
            ++i;
        } else {
            text += format[i];
        }
    }
    return present({.stringId = stringId,
                    .text = text,
                    .argument = arguments.value(0),
                    .icon = icon,
                    .buttons = buttons,
                    .defaultButton = 0});
}

int ShowMessageAbout(unsigned stringId, const QString& name, MessageIcon icon)
{
    // The name is joined on outside the table's string, so a "%1" in either stays as written.
    return present({.stringId = stringId,
                    .text = name + QLatin1Char('\n') + LoadString(stringId),
                    .argument = name,
                    .icon = icon,
                    .buttons = MessageButtons::Ok,
                    .defaultButton = 0});
}

int ShowMessageText(const QString& text, MessageIcon icon, MessageButtons buttons, int defaultButton)
{
    return present({.stringId = 0,
                    .text = text,
                    .argument = {},
                    .icon = icon,
                    .buttons = buttons,
                    .defaultButton = defaultButton});
}

QString messageCaption() { return LoadString(33028); }

} // namespace kal::platform

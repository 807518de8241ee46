#pragma once
// Message boxes and questions by string id. GUI-free code asks through this
// interface; the application installs a service that shows real message
// boxes and tests install a scripted one that records and answers.
#include <QList>
#include <QString>
#include <QStringList>

namespace kal::platform {

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// Answers, numbered as the dialog results callers compare with.
enum MessageAnswer { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

struct Message {
    unsigned stringId = 0; // 0: a text that is not in the string table
    QString text;          // the text shown, "%1" already replaced
    QString argument;      // what replaced "%1"
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 0; // position of the preselected button, 0 = first
    unsigned captionId = 0; // string shown as the box's caption; 0 = the application's name
};

class MessageService {
public:
    virtual ~MessageService();
    // Shows the message and returns the answer.
    virtual int show(const Message& message) = 0;
};

// The installed service (not owned); null restores the fallback, which writes
// the message to the log and takes the preselected answer.
void setMessageService(MessageService* service);
MessageService* messageService();

// String `stringId` with every "%1" replaced by `argument`.
int ShowMessage(unsigned stringId, MessageIcon icon = MessageIcon::None,
                MessageButtons buttons = MessageButtons::Ok, const QString& argument = QString(),
                int defaultButton = 0);
// String `stringId` in a box captioned with string `captionId`.
int ShowCaptionedMessage(unsigned stringId, unsigned captionId, MessageIcon icon = MessageIcon::None,
                         MessageButtons buttons = MessageButtons::Ok);
// String `stringId` with "%1", "%2", ... replaced by the arguments in one
// pass (an argument's own "%2" stays as it is).
int ShowMessageArgs(unsigned stringId, const QStringList& arguments, MessageIcon icon = MessageIcon::None,
                    MessageButtons buttons = MessageButtons::Ok);
// String `stringId` under a first line that names what it is about (a file
// name for a string that has no "%1" of its own).
int ShowMessageAbout(unsigned stringId, const QString& name, MessageIcon icon = MessageIcon::None);
int ShowMessageText(const QString& text, MessageIcon icon = MessageIcon::None,
                    MessageButtons buttons = MessageButtons::Ok, int defaultButton = 0);

// Answers of a button set, in the order the buttons appear.
QList<int> answersOf(MessageButtons buttons);

// The caption of every message box: the application's name.
QString messageCaption();

} // namespace kal::platform

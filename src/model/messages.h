#pragma once
// Message boxes and questions as the model asks for them. The model never
// shows a widget itself: the UI installs the real service, tests a scripted
// fake that records what was shown and answers as the test says.
#include <QString>
#include <QStringList>

namespace kal::model {

enum class MsgType { Error, Warning, Information, OkCancelQuestion, YesNoQuestion, YesNoCancelQuestion };

// Button codes, numbered as the dialog results the callers compare with.
enum MsgButton { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class CZNTMessageService {
public:
    virtual ~CZNTMessageService() = default;
    // Shows string `id` with %1, %2 ... replaced by `args`; returns the button.
    virtual int mfi_Show(unsigned id, const QStringList& args, MsgType type) = 0;
    // Shows a text that is not in the string table.
    virtual int mfi_ShowText(const QString& text, MsgType type) = 0;
    // The self-closing notice (closes itself after 2000 ms).
    virtual void mf_ShowTimed(const QString& text) = 0;
};

// The installed service; without one, messages are dropped and questions
// take their first, affirmative answer.
CZNTMessageService& messages();
void setMessageService(CZNTMessageService* service);

// Shorthand for the usual error box.
inline int ShowError(unsigned id, const QStringList& args = {})
{
    return messages().mfi_Show(id, args, MsgType::Error);
}

} // namespace kal::model

/*
 * Stands in for the message service while the object lives, recording each message and replying
 * from a queue of scripted answers, then with preselected ones.
 */
#include "scriptedmessages.h"

namespace kal::testfakes {

using kal::platform::Message;

ScriptedMessages::ScriptedMessages() : m_previous(kal::platform::messageService())
{
    kal::platform::setMessageService(this);
}

ScriptedMessages::~ScriptedMessages()
{
    kal::platform::setMessageService(m_previous);
}

int ScriptedMessages::show(const Message& message)
{
    m_shown.push_back(message);
    if (!m_answers.empty()) {
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    const QList<int> answers = kal::platform::answersOf(message.buttons);
    // A default position outside the list, such as 2 with two answers, gives the first answer.
    return answers.value(message.defaultButton, answers.first());
}

QList<unsigned> ScriptedMessages::ids() const
{
    QList<unsigned> out;
    for (const Message& m : m_shown)
        out.append(m.stringId);
    return out;
}

void ScriptedMessages::clear()
{
    m_shown.clear();
    m_answers.clear();
}

} // namespace kal::testfakes

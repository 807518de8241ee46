#pragma once
// A message service for tests: records every message shown and answers as
// the test scripted it. Installs itself for its lifetime.
#include <QList>
#include <deque>
#include <vector>

#include "platform/messageservice.h"

namespace kal::testfakes {

class ScriptedMessages : public kal::platform::MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // The answers of the next questions, in order; once they run out every
    // message takes its preselected answer.
    void answer(int answer) { m_answers.push_back(answer); }

    int show(const kal::platform::Message& message) override;

    const std::vector<kal::platform::Message>& shown() const { return m_shown; }
    QList<unsigned> ids() const;
    const kal::platform::Message& last() const { return m_shown.back(); }
    void clear();

private:
    kal::platform::MessageService* m_previous;
    std::deque<int> m_answers;
    std::vector<kal::platform::Message> m_shown;
};

} // namespace kal::testfakes

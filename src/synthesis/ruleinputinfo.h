#pragma once
// What the rule compiler knows about one input of the Boolean item: how often
// it is active or changing in the on-rules, and its queue of candidate
// questions.
#include <QtGlobal>

#include <string>
#include <vector>

class CRuleInputInfo {
public:
    // What Take gives when the queue is empty.
    static constexpr const char* kStop = "STOP";

    // Appends a pattern unless an equal one is queued already.
    void Add(const std::string& pattern);
    // Removes and gives the first pattern, or "STOP".
    std::string Take();
    void Clear() { m_queue.clear(); }
    int Size() const { return int(m_queue.size()); }

    quint16 mui_Rising = 0;    // on-rules in which the input goes OFF->ON
    quint16 mui_Falling = 0;   // on-rules in which it goes ON->OFF
    quint16 mui_EdgeTotal = 0; // non-zero once an edge of the input was counted
    quint16 mui_Active = 0;    // on-rules in which the input is not OFF
    bool mb_EdgeEnabled = false; // the input is judged by its changes
    bool mb_RisingAlone = false; // its OFF->ON is settled
    bool mb_FallingAlone = false; // its ON->OFF is settled

private:
    std::vector<std::string> m_queue;
};

#pragma once
// A rule: the state the output of a Boolean item takes when its inputs are in
// the states of the rule's conditions. The rule owns its conditions.
#include <QList>

#include "platform/object.h"
#include "synthesis/statesignal.h"

class CRule : public kal::platform::Object {
    KAL_DECLARE_SERIAL(CRule)
public:
    // State codes of conditions and targets.
    enum State { Off = 0, On = 1, OffToOn = 5, OnToOff = 6 };
    // Style codes: how a state is drawn on an item icon.
    enum Style { StyleOn = 3, StyleOff = 4, StyleOnToOff = 5, StyleOffToOn = 6 };

    CRule() = default;
    // A copy with new conditions of the same inputs and states, in order.
    explicit CRule(const CRule* other);
    CRule(const CRule&) = delete;
    CRule& operator=(const CRule&) = delete;
    ~CRule() override;

    int GetTargetState() const { return m_nTargetState; }
    void SetTargetState(int state) { m_nTargetState = state; }

    // Appends the condition (input, state).
    void SetNewAssoc(int input, int state);
    // Sets the state of the condition at position `index` (not an input
    // number); a position outside the array is ignored.
    void SetAssocState(int index, int state);
    bool HaveAssoc(int input) const;

    int GetAssocCount() const { return int(m_conditions.size()); }
    const CStateSignal* GetAssoc(int index) const { return m_conditions.at(index); }
    CStateSignal* GetAssoc(int index) { return m_conditions.at(index); }

    // Same conditions position by position; the targets are not compared,
    // so this tells whether a rule for this input pattern exists already.
    bool operator==(const CRule& other) const;
    bool operator!=(const CRule& other) const { return !(*this == other); }

    void Serialize(kal::platform::Archive& ar) override;

    static int GetStyle(int state);
    static int GetState(int style);

private:
    void DeleteConditions();

    int m_nTargetState = 0;
    QList<CStateSignal*> m_conditions;
};

#pragma once
// One condition of a rule: the state one bit input of a Boolean item is in.
#include "platform/object.h"

class CStateSignal : public kal::platform::Object {
    KAL_DECLARE_SERIAL(CStateSignal)
public:
    // Made by its class for reading: both fields -1 until loaded.
    CStateSignal() = default;
    CStateSignal(int input, int state) : m_nInput(input), m_nState(state) {}
    CStateSignal(const CStateSignal& other) : Object(), m_nInput(other.m_nInput), m_nState(other.m_nState) {}
    CStateSignal& operator=(const CStateSignal&) = delete;

    int GetInput() const { return m_nInput; }
    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }

    bool operator==(const CStateSignal& other) const
    {
        return m_nInput == other.m_nInput && m_nState == other.m_nState;
    }
    bool operator!=(const CStateSignal& other) const { return !(*this == other); }

    void Serialize(kal::platform::Archive& ar) override;

private:
    friend class CRule;

    int m_nInput = -1; // the Boolean item's bit input (pin 0..3)
    int m_nState = -1; // 0 OFF, 1 ON, 5 OFF->ON, 6 ON->OFF
};

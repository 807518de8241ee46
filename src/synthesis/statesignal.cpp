/*
 * Stores a condition as two 32-bit integers, input first and state second; loading must read them
 * in that same order.
 */
#include "synthesis/statesignal.h"

#include "platform/archive.h"

KAL_IMPLEMENT_SERIAL(CStateSignal, kal::platform::Object, 0)

void CStateSignal::Serialize(kal::platform::Archive& ar)
{
    if (ar.IsStoring()) {
        ar << qint32(m_nInput) << qint32(m_nState);
    } else {
        qint32 input = 0;
        qint32 state = 0;
        ar >> input >> state;
        m_nInput = input;
        m_nState = state;
    }
}

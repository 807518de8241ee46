/*
 * Keeps the condition list of a rule, copies, compares and serializes it, and converts between
 * state and style codes. The list holds raw pointers that the rule owns: they are created here or
 * taken over from the archive, and freed by DeleteConditions, which both the destructor and
 * loading call.
 */
#include "synthesis/rule.h"

#include "platform/archive.h"

KAL_IMPLEMENT_SERIAL(CRule, kal::platform::Object, 0)

CRule::CRule(const CRule* other)
{
    if (!other)
        return;
    m_nTargetState = other->m_nTargetState;
    for (const CStateSignal* c : other->m_conditions)
        m_conditions.append(new CStateSignal(*c));
}

CRule::~CRule()
{
    DeleteConditions();
}

void CRule::DeleteConditions()
{
    while (!m_conditions.isEmpty())
        delete m_conditions.takeFirst();
}

void CRule::SetNewAssoc(int input, int state)
{
    // Input numbers are not checked for duplicates; HaveAssoc can tell beforehand.
    m_conditions.append(new CStateSignal(input, state));
}

void CRule::SetAssocState(int index, int state)
{
    if (index >= 0 && index < m_conditions.size())
        m_conditions[index]->SetState(state);
}

bool CRule::HaveAssoc(int input) const
{
    for (const CStateSignal* c : m_conditions)
        if (c->GetInput() == input)
            return true;
    return false;
}

bool CRule::operator==(const CRule& other) const
{
    if (m_conditions.size() != other.m_conditions.size())
        return false;
    for (qsizetype i = 0; i < m_conditions.size(); ++i)
        if (*m_conditions[i] != *other.m_conditions[i])
            return false;
    return true;
}

void CRule::Serialize(kal::platform::Archive& ar)
{
    using kal::platform::ArchiveError;
    if (ar.IsStoring()) {
        ar << qint32(m_nTargetState);
        ar.WriteCount(quint32(m_conditions.size()));
        for (const CStateSignal* c : m_conditions)
            ar.WriteObject(c);
        return;
    }
    qint32 target = 0;
    ar >> target;
    m_nTargetState = target;
    // Loading replaces the conditions, so the old ones are freed before new ones are appended.
    DeleteConditions();
    quint32 count = ar.ReadCount(2); // every record has at least a WORD tag
    while (count--) {
        // A rule owns its conditions: a missing one would be used, and the
        // archive refuses one that a rule holds already (freed twice).
        CStateSignal* c = ar.ReadOwnedObjectAs<CStateSignal>();
        // Conditions read before the exception already belong to the rule and are freed with it.
        if (!c)
            throw ArchiveError(ArchiveError::Generic);
        m_conditions.append(c);
    }
}

int CRule::GetStyle(int state)
{
    // State and style codes overlap with different meanings: state 5 (OffToOn) maps to style 6,
    // while style 5 is StyleOnToOff.
    switch (state) {
    case Off: return StyleOff;
    case On: return StyleOn;
    case OffToOn: return StyleOffToOn;
    case OnToOff: return StyleOnToOff;
    default: return -1;
    }
}

int CRule::GetState(int style)
{
    // Unknown styles give -1, since 0 is a valid state (Off).
    switch (style) {
    case StyleOn: return On;
    case StyleOff: return Off;
    case StyleOnToOff: return OnToOff;
    case StyleOffToOn: return OffToOn;
    default: return -1;
    }
}

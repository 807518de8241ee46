/*
 * Keeps a pin's type, place and link to a partner pin. The link is stored as device code, number
 * and pin index rather than as a pointer, so the partner item has to be looked up. Edits through
 * SetConnection and Disconnect raise a change flag that TakeChanged reports and clears.
 */
#include "wizard/model/wizpin.h"

#include "model/pin.h"
#include "wizard/model/wizblockitem.h"

CWizPin::CWizPin(const CZNTPin* pin)
    : m_Type(pin->mfi_GetPinType()), m_Position(pin->mfC_GetPosition()), m_Side(pin->mfi_GetSide())
{
}

// On false the output arguments are left untouched.
bool CWizPin::GetConnectedDeviceInfo(unsigned& code, unsigned& number, int& pin) const
{
    if (!IsConnected())
        return false;
    code = m_ConnCode;
    number = unsigned(m_ConnNumber);
    pin = m_ConnPin;
    return true;
}

bool CWizPin::GetConnectedDevice(unsigned& code, unsigned& number) const
{
    int pin = 0;
    return GetConnectedDeviceInfo(code, number, pin);
}

// A bit output feeds either bit input, a word output a word input, and back.
bool CWizPin::TypesFit(int a, int b)
{
    auto oneWay = [](int out, int in) {
        return (out == BitOut && (in == BitIn || in == BitIn2)) || (out == WordOut && in == WordIn);
    };
    return oneWay(a, b) || oneWay(b, a);
}

bool CWizPin::CanConnect(const CWizPin* other) const
{
    return other && TypesFit(m_Type, other->m_Type);
}

// Checks this pin's record and the type fit only; whether the far pin points back is not tested.
bool CWizPin::IsConnectedTo(const CWizBlockItem* item) const
{
    unsigned code = 0, number = 0;
    if (!IsConnected() || !item->GetDeviceInfo(code, number))
        return false;
    if (code != m_ConnCode || int(number) != m_ConnNumber)
        return false;
    const CWizPin* far = item->GetPinObj(m_ConnPin);
    return far && CanConnect(far);
}

bool CWizPin::SetConnection(unsigned code, int number, int pin)
{
    // Setting the same target again keeps the id and raises no change; a new target drops the id.
    if (code == m_ConnCode && number == m_ConnNumber && pin == m_ConnPin)
        return false;
    m_ConnCode = code;
    m_ConnNumber = number;
    m_ConnPin = pin;
    m_ConnId = -1;
    m_Changed = true;
    return true;
}

bool CWizPin::Disconnect()
{
    if (!IsConnected())
        return false;
    m_ConnCode = 0;
    m_ConnNumber = -1;
    m_ConnPin = -1;
    m_ConnId = -1;
    m_Changed = true;
    return true;
}

// The id is not copied, and the change flag rises only if the link really differs.
void CWizPin::CopyConnection(const CWizPin* other)
{
    if (other->IsConnected())
        SetConnection(other->m_ConnCode, other->m_ConnNumber, other->m_ConnPin);
    else
        Disconnect();
}

// Unlike SetConnection, stores the id and leaves the change flag alone.
void CWizPin::InitConnection(unsigned code, int number, int pin, int id)
{
    m_ConnCode = code;
    m_ConnNumber = number;
    m_ConnPin = pin;
    m_ConnId = id;
}

// The connection survives, but a change not yet taken is cleared.
void CWizPin::SetFromPin(const CZNTPin* pin)
{
    m_Position = pin->mfC_GetPosition();
    m_Side = pin->mfi_GetSide();
    m_Type = pin->mfi_GetPinType();
    m_Changed = false;
}

bool CWizPin::TakeChanged()
{
    const bool changed = m_Changed;
    m_Changed = false;
    return changed;
}

// The id and change flag do not count as differences.
bool CWizPin::IsDifferent(const CWizPin* other) const
{
    if (IsConnected() != other->IsConnected())
        return true;
    if (IsConnected()
        && (m_ConnCode != other->m_ConnCode || m_ConnNumber != other->m_ConnNumber || m_ConnPin != other->m_ConnPin))
        return true;
    return m_Type != other->m_Type || m_Position != other->m_Position || m_Side != other->m_Side;
}

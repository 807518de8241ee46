#include "model/connect.h"

KAL_IMPLEMENT_DYNAMIC(CZNTConnect, CZNTDrawObj)

bool CZNTConnect::mfb_GetConnectDeviceInfo(unsigned ownLetter, unsigned ownNumber, unsigned& letter, unsigned& number) const
{
    const End& other = (m_From.letter == ownLetter && m_From.number == ownNumber) ? m_To : m_From;
    letter = other.letter;
    number = other.number;
    return true;
}

bool CZNTConnect::mfb_GetConnectDeviceId(int ownBlockId, int& id) const
{
    id = m_From.blockId == ownBlockId ? m_To.blockId : m_From.blockId;
    return true;
}

int CZNTConnect::mfi_GetConnectedPin(int ownBlockId) const
{
    return m_From.blockId == ownBlockId ? m_To.pin : m_From.pin;
}

void CZNTConnect::mf_IconDeleted(int blockId)
{
    if (m_From.blockId == blockId)
        m_From.blockId = -1;
    if (m_To.blockId == blockId)
        m_To.blockId = -1;
}

void CZNTConnect::mf_ChangeDeviceInfo(bool inputEnd, unsigned letter, unsigned number, int blockId)
{
    End& end = inputEnd ? m_To : m_From;
    end.letter = letter;
    end.number = number;
    end.blockId = blockId;
}

void CZNTConnect::mf_ChangeConnectedDevice(int blockId, int pin)
{
    if (m_From.blockId == blockId)
        m_From.pin = pin;
    else if (m_To.blockId == blockId)
        m_To.pin = pin;
}

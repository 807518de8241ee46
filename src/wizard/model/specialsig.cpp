/*
 * Translates between the device code and number of a special signal and its single wizard number,
 * and records which item pins such a signal feeds. M1 to M5 take 1 to 5 and K1 to K8 follow as 6
 * to 13, so K3 is 8, named "+ KEY". A wizard number outside that range gives code 0, number 0 and
 * an empty name.
 */
#include "wizard/model/specialsig.h"

#include "model/blockitem.h"
#include "wizard/model/wizblockitem.h"

#include <array>

namespace {
constexpr std::array<const char*, 13> kNames = {
    "CONTINUOUS ON", "CONTINUOUS OFF", "1 SECOND CLOCK", "TIME SWITCH ERROR", "SUMMER TIME STATUS",
    "ENTER KEY", "ESC KEY", "+ KEY", "- KEY", "UP KEY", "DOWN KEY", "RIGHT KEY", "LEFT KEY"};
constexpr int kLastM = 5;
constexpr int kLastK = 13;
} // namespace

int GetSpecialSigType(unsigned code, unsigned number)
{
    if (code == 'M' && number >= 1 && number <= 5)
        return int(number);
    if (code == 'K' && number >= 1 && number <= 8)
        return int(number) + kLastM;
    return -1;
}

unsigned GetSpecialSigCode(int type)
{
    if (type >= 1 && type <= kLastM)
        return 'M';
    return type > kLastM && type <= kLastK ? 'K' : 0;
}

unsigned GetSpecialSigNumber(int type)
{
    if (type >= 1 && type <= kLastM)
        return unsigned(type);
    return type > kLastM && type <= kLastK ? unsigned(type - kLastM) : 0;
}

QByteArray GetSpecialSigName(int type)
{
    return type >= 1 && type <= kLastK ? QByteArray(kNames[size_t(type - 1)]) : QByteArray();
}

CWizSpecialSigInfo::CWizSpecialSigInfo(const CZNTBlockItem* block) : m_Flag(3)
{
    block->mf_GetDeviceInfo(m_Code, m_Number);
}

CWizSpecialSigInfo::CWizSpecialSigInfo(int type)
    : m_Flag(2), m_Code(GetSpecialSigCode(type)), m_Number(GetSpecialSigNumber(type))
{
}

// The three lists run in parallel, one entry per AddConnection; past their end the arguments stay
// untouched.
bool CWizSpecialSigInfo::GetConnectInfo(quint16 n, unsigned& code, unsigned& number, int& pin) const
{
    if (n >= m_Pins.size())
        return false;
    code = m_Codes[n];
    number = m_Numbers[n];
    pin = m_Pins[n];
    return true;
}

void CWizSpecialSigInfo::AddConnection(const CWizBlockItem* item, int pin)
{
    m_Codes.push_back(item->GetDeviceCode());
    m_Numbers.push_back(item->GetDeviceNumber());
    m_Pins.push_back(quint16(pin));
    // CheckRemove sets 1 when no pins are connected, so the first pin added takes that back.
    if (m_Flag == 1)
        m_Flag = 0;
}

bool CWizSpecialSigInfo::IsSameSignal(const CWizBlockItem* item) const
{
    return item->GetDeviceCode() == m_Code && item->GetDeviceNumber() == m_Number;
}

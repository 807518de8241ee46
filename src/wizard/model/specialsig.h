#pragma once
// The controller's fixed bit sources (M01..M05) and front keys (K01..K08),
// numbered 1..13 by the wizard, and the record of a result that tells the
// document which item pins a special signal feeds.
#include "wizard/model/wizobject.h"

#include <QByteArray>
#include <QtGlobal>
#include <vector>

class CWizBlockItem;
class CZNTBlockItem;

int GetSpecialSigType(unsigned code, unsigned number);
unsigned GetSpecialSigCode(int type);
unsigned GetSpecialSigNumber(int type);
QByteArray GetSpecialSigName(int type);

class CWizSpecialSigInfo : public CWizObject {
public:
    // A special signal that exists in the diagram (flag 3).
    explicit CWizSpecialSigInfo(const CZNTBlockItem* block);
    // A special signal to be created (flag 2).
    explicit CWizSpecialSigInfo(int type);

    int GetOperationFlag() const { return m_Flag; }
    void GetDeviceInfo(unsigned& code, unsigned& number) const { code = m_Code; number = m_Number; }
    int GetNoOfConnection() const { return int(m_Pins.size()); }
    bool GetConnectInfo(quint16 n, unsigned& code, unsigned& number, int& pin) const;
    void AddConnection(const CWizBlockItem* item, int pin);
    void CheckRemove() { m_Flag = m_Pins.empty() ? 1 : 0; }
    void CheckModify() { m_Flag = 0; }
    bool IsSameSignal(const CWizBlockItem* item) const;

private:
    int m_Flag = 2;
    unsigned m_Code = 0;
    unsigned m_Number = 0;
    std::vector<unsigned> m_Codes;
    std::vector<unsigned> m_Numbers;
    std::vector<quint16> m_Pins;
};

#include "app/logicsourcereader.h"

#include "wizard/model/wizfactory.h"

// Decoded objects give their values once the decoder provides them.
bool CZNTAppSourceReader::mfb_ReadMid(const CMidBlockItem*, ZNTSourceValues&)
{
    return false;
}

bool CZNTAppSourceReader::mfb_ReadWiz(const CWizBlockItem* item, ZNTSourceValues& out)
{
    return kal::wizard::ReadItemValues(item, out);
}

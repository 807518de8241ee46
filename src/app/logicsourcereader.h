#pragma once
// The one reader through which the logic blocks take their values from a
// decoded program's objects and from the wizard's items.
#include "blocks/logic/logicsources.h"

class CZNTAppSourceReader : public CZNTLogicSourceReader {
public:
    bool mfb_ReadMid(const CMidBlockItem* item, ZNTSourceValues& out) override;
    bool mfb_ReadWiz(const CWizBlockItem* item, ZNTSourceValues& out) override;
};

#pragma once
// Blocks built from a program read back copy the controller's values from
// the decoded objects, and blocks made by the wizard from its items, through
// the readers code generation gives.
#include "blocks/logic/logicsources.h"

namespace kal::forge {

// The logic and analog blocks' reader of decoded objects and of wizard
// items, a member of the program's services.
class MidSourceReader : public CZNTLogicSourceReader {
public:
    bool mfb_ReadMid(const CMidBlockItem* item, ZNTSourceValues& out) override;
    bool mfb_ReadWiz(const CWizBlockItem* item, ZNTSourceValues& out) override;
};

// The word and display blocks' readers of decoded objects.
void InstallMidReaders();

} // namespace kal::forge

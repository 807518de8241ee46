#pragma once
// The real dialogs behind the word blocks' edit services: the
// application's services hold one of these.
#include "blocks/arith/wordedit.h"

class CZNTWordEditDialogs : public CZNTWordEditServices {
public:
    bool mfb_RunParamDialog(CZNTWordBlock* block, ZNTWordEditState& state) override;
    bool mfb_ChangeParamInCntr(CZNTBlockItem* block) override;
};

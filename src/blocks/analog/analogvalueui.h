#pragma once
// The analog value a user forces while the program runs: the analog value
// dialog, and the word blocks that read the item taking the new value.
#include "model/onlineservices.h"

class CZNTAnalogValueUi : public CZNTAnalogValueServices {
public:
    bool mfb_AskAnalogValue(CZNTBlockItem* item, int& value) override;
    void mf_AnalogValueTaken(CZNTBlockItem* item) override;
};

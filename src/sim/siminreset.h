#pragma once
// A bit input (pin 0) and a reset (pin 1): the toggle and most timers.
#include "sim/simcode.h"

class CSimFuncInReset : public CSimCode {
public:
    using CSimCode::CSimCode;
    // Takes over both devices and marks them as possible operation keys.
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 2; }
    int mfi_GetDependId(int index) const override;

    CSimDevice mC_In;
    CSimDevice mC_Reset;
};

#pragma once
// An enable input (pin 0) in front of word operands A (pin 1) and B (pin 2),
// shared by the arithmetic blocks and the comparisons.
#include "sim/simcode.h"

class CSimFuncOperands : public CSimCode {
public:
    using CSimCode::CSimCode;
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 3; }
    int mfi_GetDependId(int index) const override;

    int mfi_GetAinput() const { return mi_A; }
    int mfi_GetBinput() const { return mi_B; }

    CSimDevice mC_Enable;
    CCmpInput mC_A;
    CCmpInput mC_B;
    int mi_A = 0;
    int mi_B = 0;

protected:
    // Enable on (or unwired) and every operand read; an operand that gives a
    // value is kept as last read even when another one fails.
    bool mfb_ReadInputs();
    // Reads every operand, each even when an earlier one failed.
    virtual bool mfb_ReadOperands();
};

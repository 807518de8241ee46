#pragma once
// A signal bar of the diagram in the simulated controller: it copies its
// source bit, or watches the range of a temperature input.
#include "kinds/typecodes.h"
#include "sim/simcode.h"

class CSimSig : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Sig); }
    CSimCode* mfC_GenClone() const override { return new CSimSig; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    void mf_SetCurrentValue(int kind, int value) override;
    int mfi_InputPins() const override { return 2; }
    int mfi_GetDependId(int index) const override { return index == 0 ? mC_Source.mi_SourceId : -1; }

    // The analog value of an analog input signal, else 0.
    int mfi_GetCurAnalog() const;

    CSimDevice mC_Source;
    std::uint8_t mb_PT100 = 0;
    std::uint8_t mb_Thermo = 0;

private:
    bool mfb_IsAnalog() const;
};

/*
 * Copies the input and reset wiring between blocks of this family, and gives each pin's source id
 * or -1.
 */
#include "sim/siminreset.h"

void CSimFuncInReset::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncInReset*>(&other)) {
        mC_In = o->mC_In;
        mC_Reset = o->mC_Reset;
        mf_MarkKey(mC_In);
        mf_MarkKey(mC_Reset);
    }
}

int CSimFuncInReset::mfi_GetDependId(int index) const
{
    return index == 0 ? mC_In.mi_SourceId : index == 1 ? mC_Reset.mi_SourceId : -1;
}

/*
 * Sets or resets an output from two inputs: when both are on, mi_Priority 0 lets set win and any
 * other value reset, and when neither is on nothing is written, which is what makes it hold its
 * state.
 */
#include "sim/scan.h"
#include "sim/simlogic.h"

void CSimFuncSetReset::mf_Execute()
{
    mf_BeginStep();
    const int set = mfi_ReadBit(mC_Set);
    const int reset = mfi_ReadBit(mC_Reset);
    if (set && reset)
        mf_WriteOutput(mi_Priority == 0 ? 1 : 0);
    else if (set)
        mf_WriteOutput(1);
    else if (reset)
        mf_WriteOutput(0);
    mf_EndStep();
}

void CSimFuncSetReset::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncSetReset*>(&other)) {
        mC_Set = o->mC_Set;
        mC_Reset = o->mC_Reset;
        mi_Priority = o->mi_Priority;
        mi_OutputOption = o->mi_OutputOption;
        mf_MarkKey(mC_Set);
        mf_MarkKey(mC_Reset);
    }
}

int CSimFuncSetReset::mfi_GetDependId(int index) const
{
    return index == 0 ? mC_Set.mi_SourceId : index == 1 ? mC_Reset.mi_SourceId : -1;
}

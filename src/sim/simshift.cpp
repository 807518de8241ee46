// The shift block samples the data of the previous scan, so a chain of shift
// blocks moves a bit one stage per shift edge whatever the execution order.
#include "sim/scan.h"
#include "sim/simlogic.h"

void CSimFuncShift::mf_PreExecute()
{
    mi_State = 0;
    mi_PrevData = mfi_ReadBitInit(mC_Data);
}

void CSimFuncShift::mf_Execute()
{
    mf_BeginStep();
    if (mfi_ReadBit(mC_SetDev)) {
        mi_State = 1;
        mf_WriteOutput(1);
    } else if (mfi_ReadBit(mC_ResetDev)) {
        mi_State = 0;
        mf_WriteOutput(0);
    } else {
        const int data = mfi_ReadBit(mC_Data);
        if (mfb_Rising(mC_Shift)) {
            mi_State = mi_PrevData;
            mf_WriteOutput(mi_State);
        }
        mi_PrevData = data;
    }
    mf_EndStep();
}

void CSimFuncShift::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncShift*>(&other)) {
        mC_Data = o->mC_Data;
        mC_Shift = o->mC_Shift;
        mC_SetDev = o->mC_SetDev;
        mC_ResetDev = o->mC_ResetDev;
        for (const CSimDevice* d : {&mC_Data, &mC_Shift, &mC_SetDev, &mC_ResetDev})
            mf_MarkKey(*d);
    }
}

int CSimFuncShift::mfi_GetDependId(int index) const
{
    switch (index) {
    case 0: return mC_Data.mi_SourceId;
    case 1: return mC_Shift.mi_SourceId;
    case 2: return mC_SetDev.mi_SourceId;
    case 3: return mC_ResetDev.mi_SourceId;
    default: return -1;
    }
}

// The pulse block: one scan on an edge of its input. It keeps its own copy
// of the previous input rather than the engine's edge images.
#include "sim/scan.h"
#include "sim/simtimers.h"

void CSimFuncPulse::mf_PreExecute() { mi_Prev = mfi_ReadBitInit(mC_In); }

void CSimFuncPulse::mf_Execute()
{
    mf_BeginStep();
    int value = 0;
    if (mpC_Scan->GetImage(mC_In, value, 0) == 1) {
        value = value ? 1 : 0;
        bool pulse = false;
        if (value != mi_Prev)
            pulse = mui_Mode == 0 ? mi_Prev == 1 : mui_Mode == 1 ? mi_Prev == 0 : true;
        mf_WriteOutput(pulse ? 1 : 0);
        mi_Prev = value;
    }
    mf_EndStep();
}

void CSimFuncPulse::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncPulse*>(&other)) {
        mui_Mode = o->mui_Mode;
        mC_In = o->mC_In;
        mf_MarkKey(mC_In);
    }
}

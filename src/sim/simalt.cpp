// The toggle block: each rising edge of its input inverts the output.
#include "sim/scan.h"
#include "sim/simlogic.h"

void CSimFuncAlt::mf_Execute()
{
    mf_BeginStep();
    if (mfi_ReadBit(mC_Reset)) {
        mi_State = 0;
        mf_WriteOutput(0);
    } else {
        if (mfb_Rising(mC_In))
            mi_State = mfi_OwnOutput() ? 0 : 1;
        mf_WriteOutput(mi_State);
    }
    mf_EndStep();
}

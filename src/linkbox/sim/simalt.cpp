// The toggle block: each rising edge of its input inverts the output.
#include "linkbox/sim/scan.h"
#include "linkbox/sim/simlogic.h"

// Reset wins over the edge: while it reads on, state and output stay 0 and the input edge is not
// looked at.
void CSimFuncAlt::mf_Execute()
{
    mf_BeginStep();
    if (mfi_ReadBit(mC_Reset)) {
        mi_State = 0;
        mf_WriteOutput(0);
    } else {
        int edge = 0;
        mpC_Scan->GetPEdgeImage(mC_In, edge);
        // The new state inverts the output read back, not mi_State: output 1 gives 0. Without an
        // edge mi_State is written out again.
        if (edge)
            mi_State = mfi_OwnOutput() ? 0 : 1;
        mf_WriteOutput(mi_State);
    }
    mf_EndStep();
}

void CSimFuncAlt::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncAlt*>(&other)) {
        mC_In = o->mC_In;
        mC_Reset = o->mC_Reset;
        mf_MarkKey(mC_In);
        mf_MarkKey(mC_Reset);
    }
}

int CSimFuncAlt::mfi_GetDependId(int index) const
{
    return index == 0 ? mC_In.mi_SourceId : index == 1 ? mC_Reset.mi_SourceId : -1;
}

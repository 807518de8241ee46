// AND, NAND, OR, NOR, XOR and NOT. An unwired gate input takes no part.
#include "sim/scan.h"
#include "sim/simlogic.h"

void CSimFuncGate4::mf_Execute()
{
    mf_BeginStep();
    const bool isAnd = mfb_IsAnd();
    bool any = false;
    int result = 0;
    for (const CSimDevice& input : mC_In) {
        int bit = 0;
        if (mpC_Scan->GetImage(input, bit, 0) != 1)
            continue;
        bit = bit ? 1 : 0;
        // The first input that answers seeds the result, so AND and OR need no different start
        // values.
        result = !any ? bit : isAnd ? (result & bit) : (result | bit);
        any = true;
    }
    // With no input answering the output is 0, for NAND and NOR too; the negation applies only to
    // a real result.
    int out = 0;
    if (any)
        out = mfb_Negated() ? !result : result;
    mf_WriteOutput(out);
    mf_EndStep();
}

void CSimFuncXOR::mf_Execute()
{
    mf_BeginStep();
    int a = 0, b = 0;
    const int wiredA = mpC_Scan->GetImage(mC_In[0], a, 0);
    const int wiredB = mpC_Scan->GetImage(mC_In[1], b, 0);
    if (wiredA != 1 && wiredB != 1) {
        mf_WriteOutput(0);
    } else {
        // An input that did not answer counts as on.
        const int x = wiredA == 1 ? (a ? 1 : 0) : 1;
        const int y = wiredB == 1 ? (b ? 1 : 0) : 1;
        // With a single wired input the other counts as 1, so the output is the inverse of the
        // wired one.
        mf_WriteOutput(x ^ y);
    }
    mf_EndStep();
}

void CSimFuncNOT::mf_Execute()
{
    mf_BeginStep();
    int bit = 0;
    // An unwired input gives 0, not the inverse of 0.
    if (mpC_Scan->GetImage(mC_In, bit, 0) != 1) {
        mf_WriteOutput(0);
    } else {
        // Second-series block ids above 400 stand for blocks 101..200.
        const unsigned ownNumber = static_cast<unsigned>(mi_ObjectId > 400 ? mi_ObjectId - 300 : mi_ObjectId);
        // A NOT fed by its own output keeps its state; writing the inverse would flip it on each
        // step. Id 405 is compared as block 105.
        const bool ownOutput = mC_In.mui_Letter == mC_Output.mui_Letter && mC_In.mui_Number == ownNumber;
        if (!ownOutput)
            mf_WriteOutput(bit ? 0 : 1);
    }
    mf_EndStep();
}

void CSimFuncNOT::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncNOT*>(&other)) {
        mC_In = o->mC_In;
        mf_MarkKey(mC_In);
    }
}

// Compare, zone compare and the Schmitt trigger. Their enable inputs count as
// on when nothing is wired to them; without all values the output holds.
#include "linkbox/sim/scan.h"
#include "linkbox/sim/simcontrol.h"

namespace {
// Gives 0 or 1; an operator outside 0 to 5 compares as false.
int compare(int op, int a, int b)
{
    switch (op) {
    case 0: return a > b;
    case 1: return a >= b;
    case 2: return a == b;
    case 3: return a != b;
    case 4: return a <= b;
    case 5: return a < b;
    default: return 0;
    }
}
} // namespace

void CSimFuncCompare::mf_Execute()
{
    mf_BeginStep();
    if (mfi_ReadBit(mC_Enable, 1)) {
        int a = 0, b = 0, extra = 0;
        // Each value that arrives is remembered in mi_A or mi_B even if the other is missing, but
        // the output changes only when both were read in this step.
        const bool haveA = GetInputActualValue(mC_A, a, extra) != 0;
        if (haveA)
            mi_A = a;
        const bool haveB = GetInputActualValue(mC_B, b, extra) != 0;
        if (haveB)
            mi_B = b;
        if (haveA && haveB)
            mf_WriteOutput(compare(mi_Operator, a, b));
    }
    mf_EndStep();
}

void CSimFuncCompare::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    // Wiring and operator are taken over; the last values read, mi_A and mi_B, are left alone
    // here.
    if (const auto* o = dynamic_cast<const CSimFuncCompare*>(&other)) {
        mC_Enable = o->mC_Enable;
        mC_A = o->mC_A;
        mC_B = o->mC_B;
        mi_Operator = o->mi_Operator;
        mf_MarkKey(mC_Enable);
    }
}

int CSimFuncCompare::mfi_GetDependId(int index) const
{
    switch (index) {
    case 0: return mC_Enable.mi_SourceId;
    case 1: return mC_A.mi_SourceId;
    case 2: return mC_B.mi_SourceId;
    default: return -1;
    }
}

// ---- three-input comparisons -------------------------------------------------

bool CSimFuncCmp3::mfb_ReadInputs()
{
    // When disabled, the inputs are not read, so mi_A, mi_B and mi_C keep their last values and
    // the caller leaves its output as it is.
    if (!mfi_ReadBit(mC_Enable, 1))
        return false;
    bool all = true;
    int value = 0, extra = 0;
    CCmpInput* inputs[3] = {&mC_A, &mC_B, &mC_C};
    int* lastRead[3] = {&mi_A, &mi_B, &mi_C};
    // The loop does not stop at a missing value, so the inputs that can be read are still brought
    // up to date. A missing one keeps its old value and makes the result false.
    for (int i = 0; i < 3; ++i) {
        if (GetInputActualValue(*inputs[i], value, extra))
            *lastRead[i] = value;
        else
            all = false;
    }
    return all;
}

void CSimFuncCmp3::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncCmp3*>(&other)) {
        mC_Enable = o->mC_Enable;
        mC_A = o->mC_A;
        mC_B = o->mC_B;
        mC_C = o->mC_C;
        mf_MarkKey(mC_Enable);
    }
}

int CSimFuncCmp3::mfi_GetDependId(int index) const
{
    switch (index) {
    case 0: return mC_Enable.mi_SourceId;
    case 1: return mC_A.mi_SourceId;
    case 2: return mC_B.mi_SourceId;
    case 3: return mC_C.mi_SourceId;
    default: return -1;
    }
}

void CSimFuncZoneCmp::mf_Execute()
{
    mf_BeginStep();
    if (mfb_ReadInputs()) {
        // The value written outside the zone; inside gets its inverse. With option 0, B = 10 and C
        // = 20, an A of 10, 15 or 20 gives 1 and 25 gives 0, as both limits belong to the zone.
        const int outside = mi_Option != 0 ? 1 : 0;
        if (mi_C < mi_B) // an empty zone: everything is outside
            mf_WriteOutput(outside);
        else if (mi_A < mi_B || mi_A > mi_C)
            mf_WriteOutput(outside);
        else
            mf_WriteOutput(!outside);
    }
    mf_EndStep();
}

void CSimFuncZoneCmp::Move(const CSimCode& other)
{
    CSimFuncCmp3::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncZoneCmp*>(&other))
        mi_Option = o->mi_Option;
}

void CSimFuncSchmitt::mf_Execute()
{
    mf_BeginStep();
    if (mfb_ReadInputs()) {
        // B is the switch-off level and C the switch-on level. With on = 20 and off = 10 the
        // output goes on at 20 or more and off at 10 or less; from 11 to 19 nothing is written, so
        // it holds. With on below off the directions are reversed. With equal levels there is no
        // hysteresis: the output is on just while A equals them.
        const int a = mi_A, off = mi_B, on = mi_C;
        const int out = mfi_OwnOutput();
        if (off == on) {
            mf_WriteOutput(a == off);
        } else if (on < off) {
            if (out && a >= off)
                mf_WriteOutput(0);
            else if (!out && a <= on)
                mf_WriteOutput(1);
        } else {
            if (out && a <= off)
                mf_WriteOutput(0);
            else if (!out && a >= on)
                mf_WriteOutput(1);
        }
    }
    mf_EndStep();
}

// Compare, zone compare and the Schmitt trigger. Their enable inputs count as
// on when nothing is wired to them; without all values the output holds.
#include "sim/scan.h"
#include "sim/simcontrol.h"

namespace {
// An operator code outside 0..5 compares as false, which switches the output off.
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
    if (mfb_ReadInputs())
        mf_WriteOutput(compare(mi_Operator, mi_A, mi_B));
    mf_EndStep();
}

void CSimFuncCompare::Move(const CSimCode& other)
{
    CSimFuncOperands::Move(other);
    // The operator is taken only from another compare block; the base fields have already been
    // handed to the base's Move by then.
    if (const auto* o = dynamic_cast<const CSimFuncCompare*>(&other))
        mi_Operator = o->mi_Operator;
}

// ---- three-input comparisons -------------------------------------------------

bool CSimFuncCmp3::mfb_ReadOperands()
{
    // Both reads are done before they are combined; a direct && would leave mi_C old whenever A or
    // B gave no value.
    const bool haveAB = CSimFuncOperands::mfb_ReadOperands();
    const bool haveC = mfb_ReadWord(mC_C, mi_C);
    return haveAB && haveC;
}

void CSimFuncCmp3::Move(const CSimCode& other)
{
    CSimFuncOperands::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncCmp3*>(&other))
        mC_C = o->mC_C;
}

int CSimFuncCmp3::mfi_GetDependId(int index) const
{
    return index == 3 ? mC_C.mi_SourceId : CSimFuncOperands::mfi_GetDependId(index);
}

void CSimFuncZoneCmp::mf_Execute()
{
    mf_BeginStep();
    if (mfb_ReadInputs()) {
        // The bit to write for a value outside the zone; inside gets the opposite.
        const int outside = mi_Option != 0 ? 1 : 0;
        // Both ends belong to the zone: with B 10 and C 20, A counts as inside from 10 to 20 and
        // as outside at 9 and 21.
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
        const int a = mi_A, off = mi_B, on = mi_C;
        // The block's own output is its memory: between the thresholds nothing is written and the
        // state holds.
        const int out = mfi_OwnOutput();
        // Equal thresholds leave no band to hold in, so the output is on just at that one value.
        if (off == on) {
            // Falling direction: with on 10 and off 20 it switches on at 10 or less, holds from 11
            // to 19 and switches off at 20 or more.
            mf_WriteOutput(a == off);
        } else if (on < off) {
            if (out && a >= off)
                mf_WriteOutput(0);
            else if (!out && a <= on)
                mf_WriteOutput(1);
        } else {
            // Rising direction: with on 20 and off 10 it switches on at 20 or more, holds from 11
            // to 19 and switches off at 10 or less.
            if (out && a <= off)
                mf_WriteOutput(0);
            else if (!out && a >= on)
                mf_WriteOutput(1);
        }
    }
    mf_EndStep();
}

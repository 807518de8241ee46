/*
 * Copies, lists and reads the enable and the two word operands for the blocks built on them; while
 * the enable is off the operands are not read, so mi_A and mi_B keep their last values.
 */
#include "sim/simoperands.h"

void CSimFuncOperands::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncOperands*>(&other)) {
        mC_Enable = o->mC_Enable;
        mC_A = o->mC_A;
        mC_B = o->mC_B;
        mf_MarkKey(mC_Enable);
    }
}

int CSimFuncOperands::mfi_GetDependId(int index) const
{
    switch (index) {
    case 0: return mC_Enable.mi_SourceId;
    case 1: return mC_A.mi_SourceId;
    case 2: return mC_B.mi_SourceId;
    default: return -1;
    }
}

bool CSimFuncOperands::mfb_ReadInputs() { return mfi_ReadBit(mC_Enable, 1) && mfb_ReadOperands(); }

bool CSimFuncOperands::mfb_ReadOperands()
{
    // Both results go into locals first, because && on the calls themselves would skip B once A
    // failed.
    const bool haveA = mfb_ReadWord(mC_A, mi_A);
    const bool haveB = mfb_ReadWord(mC_B, mi_B);
    return haveA && haveB;
}

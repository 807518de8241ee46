// Addition, subtraction, multiplication and division. Operands are formed
// wide, so no operand pair can overflow; only the stored result is limited.
#include "sim/scan.h"
#include "sim/simarith.h"

namespace {
constexpr std::int64_t kMax16 = 32767;
constexpr std::int64_t kMin16 = -32768;
} // namespace

void CSimFuncArith2::mf_Execute()
{
    mf_BeginStep();
    if (mfb_ReadInputs())
        mf_Switch(mfb_Compute() ? 1 : 0);
    mf_EndStep();
}

bool CSimFuncArithResult::mfb_Compute()
{
    const std::int64_t r = mfll_Operate(mi_A, mi_B);
    if (r > kMax16) {
        mi_Result = static_cast<int>(kMax16);
        return true;
    }
    if (r < kMin16) {
        mi_Result = static_cast<int>(kMin16);
        return true;
    }
    mi_Result = static_cast<int>(r);
    return false;
}

int CSimFuncArithResult::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    if (kind != mfi_ResultKind())
        return 0;
    value = mi_Result;
    return 1;
}

bool CSimFuncDivision::mfb_Compute()
{
    if (mi_B == 0) {
        mi_Quotient = mi_Remainder = 0;
        return true;
    }
    // Truncating toward zero; the remainder takes the sign of A.
    const std::int64_t a = mi_A, b = mi_B;
    const std::int64_t q = a / b;
    if (q > kMax16) {
        mi_Quotient = static_cast<int>(kMax16);
        mi_Remainder = 0;
        return true;
    }
    mi_Quotient = static_cast<int>(q); // |q| <= |A|, so it fits
    mi_Remainder = static_cast<int>(a % b);
    return false;
}

int CSimFuncDivision::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    if (kind == 41)
        value = mi_Quotient;
    else if (kind == 40)
        value = mi_Remainder;
    else
        return 0;
    return 1;
}

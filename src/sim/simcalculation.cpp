// The formula block: evaluates the postfix form of the user's formula over
// the operands A..D. Intermediate values are 32-bit; an addition, subtraction
// or product that would leave that range ends the evaluation with a
// saturated result.
#include "sim/scan.h"
#include "sim/simarith.h"

#include <cstdint>

namespace {
constexpr std::int64_t kMax32 = INT32_MAX;
}

void CSimFuncCalculation::mf_PreExecute()
{
    mi_Result = 0;
    mi_DivZero = 0;
}

void CSimFuncCalculation::mf_Execute()
{
    mf_BeginStep();
    bool all = mfi_ReadBit(mC_Enable, 1) != 0;
    for (int i = 0; all && i < 4; ++i)
        all = mfb_ReadWord(mC_In[i], mi_Operand[i]);
    if (all) {
        mi_StackStart = 0;
        mf_CalculateResult();
        int bit = 0;
        if (mi_DivZero) {
            mi_Result = 0;
            bit = 1;
        } else if (mi_Result >= 32768) {
            mi_Result = 32767;
            bit = 1;
        } else if (mi_Result < -32768) {
            mi_Result = -32768;
            bit = 1;
        }
        mf_Switch(bit);
    }
    mf_EndStep();
}

int CSimFuncCalculation::mfb_GetOperandVal(char operand) const
{
    return operand >= 'A' && operand <= 'D' ? mi_Operand[operand - 'A'] : 0;
}

// Position 0 stays unused; a push onto a full stack is dropped and a pop
// from an empty one gives 0.
void CSimFuncCalculation::mf_PushVal(int value)
{
    if (mi_StackStart >= kStackSize - 1)
        return;
    mi_Stack[++mi_StackStart] = value;
}

void CSimFuncCalculation::mf_PopVal(int& value)
{
    if (mi_StackStart <= 0) {
        mi_StackStart = 0;
        value = 0;
        return;
    }
    value = mi_Stack[mi_StackStart--];
}

void CSimFuncCalculation::mf_CalculateResult()
{
    const QByteArray& f = mC_Formula;
    if (f.isEmpty())
        return;
    // The flag tells about this evaluation only: a division by zero in an
    // earlier scan must not turn a later overflow into a zero result.
    mi_DivZero = 0;
    if (f.size() == 1 && f[0] >= 'A' && f[0] <= 'D') {
        mi_Result = mfb_GetOperandVal(f[0]);
        return;
    }
    for (const char c : f) {
        if (c >= 'A' && c <= 'D') {
            mf_PushVal(mfb_GetOperandVal(c));
        } else if (c == 'P' || c == '_') {
            int v = 0;
            mf_PopVal(v);
            std::int64_t r = c == '_' ? -static_cast<std::int64_t>(v) : v;
            if (r > kMax32)
                r = kMax32; // only the negation of -2147483648
            mi_Result = static_cast<int>(r);
            mf_PushVal(mi_Result);
        } else {
            int r = 0, l = 0;
            mf_PopVal(r);
            mf_PopVal(l);
            if (!mfb_Binary(c, l, r))
                return;
            mf_PushVal(mi_Result);
        }
    }
}

// One binary step into mi_Result; false when the evaluation ends here.
bool CSimFuncCalculation::mfb_Binary(char op, std::int64_t l, std::int64_t r)
{
    switch (op) {
    case '+':
        if (r > 0 && l > 0 && l > kMax32 - r) {
            mi_Result = 32767;
            return false;
        }
        if (r < 0 && l < 0 && l < -kMax32 - r) {
            mi_Result = -32768;
            return false;
        }
        mi_Result = static_cast<int>(l + r);
        return true;
    case '-':
        if (r > 0 && l < 0 && l < r - kMax32) {
            mi_Result = -32768;
            return false;
        }
        // The mirror case saturates too, instead of wrapping to a negative.
        if (r < 0 && l >= 0 && l > kMax32 + r) {
            mi_Result = 32767;
            return false;
        }
        mi_Result = static_cast<int>(l - r);
        return true;
    case '*': {
        const std::int64_t p = l * r;
        if (p > kMax32) {
            mi_Result = 32768;
            return false;
        }
        if (p < -kMax32) {
            mi_Result = -32769;
            return false;
        }
        mi_Result = static_cast<int>(p);
        return true;
    }
    case '/':
    case '%':
        if (r == 0) {
            mi_DivZero = 1;
            mi_Result = 0;
            return false;
        }
        mi_DivZero = 0;
        if (op == '%') {
            mi_Result = static_cast<int>(l % r);
            return true;
        }
        if (l / r > kMax32) { // -2147483648 / -1
            mi_Result = 32768;
            return false;
        }
        mi_Result = static_cast<int>(l / r);
        return true;
    default:
        return true; // the result stays and is pushed
    }
}

void CSimFuncCalculation::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncCalculation*>(&other)) {
        mC_Enable = o->mC_Enable;
        for (int i = 0; i < 4; ++i)
            mC_In[i] = o->mC_In[i];
        mC_Formula = o->mC_Formula;
        mi_StackStart = 0;
        mf_MarkKey(mC_Enable);
    }
}

int CSimFuncCalculation::mfi_GetDependId(int index) const
{
    if (index == 0)
        return mC_Enable.mi_SourceId;
    return index >= 1 && index <= 4 ? mC_In[index - 1].mi_SourceId : -1;
}

int CSimFuncCalculation::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    if (kind != 43)
        return 0;
    value = mi_Result;
    return 1;
}

// The gain block: linear scaling of an analog input with clamps.
#include "sim/scan.h"
#include "sim/simcontrol.h"

namespace {
// Takes the low 16 bits as a signed number: 65535 becomes -1 and 40000 becomes -25536.
int as16(int value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF)); }
} // namespace

int CSimFuncGain::Scale(int x, int numerator, int denominator, int offset, int upper, int lower)
{
    const std::int64_t n = as16(numerator);
    std::int64_t d = as16(denominator);
    if (d == 0)
        d = 1;
    const std::int64_t hi = as16(upper), lo = as16(lower);
    // The product is formed in 64 bits so that it cannot overflow, and the division drops the
    // fraction. With x 500, 3/2 and offset 10 this gives 760, which an upper clamp of 700 cuts to
    // 700.
    std::int64_t y = as16(offset) + static_cast<std::int64_t>(x) * n / d;
    if (y > hi)
        y = hi;
    else if (y < lo)
        y = lo;
    // With crossed clamps the upper one wins whatever the input: upper 10 and lower 20 give 10.
    if (hi < lo)
        y = hi;
    return static_cast<int>(y); // within the 16-bit clamps
}

void CSimFuncGain::mf_Execute()
{
    mf_BeginStep();
    // An unwired enable counts as on. While disabled, this step does not write the current value.
    if (!mfi_ReadBit(mC_Enable, 1)) {
        mf_WriteOutput(0);
    } else {
        mf_WriteOutput(1);
        const int x = mpC_Scan->mf16i_GetAnalogX(mC_Analog.mui_Number);
        mf_SetCurValue(Scale(x, mi_Numerator, mi_Denominator, mi_Offset, mi_Upper, mi_Lower));
    }
    mf_EndStep();
}

void CSimFuncGain::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncGain*>(&other)) {
        mC_Analog = o->mC_Analog;
        mC_Enable = o->mC_Enable;
        mi_Numerator = o->mi_Numerator;
        mi_Denominator = o->mi_Denominator;
        mi_Offset = o->mi_Offset;
        mi_Upper = o->mi_Upper;
        mi_Lower = o->mi_Lower;
        mf_MarkKey(mC_Analog);
        mf_MarkKey(mC_Enable);
    }
}

int CSimFuncGain::mfi_GetDependId(int index) const
{
    return index == 0 ? mC_Analog.mi_SourceId : index == 1 ? mC_Enable.mi_SourceId : -1;
}

int CSimFuncGain::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    // The current value is the one word this block reports; value stays untouched for other kinds.
    if (kind != 7)
        return 0;
    value = mfi_GetCurValue();
    return 1;
}

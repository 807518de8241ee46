/*
 * Passes a source bit to the output, or, for a temperature input on the second series, raises a
 * range alarm instead. The analog value lives in the engine under the output's number:
 * mf_SetCurrentValue stores it there and mfi_GetCurAnalog reads it back for the alarm check.
 */
#include "sim/simsig.h"

#include "sim/scan.h"

using namespace kal::sim;

bool CSimSig::mfb_IsAnalog() const
{
    const unsigned l = mC_Output.mui_Letter;
    return l == 'I' || l == 'J' || l == kLetterAnalog;
}

int CSimSig::mfi_GetCurAnalog() const
{
    return mfb_IsAnalog() && mpC_Scan ? mpC_Scan->mf16i_GetAnalogX(mC_Output.mui_Number) : 0;
}

void CSimSig::mf_SetCurrentValue(int kind, int value)
{
    // Only the low 16 bits are kept and read as signed, so 65535 is stored as -1.
    if (mfb_IsAnalog() && mpC_Scan)
        mpC_Scan->mf_SetAnalogX(mC_Output.mui_Number, static_cast<std::int16_t>(static_cast<unsigned>(value) & 0xFFFF));
}

void CSimSig::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimSig*>(&other)) {
        mC_Source = o->mC_Source;
        mb_PT100 = o->mb_PT100;
        mb_Thermo = o->mb_Thermo;
        mf_MarkKey(mC_Source);
    }
}

void CSimSig::mf_Execute()
{
    mf_BeginStep();
    // Letter 0 marks a signal without a source; its output is then not written here.
    if (mC_Source.mui_Letter != 0) {
        int bit = 0;
        mpC_Scan->GetImage(mC_Source, bit, 0);
        const bool sensor = mb_PT100 != 0 || mb_Thermo != 0;
        if (mpC_Scan->mfb_SecondSeries() && sensor) {
            // A temperature input raises its range alarm instead of a bit.
            const bool fahrenheit = mpC_Scan->mfb_Fahrenheit();
            int low, high;
            if (mb_PT100) {
                low = fahrenheit ? -580 : -500;
                high = fahrenheit ? 3920 : 2000;
            } else {
                low = fahrenheit ? -580 : -50;
                high = fahrenheit ? 7520 : 450;
            }
            const int value = mfi_GetCurAnalog();
            // The limits themselves are in range: with 450 as the upper limit, 450 clears the
            // alarm and 451 sets it. Output number 3 uses M19.
            mpC_Scan->SetImage(CSimDevice('M', 16 + mC_Output.mui_Number), value < low || value > high ? 1 : 0);
        } else {
            mf_WriteOutput(bit);
        }
    }
    mf_EndStep();
}

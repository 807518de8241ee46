// PID and analog output. The simulator runs no control loop: the PID block
// only carries its manipulated value, and the analog output turns its value
// into the milliamperes or volts the output would give.
#include "sim/scan.h"
#include "sim/simcontrol.h"

// ---- PID ---------------------------------------------------------------------

void CSimFuncPID::mf_Execute()
{
    mf_BeginStep();
    mf_WriteOutput(0);
    mf_EndStep();
}

void CSimFuncPID::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncPID*>(&other)) {
        mC_SetValue = o->mC_SetValue;
        mC_ProcessValue = o->mC_ProcessValue;
    }
}

int CSimFuncPID::mfi_GetDependId(int index) const
{
    switch (index) {
    // The first three indexes go straight into mC_Pin; the two word inputs follow them as 3 and 4.
    case 0:
    case 1:
    case 2: return mC_Pin[index].mi_SourceId;
    case 3: return mC_SetValue.mi_SourceId;
    case 4: return mC_ProcessValue.mi_SourceId;
    default: return -1;
    }
}

int CSimFuncPID::mfi_GetCurSetInput() const
{
    int value = 0, extra = 0;
    // The result of the read is not checked, so the 0 set above is what comes back when the call
    // stores nothing.
    GetInputActualValue(mC_SetValue, value, extra);
    return value;
}

int CSimFuncPID::mfi_GetCurProcessInput() const
{
    int value = 0, extra = 0;
    GetInputActualValue(mC_ProcessValue, value, extra);
    return value;
}

// Returns 1 for the two kinds handled here. For other kinds it returns 0 and leaves value as the
// caller set it; extra is never written.
int CSimFuncPID::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    if (kind == 47)
        value = mfi_GetCurValue();
    else if (kind == 48)
        value = 0;
    else
        return 0;
    return 1;
}

// ---- analog output -------------------------------------------------------------

void CSimFuncAnalogOutput::mf_PreExecute()
{
    // mf_Execute leaves both fields alone when its input cannot be read, so they need a defined
    // start here.
    mf_Output = 0.0f;
    mi_Value = 0;
}

void CSimFuncAnalogOutput::mf_Execute()
{
    int value = 0, extra = 0;
    if (!GetInputActualValue(mC_Value, value, extra))
        return;
    // Stored before the enable test and before the clamp, so mi_Value shows the raw input even
    // while the output is off or limited.
    mi_Value = value;
    if (!mfi_ReadBit(mC_Enable)) {
        // Disabled means a true 0 in both modes, which in current mode lies below the 4 mA that an
        // input of 0 gives.
        mf_Output = 0.0f;
        return;
    }
    const bool current = mfb_GetCurModeInput();
    const int top = current ? 2020 : 4040;
    // Negative inputs count as 0 and large ones stop at the top of the mode. In current mode 2500
    // becomes 2020, giving 4 + 2020 * 0.008 = 20.16 mA; in voltage mode 2000 gives 5 V.
    const int v = value < 0 ? 0 : value > top ? top : value;
    // 4..20.16 mA, or 0..10.1 V.
    mf_Output = current ? 4.0f + static_cast<float>(v) * 0.008f : static_cast<float>(v) * 0.0025f;
}

void CSimFuncAnalogOutput::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncAnalogOutput*>(&other)) {
        mC_Mode = o->mC_Mode;
        mC_Enable = o->mC_Enable;
        mC_Value = o->mC_Value;
        mf_MarkKey(mC_Mode);
        mf_MarkKey(mC_Enable);
    }
}

int CSimFuncAnalogOutput::mfi_GetDependId(int index) const
{
    switch (index) {
    case 0: return mC_Value.mi_SourceId;
    case 1: return mC_Mode.mi_SourceId;
    case 2: return mC_Enable.mi_SourceId;
    default: return -1;
    }
}

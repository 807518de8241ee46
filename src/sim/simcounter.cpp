// The counter and the up/down counter.
#include "sim/scan.h"
#include "sim/simcontrol.h"

// ---- counter -----------------------------------------------------------------

void CSimFuncCounter::mf_Execute()
{
    mf_BeginStep();
    // Reset wins over counting: an edge that comes while it is on is not counted.
    if (mfi_ReadBit(mC_Reset)) {
        mf_SetCurCount(0);
        mf_WriteOutput(0);
    } else {
        int count = static_cast<int>(mfui_GetCurCount());
        if (mfb_Rising(mC_Count) && count < mus_SetCount)
            ++count;
        // Also catches a count above the limit, which a preset or a lowered limit can cause: a
        // preset of 25 with limit 10 is pulled back to 10 and the output goes on. With limit 0 the
        // output is on without any pulse.
        if (count >= mus_SetCount) {
            count = mus_SetCount;
            mf_WriteOutput(1);
        } else {
            mf_WriteOutput(0);
        }
        mf_SetCurCount(count);
    }
    mf_EndStep();
}

void CSimFuncCounter::Move(const CSimCode& other)
{
    CSimFuncCountBase::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncCounter*>(&other)) {
        mus_SetCount = o->mus_SetCount;
        mC_Count = o->mC_Count;
        mC_Reset = o->mC_Reset;
        // New settings can name other devices, so the engine is told again which ones are in use.
        // Before a scan is set this does nothing.
        mf_MarkKey(mC_Count);
        mf_MarkKey(mC_Reset);
    }
}

int CSimFuncCounter::mfi_GetDependId(int index) const
{
    return index == 0 ? mC_Count.mi_SourceId : index == 1 ? mC_Reset.mi_SourceId : -1;
}

int CSimFuncCounter::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    // Kind 6 is the current count and kind 15 the limit. For any other kind value is left alone
    // and 0 tells the reader that there is none.
    if (kind == 6)
        value = static_cast<int>(mfui_GetCurCount());
    else if (kind == 15)
        value = mus_SetCount;
    else
        return 0;
    return 1;
}

// ---- up/down counter ---------------------------------------------------------

void CSimFuncUDCounter::mf_Execute()
{
    mf_BeginStep();
    // Tested before the set value is read, so a reset works even when the source of the set value
    // is missing.
    if (mfi_ReadBit(mC_Reset)) {
        mf_WriteOutput(0);
        mf_SetCurCount(0);
        // Each early return has to close the step opened by mf_BeginStep itself.
        mf_EndStep();
        return;
    }
    int setCount = 0, extra = 0;
    // Neither preset nor edges act in this state; output, count and mi_SetCount keep what they
    // had.
    if (!GetInputActualValue(mC_SetCount, setCount, extra)) {
        mf_EndStep(); // the source is not there: the counter freezes
        return;
    }
    mi_SetCount = setCount;
    int count = mfi_GetCurCount();
    // While preset is on the count follows the set value, so the output is on and edges are
    // ignored.
    if (mfi_ReadBit(mC_Preset)) {
        count = setCount;
        mf_WriteOutput(1);
    } else {
        const bool up = mfb_Rising(mC_Up);
        const bool down = mfb_Rising(mC_Down);
        // Edges on both inputs in the same scan cancel out. At 32767 or -32768 a further step has
        // no effect, so counting does not wrap around.
        if (up && !down && count < 32767)
            ++count;
        else if (down && !up && count > -32768)
            --count;
        // With set value 5 the output is on at 5 and off again at 4; a set value of -3 is already
        // reached at count 0.
        mf_WriteOutput(count >= setCount ? 1 : 0);
    }
    mf_SetCurCount(count);
    mf_EndStep();
}

void CSimFuncUDCounter::Move(const CSimCode& other)
{
    CSimFuncCountBase::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncUDCounter*>(&other)) {
        mC_Up = o->mC_Up;
        mC_Down = o->mC_Down;
        mC_Reset = o->mC_Reset;
        mC_Preset = o->mC_Preset;
        mC_SetCount = o->mC_SetCount;
        // Only the four bit inputs are marked; the set value is a word input and has no CSimDevice
        // to mark.
        for (const CSimDevice* d : {&mC_Up, &mC_Down, &mC_Reset, &mC_Preset})
            mf_MarkKey(*d);
    }
}

int CSimFuncUDCounter::mfi_GetDependId(int index) const
{
    switch (index) {
    case 0: return mC_Up.mi_SourceId;
    case 1: return mC_Down.mi_SourceId;
    case 2: return mC_Reset.mi_SourceId;
    case 3: return mC_Preset.mi_SourceId;
    case 4: return mC_SetCount.mi_SourceId;
    default: return -1;
    }
}

int CSimFuncUDCounter::mfi_GetWordValue(int kind, int& value, int& extra) const
{
    if (kind == 21)
        value = mfi_GetCurCount();
    else if (kind == 20)
        value = mi_SetCount;
    else
        return 0;
    return 1;
}

#pragma once
// Base of every object the simulated controller runs: one per function block,
// output signal, analog input signal and control display of a program.
#include "kinds/typecodes.h"
#include "sim/simdevice.h"

#include <cstdint>
#include <map>

class CScan;
class CZNTBlockItem;
class CSimCode;

// Loaded or built simulator objects by object id.
using CSimCodeMap = std::map<int, CSimCode*>;

class CSimCode {
public:
    CSimCode() = default;
    CSimCode(int objectId, unsigned letter, unsigned number, CZNTBlockItem* block = nullptr);
    virtual ~CSimCode() = default;
    CSimCode(const CSimCode&) = delete;
    CSimCode& operator=(const CSimCode&) = delete;

    virtual unsigned IsA() const { return TypeCode::Sim(TypeCode::BlockItem); }
    virtual void DebugPrint() const {}
    virtual void mf_SetpScan(CScan* scan) { mpC_Scan = scan; }
    // Run start, every scan, run stop.
    virtual void mf_PreExecute() {}
    virtual void mf_Execute() {}
    virtual void mf_SufExecute() {}
    // A new object of the same class, nothing copied.
    virtual CSimCode* mfC_GenClone() const { return new CSimCode; }
    // Takes over the configured fields of another object of the same class.
    virtual void Move(const CSimCode& other);
    virtual void mf_SetCurrentValue(int kind, int value) {}
    virtual void mf_AllocWorking() {}
    virtual int mfi_InputPins() const { return 0; }
    virtual int mfi_GetDependId(int index) const { return -1; }
    // The value of one value kind that this block offers to word inputs of
    // other blocks; 0 when it offers none of that kind.
    virtual int mfi_GetWordValue(int kind, int& value, int& extra) const { return 0; }

    void SetOutputDevice(unsigned letter, unsigned number) { mC_Output.SetDevice(letter, number, -1); }
    void mf_InitOrder() { mi_Order = -1; }
    void mf_InitSearch() { mi_Search = 0; }
    bool mfb_GetOutputStatus() const;
    CScan* mfpC_GetScan() const { return mpC_Scan; }

    // Value in lower..upper-1 (or the wrap-around range when upper < lower).
    static unsigned GenerateRandomValue(unsigned upper, unsigned lower);

    int mi_ObjectId = 0;
    CSimDevice mC_Output;
    int mi_Order = -1;
    int mi_Search = 0;
    int mi_Terminal = 0;
    CZNTBlockItem* mpC_Block = nullptr;

protected:
    // Reads a word input; 1 when a value was obtained.
    int GetInputActualValue(const CCmpInput& input, int& value, int& extra) const;
    // Reads a word input into lastRead; false, and lastRead kept, without a value.
    bool mfb_ReadWord(const CCmpInput& input, int& lastRead) const;

    // Helpers for the scan-step frame, bit inputs, working registers and the
    // time. A scan calls them several times for every block, so those marked
    // inline are defined in scan.h, where the engine is complete; this file
    // includes it at its end.
    inline void mf_BeginStep() const;
    inline void mf_EndStep() const;
    inline void mf_WriteOutput(int bit) const;
    // Writes the output only when the bit differs from it.
    inline void mf_Switch(int bit) const;
    inline int mfi_ReadBit(const CSimDevice& device, int defaultValue = 0) const;
    // Edges of a device from the engine's edge images.
    inline bool mfb_Rising(const CSimDevice& device) const;
    inline bool mfb_Falling(const CSimDevice& device) const;
    // The device in the engine's start-of-run image, 0 or 1.
    int mfi_ReadBitInit(const CSimDevice& device) const;
    inline int mfi_OwnOutput() const;
    void mf_MarkKey(const CSimDevice& device) const;
    // Working registers; index -1 reads -1 and drops writes.
    int mfi_AllocRegister() const;
    inline int mfi_GetReg(int index) const;
    inline void mf_SetReg(int index, int value) const;
    inline std::int64_t mfll_Now() const;

    CScan* mpC_Scan = nullptr;
};

// Milliseconds per unit of the two time-unit codings.
namespace kal::sim {
// Delay, one-shot and flicker: 1 = 10 ms, 3 = 1 s, other 100 ms.
inline std::int64_t UnitFactorA(int code) { return code == 1 ? 10 : code == 3 ? 1000 : 100; }
// Random one-shot, delayed one-shot, delayed alternate: 0 = 10 ms, 2 = 1 s, other 100 ms.
inline std::int64_t UnitFactorB(int code) { return code == 0 ? 10 : code == 2 ? 1000 : 100; }
// Whole units between two simulated times, kept within an int.
inline int ElapsedUnits(std::int64_t now, std::int64_t start, std::int64_t unit)
{
    const std::int64_t e = (now - start) / unit;
    return e > INT32_MAX ? INT32_MAX : e < INT32_MIN ? INT32_MIN : static_cast<int>(e);
}
// The start of a phase that has run `units` units by now: how a timer resumes
// from its current value, or takes over a preset one.
inline std::int64_t StartUnitsAgo(std::int64_t now, int units, std::int64_t unit)
{
    return now - static_cast<std::int64_t>(units) * unit;
}
// Whole steps of `step` ms from `last` to now; `last` moves on by them, so a
// part step carries over to the next call. 0 before a whole step.
template <class Tick>
Tick TakeWholeSteps(Tick now, Tick& last, Tick step)
{
    if (now < last + step)
        return 0;
    const Tick steps = (now - last) / step;
    last += steps * step;
    return steps;
}
// Timing of `units` units that began at `start` has ended by now.
inline bool TimingEnded(std::int64_t now, std::int64_t start, int units, std::int64_t unit)
{
    return now >= start + static_cast<std::int64_t>(units) * unit;
}
} // namespace kal::sim

// The engine, and with it the helpers above that are marked inline: every
// file that sees a simulator object can inline them.
#include "sim/scan.h"

#pragma once
// Simulated timers. Times are counted on the engine's simulated millisecond
// clock, so they follow the speed factor; the current values the monitor
// shows live in working registers and can be preset online.
#include "kinds/typecodes.h"
#include "sim/siminreset.h"

#include <cstdint>

// On-delay and off-delay in one block.
class CSimFuncDelay : public CSimFuncInReset {
public:
    using CSimFuncInReset::CSimFuncInReset;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Delay); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncDelay; }
    void mf_PreExecute() override;
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    void mf_SetCurrentValue(int kind, int value) override;
    void mf_AllocWorking() override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    unsigned mfui_GetCurOnDelay() const { return static_cast<unsigned>(mfi_GetReg(mi_RegOn)); }
    unsigned mfui_GetCurOffDelay() const { return static_cast<unsigned>(mfi_GetReg(mi_RegOff)); }
    void mf_SetCurOnDelay(int value) const { mf_SetReg(mi_RegOn, value); }
    void mf_SetCurOffDelay(int value) const { mf_SetReg(mi_RegOff, value); }

    int mi_OnDelay = 0;
    int mi_OffDelay = 0;
    int mi_TimeUnit = 2; // 1 = 10 ms, 2 = 100 ms, 3 = 1 s
    int mi_RegOn = -1;
    int mi_RegOff = -1;
    int mi_State = 0;
    std::int64_t mll_OnStart = -1;
    std::int64_t mll_OffStart = -1;
    // The input was on when the run started: no edge starts the delay until
    // the input has been off.
    int mi_WaitForOff = 0;
};

// A pulse timed from its start tick, its current length in one working
// register: the one-shot and the random one-shot.
class CSimFuncTimedPulse : public CSimFuncInReset {
public:
    using CSimFuncInReset::CSimFuncInReset;
    void mf_PreExecute() override;
    // Any kind: the current length, and the start moved back to match it.
    void mf_SetCurrentValue(int kind, int value) override;
    void mf_AllocWorking() override { mi_RegCur = mfi_AllocRegister(); }

    unsigned mfui_GetCurOneShot() const { return static_cast<unsigned>(mfi_GetReg(mi_RegCur)); }
    void mf_SetCurOneShot(int value) const { mf_SetReg(mi_RegCur, value); }

    int mi_RegCur = -1;
    std::int64_t mll_Start = -1;
    int mi_Running = 0;

protected:
    // Milliseconds per unit of the block's time unit.
    virtual std::int64_t mfll_Unit() const = 0;
    // Writing the output also sets the running flag to the written bit.
    void mf_Write(int bit);
    void mf_Stop();
    // Starts the pulse, resuming from the current length `cur`.
    void mf_Start(std::int64_t now, int cur);
    // Times a running pulse of `length` units: cur takes the elapsed length
    // until timing ends; then the pulse stops and the answer is true.
    bool mfb_TimeOut(std::int64_t now, int length, int& cur);
};

class CSimFuncOneShot : public CSimFuncTimedPulse {
public:
    using CSimFuncTimedPulse::CSimFuncTimedPulse;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::OneShot); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncOneShot; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    int mi_Time = 0;
    int mi_ClearOption = 0; // nonzero: the input going off ends the pulse
    int mi_TimeUnit = 2;

protected:
    std::int64_t mfll_Unit() const override { return kal::sim::UnitFactorA(mi_TimeUnit); }
};

// One-scan pulse on an edge of its input.
class CSimFuncPulse : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Pulse); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncPulse; }
    void mf_PreExecute() override;
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 1; }
    int mfi_GetDependId(int index) const override { return index == 0 ? mC_In.mi_SourceId : -1; }

    unsigned mui_Mode = 1; // 0 falling, 1 rising, other both
    CSimDevice mC_In;
    int mi_Prev = 0;
};

class CSimFuncFlicker : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Flicker); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncFlicker; }
    void mf_PreExecute() override;
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    void mf_SetCurrentValue(int kind, int value) override;
    void mf_AllocWorking() override;
    int mfi_InputPins() const override { return 1; }
    int mfi_GetDependId(int index) const override { return index == 0 ? mC_In.mi_SourceId : -1; }
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    unsigned mfui_GetCurOnTime() const { return static_cast<unsigned>(mfi_GetReg(mi_RegOn)); }
    unsigned mfui_GetCurOffTime() const { return static_cast<unsigned>(mfi_GetReg(mi_RegOff)); }
    unsigned mfui_GetCurTC() const { return static_cast<unsigned>(mfi_GetReg(mi_RegTC)); }
    void mf_SetCurOnTime(int value) const { mf_SetReg(mi_RegOn, value); }
    void mf_SetCurOffTime(int value) const { mf_SetReg(mi_RegOff, value); }
    void mf_SetCurTC(int value) const { mf_SetReg(mi_RegTC, value); }

    int mi_OnTime = 0;
    int mi_OffTime = 0;
    int mi_Mode = 0;  // 0 continuous, 1 cycle count, 2 time
    int mi_Limit = 0; // cycles or time
    CSimDevice mC_In;
    int mi_TimeUnit = 2;
    int mi_RegOn = -1;
    int mi_RegOff = -1;
    int mi_RegTC = -1;
    int mi_Running = 0;
    int mi_CycleDone = 0;
    std::int64_t mll_ModeStart = -1;
    std::int64_t mll_OnStart = -1;
    std::int64_t mll_OffStart = -1;
};

// Accumulates hours:minutes or minutes:seconds while its input is on.
class CSimFuncRetTimer : public CSimFuncInReset {
public:
    using CSimFuncInReset::CSimFuncInReset;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::RetTimer); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncRetTimer; }
    void mf_PreExecute() override;
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    void mf_SetCurrentValue(int kind, int value) override;
    void mf_AllocWorking() override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    unsigned mfui_GetCurHour() const { return static_cast<unsigned>(mfi_GetReg(mi_RegMajor)); }
    unsigned mfui_GetCurMinute() const { return static_cast<unsigned>(mfi_GetReg(mi_RegMinor)); }
    void mf_SetCurHour(int value) const { mf_SetReg(mi_RegMajor, value); }
    void mf_SetCurMinute(int value) const { mf_SetReg(mi_RegMinor, value); }

    int mi_SetMajor = 0;
    int mi_SetMinor = 0;
    int mi_Mode = 0; // 0 hours:minutes, 1 minutes:seconds
    int mi_RegMajor = -1;
    int mi_RegMinor = -1;
    int mi_State = 0;
    std::int64_t mll_Base = 0;
};

class CSimFuncRandomOneShot : public CSimFuncTimedPulse {
public:
    using CSimFuncTimedPulse::CSimFuncTimedPulse;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::RandomOneShot); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncRandomOneShot; }
    void mf_Execute() override;
    void mf_SufExecute() override { mf_SetCurOneShot(0); }
    void Move(const CSimCode& other) override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    int mi_Drawn = 0;
    int mi_TimeUnit = 1; // 0 = 10 ms, 1 = 100 ms, 2 = 1 s
    unsigned mui_Upper = 0;
    unsigned mui_Lower = 0;

protected:
    std::int64_t mfll_Unit() const override { return kal::sim::UnitFactorB(mi_TimeUnit); }
};

class CSimFuncDelayedOneShot : public CSimFuncInReset {
public:
    using CSimFuncInReset::CSimFuncInReset;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::DelayOneShot); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncDelayedOneShot; }
    void mf_PreExecute() override;
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    void mf_SetCurrentValue(int kind, int value) override;
    void mf_AllocWorking() override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    unsigned mfui_GetCurDelay() const { return static_cast<unsigned>(mfi_GetReg(mi_RegDelay)); }
    unsigned mfui_GetCurOneShot() const { return static_cast<unsigned>(mfi_GetReg(mi_RegOneShot)); }
    void mf_SetCurDelay(int value) const { mf_SetReg(mi_RegDelay, value); }
    void mf_SetCurOneShot(int value) const { mf_SetReg(mi_RegOneShot, value); }

    int mi_TimeUnit = 1;
    int mi_Delay = 0;
    int mi_OneShot = 0;
    int mi_StartOption = 0; // 0 rising edge, nonzero falling edge
    int mi_Mirror = 0;
    int mi_RegDelay = -1;
    int mi_RegOneShot = -1;
    std::int64_t mll_Start = -1;
    int mi_Phase = 0; // 0 idle, 1 delaying, 2 pulse, 3 finished
    int mi_PrevOption = 0;
};

// Toggles its output once per input-on period that lasts the delay.
class CSimFuncDelayedAlt : public CSimFuncInReset {
public:
    using CSimFuncInReset::CSimFuncInReset;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::DelayAlt); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncDelayedAlt; }
    void mf_PreExecute() override;
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    void mf_SetCurrentValue(int kind, int value) override;
    void mf_AllocWorking() override { mi_RegDelay = mfi_AllocRegister(); }
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    unsigned mfui_GetCurDelay() const { return static_cast<unsigned>(mfi_GetReg(mi_RegDelay)); }
    void mf_SetCurnDelay(int value) const { mf_SetReg(mi_RegDelay, value); }

    int mi_TimeUnit = 1;
    int mi_Delay = 0;
    int mi_State = 0;
    int mi_RegDelay = -1;
    int mi_Phase = 0;
    std::int64_t mll_Start = -1;
};

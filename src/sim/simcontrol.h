/*
 * Declares the simulated blocks that count, compare, scale and time values, which the engine
 * drives through the virtual calls of CSimCode. Settings arrive through Move, and mf_AllocWorking
 * must give a block its register before a run, since without one its current value cannot be kept.
 * mf_PreExecute then resets what a run must not inherit, and mf_Execute works once per scan.
 * Results leave as an output bit or through mfi_GetWordValue, by which other blocks read them as
 * word inputs. mfi_GetDependId tells, pin by pin, which object feeds a block.
 */
#pragma once
// Simulated counting, comparing and analog blocks: counter, up/down counter,
// compare, zone compare, Schmitt trigger, gain, speed detection, pulse-width
// modulation, PID and analog output.
#include "kinds/typecodes.h"
#include "sim/simoperands.h"

#include <cstdint>

// The count of both counters: one working register, 0 at run start, and a
// preset of any kind sets it.
class CSimFuncCountBase : public CSimCode {
public:
    using CSimCode::CSimCode;
    // Needs the register from mf_AllocWorking; the count is kept in the engine and not in the
    // object, so a reset before that has nowhere to go.
    void mf_PreExecute() override { mf_SetCurCount(0); }
    void mf_SetCurrentValue(int kind, int value) override { mf_SetCurCount(value); }
    // A failed allocation gives -1, which the cast turns into 65535, the mark for no register.
    void mf_AllocWorking() override { mus_RegCount = static_cast<std::uint16_t>(mfi_AllocRegister()); }

    // Const because the register belongs to the engine; the block itself does not change. No limit
    // is applied here: the counters bring the value into line in mf_Execute.
    void mf_SetCurCount(int value) const { mf_SetReg(mus_RegCount, value); }

    std::uint16_t mus_RegCount = 0xFFFF; // 65535: no register
};

// Up counter with a limit.
class CSimFuncCounter : public CSimFuncCountBase {
public:
    using CSimFuncCountBase::CSimFuncCountBase;
    // Used together with the real class when parameters are changed, since a type code alone does
    // not identify a class.
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Counter); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncCounter; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 2; }
    // Pin 0 is the count input and pin 1 the reset; other indexes give -1.
    int mfi_GetDependId(int index) const override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    unsigned mfui_GetCurCount() const { return static_cast<unsigned>(mfi_GetReg(mus_RegCount)); }

    // A fixed setting of 0 to 65535, unlike the up/down counter, whose set value is a word input
    // read during the scan.
    std::uint16_t mus_SetCount = 0;
    CSimDevice mC_Count;
    CSimDevice mC_Reset;
};

// Counts up and down by rising edges and is on while the count has reached the set value. Reset
// comes before preset, and preset before counting. The set value can come from another block, so
// the count stands still while that block cannot be read.
class CSimFuncUDCounter : public CSimFuncCountBase {
public:
    using CSimFuncCountBase::CSimFuncCountBase;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::UDCounter); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncUDCounter; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 5; }
    int mfi_GetDependId(int index) const override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    // The count is signed and may go below zero, so it is handed out as int and not as unsigned
    // like the up counter's.
    int mfi_GetCurCount() const { return mfi_GetReg(mus_RegCount); }
    int mfi_GetSetCount() const { return mi_SetCount; }

    CSimDevice mC_Up;
    CSimDevice mC_Down;
    CSimDevice mC_Reset;
    CSimDevice mC_Preset;
    // A constant, an analog input or another block's value; its source is the dependency on pin 4.
    CCmpInput mC_SetCount;
    int mi_SetCount = 0; // as last read
};

// Compares the operands A and B, which CSimFuncOperands reads, and writes the outcome to the
// output in each scan that has all its inputs.
class CSimFuncCompare : public CSimFuncOperands {
public:
    using CSimFuncOperands::CSimFuncOperands;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Compare); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncCompare; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;

    int mi_Operator = 0; // 0 ">", 1 ">=", 2 "=", 3 "!=", 4 "<=", 5 "<"
};

// A third word input (pin 3) after A and B: zone compare and Schmitt trigger.
class CSimFuncCmp3 : public CSimFuncOperands {
public:
    using CSimFuncOperands::CSimFuncOperands;
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 4; }
    // Adds pin 3 for C; all other indexes are left to the operand base.
    int mfi_GetDependId(int index) const override;

    int mfi_GetCinput() const { return mi_C; }

    CCmpInput mC_C;
    // The last value read; it stays when the source gives none, so the getter can show an older
    // value than the source has.
    int mi_C = 0;

protected:
    // True only when A, B and C all gave a value in this scan.
    bool mfb_ReadOperands() override;
};

// Tells whether A lies in the zone from B to C, both ends included. A C below B makes the zone
// empty, so any A then counts as outside.
class CSimFuncZoneCmp : public CSimFuncCmp3 {
public:
    using CSimFuncCmp3::CSimFuncCmp3;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::ZoneCmp); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncZoneCmp; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;

    int mi_Option = 0; // 0 on inside the zone, else on outside
};

// A switch with hysteresis: on at threshold C, off at threshold B.
class CSimFuncSchmitt : public CSimFuncCmp3 {
public:
    using CSimFuncCmp3::CSimFuncCmp3;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Schmitt); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncSchmitt; }
    void mf_Execute() override;
};

// Linear scaling of an analog input.
class CSimFuncGain : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Gain); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncGain; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    // The kind is ignored: the block has one current value and any preset replaces it.
    void mf_SetCurrentValue(int kind, int value) override { mf_SetCurValue(value); }
    // Until this has run mi_RegValue is -1, so the current value reads -1 and writes to it are
    // dropped.
    void mf_AllocWorking() override { mi_RegValue = mfi_AllocRegister(); }
    int mfi_InputPins() const override { return 2; }
    int mfi_GetDependId(int index) const override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    int mfi_GetCurValue() const { return mfi_GetReg(mi_RegValue); }
    void mf_SetCurValue(int value) const { mf_SetReg(mi_RegValue, value); }

    // y = offset + x * numerator / denominator, clamped.
    static int Scale(int x, int numerator, int denominator, int offset, int upper, int lower);

    CSimDevice mC_Analog; // letter 16713 for an analog input
    CSimDevice mC_Enable;
    // With numerator 3, denominator 2 and offset 10, an x of 20 gives 10 + 30 = 40 before the
    // limits apply. The defaults pass x on unscaled, but both limits start at 0 and have to be set
    // as well.
    int mi_Numerator = 1;
    int mi_Denominator = 1;
    int mi_Offset = 0;
    int mi_Upper = 0;
    int mi_Lower = 0;
    int mi_RegValue = -1;
};

// Pulses counted over a fixed period and compared with two thresholds.
class CSimFuncSpeedDetect : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::SpeedDetect); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncSpeedDetect; }
    void mf_PreExecute() override;
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    // A preset replaces the finished count; the pulses of the period now running and the elapsed
    // time are left alone.
    void mf_SetCurrentValue(int kind, int value) override { mi_LastCount = value; }
    // Only the elapsed period lives in a register; the pulse counts are members of the object.
    void mf_AllocWorking() override { mi_RegPeriod = mfi_AllocRegister(); }
    int mfi_InputPins() const override { return 5; }
    int mfi_GetDependId(int index) const override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    unsigned mfui_GetCurPeriod() const { return static_cast<unsigned>(mfi_GetReg(mi_RegPeriod)); }
    void mf_SetCurPeriod(int value) const { mf_SetReg(mi_RegPeriod, value); }
    // The thresholds are handed out as last stored in mi_A and mi_B, without reading the word
    // inputs again.
    int mfi_GetUpThreshold() const { return mi_A; }
    int mfi_GetLowThreshold() const { return mi_B; }

    CSimDevice mC_Gate;
    CSimDevice mC_Reset;
    CSimDevice mC_Pulse;
    CCmpInput mC_Upper;
    CCmpInput mC_Lower;
    // A setting of 150 is a period of 1.5 s.
    int mi_Period = 0; // in 10 ms
    int mi_LastCount = 0;
    int mi_Pulses = 0;
    int mi_RegPeriod = -1;
    int mi_Running = 0;
    std::int64_t mll_Start = 0;
    int mi_A = 0;
    int mi_B = 0;

private:
    void mf_EndOfPeriod();
};

// A fixed period whose on part follows a duty value in percent.
class CSimFuncPulseWidMod : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::PWM); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncPulseWidMod; }
    // Clears just the running mark; mll_StepStart and the period register keep their old contents
    // at this point.
    void mf_PreExecute() override { mi_Running = 0; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    void mf_SetCurrentValue(int kind, int value) override;
    void mf_AllocWorking() override { mi_RegPeriod = mfi_AllocRegister(); }
    int mfi_InputPins() const override { return 2; }
    int mfi_GetDependId(int index) const override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    unsigned mfui_GetCurPeriod() const { return static_cast<unsigned>(mfi_GetReg(mi_RegPeriod)); }
    void mf_SetCurPeriod(int value) const { mf_SetReg(mi_RegPeriod, value); }

    CSimDevice mC_Enable;
    CCmpInput mC_Duty;
    // A setting of 50 is a period of 5 s; a duty of 30 then means 1.5 s on and 3.5 s off.
    int mi_Period = 0; // in 100 ms
    int mi_Duty = 0;   // as last read, 0..100
    int mi_RegPeriod = -1;
    int mi_Running = 0;
    std::int64_t mll_StepStart = 0;
};

// The simulator does not run the control loop; it only carries the values.
class CSimFuncPID : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::PID); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncPID; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    // Any kind of preset lands in the one register, which is what mfi_GetCurValue reads back.
    void mf_SetCurrentValue(int kind, int value) override { mf_SetReg(mus_RegValue, value); }
    void mf_AllocWorking() override { mus_RegValue = static_cast<std::uint16_t>(mfi_AllocRegister()); }
    int mfi_InputPins() const override { return 4; }
    int mfi_GetDependId(int index) const override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    int mfi_GetCurValue() const { return mfi_GetReg(mus_RegValue); }
    // No member stores the last readings of the set and process inputs, unlike the thresholds and
    // set counts of the blocks above.
    int mfi_GetCurSetInput() const;
    int mfi_GetCurProcessInput() const;

    CSimDevice mC_Pin[3];
    CCmpInput mC_SetValue;
    CCmpInput mC_ProcessValue;
    std::uint16_t mus_RegValue = 0xFFFF;
};

// Brings a word input to an analog output as current or voltage. It needs no working register: the
// input value and the float output are members of the object.
class CSimFuncAnalogOutput : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::AnalogOutput); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncAnalogOutput; }
    void mf_PreExecute() override;
    void mf_Execute() override;
    // At run stop the input value goes back to 0; mf_Output is not touched here.
    void mf_SufExecute() override { mi_Value = 0; }
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 4; }
    int mfi_GetDependId(int index) const override;

    // Read from the engine at each call, so it follows the mode input even between two executions
    // of the block.
    bool mfb_GetCurModeInput() const { return mfi_ReadBit(mC_Mode) != 0; }
    int mfi_GetCurInputValue() const { return mi_Value; }

    CSimDevice mC_Mode; // on: current output (mA), off: voltage output (V)
    CSimDevice mC_Enable;
    CCmpInput mC_Value;
    float mf_Output = 0.0f;
    int mi_Value = 0;
};

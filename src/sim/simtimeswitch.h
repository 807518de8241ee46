#pragma once
// The time switch, the SMS remote command and the call detection in the
// simulated controller. The simulator has no modem: the two message blocks
// only carry their values and honour their clearing input.
#include "kinds/typecodes.h"
#include "sim/simcode.h"

#include <cstdint>
#include <vector>

// One row of a time switch.
class CSimclkRowInfo {
public:
    static constexpr int kEveryYear = 2054;

    // The row's date is today's (dated rows).
    bool mfb_DateMatches(int year, int month, int day) const;
    // The row's weekday and week of the month (0..4) are today's (weekly rows).
    bool mfb_WeekMatches(int weekday, int weekOfMonth) const;

    int mi_Kind = 0; // 0 weekly, 1 dated
    int mi_Year = kEveryYear;
    int mi_Month = 0;
    int mi_Day = 0;
    int mi_Weekday[7] = {}; // Sunday .. Saturday
    int mi_Week[5] = {};    // days 1-7, 8-14, 15-21, 22-28, 29-31
    int mi_Action = 0;      // 1 on, 0 off
    int mi_Hour = 0;
    int mi_Minute = 0;
};

class CSimFuncRTC : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::RTC); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncRTC; }
    void mf_PreExecute() override { mll_LastMinute = -1; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;

    std::vector<CSimclkRowInfo> mC_Rows; // in the editor's order

private:
    void mf_Evaluate();
    // The simulated minute of the last evaluation; a clock set by the port
    // to another minute is evaluated at once as a new minute.
    std::int64_t mll_LastMinute = -1;
};

// The two message blocks: a device on pin 0 and a clearing input on pin 1.
// Without a modem only the clearing turns their output off.
class CSimFuncMessage : public CSimCode {
public:
    using CSimCode::CSimCode;
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 2; }
    int mfi_GetDependId(int index) const override;

    CSimDevice mC_Pin0;
    CSimDevice mC_Clear;

protected:
    // With the clearing input on, writes 0 to the own output; true then.
    bool mfb_Clear() const;
};

class CSimFuncSMR : public CSimFuncMessage {
public:
    using CSimFuncMessage::CSimFuncMessage;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::SMR); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncSMR; }
    void mf_PreExecute() override { mf_SetCurnOutput(0); }
    void mf_Execute() override;
    void mf_SetCurrentValue(int kind, int value) override { mf_SetCurnOutput(value); }
    void mf_AllocWorking() override { mi_RegOutput = mfi_AllocRegister(); }
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    unsigned mfui_GetCurOutput() const { return static_cast<unsigned>(mfi_GetReg(mi_RegOutput)); }
    void mf_SetCurnOutput(int value) const { mf_SetReg(mi_RegOutput, value); }

    int mi_RegOutput = -1;
};

class CSimFuncCallDetect : public CSimFuncMessage {
public:
    using CSimFuncMessage::CSimFuncMessage;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::CallDetect); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncCallDetect; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;

    int mi_Rings = 1; // 1..20, not used by the simulator
};

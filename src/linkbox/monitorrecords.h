#pragma once
// Monitor records: one per watched block, refreshed on every monitoring pass
// and copied into the block by the caller. One class per layout of a block's
// values; the kind (0..40) tells which block values a record carries and
// where they lie in the controller's reply.
#include "kinds/monitorkinds.h"
#include "platform/objectmap.h"

#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <utility>

class CMonSignal {
public:
    CMonSignal() = default;
    virtual ~CMonSignal() = default;
    CMonSignal(const CMonSignal&) = delete;
    CMonSignal& operator=(const CMonSignal&) = delete;

    // Trace hook; prints nothing.
    virtual void DebugPrint() const {}
    // The values after the base members, in member order: the simulated
    // controller fills them by position.
    virtual int mfi_GetValueCount() const { return 0; }
    // Defined here so that the record's type information goes wherever a
    // record is read (the wizard's items read them without the link).
    virtual int& mfri_Value(int)
    {
        // The base record has no values; callers ask only below mfi_GetValueCount().
        static int none = 0;
        none = 0;
        return none;
    }

    qint32 mi_Kind = 0;
    qint32 mi_DeviceLetter = 0;
    qint32 mi_DeviceNo = 0;
    qint32 mi_State = 0;
};

// The members of a record's values, each at the position its name gives
// (MonitorKind's value names); a position left without a member does not
// compile.
template <class C, int N> struct MonValueList {
    qint32 C::*at[N] = {};
    constexpr MonValueList(std::initializer_list<std::pair<int, qint32 C::*>> named)
    {
        for (const auto& [position, member] : named)
            at[position] = member;
        for (qint32 C::*member : at)
            if (!member)
                throw "a value without its member";
    }
};

// Records with values: the kind's value names and, by name, the member
// that holds each.
#define KAL_MON_VALUES(Class, Names, ...)                                                              \
public:                                                                                                \
    int mfi_GetValueCount() const override { return Names::Count; }                                   \
    int& mfri_Value(int index) override                                                                \
    {                                                                                                  \
        static constexpr MonValueList<Class, Names::Count> list{__VA_ARGS__};                         \
        return this->*list.at[index];                                                                  \
    }

class CMonAnalog : public CMonSignal {
public:
    qint32 mi_AnalogValue = 0;
    KAL_MON_VALUES(CMonAnalog, MonitorKind::AnalogValue,
                   {MonitorKind::AnalogValue::Value, &CMonAnalog::mi_AnalogValue})
};

class CMonDelay : public CMonSignal {
public:
    qint32 mi_SetOnDelay = 0, mi_SetOffDelay = 0, mi_CurOnDelay = 0, mi_CurOffDelay = 0;
    KAL_MON_VALUES(CMonDelay, MonitorKind::DelayValue,
                   {MonitorKind::DelayValue::SetOn, &CMonDelay::mi_SetOnDelay},
                   {MonitorKind::DelayValue::SetOff, &CMonDelay::mi_SetOffDelay},
                   {MonitorKind::DelayValue::CurrentOn, &CMonDelay::mi_CurOnDelay},
                   {MonitorKind::DelayValue::CurrentOff, &CMonDelay::mi_CurOffDelay})
};

class CMonOneShot : public CMonSignal {
public:
    qint32 mi_SetTime = 0, mi_CurTime = 0;
    KAL_MON_VALUES(CMonOneShot, MonitorKind::OneShotValue,
                   {MonitorKind::OneShotValue::Set, &CMonOneShot::mi_SetTime},
                   {MonitorKind::OneShotValue::Current, &CMonOneShot::mi_CurTime})
};

class CMonFlicker : public CMonSignal {
public:
    qint32 mi_SetOnTime = 0, mi_SetOffTime = 0, mi_SetCount = 0;
    qint32 mi_CurOnTime = 0, mi_CurOffTime = 0, mi_CurCount = 0;
    KAL_MON_VALUES(CMonFlicker, MonitorKind::FlickerValue,
                   {MonitorKind::FlickerValue::SetOn, &CMonFlicker::mi_SetOnTime},
                   {MonitorKind::FlickerValue::SetOff, &CMonFlicker::mi_SetOffTime},
                   {MonitorKind::FlickerValue::SetCount, &CMonFlicker::mi_SetCount},
                   {MonitorKind::FlickerValue::CurrentOn, &CMonFlicker::mi_CurOnTime},
                   {MonitorKind::FlickerValue::CurrentOff, &CMonFlicker::mi_CurOffTime},
                   {MonitorKind::FlickerValue::CurrentCount, &CMonFlicker::mi_CurCount})
};

class CMonCounter : public CMonSignal {
public:
    qint32 mi_SetCount = 0, mi_CurCount = 0;
    KAL_MON_VALUES(CMonCounter, MonitorKind::CounterValue,
                   {MonitorKind::CounterValue::Set, &CMonCounter::mi_SetCount},
                   {MonitorKind::CounterValue::Current, &CMonCounter::mi_CurCount})
};

class CMonCompare : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0;
    KAL_MON_VALUES(CMonCompare, MonitorKind::CompareValue,
                   {MonitorKind::CompareValue::A, &CMonCompare::mi_InputA},
                   {MonitorKind::CompareValue::B, &CMonCompare::mi_InputB})
};

class CMonGain : public CMonSignal {
public:
    qint32 mi_Output = 0, mi_Numerator = 0, mi_Denominator = 0, mi_Offset = 0, mi_UpperLimit = 0,
           mi_LowerLimit = 0;
    KAL_MON_VALUES(CMonGain, MonitorKind::GainValue,
                   {MonitorKind::GainValue::Output, &CMonGain::mi_Output},
                   {MonitorKind::GainValue::Numerator, &CMonGain::mi_Numerator},
                   {MonitorKind::GainValue::Denominator, &CMonGain::mi_Denominator},
                   {MonitorKind::GainValue::Offset, &CMonGain::mi_Offset},
                   {MonitorKind::GainValue::Upper, &CMonGain::mi_UpperLimit},
                   {MonitorKind::GainValue::Lower, &CMonGain::mi_LowerLimit})
};

class CMonZoneCmp : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_InputC = 0;
    KAL_MON_VALUES(CMonZoneCmp, MonitorKind::ThreeInputValue,
                   {MonitorKind::ThreeInputValue::A, &CMonZoneCmp::mi_InputA},
                   {MonitorKind::ThreeInputValue::B, &CMonZoneCmp::mi_InputB},
                   {MonitorKind::ThreeInputValue::C, &CMonZoneCmp::mi_InputC})
};

class CMonRTC : public CMonSignal {
public:
    qint32 mi_Year = 0, mi_Month = 0, mi_Day = 0, mi_Hour = 0, mi_Minute = 0, mi_Second = 0;
    KAL_MON_VALUES(CMonRTC, MonitorKind::ClockValue,
                   {MonitorKind::ClockValue::Year, &CMonRTC::mi_Year},
                   {MonitorKind::ClockValue::Month, &CMonRTC::mi_Month},
                   {MonitorKind::ClockValue::Day, &CMonRTC::mi_Day},
                   {MonitorKind::ClockValue::Hour, &CMonRTC::mi_Hour},
                   {MonitorKind::ClockValue::Minute, &CMonRTC::mi_Minute},
                   {MonitorKind::ClockValue::Second, &CMonRTC::mi_Second})
};

// Hours and minutes, or minutes and seconds, as the block's mode.
class CMonRetTimer : public CMonSignal {
public:
    qint32 mi_SetFirst = 0, mi_SetSecond = 0, mi_CurFirst = 0, mi_CurSecond = 0;
    KAL_MON_VALUES(CMonRetTimer, MonitorKind::RetTimerValue,
                   {MonitorKind::RetTimerValue::SetFirst, &CMonRetTimer::mi_SetFirst},
                   {MonitorKind::RetTimerValue::SetSecond, &CMonRetTimer::mi_SetSecond},
                   {MonitorKind::RetTimerValue::CurrentFirst, &CMonRetTimer::mi_CurFirst},
                   {MonitorKind::RetTimerValue::CurrentSecond, &CMonRetTimer::mi_CurSecond})
};

class CMonUDCounter : public CMonSignal {
public:
    qint32 mi_SetCount = 0, mi_CurCount = 0;
    KAL_MON_VALUES(CMonUDCounter, MonitorKind::CounterValue,
                   {MonitorKind::CounterValue::Set, &CMonUDCounter::mi_SetCount},
                   {MonitorKind::CounterValue::Current, &CMonUDCounter::mi_CurCount})
};

// The third value comes only from the simulated controller.
class CMonAnalogOutput : public CMonSignal {
public:
    qint32 mi_OutputMode = 0, mi_CurInput = 0, mi_Third = 0;
    KAL_MON_VALUES(CMonAnalogOutput, MonitorKind::AnalogOutputValue,
                   {MonitorKind::AnalogOutputValue::Mode, &CMonAnalogOutput::mi_OutputMode},
                   {MonitorKind::AnalogOutputValue::Input, &CMonAnalogOutput::mi_CurInput},
                   {MonitorKind::AnalogOutputValue::Output, &CMonAnalogOutput::mi_Third})
};

class CMonPID : public CMonSignal {
public:
    qint32 mi_SetValue = 0, mi_ProcessValue = 0, mi_ManipulatedValue = 0, mi_Fourth = 0;
    KAL_MON_VALUES(CMonPID, MonitorKind::PidValue,
                   {MonitorKind::PidValue::SetValue, &CMonPID::mi_SetValue},
                   {MonitorKind::PidValue::ProcessValue, &CMonPID::mi_ProcessValue},
                   {MonitorKind::PidValue::Manipulated, &CMonPID::mi_ManipulatedValue},
                   {MonitorKind::PidValue::ErrorCode, &CMonPID::mi_Fourth})
};

// The word input value first; a second-series controller sends the first,
// fifth and sixth value, the simulated controller all fourteen.
class CMonDisplay : public CMonSignal {
public:
    qint32 mi_Values[MonitorKind::DisplayValue::Count] = {};
    int mfi_GetValueCount() const override { return MonitorKind::DisplayValue::Count; }
    int& mfri_Value(int index) override { return mi_Values[index]; }
};

class CMonAddition : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_Result = 0;
    KAL_MON_VALUES(CMonAddition, MonitorKind::ArithValue,
                   {MonitorKind::ArithValue::A, &CMonAddition::mi_InputA},
                   {MonitorKind::ArithValue::B, &CMonAddition::mi_InputB},
                   {MonitorKind::ArithValue::Result, &CMonAddition::mi_Result})
};

class CMonSubtraction : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_Result = 0;
    KAL_MON_VALUES(CMonSubtraction, MonitorKind::ArithValue,
                   {MonitorKind::ArithValue::A, &CMonSubtraction::mi_InputA},
                   {MonitorKind::ArithValue::B, &CMonSubtraction::mi_InputB},
                   {MonitorKind::ArithValue::Result, &CMonSubtraction::mi_Result})
};

class CMonMultiplication : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_Result = 0;
    KAL_MON_VALUES(CMonMultiplication, MonitorKind::ArithValue,
                   {MonitorKind::ArithValue::A, &CMonMultiplication::mi_InputA},
                   {MonitorKind::ArithValue::B, &CMonMultiplication::mi_InputB},
                   {MonitorKind::ArithValue::Result, &CMonMultiplication::mi_Result})
};

// Quotient and remainder are 16-bit signed values.
class CMonDivision : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_Quotient = 0, mi_Remainder = 0;
    KAL_MON_VALUES(CMonDivision, MonitorKind::DivisionValue,
                   {MonitorKind::DivisionValue::A, &CMonDivision::mi_InputA},
                   {MonitorKind::DivisionValue::B, &CMonDivision::mi_InputB},
                   {MonitorKind::DivisionValue::Quotient, &CMonDivision::mi_Quotient},
                   {MonitorKind::DivisionValue::Remainder, &CMonDivision::mi_Remainder})
};

class CMonSpeedDetect : public CMonSignal {
public:
    qint32 mi_UpperThreshold = 0, mi_LowerThreshold = 0, mi_SetPeriod = 0, mi_CurValue = 0, mi_Fifth = 0;
    KAL_MON_VALUES(CMonSpeedDetect, MonitorKind::SpeedDetectValue,
                   {MonitorKind::SpeedDetectValue::Upper, &CMonSpeedDetect::mi_UpperThreshold},
                   {MonitorKind::SpeedDetectValue::Lower, &CMonSpeedDetect::mi_LowerThreshold},
                   {MonitorKind::SpeedDetectValue::SetPeriod, &CMonSpeedDetect::mi_SetPeriod},
                   {MonitorKind::SpeedDetectValue::CurrentPeriod, &CMonSpeedDetect::mi_CurValue},
                   {MonitorKind::SpeedDetectValue::LastCount, &CMonSpeedDetect::mi_Fifth})
};

class CMonRandomOneShot : public CMonSignal {
public:
    qint32 mi_First = 0, mi_CurTime = 0;
    KAL_MON_VALUES(CMonRandomOneShot, MonitorKind::RandomOneShotValue,
                   {MonitorKind::RandomOneShotValue::Drawn, &CMonRandomOneShot::mi_First},
                   {MonitorKind::RandomOneShotValue::Current, &CMonRandomOneShot::mi_CurTime})
};

// Inputs and result are 16-bit signed values.
class CMonCalculation : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_InputC = 0, mi_InputD = 0, mi_Result = 0;
    KAL_MON_VALUES(CMonCalculation, MonitorKind::CalculationValue,
                   {MonitorKind::CalculationValue::A, &CMonCalculation::mi_InputA},
                   {MonitorKind::CalculationValue::B, &CMonCalculation::mi_InputB},
                   {MonitorKind::CalculationValue::C, &CMonCalculation::mi_InputC},
                   {MonitorKind::CalculationValue::D, &CMonCalculation::mi_InputD},
                   {MonitorKind::CalculationValue::Result, &CMonCalculation::mi_Result})
};

class CMonDelayedOneShot : public CMonSignal {
public:
    qint32 mi_SetDelay = 0, mi_CurDelay = 0, mi_SetPulse = 0, mi_CurPulse = 0;
    KAL_MON_VALUES(CMonDelayedOneShot, MonitorKind::DelayOneShotValue,
                   {MonitorKind::DelayOneShotValue::SetDelay, &CMonDelayedOneShot::mi_SetDelay},
                   {MonitorKind::DelayOneShotValue::CurrentDelay, &CMonDelayedOneShot::mi_CurDelay},
                   {MonitorKind::DelayOneShotValue::SetPulse, &CMonDelayedOneShot::mi_SetPulse},
                   {MonitorKind::DelayOneShotValue::CurrentPulse, &CMonDelayedOneShot::mi_CurPulse})
};

class CMonDelayedAlt : public CMonSignal {
public:
    qint32 mi_CurDelay = 0, mi_SetDelay = 0;
    KAL_MON_VALUES(CMonDelayedAlt, MonitorKind::DelayAltValue,
                   {MonitorKind::DelayAltValue::CurrentDelay, &CMonDelayedAlt::mi_CurDelay},
                   {MonitorKind::DelayAltValue::SetDelay, &CMonDelayedAlt::mi_SetDelay})
};

class CMonPulseWidMod : public CMonSignal {
public:
    qint32 mi_SetPeriod = 0, mi_CurPeriod = 0, mi_Third = 0;
    KAL_MON_VALUES(CMonPulseWidMod, MonitorKind::PwmValue,
                   {MonitorKind::PwmValue::SetPeriod, &CMonPulseWidMod::mi_SetPeriod},
                   {MonitorKind::PwmValue::CurrentPeriod, &CMonPulseWidMod::mi_CurPeriod},
                   {MonitorKind::PwmValue::Duty, &CMonPulseWidMod::mi_Third})
};

// Nine values that only the simulated controller fills.
class CMonCtrlDisplay : public CMonSignal {
public:
    qint32 mi_Values[MonitorKind::ControlDisplayValue::Count] = {};
    int mfi_GetValueCount() const override { return MonitorKind::ControlDisplayValue::Count; }
    int& mfri_Value(int index) override { return mi_Values[index]; }
};

class CMonGSMSMS : public CMonSignal {
public:
    qint32 mi_Status = 0; // 16-bit signed
    KAL_MON_VALUES(CMonGSMSMS, MonitorKind::SmsValue,
                   {MonitorKind::SmsValue::Status, &CMonGSMSMS::mi_Status})
};

class CMonSMR : public CMonSignal {
public:
    qint32 mi_CurOutput = 0;
    KAL_MON_VALUES(CMonSMR, MonitorKind::SmrValue,
                   {MonitorKind::SmrValue::Output, &CMonSMR::mi_CurOutput})
};

#undef KAL_MON_VALUES

namespace kal::link {

inline constexpr int MONITOR_KINDS = MonitorKind::Count;
inline constexpr int MONITOR_NO_KIND = -1;

// How a record is asked for.
enum class MonitorReference { Device, Analog, Block, ClockPair };

// Record kind of an editor block type (signals: by device type); -1 for none.
int MonitorKindOfEditorType(unsigned type, int deviceType);
// Record kind of a wizard item code; -1 for none.
int MonitorKindOfWizardType(unsigned type, int deviceType);

} // namespace kal::link

// One record a monitor set asks for: its key, its kind (MONITOR_NO_KIND for
// an item that has none) and the device it names.
struct ZNTMonitorItem {
    int key = 0;
    int kind = -1;
    int letter = 0;
    int number = 0;
};

namespace kal::link {
// A new record of the kind's class, with the kind set; null for no kind.
std::unique_ptr<CMonSignal> MonitorCreateRecord(int kind);
MonitorReference MonitorReferenceOf(int kind);
// References sent for the kind: 2 for the clock pair, else 1.
int MonitorReferenceCount(int kind);
// Sets the record's state and values from its reply bytes
// (MonitorKind::ReplyBytes of them), as the kind's reply fields have them.
void MonitorParseReply(CMonSignal& record, const std::uint8_t* bytes, bool secondSeries);
} // namespace kal::link

// The monitor set: record by the block's key, in the framework map's order.
// It owns its records.
class CMonInfoMap : public kal::platform::WordObjectMap<CMonSignal> {
public:
    CMonInfoMap() = default;
    ~CMonInfoMap();
    CMonInfoMap(const CMonInfoMap&) = delete;
    CMonInfoMap& operator=(const CMonInfoMap&) = delete;
    // Deletes every record and empties the map.
    void RemoveAllMonitorInfo();
};

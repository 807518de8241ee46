#pragma once
// Monitor records: one per watched block, refreshed on every monitoring pass
// and copied into the block by the caller. One class per layout of a block's
// values; the kind (0..40) tells which block values a record carries and
// where they lie in the controller's reply.
#include "kinds/monitorkinds.h"
#include "platform/objectmap.h"

#include <QtGlobal>

#include <iterator>
#include <memory>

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

// Records with values. Each lists its members once more in `values()` so the
// position order stays beside the declaration.
#define KAL_MON_VALUES(Class, ...)                                                                     \
public:                                                                                                \
    int mfi_GetValueCount() const override                                                             \
    {                                                                                                  \
        static constexpr qint32 Class::*list[] = {__VA_ARGS__};                                        \
        return int(std::size(list));                                                                   \
    }                                                                                                  \
    int& mfri_Value(int index) override                                                                \
    {                                                                                                  \
        static constexpr qint32 Class::*list[] = {__VA_ARGS__};                                        \
        return this->*list[index];                                                                     \
    }

class CMonAnalog : public CMonSignal {
public:
    qint32 mi_AnalogValue = 0;
    KAL_MON_VALUES(CMonAnalog, &CMonAnalog::mi_AnalogValue)
};

class CMonDelay : public CMonSignal {
public:
    qint32 mi_SetOnDelay = 0, mi_SetOffDelay = 0, mi_CurOnDelay = 0, mi_CurOffDelay = 0;
    KAL_MON_VALUES(CMonDelay, &CMonDelay::mi_SetOnDelay, &CMonDelay::mi_SetOffDelay, &CMonDelay::mi_CurOnDelay,
                   &CMonDelay::mi_CurOffDelay)
};

class CMonOneShot : public CMonSignal {
public:
    qint32 mi_SetTime = 0, mi_CurTime = 0;
    KAL_MON_VALUES(CMonOneShot, &CMonOneShot::mi_SetTime, &CMonOneShot::mi_CurTime)
};

class CMonFlicker : public CMonSignal {
public:
    qint32 mi_SetOnTime = 0, mi_SetOffTime = 0, mi_SetCount = 0;
    qint32 mi_CurOnTime = 0, mi_CurOffTime = 0, mi_CurCount = 0;
    KAL_MON_VALUES(CMonFlicker, &CMonFlicker::mi_SetOnTime, &CMonFlicker::mi_SetOffTime, &CMonFlicker::mi_SetCount,
                   &CMonFlicker::mi_CurOnTime, &CMonFlicker::mi_CurOffTime, &CMonFlicker::mi_CurCount)
};

class CMonCounter : public CMonSignal {
public:
    qint32 mi_SetCount = 0, mi_CurCount = 0;
    KAL_MON_VALUES(CMonCounter, &CMonCounter::mi_SetCount, &CMonCounter::mi_CurCount)
};

class CMonCompare : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0;
    KAL_MON_VALUES(CMonCompare, &CMonCompare::mi_InputA, &CMonCompare::mi_InputB)
};

class CMonGain : public CMonSignal {
public:
    qint32 mi_Output = 0, mi_Numerator = 0, mi_Denominator = 0, mi_Offset = 0, mi_UpperLimit = 0,
           mi_LowerLimit = 0;
    KAL_MON_VALUES(CMonGain, &CMonGain::mi_Output, &CMonGain::mi_Numerator, &CMonGain::mi_Denominator,
                   &CMonGain::mi_Offset, &CMonGain::mi_UpperLimit, &CMonGain::mi_LowerLimit)
};

class CMonZoneCmp : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_InputC = 0;
    KAL_MON_VALUES(CMonZoneCmp, &CMonZoneCmp::mi_InputA, &CMonZoneCmp::mi_InputB, &CMonZoneCmp::mi_InputC)
};

class CMonRTC : public CMonSignal {
public:
    qint32 mi_Year = 0, mi_Month = 0, mi_Day = 0, mi_Hour = 0, mi_Minute = 0, mi_Second = 0;
    KAL_MON_VALUES(CMonRTC, &CMonRTC::mi_Year, &CMonRTC::mi_Month, &CMonRTC::mi_Day, &CMonRTC::mi_Hour,
                   &CMonRTC::mi_Minute, &CMonRTC::mi_Second)
};

// Hours and minutes, or minutes and seconds, as the block's mode.
class CMonRetTimer : public CMonSignal {
public:
    qint32 mi_SetFirst = 0, mi_SetSecond = 0, mi_CurFirst = 0, mi_CurSecond = 0;
    KAL_MON_VALUES(CMonRetTimer, &CMonRetTimer::mi_SetFirst, &CMonRetTimer::mi_SetSecond,
                   &CMonRetTimer::mi_CurFirst, &CMonRetTimer::mi_CurSecond)
};

class CMonUDCounter : public CMonSignal {
public:
    qint32 mi_SetCount = 0, mi_CurCount = 0;
    KAL_MON_VALUES(CMonUDCounter, &CMonUDCounter::mi_SetCount, &CMonUDCounter::mi_CurCount)
};

// The third value comes only from the simulated controller.
class CMonAnalogOutput : public CMonSignal {
public:
    qint32 mi_OutputMode = 0, mi_CurInput = 0, mi_Third = 0;
    KAL_MON_VALUES(CMonAnalogOutput, &CMonAnalogOutput::mi_OutputMode, &CMonAnalogOutput::mi_CurInput,
                   &CMonAnalogOutput::mi_Third)
};

class CMonPID : public CMonSignal {
public:
    qint32 mi_SetValue = 0, mi_ProcessValue = 0, mi_ManipulatedValue = 0, mi_Fourth = 0;
    KAL_MON_VALUES(CMonPID, &CMonPID::mi_SetValue, &CMonPID::mi_ProcessValue, &CMonPID::mi_ManipulatedValue,
                   &CMonPID::mi_Fourth)
};

// The word input value first; a second-series controller sends the first,
// fifth and sixth value, the simulated controller all fourteen.
class CMonDisplay : public CMonSignal {
public:
    qint32 mi_Values[14] = {};
    int mfi_GetValueCount() const override { return 14; }
    int& mfri_Value(int index) override { return mi_Values[index]; }
};

class CMonAddition : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_Result = 0;
    KAL_MON_VALUES(CMonAddition, &CMonAddition::mi_InputA, &CMonAddition::mi_InputB, &CMonAddition::mi_Result)
};

class CMonSubtraction : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_Result = 0;
    KAL_MON_VALUES(CMonSubtraction, &CMonSubtraction::mi_InputA, &CMonSubtraction::mi_InputB,
                   &CMonSubtraction::mi_Result)
};

class CMonMultiplication : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_Result = 0;
    KAL_MON_VALUES(CMonMultiplication, &CMonMultiplication::mi_InputA, &CMonMultiplication::mi_InputB,
                   &CMonMultiplication::mi_Result)
};

// Quotient and remainder are 16-bit signed values.
class CMonDivision : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_Quotient = 0, mi_Remainder = 0;
    KAL_MON_VALUES(CMonDivision, &CMonDivision::mi_InputA, &CMonDivision::mi_InputB, &CMonDivision::mi_Quotient,
                   &CMonDivision::mi_Remainder)
};

class CMonSpeedDetect : public CMonSignal {
public:
    qint32 mi_UpperThreshold = 0, mi_LowerThreshold = 0, mi_SetPeriod = 0, mi_CurValue = 0, mi_Fifth = 0;
    KAL_MON_VALUES(CMonSpeedDetect, &CMonSpeedDetect::mi_UpperThreshold, &CMonSpeedDetect::mi_LowerThreshold,
                   &CMonSpeedDetect::mi_SetPeriod, &CMonSpeedDetect::mi_CurValue, &CMonSpeedDetect::mi_Fifth)
};

class CMonRandomOneShot : public CMonSignal {
public:
    qint32 mi_First = 0, mi_CurTime = 0;
    KAL_MON_VALUES(CMonRandomOneShot, &CMonRandomOneShot::mi_First, &CMonRandomOneShot::mi_CurTime)
};

// Inputs and result are 16-bit signed values.
class CMonCalculation : public CMonSignal {
public:
    qint32 mi_InputA = 0, mi_InputB = 0, mi_InputC = 0, mi_InputD = 0, mi_Result = 0;
    KAL_MON_VALUES(CMonCalculation, &CMonCalculation::mi_InputA, &CMonCalculation::mi_InputB,
                   &CMonCalculation::mi_InputC, &CMonCalculation::mi_InputD, &CMonCalculation::mi_Result)
};

class CMonDelayedOneShot : public CMonSignal {
public:
    qint32 mi_SetDelay = 0, mi_CurDelay = 0, mi_SetPulse = 0, mi_CurPulse = 0;
    KAL_MON_VALUES(CMonDelayedOneShot, &CMonDelayedOneShot::mi_SetDelay, &CMonDelayedOneShot::mi_CurDelay,
                   &CMonDelayedOneShot::mi_SetPulse, &CMonDelayedOneShot::mi_CurPulse)
};

class CMonDelayedAlt : public CMonSignal {
public:
    qint32 mi_CurDelay = 0, mi_SetDelay = 0;
    KAL_MON_VALUES(CMonDelayedAlt, &CMonDelayedAlt::mi_CurDelay, &CMonDelayedAlt::mi_SetDelay)
};

class CMonPulseWidMod : public CMonSignal {
public:
    qint32 mi_SetPeriod = 0, mi_CurPeriod = 0, mi_Third = 0;
    KAL_MON_VALUES(CMonPulseWidMod, &CMonPulseWidMod::mi_SetPeriod, &CMonPulseWidMod::mi_CurPeriod,
                   &CMonPulseWidMod::mi_Third)
};

// Nine values that only the simulated controller fills.
class CMonCtrlDisplay : public CMonSignal {
public:
    qint32 mi_Values[9] = {};
    int mfi_GetValueCount() const override { return 9; }
    int& mfri_Value(int index) override { return mi_Values[index]; }
};

class CMonGSMSMS : public CMonSignal {
public:
    qint32 mi_Status = 0; // 16-bit signed
    KAL_MON_VALUES(CMonGSMSMS, &CMonGSMSMS::mi_Status)
};

class CMonSMR : public CMonSignal {
public:
    qint32 mi_CurOutput = 0;
    KAL_MON_VALUES(CMonSMR, &CMonSMR::mi_CurOutput)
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

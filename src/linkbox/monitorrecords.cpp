#include "kinds/monitorkinds.h"
#include "kinds/typecodes.h"
#include "linkbox/monitorrecords.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace kal::link {
namespace {

struct KindInfo {
    std::function<std::unique_ptr<CMonSignal>()> create;
    MonitorReference reference;
};

template <class T>
std::unique_ptr<CMonSignal> make()
{
    return std::make_unique<T>();
}

constexpr auto B = MonitorReference::Block;

// The record kinds by number.
const std::vector<KindInfo>& kinds()
{
    static const std::vector<KindInfo> table = {
        /* 0 bit signal */ {make<CMonSignal>, MonitorReference::Device},
        /* 1 Boolean */ {make<CMonSignal>, B},
        /* 2 set/reset */ {make<CMonSignal>, B},
        /* 3 pulse */ {make<CMonSignal>, B},
        /* 4 alternate */ {make<CMonSignal>, B},
        /* 5 time switch */ {make<CMonRTC>, MonitorReference::ClockPair},
        /* 6 delay */ {make<CMonDelay>, B},
        /* 7 one-shot */ {make<CMonOneShot>, B},
        /* 8 flicker */ {make<CMonFlicker>, B},
        /* 9 counter */ {make<CMonCounter>, B},
        /* 10 compare */ {make<CMonCompare>, B},
        /* 11 gain */ {make<CMonGain>, B},
        /* 12 word signal */ {make<CMonAnalog>, MonitorReference::Analog},
        /* 13 display */ {make<CMonDisplay>, B},
        /* 14 zone compare */ {make<CMonZoneCmp>, B},
        /* 15 Schmitt trigger */ {make<CMonZoneCmp>, B},
        /* 16 AND */ {make<CMonSignal>, B},
        /* 17 NAND */ {make<CMonSignal>, B},
        /* 18 OR */ {make<CMonSignal>, B},
        /* 19 NOR */ {make<CMonSignal>, B},
        /* 20 XOR */ {make<CMonSignal>, B},
        /* 21 NOT */ {make<CMonSignal>, B},
        /* 22 retentive timer */ {make<CMonRetTimer>, B},
        /* 23 up/down counter */ {make<CMonUDCounter>, B},
        /* 24 speed detect */ {make<CMonSpeedDetect>, B},
        /* 25 pulse-width modulation */ {make<CMonPulseWidMod>, B},
        /* 26 addition */ {make<CMonAddition>, B},
        /* 27 subtraction */ {make<CMonSubtraction>, B},
        /* 28 multiplication */ {make<CMonMultiplication>, B},
        /* 29 division */ {make<CMonDivision>, B},
        /* 30 formula */ {make<CMonCalculation>, B},
        /* 31 shift */ {make<CMonSignal>, B},
        /* 32 random one-shot */ {make<CMonRandomOneShot>, B},
        /* 33 delayed one-shot */ {make<CMonDelayedOneShot>, B},
        /* 34 delayed alternate */ {make<CMonDelayedAlt>, B},
        /* 35 control display */ {make<CMonCtrlDisplay>, B},
        /* 36 SMS */ {make<CMonGSMSMS>, B},
        /* 37 analog output */ {make<CMonAnalogOutput>, B},
        /* 38 PID */ {make<CMonPID>, B},
        /* 39 SMR */ {make<CMonSMR>, B},
        /* 40 call detect */ {make<CMonSignal>, B},
    };
    return table;
}

bool validKind(int kind) { return kind >= 0 && kind < MONITOR_KINDS; }

} // namespace

int MonitorKindOfEditorType(unsigned type, int deviceType)
{
    switch (type) {
    case TypeCode::Sig: return deviceType == 1 ? MonitorKind::AnalogSignal : MonitorKind::BitSignal;
    case TypeCode::FuncBool: return MonitorKind::Bool;
    case TypeCode::SetReset: return MonitorKind::SetReset;
    case TypeCode::Delay: return MonitorKind::Delay;
    case TypeCode::OneShot: return MonitorKind::OneShot;
    case TypeCode::Pulse: return MonitorKind::Pulse;
    case TypeCode::Alt: return MonitorKind::Alt;
    case TypeCode::Flicker: return MonitorKind::Flicker;
    case TypeCode::Counter: return MonitorKind::Counter;
    case TypeCode::Compare: return MonitorKind::Compare;
    case TypeCode::RTC: return MonitorKind::Clock;
    case TypeCode::Gain: return MonitorKind::Gain;
    case TypeCode::Schmitt: return MonitorKind::Schmitt;
    case TypeCode::ZoneCmp: return MonitorKind::ZoneCmp;
    case TypeCode::Display: return MonitorKind::Display;
    case TypeCode::And: return MonitorKind::And;
    case TypeCode::Nand: return MonitorKind::Nand;
    case TypeCode::Or: return MonitorKind::Or;
    case TypeCode::Nor: return MonitorKind::Nor;
    case TypeCode::XOr: return MonitorKind::XOr;
    case TypeCode::Not: return MonitorKind::Not;
    case TypeCode::RetTimer: return MonitorKind::RetTimer;
    case TypeCode::UDCounter: return MonitorKind::UDCounter;
    case TypeCode::DelayAlt: return MonitorKind::DelayAlt;
    case TypeCode::DelayOneShot: return MonitorKind::DelayOneShot;
    case TypeCode::RandomOneShot: return MonitorKind::RandomOneShot;
    case TypeCode::SpeedDetect: return MonitorKind::SpeedDetect;
    case TypeCode::PWM: return MonitorKind::PWM;
    case TypeCode::Addition: return MonitorKind::Addition;
    case TypeCode::Subtraction: return MonitorKind::Subtraction;
    case TypeCode::Multiplication: return MonitorKind::Multiplication;
    case TypeCode::Division: return MonitorKind::Division;
    case TypeCode::Shift: return MonitorKind::Shift;
    case TypeCode::Calculation: return MonitorKind::Calculation;
    case TypeCode::GSMSMS: return MonitorKind::GSMSMS;
    case TypeCode::PID: return MonitorKind::PID;
    case TypeCode::AnalogOutput: return MonitorKind::AnalogOutput;
    case TypeCode::SMR: return MonitorKind::SMR;
    case TypeCode::CallDetect: return MonitorKind::CallDetect;
    case TypeCode::ControlDisplay: return MonitorKind::ControlDisplay;
    default: return MONITOR_NO_KIND; // user functions and everything unknown
    }
}

int MonitorKindOfWizardType(unsigned type, int deviceType)
{
    switch (type) {
    case 2001: return deviceType != 0 ? MonitorKind::AnalogSignal : MonitorKind::BitSignal;
    case 2002: return MonitorKind::Bool;
    case 2003: return MonitorKind::SetReset;
    case 2004: return MonitorKind::Delay;
    case 2005: return MonitorKind::Pulse;
    case 2006: return MonitorKind::Alt;
    case 2007: return MonitorKind::Flicker;
    case 2008: return MonitorKind::Counter;
    case 2009: return MonitorKind::Compare;
    case 2010: return MonitorKind::Clock;
    case 2011: return MonitorKind::OneShot;
    case 2012: return MonitorKind::Gain;
    default: return MONITOR_NO_KIND;
    }
}

std::unique_ptr<CMonSignal> MonitorCreateRecord(int kind)
{
    if (!validKind(kind))
        return nullptr;
    std::unique_ptr<CMonSignal> record = kinds()[size_t(kind)].create();
    record->mi_Kind = kind;
    return record;
}

MonitorReference MonitorReferenceOf(int kind)
{
    return validKind(kind) ? kinds()[size_t(kind)].reference : MonitorReference::Block;
}

int MonitorReferenceCount(int kind)
{
    return MonitorReferenceOf(kind) == MonitorReference::ClockPair ? 2 : 1;
}

void MonitorParseReply(CMonSignal& record, const std::uint8_t* bytes, bool secondSeries)
{
    const int kind = record.mi_Kind;
    if (!validKind(kind))
        return;
    if (MonitorKind::ReplyHasState(kind))
        record.mi_State = MonitorKind::ReadReplyState(bytes);
    MonitorKind::ForEachReplyField(kind, secondSeries, [&](const MonitorKind::ReplyField& field) {
        int values[MonitorKind::MaxValues] = {};
        MonitorKind::ReadReplyField(field, bytes, values);
        const int end =
            std::min(field.value + MonitorKind::ReplyFieldValues(field.storage), record.mfi_GetValueCount());
        for (int i = field.value; i < end; ++i)
            record.mfri_Value(i) = values[i];
    });
}

} // namespace kal::link

CMonInfoMap::~CMonInfoMap() { RemoveAllMonitorInfo(); }

void CMonInfoMap::RemoveAllMonitorInfo()
{
    for (const auto& entry : *this)
        delete entry.value;
    RemoveAll();
}

#include "kinds/monitorkinds.h"
#include "kinds/typecodes.h"
#include "linkbox/monitorrecords.h"

#include <functional>
#include <vector>

namespace kal::link {
namespace {

// Where one value lies in a record's reply bytes.
struct ValueField {
    int value;  // position among the record's values
    int offset; // reply byte of its low byte
    bool isSigned;
};

struct KindInfo {
    std::function<std::unique_ptr<CMonSignal>()> create;
    MonitorReference reference;
    std::vector<ValueField> fields;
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
        /* 0 bit signal */ {make<CMonSignal>, MonitorReference::Device, {}},
        /* 1 Boolean */ {make<CMonSignal>, B, {}},
        /* 2 set/reset */ {make<CMonSignal>, B, {}},
        /* 3 pulse */ {make<CMonSignal>, B, {}},
        /* 4 alternate */ {make<CMonSignal>, B, {}},
        /* 5 time switch */ {make<CMonRTC>, MonitorReference::ClockPair, {}},
        /* 6 delay */ {make<CMonDelay>, B, {{0, 3, false}, {2, 5, false}, {1, 7, false}, {3, 9, false}}},
        /* 7 one-shot */ {make<CMonOneShot>, B, {{0, 3, false}, {1, 5, false}}},
        /* 8 flicker */
        {make<CMonFlicker>, B,
         {{0, 2, false}, {3, 4, false}, {1, 6, false}, {4, 8, false}, {2, 10, false}, {5, 12, false}}},
        /* 9 counter */ {make<CMonCounter>, B, {{0, 3, false}, {1, 5, false}}},
        /* 10 compare */ {make<CMonCompare>, B, {{0, 2, false}, {1, 4, false}}},
        /* 11 gain */
        {make<CMonGain>, B,
         {{1, 4, true}, {2, 6, true}, {3, 8, true}, {5, 10, true}, {4, 12, true}, {0, 14, true}}},
        /* 12 word signal */ {make<CMonAnalog>, MonitorReference::Analog, {{0, 0, true}}},
        /* 13 display */ {make<CMonDisplay>, B, {}},
        /* 14 zone compare */ {make<CMonZoneCmp>, B, {{0, 2, true}, {1, 4, true}, {2, 6, true}}},
        /* 15 Schmitt trigger */ {make<CMonZoneCmp>, B, {{0, 2, true}, {1, 4, true}, {2, 6, true}}},
        /* 16 AND */ {make<CMonSignal>, B, {}},
        /* 17 NAND */ {make<CMonSignal>, B, {}},
        /* 18 OR */ {make<CMonSignal>, B, {}},
        /* 19 NOR */ {make<CMonSignal>, B, {}},
        /* 20 XOR */ {make<CMonSignal>, B, {}},
        /* 21 NOT */ {make<CMonSignal>, B, {}},
        /* 22 retentive timer */
        {make<CMonRetTimer>, B, {{0, 3, false}, {2, 5, false}, {1, 7, false}, {3, 9, false}}},
        /* 23 up/down counter */ {make<CMonUDCounter>, B, {{0, 5, true}, {1, 7, true}}},
        /* 24 speed detect */
        {make<CMonSpeedDetect>, B, {{2, 4, false}, {3, 6, false}, {0, 8, false}, {1, 10, false}, {4, 12, false}}},
        /* 25 pulse-width modulation */ {make<CMonPulseWidMod>, B, {{0, 2, false}, {1, 4, false}, {2, 6, false}}},
        /* 26 addition */ {make<CMonAddition>, B, {{0, 2, true}, {1, 4, true}, {2, 6, true}}},
        /* 27 subtraction */ {make<CMonSubtraction>, B, {{0, 2, true}, {1, 4, true}, {2, 6, true}}},
        /* 28 multiplication */ {make<CMonMultiplication>, B, {{0, 2, true}, {1, 4, true}, {2, 6, true}}},
        // The quotient and remainder members are 16-bit signed.
        /* 29 division */ {make<CMonDivision>, B, {{0, 2, true}, {1, 4, true}, {2, 6, true}, {3, 8, true}}},
        // Every member of the formula record is 16-bit signed.
        /* 30 formula */
        {make<CMonCalculation>, B, {{0, 2, true}, {1, 4, true}, {2, 6, true}, {3, 8, true}, {4, 10, true}}},
        /* 31 shift */ {make<CMonSignal>, B, {}},
        /* 32 random one-shot */ {make<CMonRandomOneShot>, B, {{0, 7, false}, {1, 9, false}}},
        /* 33 delayed one-shot */
        {make<CMonDelayedOneShot>, B, {{0, 3, false}, {1, 5, false}, {2, 7, false}, {3, 9, false}}},
        /* 34 delayed alternate */ {make<CMonDelayedAlt>, B, {{1, 3, false}, {0, 5, false}}},
        /* 35 control display */ {make<CMonCtrlDisplay>, B, {}},
        /* 36 SMS */ {make<CMonGSMSMS>, B, {{0, 2, true}}},
        /* 37 analog output */ {make<CMonAnalogOutput>, B, {{1, 3, false}}},
        /* 38 PID */ {make<CMonPID>, B, {{0, 4, true}, {1, 6, true}, {2, 28, true}, {3, 30, true}}},
        /* 39 SMR */ {make<CMonSMR>, B, {{0, 3, true}}},
        /* 40 call detect */ {make<CMonSignal>, B, {}},
    };
    return table;
}

// The display's values on the second series: first, sixth and fifth value.
const std::vector<ValueField> secondSeriesDisplay = {{0, 2, false}, {5, 4, false}, {4, 6, false}};

bool validKind(int kind) { return kind >= 0 && kind < MONITOR_KINDS; }

int word(const std::uint8_t* bytes, bool isSigned)
{
    const int value = bytes[0] | (bytes[1] << 8);
    return isSigned ? int(std::int16_t(value)) : value;
}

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

void MonitorDecodeClock(const std::uint8_t bytes[4], int clock[6])
{
    const std::uint32_t packed =
        (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) | bytes[3];
    const int year = int((packed >> 21) & 0x3F) + 1990;
    const int month = int((packed >> 17) & 0x0F);
    const int day = int((packed >> 12) & 0x1F);
    const int hour = int((packed >> 7) & 0x1F);
    const int minute = int((packed >> 1) & 0x3F);
    const bool valid = year >= 1998 && year <= 2037 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
                       hour <= 23 && minute <= 59;
    const int fallback[6] = {1995, 1, 1, 0, 0, 0};
    const int decoded[6] = {year, month, day, hour, minute, 0};
    for (int i = 0; i < 6; ++i)
        clock[i] = valid ? decoded[i] : fallback[i];
}

void MonitorParseReply(CMonSignal& record, const std::uint8_t* bytes, bool secondSeries)
{
    const int kind = record.mi_Kind;
    if (!validKind(kind))
        return;
    if (kind != 12) // a word signal carries its value only
        record.mi_State = bytes[0] != 0 ? 1 : 0;
    if (kind == 5) {
        int clock[6];
        MonitorDecodeClock(bytes + 1, clock);
        for (int i = 0; i < 6 && i < record.mfi_GetValueCount(); ++i)
            record.mfri_Value(i) = clock[i];
        return;
    }
    const auto& fields = kind == MonitorKind::Display && secondSeries ? secondSeriesDisplay : kinds()[size_t(kind)].fields;
    for (const ValueField& f : fields)
        if (f.value < record.mfi_GetValueCount())
            record.mfri_Value(f.value) = word(bytes + f.offset, f.isSigned);
}

} // namespace kal::link

CMonInfoMap::~CMonInfoMap() { RemoveAllMonitorInfo(); }

void CMonInfoMap::RemoveAllMonitorInfo()
{
    for (const auto& entry : *this)
        delete entry.value;
    RemoveAll();
}

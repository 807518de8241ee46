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
    int bytes;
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
        /* 0 bit signal */ {make<CMonSignal>, MonitorReference::Device, 1, {}},
        /* 1 Boolean */ {make<CMonSignal>, B, 5, {}},
        /* 2 set/reset */ {make<CMonSignal>, B, 3, {}},
        /* 3 pulse */ {make<CMonSignal>, B, 2, {}},
        /* 4 alternate */ {make<CMonSignal>, B, 3, {}},
        /* 5 time switch */ {make<CMonRTC>, MonitorReference::ClockPair, 5, {}},
        /* 6 delay */ {make<CMonDelay>, B, 11, {{0, 3, false}, {2, 5, false}, {1, 7, false}, {3, 9, false}}},
        /* 7 one-shot */ {make<CMonOneShot>, B, 7, {{0, 3, false}, {1, 5, false}}},
        /* 8 flicker */
        {make<CMonFlicker>, B, 14,
         {{0, 2, false}, {3, 4, false}, {1, 6, false}, {4, 8, false}, {2, 10, false}, {5, 12, false}}},
        /* 9 counter */ {make<CMonCounter>, B, 7, {{0, 3, false}, {1, 5, false}}},
        /* 10 compare */ {make<CMonCompare>, B, 6, {{0, 2, false}, {1, 4, false}}},
        /* 11 gain */
        {make<CMonGain>, B, 16,
         {{1, 4, true}, {2, 6, true}, {3, 8, true}, {5, 10, true}, {4, 12, true}, {0, 14, true}}},
        /* 12 word signal */ {make<CMonAnalog>, MonitorReference::Analog, 2, {{0, 0, true}}},
        /* 13 display */ {make<CMonDisplay>, B, 4, {}},
        /* 14 zone compare */ {make<CMonZoneCmp>, B, 8, {{0, 2, true}, {1, 4, true}, {2, 6, true}}},
        /* 15 Schmitt trigger */ {make<CMonZoneCmp>, B, 8, {{0, 2, true}, {1, 4, true}, {2, 6, true}}},
        /* 16 AND */ {make<CMonSignal>, B, 5, {}},
        /* 17 NAND */ {make<CMonSignal>, B, 5, {}},
        /* 18 OR */ {make<CMonSignal>, B, 5, {}},
        /* 19 NOR */ {make<CMonSignal>, B, 5, {}},
        /* 20 XOR */ {make<CMonSignal>, B, 3, {}},
        /* 21 NOT */ {make<CMonSignal>, B, 2, {}},
        /* 22 retentive timer */
        {make<CMonRetTimer>, B, 11, {{0, 3, false}, {2, 5, false}, {1, 7, false}, {3, 9, false}}},
        /* 23 up/down counter */ {make<CMonUDCounter>, B, 9, {{0, 5, true}, {1, 7, true}}},
        /* 24 speed detect */
        {make<CMonSpeedDetect>, B, 14, {{2, 4, false}, {3, 6, false}, {0, 8, false}, {1, 10, false}, {4, 12, false}}},
        /* 25 pulse-width modulation */ {make<CMonPulseWidMod>, B, 8, {{0, 2, false}, {1, 4, false}, {2, 6, false}}},
        /* 26 addition */ {make<CMonAddition>, B, 8, {{0, 2, true}, {1, 4, true}, {2, 6, true}}},
        /* 27 subtraction */ {make<CMonSubtraction>, B, 8, {{0, 2, true}, {1, 4, true}, {2, 6, true}}},
        /* 28 multiplication */ {make<CMonMultiplication>, B, 8, {{0, 2, true}, {1, 4, true}, {2, 6, true}}},
        // The quotient and remainder members are 16-bit signed.
        /* 29 division */ {make<CMonDivision>, B, 10, {{0, 2, true}, {1, 4, true}, {2, 6, true}, {3, 8, true}}},
        // Every member of the formula record is 16-bit signed.
        /* 30 formula */
        {make<CMonCalculation>, B, 12, {{0, 2, true}, {1, 4, true}, {2, 6, true}, {3, 8, true}, {4, 10, true}}},
        /* 31 shift */ {make<CMonSignal>, B, 5, {}},
        /* 32 random one-shot */ {make<CMonRandomOneShot>, B, 11, {{0, 7, false}, {1, 9, false}}},
        /* 33 delayed one-shot */
        {make<CMonDelayedOneShot>, B, 11, {{0, 3, false}, {1, 5, false}, {2, 7, false}, {3, 9, false}}},
        /* 34 delayed alternate */ {make<CMonDelayedAlt>, B, 7, {{1, 3, false}, {0, 5, false}}},
        /* 35 control display */ {make<CMonCtrlDisplay>, B, 5, {}},
        /* 36 SMS */ {make<CMonGSMSMS>, B, 4, {{0, 2, true}}},
        /* 37 analog output */ {make<CMonAnalogOutput>, B, 5, {{1, 3, false}}},
        /* 38 PID */ {make<CMonPID>, B, 32, {{0, 4, true}, {1, 6, true}, {2, 28, true}, {3, 30, true}}},
        /* 39 SMR */ {make<CMonSMR>, B, 5, {{0, 3, true}}},
        /* 40 call detect */ {make<CMonSignal>, B, 3, {}},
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
    case TypeCode::Sig: return deviceType == 1 ? 12 : 0;
    case TypeCode::FuncBool: return 1;
    case TypeCode::SetReset: return 2;
    case TypeCode::Delay: return 6;
    case TypeCode::OneShot: return 7;
    case TypeCode::Pulse: return 3;
    case TypeCode::Alt: return 4;
    case TypeCode::Flicker: return 8;
    case TypeCode::Counter: return 9;
    case TypeCode::Compare: return 10;
    case TypeCode::RTC: return 5;
    case TypeCode::Gain: return 11;
    case TypeCode::Schmitt: return 15;
    case TypeCode::ZoneCmp: return 14;
    case TypeCode::Display: return 13;
    case TypeCode::And: return 16;
    case TypeCode::Nand: return 17;
    case TypeCode::Or: return 18;
    case TypeCode::Nor: return 19;
    case TypeCode::XOr: return 20;
    case TypeCode::Not: return 21;
    case TypeCode::RetTimer: return 22;
    case TypeCode::UDCounter: return 23;
    case TypeCode::DelayAlt: return 34;
    case TypeCode::DelayOneShot: return 33;
    case TypeCode::RandomOneShot: return 32;
    case TypeCode::SpeedDetect: return 24;
    case TypeCode::PWM: return 25;
    case TypeCode::Addition: return 26;
    case TypeCode::Subtraction: return 27;
    case TypeCode::Multiplication: return 28;
    case TypeCode::Division: return 29;
    case TypeCode::Shift: return 31;
    case TypeCode::Calculation: return 30;
    case TypeCode::GSMSMS: return 36;
    case TypeCode::PID: return 38;
    case TypeCode::AnalogOutput: return 37;
    case TypeCode::SMR: return 39;
    case TypeCode::CallDetect: return 40;
    case TypeCode::ControlDisplay: return 35;
    default: return MONITOR_NO_KIND; // user functions and everything unknown
    }
}

int MonitorKindOfWizardType(unsigned type, int deviceType)
{
    switch (type) {
    case 2001: return deviceType != 0 ? 12 : 0;
    case 2002: return 1;
    case 2003: return 2;
    case 2004: return 6;
    case 2005: return 3;
    case 2006: return 4;
    case 2007: return 8;
    case 2008: return 9;
    case 2009: return 10;
    case 2010: return 5;
    case 2011: return 7;
    case 2012: return 11;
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

int MonitorReplyBytes(int kind, bool secondSeries)
{
    if (!validKind(kind))
        return 0;
    if (kind == 13 && secondSeries)
        return 8;
    return kinds()[size_t(kind)].bytes;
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
    const auto& fields = kind == 13 && secondSeries ? secondSeriesDisplay : kinds()[size_t(kind)].fields;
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

#pragma once
// The kinds of a monitor record: what the controller's monitor reply holds
// for a record and how long it is. A block's kind follows its type, a
// signal's its device type. Each kind is one row of `kKinds` below, its
// values are named once, and its reply and the values only the simulated
// controller gives are described once beside them. The
// online layer's applier has a row for every kind, the simulator's fillers
// one for every kind whose values come from the block's object; a new kind
// is one row in each (tests/kinds checks that they agree).
#include "kinds/typecodes.h"

#include <cstdint>

namespace MonitorKind {

inline constexpr int BitSignal = 0;
inline constexpr int Bool = 1;
inline constexpr int SetReset = 2;
inline constexpr int Pulse = 3;
inline constexpr int Alt = 4;
inline constexpr int Clock = 5;
inline constexpr int Delay = 6;
inline constexpr int OneShot = 7;
inline constexpr int Flicker = 8;
inline constexpr int Counter = 9;
inline constexpr int Compare = 10;
inline constexpr int Gain = 11;
inline constexpr int AnalogSignal = 12;
inline constexpr int Display = 13;
inline constexpr int ZoneCmp = 14;
inline constexpr int Schmitt = 15;
inline constexpr int And = 16;
inline constexpr int Nand = 17;
inline constexpr int Or = 18;
inline constexpr int Nor = 19;
inline constexpr int XOr = 20;
inline constexpr int Not = 21;
inline constexpr int RetTimer = 22;
inline constexpr int UDCounter = 23;
inline constexpr int SpeedDetect = 24;
inline constexpr int PWM = 25;
inline constexpr int Addition = 26;
inline constexpr int Subtraction = 27;
inline constexpr int Multiplication = 28;
inline constexpr int Division = 29;
inline constexpr int Calculation = 30;
inline constexpr int Shift = 31;
inline constexpr int RandomOneShot = 32;
inline constexpr int DelayOneShot = 33;
inline constexpr int DelayAlt = 34;
inline constexpr int ControlDisplay = 35;
inline constexpr int GSMSMS = 36;
inline constexpr int AnalogOutput = 37;
inline constexpr int PID = 38;
inline constexpr int SMR = 39;
inline constexpr int CallDetect = 40;
inline constexpr int Count = 41;

// The most values a record holds.
inline constexpr int MaxValues = 14;

// Each kind's values by name: a value's position among the record's values.
// A record holds its values in this order, the reply fields below say where
// each lies in a reply, the simulated controller fills them and the online
// layer reads them, all by these names. `Count` is the number of values of
// the kind.
namespace ClockValue { enum : int { Year, Month, Day, Hour, Minute, Second, Count }; }
namespace DelayValue { enum : int { SetOn, SetOff, CurrentOn, CurrentOff, Count }; }
namespace OneShotValue { enum : int { Set, Current, Count }; }
namespace FlickerValue { enum : int { SetOn, SetOff, SetCount, CurrentOn, CurrentOff, CurrentCount, Count }; }
// The counter and the up/down counter.
namespace CounterValue { enum : int { Set, Current, Count }; }
namespace CompareValue { enum : int { A, B, Count }; }
namespace GainValue { enum : int { Output, Numerator, Denominator, Offset, Upper, Lower, Count }; }
namespace AnalogValue { enum : int { Value, Count }; }
// The display's word input first; the others are its settings, then the
// length of its text and the level of its bar.
namespace DisplayValue {
enum : int { Word, TextMode, Speed, ScrollTime, GraphMin, GraphMax, GraphLevels, BarGraph, Option, X, Y, Length,
             TextLength, BarLevel, Count };
}
// The zone compare and the Schmitt trigger: their three inputs.
namespace ThreeInputValue { enum : int { A, B, C, Count }; }
// Hours and minutes, or minutes and seconds, as the block's mode.
namespace RetTimerValue { enum : int { SetFirst, SetSecond, CurrentFirst, CurrentSecond, Count }; }
namespace SpeedDetectValue { enum : int { Upper, Lower, SetPeriod, CurrentPeriod, LastCount, Count }; }
namespace PwmValue { enum : int { SetPeriod, CurrentPeriod, Duty, Count }; }
// Addition, subtraction and multiplication.
namespace ArithValue { enum : int { A, B, Result, Count }; }
namespace DivisionValue { enum : int { A, B, Quotient, Remainder, Count }; }
namespace CalculationValue { enum : int { A, B, C, D, Result, Count }; }
namespace RandomOneShotValue { enum : int { Drawn, Current, Count }; }
namespace DelayOneShotValue { enum : int { SetDelay, CurrentDelay, SetPulse, CurrentPulse, Count }; }
namespace DelayAltValue { enum : int { CurrentDelay, SetDelay, Count }; }
// Four entries' numbers, their four arrows, then the first display.
namespace ControlDisplayValue { enum : int { Entry = 0, Arrow = 4, FirstDisplay = 8, Count }; }
namespace SmsValue { enum : int { Status, Count }; }
// The output in hundredths of a milliampere or volt.
namespace AnalogOutputValue { enum : int { Mode, Input, Output, Count }; }
namespace PidValue { enum : int { SetValue, ProcessValue, Manipulated, ErrorCode, Count }; }
namespace SmrValue { enum : int { Output, Count }; }

// How a record is asked for: by its device, by its word signal, by its
// block, or by its block twice (the clock's date and time).
enum class Reference { Device, Analog, Block, ClockPair };

struct KindRow {
    int kind;
    int typeCode; // the block type of its records; a signal's kind follows its device type
    Reference reference;
    int replyBytes; // what a reply gives it, the status byte included
    int secondSeriesReplyBytes;
    int values; // how many values its record holds
};

inline constexpr Reference ByBlock = Reference::Block;

// Indexed by kind.
inline constexpr KindRow kKinds[Count] = {
    {BitSignal, TypeCode::Sig, Reference::Device, 1, 1, 0},
    {Bool, TypeCode::FuncBool, ByBlock, 5, 5, 0},
    {SetReset, TypeCode::SetReset, ByBlock, 3, 3, 0},
    {Pulse, TypeCode::Pulse, ByBlock, 2, 2, 0},
    {Alt, TypeCode::Alt, ByBlock, 3, 3, 0},
    {Clock, TypeCode::RTC, Reference::ClockPair, 5, 5, ClockValue::Count},
    {Delay, TypeCode::Delay, ByBlock, 11, 11, DelayValue::Count},
    {OneShot, TypeCode::OneShot, ByBlock, 7, 7, OneShotValue::Count},
    {Flicker, TypeCode::Flicker, ByBlock, 14, 14, FlickerValue::Count},
    {Counter, TypeCode::Counter, ByBlock, 7, 7, CounterValue::Count},
    {Compare, TypeCode::Compare, ByBlock, 6, 6, CompareValue::Count},
    {Gain, TypeCode::Gain, ByBlock, 16, 16, GainValue::Count},
    {AnalogSignal, TypeCode::Sig, Reference::Analog, 2, 2, AnalogValue::Count},
    // The second series' display also sends its word input and its graph's bounds.
    {Display, TypeCode::Display, ByBlock, 4, 8, DisplayValue::Count},
    {ZoneCmp, TypeCode::ZoneCmp, ByBlock, 8, 8, ThreeInputValue::Count},
    {Schmitt, TypeCode::Schmitt, ByBlock, 8, 8, ThreeInputValue::Count},
    {And, TypeCode::And, ByBlock, 5, 5, 0},
    {Nand, TypeCode::Nand, ByBlock, 5, 5, 0},
    {Or, TypeCode::Or, ByBlock, 5, 5, 0},
    {Nor, TypeCode::Nor, ByBlock, 5, 5, 0},
    {XOr, TypeCode::XOr, ByBlock, 3, 3, 0},
    {Not, TypeCode::Not, ByBlock, 2, 2, 0},
    {RetTimer, TypeCode::RetTimer, ByBlock, 11, 11, RetTimerValue::Count},
    {UDCounter, TypeCode::UDCounter, ByBlock, 9, 9, CounterValue::Count},
    {SpeedDetect, TypeCode::SpeedDetect, ByBlock, 14, 14, SpeedDetectValue::Count},
    {PWM, TypeCode::PWM, ByBlock, 8, 8, PwmValue::Count},
    {Addition, TypeCode::Addition, ByBlock, 8, 8, ArithValue::Count},
    {Subtraction, TypeCode::Subtraction, ByBlock, 8, 8, ArithValue::Count},
    {Multiplication, TypeCode::Multiplication, ByBlock, 8, 8, ArithValue::Count},
    {Division, TypeCode::Division, ByBlock, 10, 10, DivisionValue::Count},
    {Calculation, TypeCode::Calculation, ByBlock, 12, 12, CalculationValue::Count},
    {Shift, TypeCode::Shift, ByBlock, 5, 5, 0},
    {RandomOneShot, TypeCode::RandomOneShot, ByBlock, 11, 11, RandomOneShotValue::Count},
    {DelayOneShot, TypeCode::DelayOneShot, ByBlock, 11, 11, DelayOneShotValue::Count},
    {DelayAlt, TypeCode::DelayAlt, ByBlock, 7, 7, DelayAltValue::Count},
    {ControlDisplay, TypeCode::ControlDisplay, ByBlock, 5, 5, ControlDisplayValue::Count},
    {GSMSMS, TypeCode::GSMSMS, ByBlock, 4, 4, SmsValue::Count},
    {AnalogOutput, TypeCode::AnalogOutput, ByBlock, 5, 5, AnalogOutputValue::Count},
    {PID, TypeCode::PID, ByBlock, 32, 32, PidValue::Count},
    {SMR, TypeCode::SMR, ByBlock, 5, 5, SmrValue::Count},
    {CallDetect, TypeCode::CallDetect, ByBlock, 3, 3, 0},
};

constexpr bool EachKindAtItsIndex()
{
    for (int kind = 0; kind < Count; ++kind)
        if (kKinds[kind].kind != kind || kKinds[kind].values > MaxValues)
            return false;
    return true;
}
static_assert(EachKindAtItsIndex(), "a kind's row out of place");

constexpr bool IsKind(int kind) { return kind >= 0 && kind < Count; }

// The bytes a controller's monitor reply gives a record of the kind, the
// status byte included; 0 for no kind.
constexpr int ReplyBytes(int kind, bool secondSeries)
{
    if (!IsKind(kind))
        return 0;
    return secondSeries ? kKinds[kind].secondSeriesReplyBytes : kKinds[kind].replyBytes;
}

// How many values a record of the kind holds; 0 for no kind.
constexpr int ValueCount(int kind) { return IsKind(kind) ? kKinds[kind].values : 0; }

// The kind of a block's records (signals: by their device type, 1 for a
// word signal); -1 for a block that has none (user functions).
constexpr int KindOfBlockType(int typeCode, int deviceType)
{
    if (typeCode == TypeCode::Sig)
        return deviceType == 1 ? AnalogSignal : BitSignal;
    for (const KindRow& row : kKinds)
        if (row.typeCode == typeCode)
            return row.kind;
    return -1;
}

// A monitor reply starts with two words, low byte first: R17, not 0 when
// the controller's keys changed data, and R8, 2 while a program runs. The
// records follow, in the order they were asked for.
inline constexpr int ReplyKeysAt = 0;
inline constexpr int ReplyRunAt = 2;
inline constexpr int ReplyHeadBytes = 4;

// How a field of a reply is stored.
enum class Storage {
    Word,       // two bytes, low first: 0..65535
    SignedWord, // two bytes, low first: a signed 16-bit number
    Clock,      // four bytes, most significant first: the years since 1990 (6 bits), month (4),
                // day (5), hour (5) and minute (6) above a spare bit; six values, the second 0
};

// One field of a kind's reply: where it lies, how it is stored and which of
// the record's values it holds (by its name above; the clock's first).
// The link reads a reply and the simulated controller writes one by these
// fields, so the two cannot disagree on a kind.
struct ReplyField {
    int kind;
    int at;
    Storage storage;
    int value;
    bool secondSeriesOnly = false;
};

// Byte 0 of every reply but a word signal's is the record's state, 1 when
// not 0; a word signal's value starts at byte 0. Kinds without a row carry
// their state only.
inline constexpr ReplyField kReplyFields[] = {
    {Clock, 1, Storage::Clock, ClockValue::Year},
    {Delay, 3, Storage::Word, DelayValue::SetOn}, {Delay, 5, Storage::Word, DelayValue::CurrentOn},
    {Delay, 7, Storage::Word, DelayValue::SetOff}, {Delay, 9, Storage::Word, DelayValue::CurrentOff},
    {OneShot, 3, Storage::Word, OneShotValue::Set}, {OneShot, 5, Storage::Word, OneShotValue::Current},
    {Flicker, 2, Storage::Word, FlickerValue::SetOn}, {Flicker, 4, Storage::Word, FlickerValue::CurrentOn},
    {Flicker, 6, Storage::Word, FlickerValue::SetOff}, {Flicker, 8, Storage::Word, FlickerValue::CurrentOff},
    {Flicker, 10, Storage::Word, FlickerValue::SetCount}, {Flicker, 12, Storage::Word, FlickerValue::CurrentCount},
    {Counter, 3, Storage::Word, CounterValue::Set}, {Counter, 5, Storage::Word, CounterValue::Current},
    {Compare, 2, Storage::Word, CompareValue::A}, {Compare, 4, Storage::Word, CompareValue::B},
    {Gain, 4, Storage::SignedWord, GainValue::Numerator}, {Gain, 6, Storage::SignedWord, GainValue::Denominator},
    {Gain, 8, Storage::SignedWord, GainValue::Offset}, {Gain, 10, Storage::SignedWord, GainValue::Lower},
    {Gain, 12, Storage::SignedWord, GainValue::Upper}, {Gain, 14, Storage::SignedWord, GainValue::Output},
    {AnalogSignal, 0, Storage::SignedWord, AnalogValue::Value},
    {Display, 2, Storage::Word, DisplayValue::Word, true}, {Display, 4, Storage::Word, DisplayValue::GraphMax, true},
    {Display, 6, Storage::Word, DisplayValue::GraphMin, true},
    {ZoneCmp, 2, Storage::SignedWord, ThreeInputValue::A}, {ZoneCmp, 4, Storage::SignedWord, ThreeInputValue::B},
    {ZoneCmp, 6, Storage::SignedWord, ThreeInputValue::C},
    {Schmitt, 2, Storage::SignedWord, ThreeInputValue::A}, {Schmitt, 4, Storage::SignedWord, ThreeInputValue::B},
    {Schmitt, 6, Storage::SignedWord, ThreeInputValue::C},
    {RetTimer, 3, Storage::Word, RetTimerValue::SetFirst}, {RetTimer, 5, Storage::Word, RetTimerValue::CurrentFirst},
    {RetTimer, 7, Storage::Word, RetTimerValue::SetSecond}, {RetTimer, 9, Storage::Word, RetTimerValue::CurrentSecond},
    {UDCounter, 5, Storage::SignedWord, CounterValue::Set}, {UDCounter, 7, Storage::SignedWord, CounterValue::Current},
    {SpeedDetect, 4, Storage::Word, SpeedDetectValue::SetPeriod},
    {SpeedDetect, 6, Storage::Word, SpeedDetectValue::CurrentPeriod}, {SpeedDetect, 8, Storage::Word, SpeedDetectValue::Upper},
    {SpeedDetect, 10, Storage::Word, SpeedDetectValue::Lower}, {SpeedDetect, 12, Storage::Word, SpeedDetectValue::LastCount},
    {PWM, 2, Storage::Word, PwmValue::SetPeriod}, {PWM, 4, Storage::Word, PwmValue::CurrentPeriod},
    {PWM, 6, Storage::Word, PwmValue::Duty},
    {Addition, 2, Storage::SignedWord, ArithValue::A}, {Addition, 4, Storage::SignedWord, ArithValue::B},
    {Addition, 6, Storage::SignedWord, ArithValue::Result},
    {Subtraction, 2, Storage::SignedWord, ArithValue::A}, {Subtraction, 4, Storage::SignedWord, ArithValue::B},
    {Subtraction, 6, Storage::SignedWord, ArithValue::Result},
    {Multiplication, 2, Storage::SignedWord, ArithValue::A}, {Multiplication, 4, Storage::SignedWord, ArithValue::B},
    {Multiplication, 6, Storage::SignedWord, ArithValue::Result},
    {Division, 2, Storage::SignedWord, DivisionValue::A}, {Division, 4, Storage::SignedWord, DivisionValue::B},
    {Division, 6, Storage::SignedWord, DivisionValue::Quotient}, {Division, 8, Storage::SignedWord, DivisionValue::Remainder},
    {Calculation, 2, Storage::SignedWord, CalculationValue::A}, {Calculation, 4, Storage::SignedWord, CalculationValue::B},
    {Calculation, 6, Storage::SignedWord, CalculationValue::C}, {Calculation, 8, Storage::SignedWord, CalculationValue::D},
    {Calculation, 10, Storage::SignedWord, CalculationValue::Result},
    {RandomOneShot, 7, Storage::Word, RandomOneShotValue::Drawn},
    {RandomOneShot, 9, Storage::Word, RandomOneShotValue::Current},
    {DelayOneShot, 3, Storage::Word, DelayOneShotValue::SetDelay},
    {DelayOneShot, 5, Storage::Word, DelayOneShotValue::CurrentDelay},
    {DelayOneShot, 7, Storage::Word, DelayOneShotValue::SetPulse},
    {DelayOneShot, 9, Storage::Word, DelayOneShotValue::CurrentPulse},
    {DelayAlt, 3, Storage::Word, DelayAltValue::SetDelay}, {DelayAlt, 5, Storage::Word, DelayAltValue::CurrentDelay},
    {GSMSMS, 2, Storage::SignedWord, SmsValue::Status},
    {AnalogOutput, 3, Storage::Word, AnalogOutputValue::Input},
    {PID, 4, Storage::SignedWord, PidValue::SetValue}, {PID, 6, Storage::SignedWord, PidValue::ProcessValue},
    {PID, 28, Storage::SignedWord, PidValue::Manipulated}, {PID, 30, Storage::SignedWord, PidValue::ErrorCode},
    {SMR, 3, Storage::SignedWord, SmrValue::Output},
};

// Values the simulated controller's link takes from the simulator as they
// stand, not from its reply: those a controller's reply has no room for,
// which a controller's record keeps at 0, and the clock, which the simulator
// keeps wider than a reply holds it. Every other value of a record comes
// from the reply, on either link.
struct SimulatorValues {
    int kind;
    int first; // the first value, by its name above
    int count;
    bool firstSeriesOnly = false; // the second series' reply has room for them
};

inline constexpr SimulatorValues kSimulatorValues[] = {
    // The simulated clock runs to 2053 and counts its seconds; a reply's
    // clock has no seconds and reads a date after 2037 as 1995-01-01.
    {Clock, ClockValue::Year, ClockValue::Count},
    // The display's settings, its text's length and its bar's level; the
    // first series' reply has not even its word input and graph bounds.
    {Display, DisplayValue::Word, 1, true},
    {Display, DisplayValue::TextMode, 3},
    {Display, DisplayValue::GraphMin, 2, true},
    {Display, DisplayValue::GraphLevels, DisplayValue::Count - DisplayValue::GraphLevels},
    // Its entries and arrows, and the first screen the LCD picture starts on.
    {ControlDisplay, 0, ControlDisplayValue::Count},
    // The output's mode and the output itself, which the simulated
    // controller shows beside the input.
    {AnalogOutput, AnalogOutputValue::Mode, 1},
    {AnalogOutput, AnalogOutputValue::Output, 1},
};

// Calls `visit` with each value of the kind the simulator gives on the series.
template <class Visit> constexpr void ForEachSimulatorValue(int kind, bool secondSeries, Visit&& visit)
{
    for (const SimulatorValues& values : kSimulatorValues)
        if (values.kind == kind && (!secondSeries || !values.firstSeriesOnly))
            for (int value = values.first; value < values.first + values.count; ++value)
                visit(value);
}

constexpr bool ReplyHasState(int kind) { return kind != AnalogSignal; }
constexpr int ReplyFieldBytes(Storage storage) { return storage == Storage::Clock ? 4 : 2; }
constexpr int ReplyFieldValues(Storage storage) { return storage == Storage::Clock ? 6 : 1; }

// Calls `visit` with each field of the kind's reply on the series.
template <class Visit> constexpr void ForEachReplyField(int kind, bool secondSeries, Visit&& visit)
{
    for (const ReplyField& field : kReplyFields)
        if (field.kind == kind && (secondSeries || !field.secondSeriesOnly))
            visit(field);
}

constexpr int ReadReplyState(const std::uint8_t* reply) { return reply[0] != 0 ? 1 : 0; }
constexpr void WriteReplyState(int state, std::uint8_t* reply) { reply[0] = state != 0 ? 1 : 0; }

// The clock's values; a date a controller cannot hold reads as
// 1995-01-01 00:00:00.
constexpr void ReadClock(const std::uint8_t* bytes, int* clock)
{
    const std::uint32_t packed = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                                 (std::uint32_t(bytes[2]) << 8) | bytes[3];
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

// A year the six bits cannot hold is written as 1990.
constexpr void WriteClock(const int* clock, std::uint8_t* bytes)
{
    int year = clock[0] - 1990;
    if (year < 0 || year > 63)
        year = 0;
    const std::uint32_t packed = (std::uint32_t(year) << 21) | (std::uint32_t(clock[1] & 0xF) << 17) |
                                 (std::uint32_t(clock[2] & 0x1F) << 12) | (std::uint32_t(clock[3] & 0x1F) << 7) |
                                 (std::uint32_t(clock[4] & 0x3F) << 1);
    for (int i = 0; i < 4; ++i)
        bytes[i] = std::uint8_t(packed >> (8 * (3 - i)));
}

// Reads the field's values from the record's reply bytes into
// `values[field.value]` on.
constexpr void ReadReplyField(const ReplyField& field, const std::uint8_t* reply, int* values)
{
    const std::uint8_t* bytes = reply + field.at;
    if (field.storage == Storage::Clock) {
        ReadClock(bytes, values + field.value);
        return;
    }
    const int word = bytes[0] | (bytes[1] << 8);
    values[field.value] = field.storage == Storage::SignedWord ? int(std::int16_t(word)) : word;
}

// Writes the field from `values[field.value]` on into the record's reply
// bytes; a word takes the value's low 16 bits.
constexpr void WriteReplyField(const ReplyField& field, const int* values, std::uint8_t* reply)
{
    std::uint8_t* bytes = reply + field.at;
    if (field.storage == Storage::Clock) {
        WriteClock(values + field.value, bytes);
        return;
    }
    const int value = values[field.value];
    bytes[0] = std::uint8_t(value & 0xFF);
    bytes[1] = std::uint8_t((value >> 8) & 0xFF);
}

} // namespace MonitorKind

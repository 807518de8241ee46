#pragma once
// Reads a diagram block into the values of its record. One table by type code
// says which kinds code generation knows; a block kind gains its record by
// adding its entry there.
#include "forge/blockrecords.h"
#include "sim/simcode.h"

class CMidBlockItem;
class CZNTBlockItem;
struct ZNTDecodedDisplay;
struct ZNTDecodedCallDetect;
struct ZNTDecodedSmr;
struct ZNTDecodedSms;
struct ZNTDecodedTimeSwitch;

namespace kal::forge {

RecordHead HeadOf(const CZNTBlockItem& block);
PinSource PinOf(const CZNTBlockItem& block, int pin);

SignalValues SignalValuesOf(const CZNTBlockItem& block);
PinsValues PinsValuesOf(const CZNTBlockItem& block);
BoolValues BoolValuesOf(const CZNTBlockItem& block);
SetResetValues SetResetValuesOf(const CZNTBlockItem& block);
DelayValues DelayValuesOf(const CZNTBlockItem& block);
RetTimerValues RetTimerValuesOf(const CZNTBlockItem& block);
OneShotValues OneShotValuesOf(const CZNTBlockItem& block);
PulseValues PulseValuesOf(const CZNTBlockItem& block);
FlickerValues FlickerValuesOf(const CZNTBlockItem& block);
CounterValues CounterValuesOf(const CZNTBlockItem& block);
DelayAltValues DelayAltValuesOf(const CZNTBlockItem& block);
DelayOneShotValues DelayOneShotValuesOf(const CZNTBlockItem& block);
RandomOneShotValues RandomOneShotValuesOf(const CZNTBlockItem& block);
ArithValues ArithValuesOf(CZNTBlockItem& block);
FormulaValues FormulaValuesOf(CZNTBlockItem& block);
CompareValues CompareValuesOf(CZNTBlockItem& block);
Compare3Values ZoneCmpValuesOf(CZNTBlockItem& block);
Compare3Values SchmittValuesOf(CZNTBlockItem& block);
GainValues GainValuesOf(CZNTBlockItem& block);
AnalogOutputValues AnalogOutputValuesOf(CZNTBlockItem& block);
PidValues PidValuesOf(CZNTBlockItem& block);
PwmValues PwmValuesOf(CZNTBlockItem& block);
SpeedDetectValues SpeedDetectValuesOf(CZNTBlockItem& block);
UDCounterValues UDCounterValuesOf(CZNTBlockItem& block);
DisplayValues DisplayValuesOf(CZNTBlockItem& block);
ControlDisplayValues ControlDisplayValuesOf(CZNTBlockItem& block);
CallDetectValues CallDetectValuesOf(CZNTBlockItem& block);
TimeSwitchValues TimeSwitchValuesOf(CZNTBlockItem& block);
SmrValues SmrValuesOf(CZNTBlockItem& block);
SmsValues SmsValuesOf(CZNTBlockItem& block);
// The record of a decoded display or messaging object, as its block takes it
// over; FALSE when the object is not of the kind.
bool ReadDecoded(const CMidBlockItem* item, ZNTDecodedDisplay& out);
bool ReadDecoded(const CMidBlockItem* item, ZNTDecodedCallDetect& out);
bool ReadDecoded(const CMidBlockItem* item, ZNTDecodedSmr& out);
bool ReadDecoded(const CMidBlockItem* item, ZNTDecodedSms& out);
bool ReadDecoded(const CMidBlockItem* item, ZNTDecodedTimeSwitch& out);

// The block's record at `dest` (256 bytes at least): its length, or 0 for
// none; ctx.error tells a failure. A kind without a record is error 100.
int EncodeBlockRecord(CZNTBlockItem& block, EncodeContext& ctx, std::uint8_t* dest);

// True when code generation reads the block as the kind its type code names.
bool HasRecordKind(const CZNTBlockItem& block);

struct SimBuild;
// The block's simulator object (the caller owns it), or null: a kind without
// one, an input signal, or a refused block (the error in `build`).
CSimCode* BuildSimObject(CZNTBlockItem& block, SimBuild& build);

} // namespace kal::forge

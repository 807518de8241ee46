// Records of the analog control blocks and the calculation block: the gain,
// the analog output, the PID controller and the formula, each described once.
#include "forge/blockrecords.h"
#include "forge/expressiontail.h"
#include "forge/recordframe.h"
#include "forge/recordlayout.h"
#include "forge/recordreader.h"
#include "kinds/typecodes.h"

namespace kal::forge {

namespace {

using enum FieldType;

// The analog input on pin 1 as its analog reference; numbers read back as
// signed words. The block lists the positive clamp before the negative.
constexpr RecordField<GainValues> kGainFields[] = {
    PinField<GainValues>(10, AnalogPin, 1),
    Field(13, Signed, &GainValues::numerator).ComparedLowWord(2).Listed(0),
    Field(16, Signed, &GainValues::denominator).ComparedLowWord(3).Listed(1),
    Field(19, Signed, &GainValues::offset).ComparedLowWord(4).Listed(2),
    Field(22, Signed, &GainValues::negativeClamp).ComparedLowWord(6).Listed(4),
    Field(25, Signed, &GainValues::positiveClamp).ComparedLowWord(5).Listed(3),
};
constexpr RecordLayout<GainValues> kGain[] = {{TypeCode::Gain, 11, 28, 1, kGainFields}};

// The value feeds pin 0; the two bit inputs are pins 1 and 2. The channel is
// kept counted from 1.
constexpr RecordField<AnalogOutputValues> kAnalogOutputFields[] = {
    PinField<AnalogOutputValues>(7, Pin, 1),
    PinField<AnalogOutputValues>(10, Pin, 2),
    InputField(13, &AnalogOutputValues::a, 0).Compared(2),
    ByteField(16, &AnalogOutputValues::channel, 1).ComparedLowWord(3).Listed(0),
};
constexpr RecordLayout<AnalogOutputValues> kAnalogOutput[] = {{TypeCode::AnalogOutput, 41, 17, 0, kAnalogOutputFields}};

// The response and what follows auto-tuning are kept in codes of their own;
// other values are written as they are, and a code past the map reads back
// as 0, the default.
constexpr int kResponseCodes[] = {1, 0, 2};
constexpr ByteMap kResponses{kResponseCodes, 0, true};
constexpr int kAfterTuningCodes[] = {2, 1, 0};
constexpr ByteMap kAfterTunings{kAfterTuningCodes, 0, true};
// The comparison and the block's list each keep an order of their own.
constexpr RecordField<PidValues> kPidFields[] = {
    ByteField(16, &PidValues::direction).ComparedLowWord(13).Listed(1),
    MappedField(17, &PidValues::response, kResponses).ComparedLowWord(14).Listed(0),
    MappedField(18, &PidValues::afterAutoTuning, kAfterTunings).ComparedLowWord(15).Listed(2),
    InputField(19, &PidValues::sv, 3).Compared(2),
    InputField(22, &PidValues::pv, 4).Compared(3),
    CodedField(25, &PidValues::sampling, kConst10ms).ComparedLowWord(4).Listed(5),
    Field(28, Number, &PidValues::proportionalGain).ComparedLowWord(7).Listed(6),
    CodedField(31, &PidValues::integration, kConst100ms).ComparedLowWord(8).Listed(8),
    CodedField(34, &PidValues::derivative, kConst10ms).ComparedLowWord(9).Listed(4),
    Field(37, Number, &PidValues::derivativeGain).ComparedLowWord(10).Listed(9),
    Field(40, Number, &PidValues::noiseFilter).ComparedLowWord(5).Listed(7),
    Field(43, Number, &PidValues::upperLimit).ComparedLowWord(12).Listed(3),
    Field(46, Number, &PidValues::lowerLimit).ComparedLowWord(11).Listed(11),
    Field(49, Number, &PidValues::autoTuning).ComparedLowWord(6).Listed(10),
};
constexpr RecordLayout<PidValues> kPid[] = {{TypeCode::PID, 42, 52, 3, kPidFields}};

// A to D, each in a five-byte slot.
constexpr RecordField<FormulaValues> kFormulaFields[] = {
    InputField(10, &FormulaValues::inputs, 0, 1).Compared(3),
    InputField(15, &FormulaValues::inputs, 1, 2).Compared(4),
    InputField(20, &FormulaValues::inputs, 2, 3).Compared(5),
    InputField(25, &FormulaValues::inputs, 3, 4).Compared(6),
};
// The formula as tokens from byte 30 on; refused when it does not check.
constexpr RecordLayout<FormulaValues> kFormula[] = {
    {TypeCode::Calculation, 32, 30, 1, kFormulaFields,
     ExpressionTail<FormulaValues, &FormulaValues::formula, 30, kFormulaTokens, mfi_CheckCalcformula, 2>()}};

} // namespace

template <> std::span<const RecordLayout<GainValues>> LayoutsOf() { return kGain; }
template <> std::span<const RecordLayout<AnalogOutputValues>> LayoutsOf() { return kAnalogOutput; }
template <> std::span<const RecordLayout<PidValues>> LayoutsOf() { return kPid; }
template <> std::span<const RecordLayout<FormulaValues>> LayoutsOf() { return kFormula; }

int EncGAIN(const GainValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kGain[0], v, ctx, dest); }
int EncANALOGOUTPUT(const AnalogOutputValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    return EncodeRecord(kAnalogOutput[0], v, ctx, dest);
}
int EncPID(const PidValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kPid[0], v, ctx, dest); }
int EncCALCULATION(const FormulaValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    return EncodeRecord(kFormula[0], v, ctx, dest);
}

} // namespace kal::forge

// The values code generation reads from the analog and comparison blocks.
#include "forge/blockvalues.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"

namespace kal::forge {

namespace {

// Element i of the result comes from pins[i], so the order written at the call sets the order in
// the record values. A braced list gives the compiler nothing to deduce N from, which is why
// callers spell it out. A list shorter than N still compiles: its missing entries are 0, and pin 0
// would be read again.
template <size_t N> std::array<PinSource, N> PinsFrom(const CZNTBlockItem& block, std::array<int, N> pins)
{
    std::array<PinSource, N> sources{};
    for (size_t i = 0; i < N; ++i)
        sources[i] = PinOf(block, pins[i]);
    return sources;
}

} // namespace

// The cast is unchecked, so the block must be a CZNTFuncCompare; callers that come through the
// kind table have had that checked. Both input getters must return a non-null pointer, and the
// operands are copied.
CompareValues CompareValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTFuncCompare&>(block);
    return {HeadOf(block), PinsFrom<3>(block, {0, 1, 2}), b.mfui_GetOperator(), *b.mfps_GetInputA(),
            *b.mfps_GetInputB()};
}

Compare3Values ZoneCmpValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTFuncZoneCmp&>(block);
    // Without the cast to unsigned, the braces would reject the int from the conditional as a
    // narrowing conversion.
    return {HeadOf(block), PinsFrom<4>(block, {0, 1, 2, 3}), unsigned(b.mfb_GetOption() ? 1 : 0),
            *b.mfps_GetInputA(), *b.mfps_GetInputB(), *b.mfps_GetInputC()};
}

Compare3Values SchmittValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTFuncSchmitt&>(block);
    // Shares its struct with the zone compare but has no option to report, hence the constant 0.
    return {HeadOf(block), PinsFrom<4>(block, {0, 1, 2, 3}), 0, *b.mfps_GetInputA(), *b.mfps_GetInputB(),
            *b.mfps_GetInputC()};
}

GainValues GainValuesOf(CZNTBlockItem& block)
{
    const auto& b = static_cast<const CZNTFuncGain&>(block);
    // Filled by position: the last five values are all ints, so swapping two of them would still
    // compile.
    return {HeadOf(block),           PinsFrom<2>(block, {0, 1}),    b.mfi_GetGainNumerator(),
            b.mfi_GetGainDenominator(), b.mfi_GetOffset(),          b.mfi_GetNegativeClump(),
            b.mfi_GetPositiveClump()};
}

AnalogOutputValues AnalogOutputValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTFuncAnalogOutput&>(block);
    return {HeadOf(block), PinsFrom<3>(block, {0, 1, 2}), *b.mfps_GetInputA(), b.mfi_GetChannel()};
}

PidValues PidValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTFuncPID&>(block);
    // Assigned by name, since a positional list with so many ints in a row would hide a swap.
    // Input A is the sv field and input B the pv field.
    PidValues v;
    v.head = HeadOf(block);
    v.in = PinsFrom<3>(block, {0, 1, 2});
    v.direction = b.mfi_GetDirection();
    v.response = b.mfi_GetControlResponse();
    v.afterAutoTuning = b.mfi_GetPIDControlAfterAT();
    v.sv = *b.mfps_GetInputA();
    v.pv = *b.mfps_GetInputB();
    v.sampling = int(b.mfi_GetSamplingTime());
    v.proportionalGain = int(b.mfi_GetProportionGain());
    v.integration = int(b.mfi_GetIntegrationTime());
    v.derivative = int(b.mfi_GetTimeDerivative());
    v.derivativeGain = int(b.mfi_GetGainDerivative());
    v.noiseFilter = int(b.mfi_GetNoiseFilter());
    v.upperLimit = int(b.mfi_GetUpperLimit());
    v.lowerLimit = int(b.mfi_GetLowerLimit());
    v.autoTuning = b.mfi_GetAutoTuning();
    return v;
}

PwmValues PwmValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTFuncPWM&>(block);
    return {HeadOf(block), PinsFrom<2>(block, {0, 1}), b.mfui_GetPeriod(), *b.mfps_GetInputA()};
}

SpeedDetectValues SpeedDetectValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTFuncSpeedDetect&>(block);
    return {HeadOf(block),           PinsFrom<3>(block, {0, 1, 2}), b.mfui_GetPeriod(),
            b.mfui_GetCurrentSpeedValue(), *b.mfps_GetInputA(),        *b.mfps_GetInputB()};
}

UDCounterValues UDCounterValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTFuncUDCounter&>(block);
    // Pins 0 to 3 are the bit inputs; index 4 belongs to the set count.
    return {HeadOf(block), PinsFrom<5>(block, {0, 1, 2, 3, 4}), *b.mfps_GetSetCount()};
}

} // namespace kal::forge

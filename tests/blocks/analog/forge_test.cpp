// Code generation reads every analog block: a record and a simulator object
// for each kind, and the values it reads are the block's own.
#include "kinds/typecodes.h"
#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/register.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/logic/logicsources.h"
#include "blocks/arith/decodedwords.h"
#include "forge/blockvalues.h"
#include "forge/midobjects.h"
#include "app/midreaders.h"
#include "forge/simbuilders.h"
#include "sim/simcode.h"
#include "model/doc.h"
#include "model/register.h"
#include "model/services.h"
#include "wizard/model/wizfuncitem.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kal::forge;

namespace {

// Drives the analog blocks through code generation and back. One test pushes a block of each
// listed kind through the record encoder and the simulator object builder, and the next reads
// values straight from blocks whose parameters were just set. The ReadBack tests run the other
// way: they fill a decoded object or a wizard item, copy it into a block that was given the
// fixture's document, and compare the result. expectReadBack carries that round trip for the kinds
// with parameters of their own; the Schmitt trigger, the counter and the wizard item are filled by
// hand.
TEST(AnalogCodeGeneration, EveryKindHasARecordAndASimulatorObject)
{
    std::vector<std::unique_ptr<CZNTBlockItem>> blocks;
    blocks.push_back(std::make_unique<CZNTFuncCompare>(QPoint(), 1, nullptr));
    blocks.push_back(std::make_unique<CZNTFuncZoneCmp>(QPoint(), 2, nullptr));
    blocks.push_back(std::make_unique<CZNTFuncSchmitt>(QPoint(), 3, nullptr));
    blocks.push_back(std::make_unique<CZNTFuncGain>(QPoint(), 4, nullptr));
    blocks.push_back(std::make_unique<CZNTFuncAnalogOutput>(QPoint(), 5, nullptr));
    blocks.push_back(std::make_unique<CZNTFuncPID>(QPoint(), 6, nullptr));
    blocks.push_back(std::make_unique<CZNTFuncPWM>(QPoint(), 7, nullptr));
    blocks.push_back(std::make_unique<CZNTFuncSpeedDetect>(QPoint(), 8, nullptr));
    blocks.push_back(std::make_unique<CZNTFuncUDCounter>(QPoint(), 9, nullptr));
    for (auto& block : blocks) {
        SCOPED_TRACE(block->IsA());
        // The blocks are built with a null document, so each takes its device number as id, which
        // gives the distinct ids 1 to 9.
        block->mf_SetId(int(block->mfui_GetDeviceNo()));
        EXPECT_TRUE(HasRecordKind(*block));
        // A context made anew for each block keeps an error raised by one kind from showing up in
        // the check of the next.
        EncodeContext ctx{6, 6, 0};
        std::uint8_t record[512] = {};
        // Only a positive result is asked for, so neither the length nor the contents of a record
        // are pinned down here.
        EXPECT_GT(EncodeBlockRecord(*block, ctx, record), 0);
        EXPECT_EQ(ctx.error, 0);
        SimBuild build{6, block.get(), 0};
        // The builder hands back a raw pointer that the test owns; the unique_ptr deletes it at
        // the end of each pass, while the block it was built from still exists.
        std::unique_ptr<CSimCode> object(BuildSimObject(*block, build));
        EXPECT_TRUE(object);
        EXPECT_EQ(build.error, 0);
    }
}

TEST(AnalogCodeGeneration, TheValuesAreTheBlocksOwn)
{
    CZNTFuncPID pid(QPoint(), 6, nullptr);
    ZNTPidParams p;
    p.mi_Direction = 1;
    p.mi_ControlResponse = 2;
    p.mui_LowerLimit = 10;
    p.mui_UpperLimit = 3000;
    pid.mf_SetParams(p);
    *pid.mfs_GetInputA() = {0, 0, 500};
    // The 500 written as a constant into input A has to come out as the set value, beside the four
    // parameters.
    const PidValues v = PidValuesOf(pid);
    EXPECT_EQ(v.direction, 1);
    EXPECT_EQ(v.response, 2);
    EXPECT_EQ(v.lowerLimit, 10);
    EXPECT_EQ(v.upperLimit, 3000);
    EXPECT_EQ(v.sv.mi_Value, 500);

    CZNTFuncGain gain(QPoint(), 4, nullptr);
    // The first two arguments come back as numerator and denominator, the last two as positive and
    // negative clamp; the third, 10, is not compared here.
    gain.mf_SetParams(3, -4, 10, 200, -50);
    const GainValues g = GainValuesOf(gain);
    EXPECT_EQ(g.numerator, 3);
    EXPECT_EQ(g.denominator, -4);
    EXPECT_EQ(g.positiveClamp, 200);
    EXPECT_EQ(g.negativeClamp, -50);

    CZNTFuncZoneCmp zone(QPoint(), 2, nullptr);
    zone.mf_SetOption(1);
    EXPECT_EQ(ZoneCmpValuesOf(zone).option, 1u);
    CZNTFuncCompare compare(QPoint(), 1, nullptr);
    compare.mf_SetOperator(4);
    EXPECT_EQ(CompareValuesOf(compare).op, 4u);
}

// A block of `program` read back from the controller takes every value of
// its decoded object: its inputs and its own parameters.
template <class V>
void expectReadBack(CZNTDoc& program, CZNTAnalogBlock& original, CZNTAnalogBlock& fresh, V (*valuesOf)(CZNTBlockItem&))
{
    SCOPED_TRACE(original.IsA());
    // The decoded kind is found by adding 10000 to the block's own type code. The lookup result is
    // dereferenced at once, so this helper can only be used with kinds that have such an entry.
    CMidFunc<V> mid(7, original.mfui_GetDeviceNo(), *FindMidKind(10000 + original.IsA()));
    // The next assignment replaces the whole value struct, head included, so the head built by the
    // constructor is kept aside and put back afterwards.
    const RecordHead head = mid.mv.head;
    mid.mv = valuesOf(original);
    mid.mv.head = head;
    // With equal parameters at the start, the comparison after the copy would pass even if nothing
    // had been copied. A failure here leaves only this helper; the calling test goes on with its
    // next kind.
    ASSERT_NE(fresh.mfC_GetOwnParams(), original.mfC_GetOwnParams()) << "the fixture must change something";
    // The document comes before the copy, because it leads to the services that read the decoded
    // object.
    fresh.mf_SetDocument(&program);
    fresh.mf_CopyFromMid(&mid, 0);
    EXPECT_EQ(fresh.mfC_GetOwnParams(), original.mfC_GetOwnParams());
    // Inputs are numbered from 1, so the loop includes the count itself. Inputs the caller left
    // alone are compared too.
    for (int n = 1; n <= original.mfC_GetInputs().mfi_GetInputCount(); ++n)
        EXPECT_EQ(*fresh.mfs_GetInput(n), *original.mfs_GetInput(n)) << "input " << n;
}

// The read-back blocks belong to a program whose services read the
// decoded objects and wizard items.
class ReadBack : public testing::Test {
protected:
    void SetUp() override
    {
        // The reader enters itself into the services first, so the program never sees a set
        // without it.
        reader.mf_Serve(services);
        program.mf_SetServices(&services);
    }

    // Members are destroyed in reverse order, so the program goes first, while the services it
    // points to and the reader behind them still exist.
    kal::app::MidSourceReader reader;
    CZNTServices services;
    CZNTDoc program;
};

TEST_F(ReadBack, EveryKindTakesItsInputsAndParametersFromItsDecodedObject)
{
    // Each pair shares one device number and differs only in what is set on the first block, which
    // is what the copy has to carry over.
    CZNTFuncCompare compare(QPoint(), 1, nullptr), compare2(QPoint(), 1, nullptr);
    compare.mf_SetOperator(5);
    *compare.mfs_GetInputA() = {'B', 3, 21};
    *compare.mfs_GetInputB() = {0, 0, -40};
    // The reading function also fixes the template argument: its return type selects the CMidFunc
    // that carries the values.
    expectReadBack(program, compare, compare2, CompareValuesOf);

    CZNTFuncZoneCmp zone(QPoint(), 2, nullptr), zone2(QPoint(), 2, nullptr);
    zone.mf_SetOption(1);
    *zone.mfs_GetInput(3) = {0, 0, 900};
    expectReadBack(program, zone, zone2, ZoneCmpValuesOf);

    CZNTFuncGain gain(QPoint(), 4, nullptr), gain2(QPoint(), 4, nullptr);
    gain.mf_SetParams(3, -4, 10, 200, -50);
    expectReadBack(program, gain, gain2, GainValuesOf);

    CZNTFuncAnalogOutput output(QPoint(), 5, nullptr), output2(QPoint(), 5, nullptr);
    output.mf_SetChannel(1);
    *output.mfs_GetInput(1) = {0, 0, 2020};
    expectReadBack(program, output, output2, AnalogOutputValuesOf);

    CZNTFuncPID pid(QPoint(), 6, nullptr), pid2(QPoint(), 6, nullptr);
    // All eight parameters get different numbers, so two fields swapped on the way would show up
    // in the comparison.
    ZNTPidParams p;
    p.mi_Direction = 1;
    p.mi_ControlResponse = 2;
    p.mi_ControlAfterAT = 0;
    p.mui_LowerLimit = 10;
    p.mui_UpperLimit = 3000;
    p.mui_SamplingTime = 7;
    p.mui_NoiseFilter = 99;
    p.mi_AutoTuning = -12;
    pid.mf_SetParams(p);
    *pid.mfs_GetInputB() = {'I', 2, 8};
    expectReadBack(program, pid, pid2, PidValuesOf);

    CZNTFuncPWM pwm(QPoint(), 7, nullptr), pwm2(QPoint(), 7, nullptr);
    // 32767 is the largest signed 16-bit value, so the period is tried at the top of that range.
    pwm.mf_SetPeriod(32767);
    *pwm.mfs_GetInputA() = {0, 0, 55};
    expectReadBack(program, pwm, pwm2, PwmValuesOf);

    CZNTFuncSpeedDetect speed(QPoint(), 8, nullptr), speed2(QPoint(), 8, nullptr);
    speed.mf_SetPeriod(250);
    *speed.mfs_GetInputB() = {0, 0, -5};
    expectReadBack(program, speed, speed2, SpeedDetectValuesOf);
}

TEST_F(ReadBack, TheSchmittTriggerAndCounterTakeTheirInputs)
{
    // Kinds without parameters of their own: only the inputs come over.
    CZNTFuncSchmitt schmitt(QPoint(), 3, nullptr), schmitt2(QPoint(), 3, nullptr);
    *schmitt.mfs_GetInput(2) = {0, 0, 300};
    CMidFuncSchmitt mid(7, 3, *FindMidKind(TypeCode::Mid(TypeCode::Schmitt)));
    mid.mv.b = *schmitt.mfs_GetInput(2);
    schmitt2.mf_SetDocument(&program);
    schmitt2.mf_CopyFromMid(&mid, 0);
    EXPECT_EQ(schmitt2.mfs_GetInput(2)->mi_Value, 300);

    // No original block is needed here: the set count is written straight into the decoded object.
    // It is a reference, not a constant, so the comparison covers source type, number and value
    // alike.
    CZNTFuncUDCounter counter(QPoint(), 9, nullptr);
    CMidFuncUDCounter udMid(8, 9, *FindMidKind(TypeCode::Mid(TypeCode::UDCounter)));
    udMid.mv.setCount = {'B', 4, 21};
    counter.mf_SetDocument(&program);
    counter.mf_CopyFromMid(&udMid, 0);
    EXPECT_EQ(*counter.mfs_GetSetCount(), (_compareInput{'B', 4, 21}));
}

TEST_F(ReadBack, AWizardCompareItemGivesItsInputsAndOperator)
{
    CWizCompare item;
    // Seven numbers in a row: a triple for each input, then the operator. {0, 0, 100} becomes
    // input A, {0, 0, 200} input B, and the final 4 the operator.
    item.SetValues({0, 0, 100, 0, 0, 200, 4});
    CZNTFuncCompare compare(QPoint(), 1, nullptr);
    compare.mf_SetDocument(&program);
    compare.mf_CopyFromWiz(&item);
    EXPECT_EQ(compare.mfui_GetOperator(), 4u);
    EXPECT_EQ(compare.mfs_GetInputA()->mi_Value, 100);
    EXPECT_EQ(compare.mfs_GetInputB()->mi_Value, 200);
}

} // namespace

// Code generation reads every analog block: a record and a simulator object
// for each kind, and the values it reads are the block's own.
#include "appstate/zntapp.h"
#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/register.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "forge/blockvalues.h"
#include "forge/simbuilders.h"
#include "linkbox/sim/simcode.h"
#include "model/register.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kal::forge;

namespace {

class AppType {
public:
    AppType() : m_Type(theApp().mi_TargetPLCType), m_Series(theApp().mi_ControllerSeries)
    {
        theApp().mi_TargetPLCType = 6;
        theApp().mi_ControllerSeries = 1;
    }
    ~AppType()
    {
        theApp().mi_TargetPLCType = m_Type;
        theApp().mi_ControllerSeries = m_Series;
    }

private:
    int m_Type, m_Series;
};

TEST(AnalogCodeGeneration, EveryKindHasARecordAndASimulatorObject)
{
    AppType app;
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
        block->mf_SetId(int(block->mfui_GetDeviceNo()));
        EXPECT_TRUE(HasRecordKind(*block));
        EncodeContext ctx{6, 6, 0};
        std::uint8_t record[512] = {};
        EXPECT_GT(EncodeBlockRecord(*block, ctx, record), 0);
        EXPECT_EQ(ctx.error, 0);
        SimBuild build{6, block.get(), 0};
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
    const PidValues v = PidValuesOf(pid);
    EXPECT_EQ(v.direction, 1);
    EXPECT_EQ(v.response, 2);
    EXPECT_EQ(v.lowerLimit, 10);
    EXPECT_EQ(v.upperLimit, 3000);
    EXPECT_EQ(v.sv.mi_Value, 500);

    CZNTFuncGain gain(QPoint(), 4, nullptr);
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

} // namespace

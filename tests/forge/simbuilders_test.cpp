// Simulator objects built from block values, and the simulator step.
#include "kinds/typecodes.h"
#include "forgetest.h"

#include "blocks/logic/funcbool.h"
#include "forge/encode.h"
#include "forge/simbuilders.h"
#include "sim/simcontrol.h"
#include "sim/simdisplay.h"
#include "sim/simlogic.h"
#include "sim/simsig.h"
#include "sim/simtimers.h"
#include "model/sig.h"

#include <gtest/gtest.h>

#include <memory>

// Values are written as aggregates with only the fields a case needs.

using namespace kal::forge;

using forgetest::Wired;

namespace {

// Takes ownership of a builder's raw result and returns it typed. On a wrong type or a null result
// it records a failure, deletes the object (harmless for null) and returns an empty pointer, so
// tests that read several fields assert on it first.
template <class T> std::unique_ptr<T> As(CSimCode* object)
{
    auto* typed = dynamic_cast<T*>(object);
    EXPECT_TRUE(typed);
    if (!typed)
        delete object;
    return std::unique_ptr<T>(typed);
}
} // namespace

TEST(SimulatorBuilders, InputsAndSettings)
{
    SimBuild second{3};
    SimBuild first{1};

    // The one wired pin becomes the enable input and the 1 is the operator. In the last group,
    // letter 0 makes operand A the constant 50, which has a value but no source.
    CompareValues compare{{4, 'B', 4, 0}, {Wired('I', 2, 10002)}, 1, {0, 0, 50}};
    auto c = As<CSimFuncCompare>(SimCOMPARE(compare, second));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->mC_Enable.mi_SourceId, 10002);
    EXPECT_EQ(c->mC_A.mi_SourceId, -1) << "a constant has no source";
    EXPECT_EQ(c->mC_A.mui_Value, 50u);
    EXPECT_EQ(c->mi_Operator, 1);

    // Pin 0 stays unwired. The J3 on pin 1 arrives with letter code 0x4149, the characters A
    // (0x41) and I (0x49) packed together, and keeps its number 3.
    GainValues gain{{5, 'B', 5, 0}, {PinSource{}, Wired('J', 3, 10203)}};
    auto g = As<CSimFuncGain>(SimGAIN(gain, second));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->mC_Analog.mui_Letter, 0x4149u);
    EXPECT_EQ(g->mC_Analog.mui_Number, 3u);

    DelayValues delay{{6, 'B', 6, 0}, {}, 3, 10, 0};
    EXPECT_EQ(As<CSimFuncDelay>(SimDELAY(delay, first))->mi_TimeUnit, 2) << "first series counts in 100 ms";
    EXPECT_EQ(As<CSimFuncDelay>(SimDELAY(delay, second))->mi_TimeUnit, 3);
    // Unit 0 stays 0 on the first series, so the unit forced on the plain delay must not be
    // applied to this kind.
    DelayOneShotValues delayed{{7, 'B', 7, 0}, {}, 0, 5, 5, 1};
    EXPECT_EQ(As<CSimFuncDelayedOneShot>(SimDELAYEDONESHOT(delayed, first))->mi_TimeUnit, 0);

    SetResetValues setReset{{8, 'B', 8, 0}, {}, 1, 1};
    // Type 2 is treated like the first series here: output option 1 becomes 0, and it passes
    // through for type 3.
    SimBuild type2{2};
    EXPECT_EQ(As<CSimFuncSetReset>(SimSETRESET(setReset, type2))->mi_OutputOption, 0);
    EXPECT_EQ(As<CSimFuncSetReset>(SimSETRESET(setReset, second))->mi_OutputOption, 1);

    DisplayValues display;
    display.head = {9, 'B', 9, 0};
    display.text = "Hello";
    // Option 1 empties the text, and the requested mode 2 falls back to 0 with it; the option
    // itself is kept as the content.
    display.textDateTime = 1;
    display.fixedFlickerScroll = 2;
    auto d = As<CSimFuncDisplay>(SimDISPLAY(display, second));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->mC_Text.isEmpty());
    EXPECT_EQ(d->mi_TextMode, 0);
    EXPECT_EQ(d->mi_Content, 1);
}

TEST(SimulatorBuilders, Signals)
{
    SimBuild b{3};
    SignalValues input{{10001, 'I', 1, 0}, false};
    // A null result with error 0 means that this signal needs no object, so a caller must look at
    // the error to tell it from a failure.
    EXPECT_EQ(SimSIG(input, b), nullptr);
    EXPECT_EQ(b.error, 0);

    SignalValues output{{11001, 'O', 1, 0}, true};
    auto o = As<CSimSig>(SimSIG(output, b));
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->mC_Source.mb_IsEmpty());

    SignalValues pt100{{10002, 'I', 2, 0}, false};
    // The icon name alone makes the difference: the input above gave no object, this one does and
    // takes its own number 2 as source.
    pt100.iconName = "ANALOG INPUT PT100";
    auto a = As<CSimSig>(SimSIG(pt100, b));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->mb_PT100, 1);
    EXPECT_EQ(a->mC_Source.mui_Number, 2u);
}

TEST(SimulatorBuilders, SingleObjectsFollowTheRecordChecks)
{
    CEncode encode;
    encode.mf_SetPLCType(3);

    CZNTFuncBool malformed;
    malformed.mf_SetId(2);
    malformed.mf_SetDeviceInfo('B', 2);
    // The product has no right operand, so the build stops with error 103.
    malformed.mf_SetParams({{}, "4=0*"});
    EXPECT_EQ(encode.mfpC_EncodeSimSingleObject(&malformed), nullptr);
    EXPECT_EQ(encode.mfui_GetCGError(), 103u);

    malformed.mf_SetParams({{}, "4=0*1"});
    std::unique_ptr<CSimCode> built(encode.mfpC_EncodeSimSingleObject(&malformed));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->mi_ObjectId, 2);
    EXPECT_EQ(encode.mfi_GetErrObjId(), -1);

    // No device is set, and the record encoder returns length 0 with error 102; neither path
    // records an object id.
    CZNTFuncBool unnumbered;
    unnumbered.mf_SetId(10003);
    std::uint8_t record[256];
    EXPECT_EQ(encode.mfi_EncodePLCSingleObject(&unnumbered, record), 0);
    EXPECT_EQ(encode.mfui_GetCGError(), 102u);
    EXPECT_EQ(encode.mfi_GetErrObjId(), -1);
}

TEST(SimulatorStep, SkipsKindsWithoutObjectsAndFillsTheHeader)
{
    // Changes nothing but the type code, which is what the generator goes by when it skips the
    // block.
    class SmsItem : public CZNTBlockItem {
    public:
        unsigned IsA() const override { return TypeCode::GSMSMS; }
    } sms;
    sms.mf_SetId(3);
    CZNTFuncBool boolean;
    boolean.mf_SetId(4);
    boolean.mf_SetDeviceInfo('B', 4);
    boolean.mf_SetParams({{}, "4=0"});
    CZNTBlockMap blocks;
    CZNTConnectMap wires;
    blocks.SetAt(3, &sms);
    blocks.SetAt(4, &boolean);
    __UserProgramInfo info;
    info.mi_TargetPLC = 3;
    info.mC_ProgramName = "NAME";
    info.mi_SummerRule = 2;
    info.mB_TimeStamp = {1, 2, 3, 4, 5, 6};

    CEncode encode;
    ASSERT_EQ(encode.mfi_GenerateSimulatorCode(&info, blocks, wires), 1);
    EXPECT_EQ(encode.mfi_GetExeCodeStatus(1), 1);
    ASSERT_EQ(encode.m_SimExecuteCode.size(), 1u);
    EXPECT_EQ(encode.m_SimExecuteCode.begin()->first, 4);
    EXPECT_EQ(encode.mC_SimCodeHeader.mC_Name, "NAME");
    EXPECT_EQ(encode.mC_SimCodeHeader.mC_Summer.ms_Rule, 2) << "the rule code itself";
    EXPECT_EQ(encode.mC_SimCodeHeader.mC_Stamp[5], 6);

    // The same block turned malformed makes the whole run return 103 instead of 1, and the status
    // drops back to 0.
    boolean.mf_SetParams({{}, "4="});
    EXPECT_EQ(encode.mfi_GenerateSimulatorCode(&info, blocks, wires), 103);
    EXPECT_EQ(encode.mfi_GetExeCodeStatus(1), 0);
    encode.mf_RemoveSimCode(encode.m_SimExecuteCode);
}

// A diagram against the program decoded from its own code image: the
// pairing, the pins and the parameters, and what makes them differ.
#include "decodetest.h"

#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/register.h"
#include "blocks/arith/subtraction.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "common/fbdwiring.h"
#include "forge/fbdmidcomp.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/sig.h"

#include <gtest/gtest.h>

using forgetest::AppGuard;
using kal::testfakes::AddWire;

namespace {
template <class T> T* Place(CFBDDoc& doc, int number)
{
    auto* block = new T(QPoint(60 * number, 200), unsigned(number), &doc);
    block->mf_SetId(number);
    doc.mf_AddBlockItem(number, block);
    return block;
}

// A diagram of every block kind the program has, wired from inputs and a
// special marker, encoded for a controller type and decoded again.
class Verify : public testing::Test {
protected:
    void Build(int type)
    {
        app.Use(type);
        RegisterModelClasses();
        RegisterLogicClasses();
        RegisterArithClasses();
        program = CZNTProgramFile::mfC_NewProgram();
        CFBDDoc& fbd = *program.mp_Fbd;
        auto* in1 = fbd.mfpC_GetBlockItem(10001);
        auto* in2 = fbd.mfpC_GetBlockItem(10002);
        auto* in3 = fbd.mfpC_GetBlockItem(10003);
        marker = new CZNTSig(QPoint(20, 600), "CONTINUOUS ON", 'M', 1, 0, 0, &fbd);
        marker->mf_SetId(12000);
        fbd.mf_AddBlockItem(12000, marker);

        delay = Place<CZNTFuncDelay>(fbd, 1);
        delay->mf_SetParams({{10, 20, 2}, {}});
        AddWire(fbd, in1, 0, delay, 0);
        AddWire(fbd, delay, 2, fbd.mfpC_GetBlockItem(11001), 0);
        auto* boolean = Place<CZNTFuncBool>(fbd, 2);
        boolean->mf_SetParams({{}, "4=0*1+!2"});
        AddWire(fbd, in2, 0, boolean, 0);
        AddWire(fbd, in3, 0, boolean, 1);
        AddWire(fbd, marker, 0, boolean, 2);
        auto* counter = Place<CZNTFuncCounter>(fbd, 3);
        counter->mf_SetParams({{500}, {}});
        AddWire(fbd, delay, 2, counter, 0);
        AddWire(fbd, marker, 0, counter, 1);
        Place<CZNTFuncSetReset>(fbd, 4);
        Place<CZNTFuncOneShot>(fbd, 5);
        Place<CZNTFuncPulse>(fbd, 6);
        Place<CZNTFuncAlt>(fbd, 7);
        Place<CZNTFuncFlicker>(fbd, 8);
        Place<CZNTFuncAnd>(fbd, 9);
        Place<CZNTFuncNand>(fbd, 10);
        Place<CZNTFuncOr>(fbd, 11);
        Place<CZNTFuncNor>(fbd, 12);
        Place<CZNTFuncXOr>(fbd, 13);
        Place<CZNTFuncNot>(fbd, 14);
        Place<CZNTFuncRetTimer>(fbd, 15);
        Place<CZNTFuncDelayAlt>(fbd, 16);
        Place<CZNTFuncDelayOneShot>(fbd, 17);
        Place<CZNTFuncRandomOneShot>(fbd, 18);
        Place<CZNTFuncAddition>(fbd, 19);
        Place<CZNTFuncSubtraction>(fbd, 20);
        Place<CZNTFuncMultiplication>(fbd, 21);
        Place<CZNTFuncDivision>(fbd, 22);
        Place<CZNTFuncShift>(fbd, 23);
        Place<CZNTFuncCalculation>(fbd, 24)->mf_SetFormula("Y=A+B");
        Encode(type);
    }

    void Encode(int type)
    {
        CFBDDoc& fbd = *program.mp_Fbd;
        __UserProgramInfo info;
        info.mi_TargetPLC = type;
        info.mC_ProgramName = "VERIFY";
        CEncode encode;
        encode.mf_GetmE_Virtual(fbd.mfpC_GetVirtualDevice());
        ASSERT_EQ(encode.mfi_GenerateExecuteCode(0, &info, Blocks(), fbd.mf_GetConnectItemsMap(), 1), 1);
        CDecode::mf_WriteHeader(CEncode::m_ExecuteParameter.mB_Bytes.data(), 256);
        CDecode::mf_WriteExeCode(CEncode::mB_ExecuteCode.data(), CEncode::mfi_GetPLCUsedResource());
        CDecode::mf_SetPLCType(type);
        __UserProgramInfo read;
        read.mi_TargetPLC = type;
        ASSERT_EQ(decoder.mfi_DecodeToMiddle(read, mids, midWires), 0);
    }

    CZNTBlockMap& Blocks() { return *program.mp_Fbd->mf_GetBlockItemsMap(); }
    int Compare(int mode, CZNTBlockMap* blocks = nullptr)
    {
        CFBDMidComp comp;
        return comp.mfi_CompareFBDMid(blocks ? *blocks : Blocks(), program.mp_Fbd->mf_GetConnectItemsMap(), mids,
                                      midWires, mode);
    }
    // The diagram's blocks with one left out or one added.
    CZNTBlockMap Without(int id)
    {
        CZNTBlockMap copy;
        for (const auto& e : Blocks()) {
            if (e.key != id)
                copy.SetAt(e.key, e.value);
        }
        return copy;
    }
    CMidPin* MidPin(int id, int pin) { return mids.Lookup(std::uint16_t(id))->mfpC_GetPinObj(pin); }

    AppGuard app;
    CZNTProgram program;
    CZNTSig* marker = nullptr;
    CZNTFuncDelay* delay = nullptr;
    CDecode decoder;
    CMidBlockMap mids;
    CMidConnectMap midWires;
};
} // namespace

TEST_F(Verify, ADiagramMatchesItsOwnImageOnBothSeries)
{
    for (int type : {1, 6}) {
        SCOPED_TRACE(type);
        mids.RemoveAll();
        midWires.RemoveAll();
        Build(type);
        EXPECT_EQ(Compare(0), 0);
        EXPECT_EQ(Compare(1), 0);
        EXPECT_NE(mids.Lookup(12001), nullptr) << "the marker has two readers, decoded as two signals";
        delay->mf_SetParams({{11, 20, 2}, {}});
        EXPECT_EQ(Compare(0), 0);
        EXPECT_EQ(Compare(1), 1) << "a changed on-delay";
    }
}

TEST_F(Verify, Differences)
{
    Build(3);
    ASSERT_EQ(Compare(1), 0);
    CZNTBlockMap lacksBlock = Without(5);
    EXPECT_EQ(Compare(0, &lacksBlock), 1) << "a decoded block the diagram lacks";

    CZNTBlockMap extra = Without(-1);
    CZNTFuncNot added(QPoint(0, 0), 40, program.mp_Fbd.get());
    added.mf_SetId(40);
    extra.SetAt(40, &added);
    EXPECT_EQ(Compare(0, &extra), 1) << "a diagram block the program lacks";

    CZNTBlockMap otherKind = Without(9);
    CZNTFuncOr orBlock(QPoint(0, 0), 9, program.mp_Fbd.get());
    orBlock.mf_SetId(9);
    otherKind.SetAt(9, &orBlock);
    EXPECT_EQ(Compare(0, &otherKind), 1) << "an OR where the program has an AND";

    MidPin(1, 0)->mui_DependNumber = 4;
    EXPECT_EQ(Compare(0), 1) << "fed by I04 instead of I01";
    MidPin(1, 0)->mui_DependNumber = 1;
    ASSERT_EQ(Compare(0), 0);
    MidPin(4, 0)->mb_Connected = 1;
    EXPECT_EQ(Compare(0), 1) << "an unwired input whose decoded pin is connected";
    MidPin(4, 0)->mb_Connected = 0;
    MidPin(3, 0)->mui_DependLetter = 0;
    EXPECT_EQ(Compare(0), 1) << "a wired input whose decoded pin has no source";
}

TEST_F(Verify, UnwiredOutputsTakeNoPartButWiredOnesMust)
{
    Build(3);
    CFBDDoc& fbd = *program.mp_Fbd;
    ASSERT_NE(fbd.mfpC_GetBlockItem(11005), nullptr);
    EXPECT_EQ(Compare(0), 0) << "O05 has no wire";
    AddWire(fbd, delay, 2, fbd.mfpC_GetBlockItem(11005), 0);
    EXPECT_EQ(Compare(0), 1) << "a wired O05 needs its decoded partner";
}

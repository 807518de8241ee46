// A diagram against the program decoded from its own code image: the
// pairing, the pins and the parameters, and what makes them differ.
#include "decodetest.h"

#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/decodedwords.h"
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
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "common/fbdwiring.h"
#include "forge/fbdmidcomp.h"
#include "forge/midreaders.h"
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

// One block of every kind the program has, at ids 1..24, with settings
// other than their defaults; the on-delay timer is block 1.
CZNTFuncDelay* PlaceAll(CFBDDoc& fbd)
{
    auto* delay = Place<CZNTFuncDelay>(fbd, 1);
    delay->mf_SetParams({{10, 20, 3}, {}});
    Place<CZNTFuncBool>(fbd, 2)->mf_SetParams({{}, "4=0*1+!2"});
    Place<CZNTFuncCounter>(fbd, 3)->mf_SetParams({{500}, {}});
    Place<CZNTFuncSetReset>(fbd, 4)->mf_SetParams({{1, 0}, {}});
    Place<CZNTFuncOneShot>(fbd, 5)->mf_SetParams({{30, 1, 2}, {}});
    Place<CZNTFuncPulse>(fbd, 6)->mf_SetParams({{2}, {}});
    Place<CZNTFuncAlt>(fbd, 7);
    Place<CZNTFuncFlicker>(fbd, 8)->mf_SetParams({{10, 20, 1, 5, 2}, {}});
    Place<CZNTFuncAnd>(fbd, 9);
    Place<CZNTFuncNand>(fbd, 10);
    Place<CZNTFuncOr>(fbd, 11);
    Place<CZNTFuncNor>(fbd, 12);
    Place<CZNTFuncXOr>(fbd, 13);
    Place<CZNTFuncNot>(fbd, 14);
    Place<CZNTFuncRetTimer>(fbd, 15)->mf_SetParams({{2, 10, 5, 30, 0}, {}});
    Place<CZNTFuncDelayAlt>(fbd, 16)->mf_SetParams({{30, 2}, {}});
    Place<CZNTFuncDelayOneShot>(fbd, 17)->mf_SetParams({{5, 7, 0, 1}, {}});
    Place<CZNTFuncRandomOneShot>(fbd, 18)->mf_SetParams({{40, 10, 2}, {}});
    const _compareInput constants[] = {{0, 0, 7}, {0, 0, -3}, {0, 0, 100}, {0, 0, 1}};
    Place<CZNTFuncAddition>(fbd, 19)->mf_SetInputRecords(constants);
    Place<CZNTFuncSubtraction>(fbd, 20)->mf_SetInputRecords(constants);
    Place<CZNTFuncMultiplication>(fbd, 21)->mf_SetInputRecords(constants);
    Place<CZNTFuncDivision>(fbd, 22)->mf_SetInputRecords(constants);
    Place<CZNTFuncShift>(fbd, 23);
    auto* formula = Place<CZNTFuncCalculation>(fbd, 24);
    formula->mf_SetInputRecords(constants);
    formula->mf_SetFormula("Y=A+B*C");
    return delay;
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

        delay = PlaceAll(fbd);
        AddWire(fbd, in1, 0, delay, 0);
        AddWire(fbd, delay, 2, fbd.mfpC_GetBlockItem(11001), 0);
        auto* boolean = fbd.mfpC_GetBlockItem(2);
        AddWire(fbd, in2, 0, boolean, 0);
        AddWire(fbd, in3, 0, boolean, 1);
        AddWire(fbd, marker, 0, boolean, 2);
        auto* counter = fbd.mfpC_GetBlockItem(3);
        AddWire(fbd, delay, 2, counter, 0);
        AddWire(fbd, marker, 0, counter, 1);
        if (type >= 3) {
            static_cast<CZNTFuncSetReset*>(fbd.mfpC_GetBlockItem(4))->mf_SetParams({{1, 1}, {}});
            static_cast<CZNTFuncRetTimer*>(fbd.mfpC_GetBlockItem(15))->mf_SetParams({{2, 10, 5, 30, 1}, {}});
        }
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

TEST_F(Verify, BlocksReadBackTakeTheControllersValues)
{
    kal::forge::InstallMidReaders();
    for (int type : {1, 6}) {
        SCOPED_TRACE(type);
        Build(type);
        CZNTProgram fresh = CZNTProgramFile::mfC_NewProgram();
        CFBDDoc& doc = *fresh.mp_Fbd;
        Place<CZNTFuncDelay>(doc, 1);
        Place<CZNTFuncCalculation>(doc, 24);
        EXPECT_NE(mids.Lookup(1)->mfi_Compare(doc.mfpC_GetBlockItem(1)), 0) << "a new block has other settings";
        EXPECT_NE(mids.Lookup(24)->mfi_Compare(doc.mfpC_GetBlockItem(24)), 0);
        // The same kinds with their default settings take over the decoded ones.
        for (int id = 1; id <= 24; ++id) {
            SCOPED_TRACE(id);
            CZNTBlockItem* source = Blocks().Lookup(std::uint16_t(id));
            std::unique_ptr<CZNTBlockItem> block(static_cast<CZNTBlockItem*>(source->classInfo()->create()));
            CMidBlockItem* mid = mids.Lookup(std::uint16_t(id));
            block->mf_CopyFromMid(mid, 0);
            EXPECT_EQ(mid->mfi_Compare(block.get()), 0);
        }
    }
    kal::logic::SetSourceReader(nullptr);
    kal::arith::SetDecodedWordReader({});
}

// Word inputs on a real program: the FBD document's sheets, slots, wires and
// user functions lead an adder's inputs to counters inside and outside a
// user function's sub-sheet.
#include "kinds/typecodes.h"
#include "appstate/zntapp.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/refresh.h"
#include "blocks/arith/register.h"
#include "blocks/arith/wordsource.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/logicclasses.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/fakes.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/userfunc.h"
#include "common/fbdwiring.h"

#include <array>

#include <gtest/gtest.h>

namespace {

// Main sheet: a counter C feeding the user function's word input (pin 1),
// and adder A1. The function has a bit input (pin 0), a word input, a bit
// output (pin 2) and two word outputs (pins 3 and 4). On its sub-sheet a
// counter S feeds the output signal behind pin 3, the signal behind pin 4
// has no wire, and adder A2 takes the input signal behind pin 1 on input B.
class FbdDocWordInputs : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterArithClasses();
        RegisterLogicClasses();
        // Type 3, the first controller of the second series.
        program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
        ASSERT_TRUE(program);
        fbd = program.mp_Fbd.get();
        ASSERT_EQ(fbd->mfi_Series(), 1);

        spare = addBlock(new CZNTFuncCounter(QPoint(100, 300), 0, fbd), 0);
        mainCounter = addBlock(new CZNTFuncCounter(QPoint(100, 100), 0, fbd), 0);
        mainCounter->mf_SetCount(7);

        const int ufId = fbd->mfi_CreateBlockItemsId('F', 0);
        wnd = ufId - 9899;
        fbd->mb_UFKindsFromLists = 0;
        uf = new CZNTUserFunc(QPoint(200, 100), wnd, 1, 1, 1, 2, CZNTUserFunc::mfi_IconHeightFor(2, 3), fbd);
        uf->mf_SetWndId(0);
        fbd->mfpC_NewFbdWnd(wnd, 1, 1, 1, 2);
        fbd->mf_AddBlockItem(ufId, uf);

        subCounter = addBlock(new CZNTFuncCounter(QPoint(100, 100), 0, fbd), wnd);
        subCounter->mf_SetCount(100);
        setCurrent(subCounter, 42);
        mainAdder = addBlock(new CZNTFuncAddition(QPoint(400, 100), 0, fbd), 0);
        subAdder = addBlock(new CZNTFuncAddition(QPoint(250, 100), 0, fbd), wnd);

        // Sub-sheet signals: input k has id 39970 + 30 * sheet + k, output
        // k 49970 + 30 * sheet + k.
        CZNTBlockItem* wordIn = fbd->mfpC_GetBlockItem(39970 + 30 * wnd + 2);
        CZNTBlockItem* wordOut = fbd->mfpC_GetBlockItem(49970 + 30 * wnd + 2);
        ASSERT_TRUE(wordIn && wordOut);
        ASSERT_EQ(wordOut->mfpC_GetPinObj(0)->mfi_GetPinType(), PIN_WORD_IN);

        wire(mainCounter, 3, uf, 1, 0);
        wire(subCounter, 3, wordOut, 0, wnd);
        wire(wordIn, 0, subAdder, 2, wnd);
    }
    template <class T>
    T* addBlock(T* block, int sheet)
    {
        return kal::testfakes::AddUnderNextNumber(*fbd, block, sheet);
    }

    // A wire from an output pin to an input pin on one sheet.
    void wire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin, int sheet)
    {
        auto* connect = new CZNTConnect(DocRect(), fbd);
        const int id = fbd->mfi_CreateConnectObjsId();
        connect->mf_SetId(id);
        connect->mf_SetWndId(sheet);
        connect->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
        connect->mf_SetFromPinId(from->mfi_GetId());
        connect->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
        connect->mf_SetToPinId(to->mfi_GetId());
        fbd->mf_AddConnectObj(id, connect);
        ASSERT_EQ(from->mfpC_GetPinObj(fromPin)->mf_SetPinConnect(id), 0);
        ASSERT_EQ(to->mfpC_GetPinObj(toPin)->mf_SetPinConnect(id), 0);
    }

    static void setCurrent(CZNTFuncCounter* counter, int count) { counter->mf_SetCurrentValues(count); }
    void refresh()
    {
        kal::arith::RefreshWordBlocks(fbd, std::array<unsigned, 1> {TypeCode::Addition}, kal::arith::ZNTRefreshForm::Map);
    }
    _compareInput reference(unsigned number, int kind) const { return {'B', qint32(number), kind}; }

    FakeMessages messages;
    CZNTProgram program;
    CFBDDoc* fbd = nullptr;
    int wnd = 0;
    CZNTUserFunc* uf = nullptr;
    CZNTFuncCounter* spare = nullptr;
    CZNTFuncCounter* mainCounter = nullptr;
    CZNTFuncCounter* subCounter = nullptr;
    CZNTFuncAddition* mainAdder = nullptr;
    CZNTFuncAddition* subAdder = nullptr;

private:
};

} // namespace

TEST_F(FbdDocWordInputs, OnlyTheFbdDocumentOffersWordInputServices)
{
    EXPECT_NE(kal::arith::WordInputHost(fbd), nullptr);
    EXPECT_EQ(kal::arith::WordInputHost(program.mp_Hmi.get()), nullptr);
    EXPECT_EQ(kal::arith::WordInputHost(nullptr), nullptr);
}

TEST_F(FbdDocWordInputs, ASourceInsideTheSubSheetFeedsAMainSheetBlockByItsValueKind)
{
    wire(uf, 3, mainAdder, 1, 0);
    mainAdder->mf_WireConnected(1);
    EXPECT_EQ(*mainAdder->mfs_GetInputA(), reference(subCounter->mfui_GetDeviceNo(), 15));
    EXPECT_EQ(mainAdder->mfi_GetValueA(), 100);
    EXPECT_EQ(mainAdder->mfC_GetValueName(1), QStringLiteral("Count"));
    EXPECT_EQ(mainAdder->mfi_GetResult(), 100);
    EXPECT_EQ(mainAdder->mfui_GetConnectDevIsA(1), 309u);
    EXPECT_EQ(fbd->mfi_GetWndId(), 0) << "lookups leave the document on its main sheet";

    // The dialog chose the current count: the refresh over the document's
    // map fetches that kind.
    mainAdder->mfs_GetInputA()->mi_Value = 6;
    refresh();
    EXPECT_EQ(mainAdder->mfi_GetValueA(), 42);
    EXPECT_EQ(mainAdder->mfC_GetValueName(1), QStringLiteral("CurCount"));
    EXPECT_EQ(mainAdder->mfi_GetResult(), 42);

    // Renumbering closes the gap the spare counter leaves: the reference
    // follows the counter's new number and keeps its kind.
    const unsigned before = subCounter->mfui_GetDeviceNo();
    fbd->mf_RemoveBlockItem(spare->mfi_GetId());
    delete spare;
    fbd->mf_RenumberBlocks();
    ASSERT_EQ(subCounter->mfui_GetDeviceNo(), before - 1);
    mainAdder->mf_UpdateReNumBlk();
    EXPECT_EQ(*mainAdder->mfs_GetInputA(), reference(before - 1, 6));
    setCurrent(subCounter, 50);
    mainAdder->mf_ValueUpdation();
    EXPECT_EQ(mainAdder->mfi_GetValueA(), 50);
    EXPECT_EQ(mainAdder->mfi_GetResult(), 50);
}

TEST_F(FbdDocWordInputs, ABlockInsideTheSubSheetReachesOutToTheMainSheet)
{
    subAdder->mf_WireConnected(2);
    EXPECT_EQ(*subAdder->mfs_GetInputB(), reference(mainCounter->mfui_GetDeviceNo(), 15));
    EXPECT_EQ(subAdder->mfi_GetValueB(), 7);
    EXPECT_EQ(subAdder->mfui_GetConnectDevIsA(2), 309u);

    setCurrent(mainCounter, 3);
    subAdder->mfs_GetInputB()->mi_Value = 6;
    refresh();
    EXPECT_EQ(subAdder->mfi_GetValueB(), 3);
    EXPECT_EQ(subAdder->mfi_GetResult(), 3);

    // Pasted: the wired input is resolved again while the document pastes,
    // an unwired input forgets its source.
    *subAdder->mfs_GetInputA() = reference(9, 15);
    *subAdder->mfs_GetInputB() = {};
    fbd->mb_Pasting = 1;
    subAdder->mf_ResetBlkParams();
    fbd->mb_Pasting = 0;
    EXPECT_EQ(*subAdder->mfs_GetInputA(), _compareInput{});
    EXPECT_EQ(*subAdder->mfs_GetInputB(), reference(mainCounter->mfui_GetDeviceNo(), 15));
}

TEST_F(FbdDocWordInputs, AnOutputSlotWithoutAWiredSignalIsNoSource)
{
    wire(uf, 3, mainAdder, 1, 0);
    mainAdder->mf_WireConnected(1);
    ASSERT_EQ(mainAdder->mfi_GetResult(), 100);

    wire(uf, 4, mainAdder, 2, 0);
    *mainAdder->mfs_GetInputB() = {0, 0, 5};
    mainAdder->mf_WireConnected(2);
    EXPECT_EQ(*mainAdder->mfs_GetInputB(), (_compareInput{0, 0, 5})) << "connecting changes nothing";
    EXPECT_EQ(mainAdder->mfui_GetConnectDevIsA(2), 0u);

    // Input A is refreshed; input B has no source, so the refresh ends there
    // and the result keeps its value.
    setCurrent(subCounter, 60);
    mainAdder->mfs_GetInputA()->mi_Value = 6;
    refresh();
    EXPECT_EQ(mainAdder->mfi_GetValueA(), 60);
    EXPECT_EQ(mainAdder->mfi_GetResult(), 100);
}

// After blocks went with a change of controller, an input that names a
// block the program no longer holds forgets it; one whose block is still
// there keeps it.
TEST_F(FbdDocWordInputs, AnInputWhoseBlockIsGoneForgetsItsSource)
{
    const _compareInput kept = reference(mainCounter->mfui_GetDeviceNo(), 1);
    *mainAdder->mfs_GetInput(1) = kept;
    *mainAdder->mfs_GetInput(2) = reference(99, 1);
    fbd->mf_UpdateDeviceStructures(mainAdder);
    EXPECT_EQ(*mainAdder->mfs_GetInput(1), kept);
    EXPECT_EQ(mainAdder->mfs_GetInput(2)->mi_SourceType, 0);
}

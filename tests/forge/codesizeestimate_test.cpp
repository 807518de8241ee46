// The code-size estimate behind the used-memory figure: the estimate of
// each block kind, of the signals, time switches and screens, and the
// counts of blocks and inputs.
#include "common/fbdwiring.h"
#include "forgetest.h"
#include "recordbench.h"

#include "blocks/arith/calculation.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/rtc.h"
#include "blocks/display/smr.h"
#include "blocks/factory/blockfactory.h"
#include "blocks/logic/funcbool.h"
#include "forge/encode.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/controldisplay.h"
#include "model/rtcrowinfo.h"
#include "model/userfunc.h"
#include "model/register.h"
#include "model/sig.h"
#include "model/virtualdevice.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kal::testfakes;

namespace {

// Holds the maps, device table and program info that the encoder's estimate takes, beside the
// document inherited from the base bench. A test first places its blocks and signals and then
// calls Size, which counts what the maps hold at that moment.
struct SizeBench : forgetest::RecordBench {
    CZNTBlockMap blocks;
    CZNTConnectMap wires;
    CZNTVirtualDevice table;
    __UserProgramInfo info;

    // The controller type goes both to the base bench and to the program info, so that the two
    // agree; code capacity and block limit follow from it.
    explicit SizeBench(int plcType) : RecordBench(plcType) { info.mi_TargetPLC = plcType; }
    // A palette block, also in the map the estimate counts unless `inMap` is false.
    template <class T = CZNTBlockItem>
    T* Block(int paletteId, unsigned number, bool inMap = true)
    {
        // The base class must be named here. An unqualified call would find this template again,
        // with inMap defaulted to true, and recurse without end.
        T* item = RecordBench::Block<T>(paletteId, number);
        if (inMap)
            blocks.SetAt(int(number), item);
        return item;
    }
    // Puts a signal into the document and the counted map under the same id. In the tests, kind is
    // 0 for input-side items and 1 for output-side ones, and a wnd other than 0 takes the signal
    // off the main sheet.
    CZNTSig* Signal(unsigned letter, unsigned number, int deviceType, int kind, int id, int wnd = 0)
    {
        // An id can hold one item, so an earlier holder is taken out of the document and deleted
        // before the new signal moves in. The map entry is simply overwritten further down.
        if (CZNTBlockItem* old = doc->mfpC_GetBlockItem(id)) {
            doc->mf_RemoveBlockItem(id);
            delete old;
        }
        auto* sig = new CZNTSig(QPoint(60, 300 + 40 * int(number)), "SIGNAL", letter, number, deviceType, kind, doc);
        sig->mf_SetId(id);
        sig->mf_SetWndId(wnd);
        doc->mf_AddBlockItem(id, sig);
        blocks.SetAt(id, sig);
        return sig;
    }
    __CodeInfo Size()
    {
        encode.mf_GetmE_Virtual(&table);
        __CodeInfo info2;
        // The size starts at a wrong value on purpose: an empty program must come back as 0, which
        // fails if the estimate adds to the old figure or leaves it alone.
        info2.mi_CodeSize = 77;
        encode.mfi_CalcCodeSize(&info, blocks, wires, &info2);
        return info2;
    }
    CEncode encode;
};

} // namespace

TEST(CodeSizeEstimate, EstimateOfEachKind)
{
    SizeBench b(3);
    const struct {
        int palette;
        int estimate;
    } kinds[] = {{20301, 14}, {20302, 19}, {20303, 17}, {20304, 11}, {20305, 13}, {20306, 16}, {20307, 22},
                 {20308, 19}, {20309, 17}, {20311, 28}, {20312, 19}, {20313, 20}, {20315, 19}, {20316, 25},
                 {20317, 16}, {20318, 20}, {20319, 20}, {20320, 20}, {20321, 20}, {20323, 19}, {20325, 19},
                 {20326, 20}, {20327, 16}, {20328, 17}, {20329, 52}, {20331, 30}, {20400, 19}, {20401, 19},
                 {20402, 10}, {20403, 13}, {20404, 19}, {20405, 19}};
    for (const auto& k : kinds) {
        // A new bench for each kind keeps the map at one block, so the size is that block's own
        // estimate and the count must be 1.
        SizeBench one(3);
        one.Block(k.palette, 1);
        const __CodeInfo info = one.Size();
        EXPECT_EQ(info.mi_CodeSize, k.estimate) << k.palette;
        EXPECT_EQ(info.mi_BlockCount, 1) << k.palette;
    }
    // Texts: the Boolean expression and the formula trimmed, blanks inside counted.
    {
        SizeBench one(3);
        one.Block<CZNTFuncBool>(20300, 1)->mf_SetParams({{}, "  4 = 0 * 1  "});
        one.Block<CZNTFuncCalculation>(20322, 2)->mf_SetFormula(" Y = A ");
        one.Block<CZNTFuncGSMSMS>(20324, 3)->mf_SetEMail(" a@b ");
        // Each sum is a fixed part plus the text length. "4 = 0 * 1" has 9 characters once its
        // outer blanks are gone, "Y = A" has 5 and "a@b" has 3, which gives 28 + 35 + 15 = 78.
        EXPECT_EQ(one.Size().mi_CodeSize, (19 + 9) + (30 + 5) + (12 + 3));
    }
    // The SMS remote command counts its command texts untrimmed.
    for (int word : {0, 1}) {
        SizeBench one(3);
        auto* smr = one.Block<CZNTFnSMR>(20330, 1);
        ZNTSmrEdit edit;
        edit.mC_BitOn = "ON ";
        edit.mC_BitOff = " OFF";
        edit.mC_WordChange = "SET";
        edit.mi_OutputKind = word;
        smr->mf_SetEdit(edit);
        // With output kind 0 the two bit texts count, "ON " with 3 and " OFF" with 4, so 37 + 7 =
        // 44. With kind 1 the word text "SET" counts instead, so 37 + 3 = 40.
        EXPECT_EQ(one.Size().mi_CodeSize, word ? 37 + 3 : 37 + 7) << word;
    }
}

TEST(CodeSizeEstimate, SignalsAndCounts)
{
    SizeBench b(3);
    const __CodeInfo empty = b.Size();
    EXPECT_EQ(empty.mi_CodeSize, 0);
    EXPECT_EQ(empty.mi_CodeCapacity, 5000);
    EXPECT_EQ(empty.mi_BlockCount, 0);
    EXPECT_EQ(empty.mi_BlockLimit, 200);
    EXPECT_EQ(empty.mi_InputSignals, 0);
    EXPECT_TRUE(b.encode.mfb_CodeFits());

    b.Signal('I', 3, 0, 0, 10003);                  // input: 0 bytes, counted
    b.Signal('I', 4, 0, 0, 10004, 5);               // input on a sub-sheet: 0, not counted
    b.Signal('O', 2, 0, 1, 11002);                  // output without wires: 0
    CZNTSig* o3 = b.Signal('O', 3, 0, 1, 11003);    // output with a wire: 10
    b.Signal('A', 1, 0, 1, 11401);                  // link output without wires: 10
    b.Signal('B', 30, 0, 0, 30);                    // free input-side 'B' item: 10, a block
    b.Signal('N', 2, 0, 1, 11202, 5);               // not on the main sheet: 0
    // The gate stays out of the map because it is needed just as the source of a wire. Counted, it
    // would add its own 10 bytes and raise the block count to 2.
    auto* gate = b.Block(20402, 5, false);
    AddWire(*b.doc, gate, PinOfType(gate, PIN_BIT_OUT), o3, 0);
    const __CodeInfo info = b.Size();
    // The 30 bytes are 10 each for O3, A1 and B30. B30 is also the one block counted, and I3 the
    // one input.
    EXPECT_EQ(info.mi_CodeSize, 30);
    EXPECT_EQ(info.mi_InputSignals, 1);
    EXPECT_EQ(info.mi_BlockCount, 1);

    SizeBench first(1);
    const __CodeInfo small = first.Size();
    EXPECT_EQ(small.mi_CodeCapacity, 1500);
    EXPECT_EQ(small.mi_BlockLimit, 64);
}

// The time switch counts its rows, a screen its display blocks; the
// estimate leaves the program image alone.
TEST(CodeSizeEstimate, TimeSwitchScreensAndNothingElseTouched)
{
    SizeBench b(3);
    auto* rtc = b.Block<CZNTFuncRTC>(20310, 1);
    ZNTRtcRows rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(std::make_unique<CZNTrtcRowInfo>());
    rtc->mf_SetRows(rows);
    auto* screen = new CZNTControlDisplay(QPoint(0, 0), 4, b.doc);
    screen->mf_SetId(4);
    b.doc->mf_AddBlockItem(4, screen);
    b.blocks.SetAt(4, screen);
    // The user function is in the counted map too, yet the expected size below has no term for it:
    // it must add nothing.
    CZNTUserFunc* uf = AddUserFunction(*b.doc, QPoint(100, 100));
    b.blocks.SetAt(uf->mfi_GetId(), uf);
    // The number of displays is asked of the screen itself, so the expected size follows the
    // document instead of a fixed figure.
    const int displays = screen->mfi_GetDPCountFromDlg(4);

    const auto header = b.encode.mfS_GetExePara()->mB_Bytes;
    const auto code = b.encode.mB_ExecuteCode;
    const int used = b.encode.mfi_GetPLCUsedResource();
    // Cleared beforehand, so that a 0 after the estimate means that the estimate itself raised no
    // error.
    b.encode.mui_CGError = 0;
    const __CodeInfo info = b.Size();
    // Three rows make 8 + 4 * 3 = 20 for the time switch. The screen adds 32 plus 3 for each
    // display, so two displays would bring the total to 58.
    EXPECT_EQ(info.mi_CodeSize, (8 + 4 * 3) + (32 + 3 * displays));
    EXPECT_EQ(b.encode.mfS_GetExePara()->mB_Bytes, header);
    EXPECT_EQ(b.encode.mB_ExecuteCode, code);
    EXPECT_EQ(b.encode.mfi_GetPLCUsedResource(), used);
    EXPECT_EQ(b.encode.mui_CGError, 0u);
}

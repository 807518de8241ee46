// Whether a diagram is the program a controller holds, on the cases a
// program of one's own can still reach: a decoded object short of pins, an
// output read back on the input side, and the partner an earlier comparison
// left on an object the next one leaves alone; and a block's parameters
// against its decoded object.
#include "common/fbdwiring.h"
#include "forgetest.h"

#include "blocks/logic/delay.h"
#include "forge/decode.h"
#include "forge/encode.h"
#include "forge/fbdmidcomp.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"

#include <gtest/gtest.h>

using namespace kal::testfakes;

namespace {

struct VerifyDiagram {
    explicit VerifyDiagram(int plcType = 0) : type(plcType) {}
    int type;
    CZNTProgram program = NewProgram(type);
    CFBDDoc& doc = *program.mp_Fbd;

    static CZNTProgram NewProgram(int plcType)
    {
        RegisterModelClasses();
        return CZNTProgramFile::mfC_NewProgram(nullptr, plcType);
    }
    CZNTFuncDelay* Delay(unsigned number)
    {
        return AddBlock(doc, new CZNTFuncDelay(QPoint(200, 40 * int(number)), number, &doc), number);
    }
    // A digital input in slot I<number>, in place of the empty one there.
    CZNTSig* Input(unsigned number) { return PutInputSignal(doc, number, "SWITCH"); }
    CZNTBlockItem* At(unsigned letter, unsigned number) { return doc.mfpC_GetBlockItem(letter, number); }
    // A signal of its own, outside the slots: a special marker, or any
    // input-side reference.
    CZNTSig* Reference(unsigned letter, unsigned number)
    {
        auto* sig = new CZNTSig(QPoint(100, 300 + 40 * int(number)), "MARKER", letter, number, 0, 0, &doc);
        const int id = doc.mfi_CreateBlockItemsId(letter, number);
        sig->mf_SetId(id);
        doc.mf_AddBlockItem(id, sig);
        return sig;
    }
};

// A diagram written into the image and decoded back.
struct ReadBack {
    CDecode decoder;
    CMidBlockMap mids;
    CMidConnectMap midWires;

    explicit ReadBack(VerifyDiagram& written)
    {
        __UserProgramInfo info;
        info.mi_TargetPLC = written.type;
        CEncode encode;
        encode.mf_SetPLCType(written.type);
        EXPECT_EQ(encode.mfi_GenerateExecuteCode(0, &info, *written.doc.mf_GetBlockItemsMap(),
                                                 written.doc.mf_GetConnectItemsMap(), 0),
                  1)
            << encode.mfui_GetCGError();
        std::uint8_t* address = nullptr;
        int size = 0, used = 0;
        encode.mf_GetExeHeaderInfo(address, size);
        decoder.mf_WriteHeader(address, size);
        encode.mf_GetExeCodeInfo(address, size, used);
        decoder.mf_WriteExeCode(address, size);
        decoder.mf_SetPLCType(written.type);
        __UserProgramInfo back;
        back.mi_TargetPLC = written.type;
        EXPECT_EQ(decoder.mfi_DecodeToMiddle(back, mids, midWires), 0);
    }
    int Compare(VerifyDiagram& shown, int mode)
    {
        CFBDMidComp comp;
        return comp.mfi_CompareFBDMid(*shown.doc.mf_GetBlockItemsMap(), shown.doc.mf_GetConnectItemsMap(), mids,
                                      midWires, mode);
    }
    CMidBlockItem* Find(unsigned letter, unsigned number, int nth = 0)
    {
        for (const auto& e : mids)
            if (e.value->mui_DevLetter == letter && e.value->mui_DevNumber == number && nth-- == 0)
                return e.value;
        return nullptr;
    }
};

// I01 -> B001 (on/off delay) -> O01; the other slots stay empty.
void DrawTimer(VerifyDiagram& d, bool wiredOutput = true)
{
    CZNTSig* in = d.Input(1);
    CZNTFuncDelay* timer = d.Delay(1);
    AddWire(d.doc, in, 0, timer, PinOfType(timer, PIN_BIT_IN));
    if (wiredOutput)
        AddWire(d.doc, timer, PinOfType(timer, PIN_BIT_OUT), d.At('O', 1), 0);
}

// Two timers read the special marker M01 through one signal.
void DrawMarkerPair(VerifyDiagram& d)
{
    CZNTSig* marker = d.Reference('M', 1);
    for (unsigned n : {1u, 2u}) {
        CZNTFuncDelay* timer = d.Delay(n);
        AddWire(d.doc, marker, 0, timer, PinOfType(timer, PIN_BIT_IN));
    }
}

// A decoded object short of the pins its kind has is a difference, not a
// read past its pins.
TEST(DiagramVerify, ADecodedObjectShortOfPinsDiffers)
{
    VerifyDiagram d;
    DrawTimer(d);
    ReadBack r(d);
    ASSERT_EQ(r.Compare(d, 0), 0);
    r.Find('B', 1)->mf_SetNoOfPins(1);
    EXPECT_EQ(r.Compare(d, 0), 1);
}

// An output read back on the input side, with no output signal drawn: the
// program holds it as the output's own signal, one pin more.
TEST(DiagramVerify, OutputReadOnTheInputSideMatchesTheOutputSignal)
{
    VerifyDiagram d;
    DrawTimer(d, false);
    auto* back = new CZNTSig(QPoint(100, 300), "MARKER", 'O', 1, 0, 0, &d.doc);
    back->mf_SetId(15001);
    d.doc.mf_AddBlockItem(15001, back);
    CZNTFuncDelay* second = d.Delay(2);
    AddWire(d.doc, back, 0, second, PinOfType(second, PIN_BIT_IN));
    ReadBack r(d);
    auto* decoded = dynamic_cast<CMidSig*>(r.Find('O', 1));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->mb_OutputSignal, 1);
    EXPECT_EQ(decoded->mfi_GetNoOfPins(), 2);
    EXPECT_EQ(r.Compare(d, 0), 0);
    EXPECT_EQ(r.Compare(d, 1), 0);
    EXPECT_EQ(decoded->mi_LinkedId, 15001);
}

// A decoded marker left alone keeps the partner an earlier comparison gave
// it; a partner no longer in the diagram is passed over.
TEST(DiagramVerify, StalePartnerOfAnEarlierComparisonIsPassedOver)
{
    VerifyDiagram twoSignals;
    for (unsigned n : {1u, 2u}) {
        auto* marker = new CZNTSig(QPoint(100, 300 + 40 * int(n)), "MARKER", 'M', 1, 0, 0, &twoSignals.doc);
        marker->mf_SetId(15000 + int(n));
        twoSignals.doc.mf_AddBlockItem(15000 + int(n), marker);
        CZNTFuncDelay* timer = twoSignals.Delay(n);
        AddWire(twoSignals.doc, marker, 0, timer, PinOfType(timer, PIN_BIT_IN));
    }
    ReadBack r(twoSignals);
    EXPECT_EQ(r.Compare(twoSignals, 1), 0);
    EXPECT_NE(r.Find('M', 1, 0)->mi_LinkedId, -1);
    EXPECT_NE(r.Find('M', 1, 1)->mi_LinkedId, -1);
    VerifyDiagram oneSignal;
    DrawMarkerPair(oneSignal);
    EXPECT_EQ(r.Compare(oneSignal, 1), 0);
}

// A timer's settings against its decoded object, one change at a time: the
// code names the first item that differs; the time unit counts only on the
// second series.
TEST(DiagramVerify, TimerSettingsAgainstTheDecodedObject)
{
    for (int type : {0, 3}) {
        VerifyDiagram d(type);
        DrawTimer(d);
        auto* timer = static_cast<CZNTFuncDelay*>(d.At('B', 1));
        timer->mf_SetParams({{20, 30, 3}, {}});
        ReadBack r(d);
        ASSERT_EQ(r.Compare(d, 1), 0) << type;
        CMidBlockItem* decoded = r.Find('B', 1);
        ASSERT_NE(decoded, nullptr);
        const struct {
            const char* what;
            std::vector<qint64> params;
            int deviceType;
            int expected;
        } cases[] = {
            {"same", {20, 30, 3}, 0, 0},
            {"on-delay", {21, 30, 3}, 0, 2},
            {"off-delay", {20, 31, 3}, 0, 3},
            {"unit", {20, 30, 1}, 0, type < 3 ? 0 : 4},
            {"device type first", {21, 30, 3}, 1, 1},
        };
        for (const auto& c : cases) {
            timer->mf_SetParams({c.params, {}});
            timer->mf_SetDeviceType(c.deviceType);
            EXPECT_EQ(decoded->mfi_Compare(timer), c.expected) << c.what << " on type " << type;
        }
        timer->mf_SetDeviceType(0);
    }
}

// An input signal of the diagram equals a decoded signal of either side; an
// output signal only a decoded output-side one.
TEST(DiagramVerify, SignalSidesAgainstTheDecodedObject)
{
    VerifyDiagram d;
    DrawTimer(d);
    ReadBack r(d);
    CMidBlockItem* input = r.Find('I', 1);
    CMidBlockItem* output = r.Find('O', 1);
    ASSERT_TRUE(input && output);
    EXPECT_EQ(input->mfi_Compare(d.At('I', 1)), 0);
    EXPECT_EQ(output->mfi_Compare(d.At('I', 1)), 0);
    EXPECT_EQ(output->mfi_Compare(d.At('O', 1)), 0);
    EXPECT_EQ(input->mfi_Compare(d.At('O', 1)), 2);
}

} // namespace

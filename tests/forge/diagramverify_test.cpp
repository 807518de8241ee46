// Whether a diagram is the program a controller holds, on the cases a
// program of one's own can still reach: a decoded object short of pins, an
// output read back on the input side, and the partner an earlier comparison
// left on an object the next one leaves alone.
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
    forgetest::AppGuard app;
    CZNTProgram program = NewProgram(app);
    CFBDDoc& doc = *program.mp_Fbd;

    static CZNTProgram NewProgram(forgetest::AppGuard& app)
    {
        RegisterModelClasses();
        app.Use(0);
        return CZNTProgramFile::mfC_NewProgram();
    }
    CZNTFuncDelay* Delay(unsigned number)
    {
        return AddBlock(doc, new CZNTFuncDelay(QPoint(200, 40 * int(number)), number, &doc), number);
    }
    // A digital input in slot I<number>, in place of the empty one there.
    CZNTSig* Input(unsigned number)
    {
        CZNTSig* sig = PutInputSignal(doc, number, "SWITCH");
        sig->mf_SetDeviceType(0);
        return sig;
    }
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
        CEncode encode;
        EXPECT_EQ(encode.mfi_GenerateExecuteCode(0, &info, *written.doc.mf_GetBlockItemsMap(),
                                                 written.doc.mf_GetConnectItemsMap(), 0),
                  1)
            << CEncode::mfui_GetCGError();
        std::uint8_t* address = nullptr;
        int size = 0, used = 0;
        CEncode::mf_GetExeHeaderInfo(address, size);
        CDecode::mf_WriteHeader(address, size);
        CEncode::mf_GetExeCodeInfo(address, size, used);
        CDecode::mf_WriteExeCode(address, size);
        CDecode::mf_SetPLCType(0);
        __UserProgramInfo back;
        back.mi_TargetPLC = 0;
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

} // namespace

// A user function in a running program: its state is ON while any block its
// outputs lead to (through nested functions too) is ON, its output wires take
// that state's colour, and in edit mode it shows no state word. Its pin
// signals carry the comments of the devices wired to its pins, also after
// such a comment changes and through nested functions.
#include "common/paintedtexts.h"
#include "common/stateguard.h"
#include "common/testrunstate.h"
#include "common/wordprogram.h"

#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/pin.h"
#include "model/userfunc.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using kal::testfakes::AddWire;

// A block with a bit input (pin 0) and a bit output (pin 1).
class BitBlock : public CZNTBlockItem {
public:
    explicit BitBlock(CFBDDoc* doc) : CZNTBlockItem(QPoint(300, 100), 36, 30, doc)
    {
        mf_SetNoOfPins(2);
        for (int i = 0; i < 2; ++i) {
            auto* pin = new CZNTPin(doc);
            pin->mf_SetPinInfo(i, i ? 36 : 0, 15, i, i ? PIN_BIT_OUT : PIN_BIT_IN);
            mf_SetPinObj(i, pin);
        }
    }
    unsigned IsA() const override { return 301; }
};

class UserFuncRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every picture draws, so the words beside pictures are drawn too.
        CZNTDoc::ms_SystemIconPainter = [](QPainter*, const QByteArray&, int, int, QPoint, QSize) { return true; };
    }

    BitBlock* block(int wnd)
    {
        auto* b = new BitBlock(&p.doc);
        const int id = 100 + ++mi_Blocks;
        b->mf_SetId(id);
        b->mf_SetDeviceInfo('B', unsigned(mi_Blocks));
        b->mf_SetWndId(wnd);
        p.doc.mf_AddBlockItem(id, b);
        return b;
    }
    // A plain function with `outputs` bit outputs and one bit input, on sheet `wnd`.
    CZNTUserFunc* userFunc(int wnd, int outputs)
    {
        const int id = p.doc.mfi_CreateBlockItemsId('F', 0);
        const int number = id - 9899;
        p.doc.mb_UFKindsFromLists = 0;
        auto* uf = new CZNTUserFunc(QPoint(100, 100), number, 1, 0, outputs, 0,
                                    CZNTUserFunc::mfi_IconHeightFor(1, outputs), &p.doc);
        uf->mf_SetId(id);
        uf->mf_SetWndId(wnd);
        p.doc.mfpC_NewFbdWnd(number, 1, 0, outputs, 0);
        p.doc.mf_AddBlockItem(id, uf);
        return uf;
    }
    CZNTBlockItem* pinSignal(CZNTUserFunc* uf, int pin) { return p.icon(uf, pin); }
    QStringList paint(CZNTBlockItem* b)
    {
        return kal::testfakes::PaintedTexts([b](QPainter& painter) {
            ZNTPaintContext dc;
            dc.painter = &painter;
            b->mf_Draw(dc);
        });
    }
    unsigned color(int state) const
    {
        unsigned on = 0, off = 0, edit = 0;
        p.doc.mf_GetWireClrInfo(on, off, edit);
        return state == 1 ? on : state == 0 ? off : edit;
    }

    StateGuard guard;
    kal::testfakes::WordProgram p;
    int mi_Blocks = 0;
};

TEST_F(UserFuncRun, AnyLaterOutputOnMakesItOnAndColoursItsOutputWires)
{
    CZNTUserFunc* uf = userFunc(0, 2);
    BitBlock* first = block(0);
    BitBlock* second = block(0);
    CZNTConnect* w1 = AddWire(p.doc, uf, 1, first, 0);
    CZNTConnect* w2 = AddWire(p.doc, uf, 2, second, 0);
    TestRunState run({&p.doc});
    run.mf_SetSimulating(true);
    first->mf_SetIconState(0);
    second->mf_SetIconState(1);
    paint(uf);
    EXPECT_EQ(uf->mfi_GetIconState(), 1);
    EXPECT_EQ(w1->mfC_GetColor(), color(1));
    EXPECT_EQ(w2->mfC_GetColor(), color(1));

    second->mf_SetIconState(0);
    paint(uf);
    EXPECT_EQ(uf->mfi_GetIconState(), 0);
    EXPECT_EQ(w1->mfC_GetColor(), color(0));
    EXPECT_EQ(w2->mfC_GetColor(), color(0));
}

TEST_F(UserFuncRun, TheStateIsFollowedIntoANestedFunctionAndOutOfItsSheet)
{
    // outer out pin 1 -> inner in pin 0; inside the inner sheet its input's
    // pin signal leads to a block that is ON.
    CZNTUserFunc* outer = userFunc(0, 1);
    CZNTUserFunc* inner = userFunc(0, 1);
    AddWire(p.doc, outer, 1, inner, 0);
    const int innerSheet = int(inner->mfui_GetDeviceNo());
    CZNTBlockItem* innerIn = pinSignal(inner, 0);
    BitBlock* lamp = block(innerSheet);
    AddWire(p.doc, innerIn, kal::testfakes::PinOfType(innerIn, PIN_BIT_OUT), lamp, 0);
    // A function inside another one leads out of that sheet through its
    // output pin to a block that is ON.
    CZNTUserFunc* host = userFunc(0, 1);
    CZNTUserFunc* nested = userFunc(int(host->mfui_GetDeviceNo()), 1);
    CZNTBlockItem* hostOut = pinSignal(host, 1);
    AddWire(p.doc, nested, 1, hostOut, kal::testfakes::PinOfType(hostOut, PIN_BIT_IN));
    BitBlock* outside = block(0);
    AddWire(p.doc, host, 1, outside, 0);

    TestRunState run({&p.doc});
    run.mf_SetSimulating(true);
    lamp->mf_SetIconState(1);
    paint(outer);
    EXPECT_EQ(outer->mfi_GetIconState(), 1);
    paint(nested);
    EXPECT_EQ(nested->mfi_GetIconState(), 0);
    outside->mf_SetIconState(1);
    paint(nested);
    EXPECT_EQ(nested->mfi_GetIconState(), 1);
}

TEST_F(UserFuncRun, EditModeShowsNoStateWord)
{
    CZNTUserFunc* uf = userFunc(0, 1);
    CZNTConnect* out = AddWire(p.doc, uf, 1, block(0), 0);
    const QStringList texts = paint(uf);
    EXPECT_EQ(uf->mfi_GetIconState(), 2);
    EXPECT_EQ(out->mfC_GetColor(), color(2));
    EXPECT_FALSE(texts.contains(QStringLiteral("OFF"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("ON")));
    EXPECT_TRUE(texts.contains(QStringLiteral("User")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Func")));
}

TEST_F(UserFuncRun, PinSignalsFollowTheCommentsOfTheWiredDevicesDownNestedFunctions)
{
    CZNTUserFunc* outer = userFunc(0, 1);
    BitBlock* source = block(0);
    BitBlock* lamp = block(0);
    source->mf_SetComment("Pump");
    lamp->mf_SetComment("Lamp");
    AddWire(p.doc, source, 1, outer, 0);
    AddWire(p.doc, outer, 1, lamp, 0);
    // A function inside the outer one, fed by the outer function's input.
    const int sheet = int(outer->mfui_GetDeviceNo());
    CZNTUserFunc* inner = userFunc(sheet, 1);
    CZNTBlockItem* outerIn = pinSignal(outer, 0);
    AddWire(p.doc, outerIn, kal::testfakes::PinOfType(outerIn, PIN_BIT_OUT), inner, 0);

    outer->mf_UpdatePinComments();
    EXPECT_EQ(pinSignal(outer, 0)->mfC_GetComment(), QByteArray("Pump"));
    EXPECT_EQ(pinSignal(outer, 1)->mfC_GetComment(), QByteArray("Lamp"));
    EXPECT_EQ(pinSignal(inner, 0)->mfC_GetComment(), QByteArray("Pump"));

    // The device's comment changes as its dialog changes it.
    source->mf_SetComment("Fan");
    source->mf_UpdateUserFuncComments();
    EXPECT_EQ(pinSignal(outer, 0)->mfC_GetComment(), QByteArray("Fan"));
    EXPECT_EQ(pinSignal(inner, 0)->mfC_GetComment(), QByteArray("Fan"));
}

} // namespace

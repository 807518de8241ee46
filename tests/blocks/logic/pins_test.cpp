// Pins of every logic block, the gates' captions, and pins made only in the
// FBD document.
#include "kinds/typecodes.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "logicfakes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace {

// "x,y,side,type" of every pin, ';' between pins.
std::string layout(const CZNTBlockItem& block)
{
    // Builds one string per block so that a whole pin set is compared at once. An input at the
    // left edge reads "0,6,0,2": x 0, y 6, side 0, type 2.
    std::string out;
    for (int i = 0; i < block.mfi_GetNoOfPins(); ++i) {
        const CZNTPin* pin = block.mfpC_GetPinObj(i);
        if (i)
            out += ';';
        out += std::to_string(pin->mfC_GetPosition().x()) + ',' + std::to_string(pin->mfC_GetPosition().y()) + ','
            + std::to_string(pin->mfi_GetSide()) + ',' + std::to_string(pin->mfi_GetPinType());
        // Pin numbers must equal their index. This is checked here for every block, since the
        // number is not part of the string.
        EXPECT_EQ(pin->mfi_GetPinNo(), i);
    }
    return out;
}

// Wraps each constructor in one signature so that all kinds fit into a single table. The position
// 50,50 and the number 3 are fixed here, and the checks on device number and rectangle count on
// them.
template <class T>
std::unique_ptr<CZNTBlockItem> in(CZNTDoc* doc)
{
    return std::make_unique<T>(QPoint(50, 50), 3, doc);
}

} // namespace

TEST(LogicPins, EveryBlockKind)
{
    struct Case {
        std::function<std::unique_ptr<CZNTBlockItem>(CZNTDoc*)> make;
        unsigned type;
        const char* icon;
        int height;
        const char* pins;
    };
    // Four inputs stand at the left edge, 12 apart from y 6 to y 42, and the output at the right
    // edge at half the height of 48.
    const char* fourIn = "0,6,0,2;0,18,0,2;0,30,0,2;0,42,0,2;36,24,1,0";
    const char* timer = "0,9,0,2;0,27,0,4;36,18,1,0;36,4,1,1";
    const Case cases[] = {
        {in<CZNTFuncAnd>, TypeCode::And, "AND", 48, fourIn},
        {in<CZNTFuncNand>, TypeCode::Nand, "NAND", 48, fourIn},
        {in<CZNTFuncOr>, TypeCode::Or, "OR", 48, fourIn},
        {in<CZNTFuncNor>, TypeCode::Nor, "NOR", 48, fourIn},
        {in<CZNTFuncXOr>, TypeCode::XOr, "XOR", 48, "0,12,0,2;0,36,0,2;36,24,1,0"},
        {in<CZNTFuncNot>, TypeCode::Not, "NOT", 48, "0,24,0,2;36,24,1,0"},
        {in<CZNTFuncBool>, TypeCode::FuncBool, "BOOLEAN", 48, fourIn},
        {in<CZNTFuncSetReset>, TypeCode::SetReset, "SET RESET", 36, "0,9,0,2;0,27,0,2;36,18,1,0"},
        {in<CZNTFuncAlt>, TypeCode::Alt, "ALT", 36, "0,9,0,2;0,27,0,4;36,18,1,0"},
        {in<CZNTFuncShift>, TypeCode::Shift, "SHIFT", 36, "0,4,0,2;0,12,0,2;0,20,0,2;0,28,0,2;36,18,1,0"},
        {in<CZNTFuncDelay>, TypeCode::Delay, "DELAY", 36, timer},
        {in<CZNTFuncDelayAlt>, TypeCode::DelayAlt, "DELAYED ALTERNATE", 36, timer},
        {in<CZNTFuncDelayOneShot>, TypeCode::DelayOneShot, "DELAYED ONE SHOT", 36, timer},
        {in<CZNTFuncOneShot>, TypeCode::OneShot, "ONE SHOT", 36, timer},
        {in<CZNTFuncRandomOneShot>, TypeCode::RandomOneShot, "RANDOM ONE SHOT", 36, "0,12,0,2;0,24,0,4;36,18,1,0;36,4,1,1"},
        {in<CZNTFuncPulse>, TypeCode::Pulse, "PULSE", 36, "0,18,0,2;36,18,1,0"},
        {in<CZNTFuncCounter>, TypeCode::Counter, "COUNTER", 36, timer},
        {in<CZNTFuncFlicker>, TypeCode::Flicker, "FLICKER", 36, "0,18,0,2;36,18,1,0;36,4,1,1"},
        {in<CZNTFuncRetTimer>, TypeCode::RetTimer, "RETENTIVE TIMER", 36, timer},
    };
    LogicProgram program;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        auto block = c.make(&program.fbd);
        EXPECT_EQ(block->IsA(), c.type);
        EXPECT_EQ(block->mfC_GetIconName(), QByteArray(c.icon));
        EXPECT_EQ(block->mfui_GetDeviceLetter(), unsigned('B'));
        EXPECT_EQ(block->mfui_GetDeviceNo(), 3u);
        EXPECT_EQ(block->mfb_GetDeviceType(), 0);
        EXPECT_EQ(block->mfC_GetIconSize(), QSize(36, c.height));
        // The rectangle reaches 15 beyond the icon on each side. From 50 the left and top edges
        // are 35; the right one is 101, and the bottom one is 113 for a height of 48 or 101 for
        // 36.
        EXPECT_EQ(block->mfC_GetBlockRect(), DocRect(35, 35, 50 + 36 + 15, 50 + c.height + 15));
        EXPECT_EQ(layout(*block), std::string(c.pins));
        // The same kind made in the schematic document must have no pins at all, so code that
        // walks pins cannot count on finding one there.
        EXPECT_EQ(c.make(&program.hmi)->mfi_GetNoOfPins(), 0);
    }
}

// Creating pins again must replace the old set and not add to it: the gate still has 2 pins and
// not 4, and the new input no longer carries the wire.
TEST(LogicPins, NewPinsReplaceWiredOnes)
{
    LogicProgram program;
    auto* source = new CZNTFuncAnd(QPoint(0, 0), 1, &program.fbd);
    source->mf_SetId(1);
    program.fbd.mf_AddBlockItem(1, source);
    auto* gate = new CZNTFuncNot(QPoint(100, 0), 2, &program.fbd);
    gate->mf_SetId(2);
    program.fbd.mf_AddBlockItem(2, gate);
    // Pin 4 of the AND gate is its output, after the inputs 0 to 3, and it is wired to the single
    // input of the NOT gate.
    program.fbd.connect(source, 4, gate, 0);
    ASSERT_NE(gate->mfpC_GetPinObj(0)->mfi_GetRawWireId(), -1);
    gate->mf_CreatePins();
    ASSERT_EQ(gate->mfi_GetNoOfPins(), 2);
    EXPECT_EQ(gate->mfpC_GetPinObj(0)->mfi_GetRawWireId(), -1);
}

TEST(LogicPins, GateCaptions)
{
    // The delay is there as a type that is no gate, for which the caption id is 0.
    const std::pair<unsigned, unsigned> captions[] = {{TypeCode::And, 13037}, {TypeCode::Nand, 13041}, {TypeCode::Or, 13038},
        {TypeCode::Nor, 13042}, {TypeCode::XOr, 13040}, {TypeCode::Not, 13039}, {TypeCode::Delay, 0}};
    for (auto [type, id] : captions)
        EXPECT_EQ(CZNTLogicGate::mfui_GetCaptionId(type), id) << type;
}

// The picture drawn may differ from the block's icon name. A recording painter takes down the name
// and state asked for, while the blocks keep their own names.
TEST(LogicIcons, DelayAndBooleanDrawThePictureOfTheirLogicalName)
{
    LogicProgram program;
    std::vector<std::pair<QByteArray, int>> drawn;
    // The hook is static and so shared by all documents, and it holds a reference to the local
    // list. It must be cleared before this test returns, or a later drawing would write to a list
    // that is gone.
    CZNTDoc::ms_SystemIconPainter = [&drawn](QPainter*, const QByteArray& name, int state, int, QPoint, QSize) {
        drawn.emplace_back(name, state);
        return true;
    };
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    ZNTPaintContext dc;
    dc.painter = &painter;

    CZNTFuncDelay delay(QPoint(10, 10), 1, &program.fbd);
    // With an on-delay of 0 and an off-delay of 5 the block works as an off-delay, and the update
    // of the icon name then picks the picture "OFF DELAY".
    delay.mf_SetParams({{0, 5, 2}, {}});
    delay.mf_UpdateIconName();
    delay.mf_SetIconState(1);
    delay.mf_DrawIcon(dc);
    CZNTFuncBool gate(QPoint(10, 10), 2, &program.fbd);
    // The gate's function is given as text with no numeric values. For this expression the picture
    // is that of a NAND gate.
    gate.mf_SetParams({{}, "!4=0*1"});
    gate.mf_UpdateIconName();
    gate.mf_DrawIcon(dc);
    CZNTFuncCounter counter(QPoint(10, 10), 3, &program.fbd);
    counter.mf_DrawIcon(dc);
    painter.end();
    CZNTDoc::ms_SystemIconPainter = nullptr;

    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], std::make_pair(QByteArray("OFF DELAY"), 1));
    EXPECT_EQ(drawn[1].first, QByteArray("NAND"));
    EXPECT_EQ(drawn[2].first, QByteArray("COUNTER"));
    // The names read back are still the general ones, so code that identifies a block by its icon
    // name is not affected by the choice of picture.
    EXPECT_EQ(delay.mfC_GetIconName(), QByteArray("DELAY"));
    EXPECT_EQ(gate.mfC_GetIconName(), QByteArray("BOOLEAN"));
}

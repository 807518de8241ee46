// The Boolean block: its icon rule, monitor text, wire hooks, paste reset
// and double click.
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "common/scriptedmessages.h"
#include "logicfakes.h"
#include "model/sig.h"
#include "platform/codepage.h"
#include "synthesis/rule.h"

#include <gtest/gtest.h>

namespace {

// Holds one Boolean block in the diagram and its partner in the schematic document, both under id
// 1, so a test can change the first and check what reached the second.
struct BoolFixture : ::testing::Test {
    BoolFixture()
    {
        block = new CZNTFuncBool(QPoint(100, 100), 1, &program.fbd);
        block->mf_SetId(1);
        program.fbd.mf_AddBlockItem(1, block);
        partner = new CZNTFuncBool(QPoint(100, 100), 1, &program.hmi);
        partner->mf_SetId(1);
        program.hmi.mf_AddBlockItem(1, partner);
    }

    // An input signal with its one output pin.
    CZNTSig* input(unsigned number)
    {
        // Ids start above 10000 to stay clear of the block's id 1: input(3) is spelt I03 and has
        // id 10003.
        auto* sig = new CZNTSig(QPoint(0, 0), "INPUT S", 'I', number, 0, 0, &program.fbd);
        sig->mf_SetId(10000 + int(number));
        program.fbd.mf_AddBlockItem(sig->mfi_GetId(), sig);
        return sig;
    }

    // The block keeps its text as CP1251 bytes; decoding lets the tests compare it with Cyrillic
    // literals.
    QString monitor() const { return kal::platform::fromCp1251(block->mfC_GetMonitorText()); }

    // Declared first, so it is built before the program and destroyed after it.
    AppStateGuard guard;
    kal::testfakes::ScriptedMessages messages;
    LogicProgram program;
    CZNTFuncBool* block = nullptr;
    CZNTFuncBool* partner = nullptr;
};

} // namespace

TEST(BoolBlock, IconRule)
{
    struct Case {
        const char* expression;
        const char* icon;
    };
    // A leading ! inverts the output: "4=0*1" style rows turn from AND to NAND and OR to NOR, but
    // an inverted XOR has no icon of its own and falls back to BOOLEAN, as do mixed operators and
    // an inverted bracket such as "4=!(0*1)". Where no operator joins pins, the rows fit a count
    // of the ! signs: one or three give NOT, none or two give BOOLEAN.
    const Case cases[] = {
        {"", "BOOLEAN"},         {"4=0*1*2", "AND"},   {"!4=0*1", "NAND"},        {"4=0+1", "OR"},
        {"!4=0+1", "NOR"},       {"4=0^1", "XOR"},     {"!4=0^1", "BOOLEAN"},     {"4=!0", "NOT"},
        {"!4=!0", "BOOLEAN"},    {"4=0", "BOOLEAN"},   {"!4=0", "NOT"},           {"4=0*1+2", "BOOLEAN"},
        {"4=!(0)", "NOT"},       {"4=!(0*1)", "BOOLEAN"}, {"4=!0!1", "BOOLEAN"},  {"!4=!0!1", "NOT"},
        {"4=(0)", "BOOLEAN"},    {"4=", "BOOLEAN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZNTFuncBool::mfC_IconNameOf(c.expression), QByteArray(c.icon)) << c.expression;
}

TEST(BoolBlock, MonitorTextLinesOfTwenty)
{
    // A break follows every full twenty characters, even at the very end: 19 characters get none,
    // 20 get one, 40 get two, and 45 split into 20, 20 and a 5 without a break.
    const QByteArray t = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    EXPECT_EQ(CZNTFuncBool::mfC_WrapMonitorText(t.left(19)), t.left(19));
    EXPECT_EQ(CZNTFuncBool::mfC_WrapMonitorText(t.left(20)), t.left(20) + "\n");
    EXPECT_EQ(CZNTFuncBool::mfC_WrapMonitorText(t.left(40)), t.left(20) + "\n" + t.mid(20, 20) + "\n");
    EXPECT_EQ(CZNTFuncBool::mfC_WrapMonitorText(t.left(45)), t.left(20) + "\n" + t.mid(20, 20) + "\n" + t.mid(40, 5));
    EXPECT_EQ(CZNTFuncBool::mfC_WrapMonitorText(""), QByteArray());
}

TEST_F(BoolFixture, NewBlock)
{
    EXPECT_EQ(block->mfC_GetIconLogicalName(), QByteArray("BOOLEAN"));
    EXPECT_TRUE(block->mfC_GetMonitorText().isEmpty());
    EXPECT_TRUE(block->mfC_GetLogicalExp().isEmpty());
    EXPECT_TRUE(block->mfpC_GetRules().isEmpty());
    EXPECT_EQ(block->mfi_GetNoOfPins(), 5);
    // The schematic's copy has no pins at all; the diagram's has inputs 0 to 3 and output 4, the
    // numbers that expressions use.
    EXPECT_EQ(partner->mfi_GetNoOfPins(), 0);
    EXPECT_EQ(block->mfC_GetIconSize(), QSize(36, 48));
}

TEST_F(BoolFixture, MonitorTextSpellsTheWiredDevices)
{
    program.fbd.connect(input(1), 0, block, 0);
    program.fbd.connect(input(2), 0, block, 1);
    block->mf_SetParams({{}, "4=0*1"});
    // 0 spells the operators as symbols and 1 as words; the text changes only once it is prepared
    // again.
    program.fbd.boolOperator = 0;
    block->mf_PrepareMonitorStr(0);
    EXPECT_EQ(monitor(), QStringLiteral("B01 = I01 * I02 "));
    program.fbd.boolOperator = 1;
    block->mf_PrepareMonitorStr(0);
    EXPECT_EQ(monitor(), QStringLiteral("B01 = I01 И I02 "));
    block->mf_PrepareMonitorStr(1); // printing keeps the text
    EXPECT_EQ(monitor(), QStringLiteral("B01 = I01 И I02 "));

    // An unwired input is spelt by its pin; the text wraps at 20.
    block->mf_SetParams({{}, "!4=!(0+2)^3"});
    // Input I02 sits on pin 1, which this expression leaves out, so pin 2 shows as D2. Wrapping
    // counts characters and not words, which is why ИЛИ is cut after its second letter.
    block->mf_PrepareMonitorStr(0);
    EXPECT_EQ(monitor(), QStringLiteral("НЕ B01 = НЕ ( I01 ИЛ\nИ D2 ) исключающее И\nЛИ D3 "));
    program.fbd.boolOperator = 0;
    block->mf_PrepareMonitorStr(0);
    EXPECT_EQ(monitor(), QStringLiteral("! B01 = ! ( I01 + D2\n ) ^ D3 "));
}

TEST_F(BoolFixture, AWireThatTheExpressionUsesHoldsItPending)
{
    program.fbd.connect(input(1), 0, block, 0);
    CZNTConnect* wire = program.fbd.connect(input(3), 0, block, 2);
    block->mf_SetParams({{}, "4=0*2"});
    block->mf_UpdateIconName();
    block->mf_PrepareMonitorStr(0);
    ASSERT_EQ(monitor(), QStringLiteral("B01 = I01 * I03 "));

    // A pin the expression does not use changes nothing.
    block->mf_WireDeleted(1);
    EXPECT_TRUE(block->mfC_GetPendingExp().isEmpty());
    EXPECT_EQ(block->mfC_GetIconLogicalName(), QByteArray("AND"));

    // The pin is changed first and the hook called by hand after it, so the block sees pin 2
    // already without its wire.
    block->mfpC_GetPinObj(2)->mf_SetWireId();
    block->mf_WireDeleted(2);
    // The expression itself survives and is also held as pending; only the icon and the monitor
    // text fall back, and the partner's icon follows.
    EXPECT_EQ(block->mfC_GetLogicalExp(), QByteArray("4=0*2"));
    EXPECT_EQ(block->mfC_GetPendingExp(), QByteArray("4=0*2"));
    EXPECT_EQ(block->mfC_GetIconLogicalName(), QByteArray("BOOLEAN"));
    EXPECT_TRUE(block->mfC_GetMonitorText().isEmpty());
    EXPECT_EQ(partner->mfC_GetIconLogicalName(), QByteArray("BOOLEAN"));

    // A wire on an input the expression does not use brings nothing back.
    program.fbd.connect(input(4), 0, block, 3);
    block->mf_WireConnected(3);
    EXPECT_EQ(block->mfC_GetIconLogicalName(), QByteArray("BOOLEAN"));

    // While code generation has the maps, wires come and go unnoticed.
    program.fbd.generating = true;
    // Pin 2 has its wire again from here on, so the unchanged icon below is due to the generating
    // flag alone.
    block->mfpC_GetPinObj(2)->mf_SetPinConnect(wire->mfi_GetId());
    block->mf_WireConnected(2);
    EXPECT_EQ(block->mfC_GetIconLogicalName(), QByteArray("BOOLEAN"));
    program.fbd.generating = false;

    // The same call as before, now with the flag off, brings back the icon and text and clears the
    // pending expression; the partner follows as well.
    block->mf_WireConnected(2);
    EXPECT_TRUE(block->mfC_GetPendingExp().isEmpty());
    EXPECT_EQ(block->mfC_GetIconLogicalName(), QByteArray("AND"));
    EXPECT_EQ(monitor(), QStringLiteral("B01 = I01 * I03 "));
    EXPECT_EQ(partner->mfC_GetIconLogicalName(), QByteArray("AND"));
    EXPECT_EQ(partner->mfC_GetLogicalExp(), QByteArray("4=0*2"));
}

TEST_F(BoolFixture, PastingDropsExpressionAndRules)
{
    block->mf_SetParams({{}, "4=0+1"});
    block->mf_UpdateIconName();
    // Gives the paste reset something to drop; a new block's rule list is empty anyway.
    block->mfpC_GetRules().append(new CRule);
    block->mf_ResetAfterPaste();
    EXPECT_TRUE(block->mfC_GetLogicalExp().isEmpty());
    EXPECT_TRUE(block->mfpC_GetRules().isEmpty());
    EXPECT_EQ(block->mfC_GetIconLogicalName(), QByteArray("BOOLEAN"));

    // Copies carry expression and icon, never the rules.
    block->mf_SetParams({{}, "4=0^1"});
    block->mf_UpdateIconName();
    // Without a rule in the source, the empty list in the copy would prove nothing.
    block->mfpC_GetRules().append(new CRule);
    partner->mf_Copy(block);
    EXPECT_EQ(partner->mfC_GetLogicalExp(), QByteArray("4=0^1"));
    EXPECT_EQ(partner->mfC_GetIconLogicalName(), QByteArray("XOR"));
    EXPECT_TRUE(partner->mfpC_GetRules().isEmpty());
    // Equality passes over the rules: block still has one here and partner has none.
    EXPECT_TRUE(partner->mfb_IsEqual(block, 0));
}

TEST_F(BoolFixture, DoubleClick)
{
    FakeParamDialogs dialogs;
    program.services.mp_ParamDialogs = &dialogs;
    // A double click on the schematic's copy only shows a message; no parameter dialog opens.
    partner->OnLButtonDblClk(0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13189});
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Information);
    EXPECT_TRUE(dialogs.opened.empty());

    program.fbd.boolOperator = 0;
    // Plays the user's edits before OK. The operator goes from 0 to 1, so the checks can tell the
    // value the dialog was shown from the one written back to the document.
    dialogs.onOk = [](CZNTBlockItem*, ZNTParamDialogData& data) {
        data.params.text = "!4=0+1";
        data.boolOperator = 1;
        data.comment.mC_Comment = "Alarm";
    };
    block->OnLButtonDblClk(0);
    EXPECT_EQ(dialogs.opened, std::vector<int>{2008});
    EXPECT_EQ(dialogs.shownOperator, 0);
    EXPECT_EQ(program.fbd.boolOperator, 1);
    EXPECT_EQ(block->mfC_GetLogicalExp(), QByteArray("!4=0+1"));
    EXPECT_EQ(block->mfC_GetIconLogicalName(), QByteArray("NOR"));
    EXPECT_EQ(block->mfC_GetComment(), QByteArray("Alarm"));
    EXPECT_EQ(program.fbd.memoryShown, 1);
    EXPECT_TRUE(program.fbd.IsModified());
    // The edit was made on the diagram's block, yet the partner has the new expression too.
    EXPECT_EQ(partner->mfC_GetLogicalExp(), QByteArray("!4=0+1"));
}

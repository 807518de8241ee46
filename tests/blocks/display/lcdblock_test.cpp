// The LCD display block as the editor keeps it: the double click with the
// first series' characters, the word input through a rebuild and through
// editing, and the block taken from a program read back.
#include "blocks/arith/addition.h"
#include "blocks/display/decodedmessages.h"
#include "blocks/display/display.h"
#include "blocks/display/displayblockdialogs.h"
#include "displayprogram.h"
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "common/testservices.h"
#include "model/decodedids.h"
#include "forge/midobjects.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/pin.h"
#include "model/userfunc.h"

#include <QString>
#include <gtest/gtest.h>

namespace lcdblock_checks {

using kal::testfakes::AddBlock;
using kal::testfakes::AddWire;
using kal::testfakes::PinOfType;

// The display dialogs as a test answers them: each notes the text the block
// holds when it opens and answers OK, the first-series one after giving the
// block `comment`.
class NotingDisplayDialogs : public CZNTDisplayDialogs {
public:
    bool mfb_EditDisplay(CZNTFuncDisplay* block) override
    {
        opened << QStringLiteral("first");
        texts << block->mfC_GetText();
        block->mf_SetCommentInfo(comment, 1, 1, 1);
        return ok;
    }
    bool mfb_EditExtendedDisplay(CZNTFuncDisplay* block) override
    {
        opened << QStringLiteral("extended");
        texts << block->mfC_GetText();
        return true;
    }
    bool mfb_EditScreenItem(CFBDDoc*, int, int, const QString&) override { return false; }
    bool mfb_EditSmr(CZNTFnSMR*, ZNTSmrEdit&) override { return false; }
    bool mfb_EditSms(CZNTFuncGSMSMS*, ZNTSmsEdit&) override { return false; }
    bool mfb_EditCallDetect(CZNTFnCallDetect*, ZNTCallDetectEdit&) override { return false; }
    QStringList opened;
    QList<QByteArray> texts;
    QByteArray comment;
    bool ok = true;
};

// A program read back, as the test decoded it.
class OneDecodedDisplay : public CZNTDecodedMessageReader {
public:
    bool mfb_ReadDisplay(const CMidBlockItem*, ZNTDecodedDisplay& out) override
    {
        out = decoded;
        return true;
    }
    bool mfb_ReadCallDetect(const CMidBlockItem*, ZNTDecodedCallDetect&) override { return false; }
    bool mfb_ReadSmr(const CMidBlockItem*, ZNTDecodedSmr&) override { return false; }
    bool mfb_ReadSms(const CMidBlockItem*, ZNTDecodedSms&) override { return false; }
    bool mfb_ReadTimeSwitch(const CMidBlockItem*, ZNTDecodedTimeSwitch&) override { return false; }
    ZNTDecodedDisplay decoded;
};

class DisplayBlockEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = kal::test::NewDisplayProgram(1);
        ASSERT_TRUE(program);
        fbd = program.mp_Fbd.get();
    }
    // The program's controller becomes one of the series.
    void series(int s) { fbd->mf_SetTargetPLC(s ? 3 : 0); }
    template <class Block>
    Block* place(unsigned number)
    {
        return AddBlock(*fbd, new Block(QPoint(100 * int(number), 100), number, fbd), number);
    }
    CZNTFuncDisplay* display(unsigned number) { return place<CZNTFuncDisplay>(number); }

    StateGuard guard;
    kal::testfakes::ScriptedMessages messages;
    CZNTProgram program;
    CFBDDoc* fbd = nullptr;
};

TEST_F(DisplayBlockEdits, FirstSeriesDoubleClickDropsWhatTheScreenCannotShowBeforeTheDialog)
{
    TestServices services({fbd});
    NotingDisplayDialogs dialogs;
    services.services.mp_DisplayDialogs = &dialogs;
    ScriptedCodeSize codeSize;
    services.services.mp_CodeSize = &codeSize;
    series(0);
    CZNTFuncDisplay* b = display(1);

    // Cancel keeps what was dropped: the block no longer holds it.
    for (bool ok : {false, true}) {
        dialogs.ok = ok;
        b->mfC_SetText(QByteArray("A\x01" "B~\x7F" "C}\x85", 8));
        fbd->SetModifiedFlag(false);
        b->OnLButtonDblClk(0);
        EXPECT_EQ(dialogs.texts.last(), QByteArray("ABC}")) << ok;
        EXPECT_EQ(b->mfC_GetText(), QByteArray("ABC}")) << ok;
        EXPECT_EQ(fbd->IsModified(), ok);
    }
    EXPECT_EQ(dialogs.opened, (QStringList{QStringLiteral("first"), QStringLiteral("first")}));

    // The second series keeps its text for the extended dialog.
    series(1);
    CZNTFuncDisplay* c = display(2);
    c->mfC_SetText("A~B");
    c->OnLButtonDblClk(0);
    EXPECT_EQ(dialogs.opened.last(), QStringLiteral("extended"));
    EXPECT_EQ(dialogs.texts.last(), QByteArray("A~B"));
}

TEST_F(DisplayBlockEdits, FirstSeriesDoubleClickGivesAWiredUserFunctionTheNewComment)
{
    TestServices services({fbd});
    NotingDisplayDialogs dialogs;
    dialogs.comment = "LAMP";
    services.services.mp_DisplayDialogs = &dialogs;
    ScriptedCodeSize codeSize;
    services.services.mp_CodeSize = &codeSize;
    series(0);
    CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd, QPoint(100, 300));
    const int number = int(uf->mfui_GetDeviceNo());
    CZNTFuncDisplay* b = display(1);
    const int out = PinOfType(uf, PIN_BIT_OUT);
    AddWire(*fbd, uf, out, b, 0);
    CZNTBlockItem* slot = fbd->mfpC_GetBlockItem(fbd->mfpC_GetFBDWindow(number)->mfi_GetIoRectIdOfPin(out));
    ASSERT_TRUE(slot);
    b->OnLButtonDblClk(0);
    EXPECT_EQ(slot->mfC_GetComment(), QByteArray("LAMP"));
}

TEST_F(DisplayBlockEdits, WordInputWireFollowsEditingAndRebuilds)
{
    auto* sum = place<CZNTFuncAddition>(3);
    CZNTFuncDisplay* b = display(4);
    const int out = PinOfType(sum, PIN_WORD_OUT);
    auto wireUp = [&] {
        AddWire(*fbd, sum, out, b, 1);
        b->mf_WireConnected(1);
    };
    auto unwire = [&] {
        CZNTConnect* w = fbd->mfpC_GetConnectObj(b->mfpC_GetPinObj(1)->mfi_GetWireId());
        sum->mfpC_GetPinObj(out)->mf_SetPinConnect(-1);
        b->mfpC_GetPinObj(1)->mf_SetPinConnect(-1);
        fbd->mf_RemoveConnectObj(w->mfi_GetId());
        delete w;
        b->mf_WireDeleted(1);
    };
    wireUp();
    EXPECT_EQ(*b->mfps_GetWordInput(), (_compareInput{'B', 3, 35}));
    EXPECT_TRUE(b->mfb_IsWired());
    const QByteArray pattern = b->mfC_GetText();
    EXPECT_FALSE(pattern.isEmpty());
    EXPECT_EQ(pattern.count('#'), pattern.size() - pattern.count('.')) << pattern.constData();
    b->mfps_GetWordInput()->mi_Value = 36;
    b->mfC_SetText("##");
    b->mfui_SetPositionX(6);
    b->mfb_SetCheckOption2(true);

    // A rebuild takes the wire away and back: kind and text return.
    fbd->mb_ChangingIds = 1;
    unwire();
    wireUp();
    fbd->mb_ChangingIds = 0;
    EXPECT_EQ(b->mfps_GetWordInput()->mi_Value, 36);
    EXPECT_EQ(b->mfC_GetText(), QByteArray("##"));
    EXPECT_EQ(b->mfui_GetPositionX(), 6u);

    // In normal editing the text goes and the layout returns to its defaults.
    unwire();
    EXPECT_EQ(*b->mfps_GetWordInput(), (_compareInput{0, 0, 0}));
    EXPECT_TRUE(b->mfC_GetText().isEmpty());
    EXPECT_FALSE(b->mfb_GetCheckOption2());
    EXPECT_FALSE(b->mfb_IsWired());
    wireUp();
    EXPECT_EQ(b->mfps_GetWordInput()->mi_Value, 35);
    EXPECT_EQ(b->mfui_GetPositionX(), 1u);
    EXPECT_EQ(b->mfC_GetText(), pattern);
}

TEST_F(DisplayBlockEdits, ReadBackTakesWhatEachKindCarries)
{
    TestServices services({fbd});
    OneDecodedDisplay reader;
    services.services.mp_DecodedMessages = &reader;
    struct : CZNTDecodedIds {
        int mfi_GetObjectId(const CMidBlockItem* item) override { return item->mi_ObjectId; }
    } ids;
    services.services.mp_DecodedIds = &ids;
    CMidFuncDisplay mid(50, 2);

    // An item showing a time switch's set time: its row comes back.
    ZNTDecodedDisplay& d = reader.decoded;
    d.item = true;
    d.word = {'B', 7, 46};
    d.x = 3;
    d.y = 2;
    d.specialKey = 1;
    d.level = 2;
    d.stime = 7;
    d.ratio = 100;
    d.passwords = {7, 0xFFFF, 1234};
    CZNTFuncDisplay rowItem(QPoint(0, 0), 2, fbd);
    rowItem.mf_CopyFromMid(&mid, 0);
    EXPECT_EQ(rowItem.mfui_GetStime(), 7u);
    EXPECT_EQ(rowItem.mfui_GetSLevel(), 2u);
    EXPECT_EQ(rowItem.mfui_GetRatio(), 1u);
    EXPECT_EQ(rowItem.mfi_GetWndId(), CZNTFuncDisplay::kDispManagerWndId);
    EXPECT_EQ(rowItem.mfui_GetPositionX(), 3u);
    EXPECT_TRUE(rowItem.mfb_IsBound());
    EXPECT_FALSE(rowItem.mfb_IsWired());
    EXPECT_EQ(rowItem.mfui_GetDPConnectedFBDevNum(), 7u);
    EXPECT_EQ(fbd->mfC_GetDisplayPassword(1), QByteArray("0007"));
    EXPECT_EQ(fbd->mfC_GetDisplayPassword(2), QByteArray(""));
    EXPECT_EQ(fbd->mfC_GetDisplayPassword(3), QByteArray("1234"));

    // An analog value: the bar graph and its bounds only.
    d.word = {'I', 1, 8};
    d.barGraph = 1;
    d.gmax = 100;
    d.gmin = 5;
    d.lg = 4;
    d.specialKey = 0;
    d.stime = 9;
    CZNTFuncDisplay barItem(QPoint(0, 0), 3, fbd);
    barItem.mf_CopyFromMid(&mid, 0);
    EXPECT_TRUE(barItem.mfb_GetCheckOption2());
    EXPECT_EQ(barItem.mfui_GetGmaxVal(), 100);
    EXPECT_EQ(barItem.mfui_GetGminVal(), 5);
    EXPECT_EQ(barItem.mfui_GetPositionLG(), 4u);
    EXPECT_TRUE(barItem.mfb_GetCheckOption1()) << "kind 8 leaves the special-key flag";
    EXPECT_EQ(barItem.mfui_GetStime(), 1u);
    EXPECT_EQ(barItem.mfui_GetRatio(), 1u);

    // A first-series FBD block: text, option, ratio and user option.
    series(0);
    d = ZNTDecodedDisplay{};
    d.text = "HELLO";
    d.option = 0;
    d.ratio = 10;
    d.userOption = 0;
    d.x = 4;
    CZNTFuncDisplay first(QPoint(0, 0), 4, fbd);
    first.mf_CopyFromMid(&mid, 0);
    EXPECT_EQ(first.mfC_GetText(), QByteArray("HELLO"));
    EXPECT_FALSE(first.mfb_GetOption());
    EXPECT_EQ(first.mfui_GetRatio(), 10u);
    EXPECT_EQ(first.mfui_GetPositionX(), 4u);
    EXPECT_EQ(first.mfi_GetWndId(), 0);
}

} // namespace lcdblock_checks

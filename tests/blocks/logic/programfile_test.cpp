// A whole program holding one block of every logic kind, in both documents,
// saved as a program file's contents and opened again.
#include "blocks/logic/funcbool.h"
#include "common/recordbytes.h"
#include "blocks/logic/logicclasses.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"
#include "everylogickind.h"
#include "logicfakes.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "platform/codepage.h"
#include "synthesis/rule.h"

#include <gtest/gtest.h>

namespace {

// Spreads the blocks along one row by number, 60 apart: number 3 lands at (180, 100).
QPoint placeOf(unsigned number) { return QPoint(60 * int(number), 100); }

// Goes through WriteObject rather than Serialize, so a comparison covers the whole object record
// and not just the fields inside it.
QByteArray recordOf(kal::platform::Object* object)
{
    return storeBytes([object](kal::platform::Archive& ar) { ar.WriteObject(object); });
}

// A second-series program (controller type 5) with the model's and the
// logic blocks' classes registered; the application state is put back.
struct LogicProgramFile : ::testing::Test {
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterLogicClasses();
    }
    // A function that returns a value cannot use ASSERT, so a failure here is just recorded. Each
    // caller therefore repeats ASSERT_TRUE before it touches the documents.
    static CZNTProgram newProgram()
    {
        CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 5);
        EXPECT_TRUE(program && program.mp_Fbd->mfi_Series() == 1);
        return program;
    }

    // Fixture members are built before SetUp runs and destroyed after the test body, so the guard
    // is already in place when the classes are registered.
    AppStateGuard guard;
    kal::testfakes::ScriptedMessages messages;
};

} // namespace

TEST_F(LogicProgramFile, EveryBlockKindSavedAndOpenedUnchanged)
{
    kal::test::recordFileVersion() = 350;

    CZNTProgram program = newProgram();
    ASSERT_TRUE(program);
    const std::vector<int> ids = kal::testfakes::AddToBothDocuments(program, kal::testfakes::EveryLogicKind(placeOf));
    // Id 7 has to be the Boolean block of the set; the cast and the assertion stop the test if the
    // order of kinds changes.
    auto* boolBlock = dynamic_cast<CZNTFuncBool*>(program.mp_Fbd->mfpC_GetBlockItem(7));
    ASSERT_NE(boolBlock, nullptr);
    auto* rule = new CRule;
    rule->SetTargetState(1);
    rule->SetNewAssoc(10001, 1);
    // The list takes the raw pointer. The test keeps using rule further down, so the first program
    // must stay alive until then.
    boolBlock->mfpC_GetRules().append(rule);

    // The contents are written from the HMI document alone, yet the opened program is expected to
    // hold the blocks of both documents.
    const QByteArray saved = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
    CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(saved);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(messages.ids().isEmpty());
    // Sets the version again so that recordOf writes both sides at 350, whatever the save and the
    // open left there.
    kal::test::recordFileVersion() = 350;
    for (int id : ids) {
        SCOPED_TRACE(id);
        using DocPair = std::pair<CZNTDoc*, CZNTDoc*>;
        for (auto [before, after] : {DocPair(program.mp_Fbd.get(), opened.mp_Fbd.get()),
                                     DocPair(program.mp_Hmi.get(), opened.mp_Hmi.get())}) {
            CZNTBlockItem* a = before->mfpC_GetBlockItem(id);
            CZNTBlockItem* b = after->mfpC_GetBlockItem(id);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->IsA(), a->IsA());
            EXPECT_EQ(b->mfi_GetNoOfPins(), a->mfi_GetNoOfPins());
            EXPECT_TRUE(b->mfb_IsEqual(a, 1));
            EXPECT_EQ(recordOf(b).toHex(), recordOf(a).toHex());
        }
    }
    auto* reopened = dynamic_cast<CZNTFuncBool*>(opened.mp_Fbd->mfpC_GetBlockItem(7));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->mfpC_GetRules().size(), 1);
    // Compares by value, because the opened block holds a rule object of its own.
    EXPECT_EQ(*reopened->mfpC_GetRules()[0], *rule);
    EXPECT_EQ(reopened->mfC_GetIconLogicalName(), QByteArray("BOOLEAN"));
    EXPECT_EQ(CZNTProgramFile::mfC_WriteContents(*opened.mp_Hmi).size(), saved.size());
}

TEST_F(LogicProgramFile, BooleanOperatorStyleOfTheFbdDocument)
{
    CZNTProgram program = newProgram();
    ASSERT_TRUE(program);
    CFBDDoc& fbd = *program.mp_Fbd;
    auto* block = new CZNTFuncBool(QPoint(100, 100), 1, &fbd);
    block->mf_SetId(1);
    ASSERT_TRUE(fbd.mf_AddBlockItem(1, block));
    // In this expression 4 is the output and 0 and 1 are inputs, which the monitor text shows as
    // B01, D0 and D1.
    block->mf_SetParams({{}, "4=0+1"});

    fbd.mf_SetBoolOperator(0);
    block->mf_PrepareMonitorStr(0);
    EXPECT_EQ(block->mfC_GetMonitorText(), QByteArray("B01 = D0 + D1 "));
    // The text has to be prepared again after the style changes. Style 0 shows the plus sign,
    // style 1 the Russian word in code page 1251 bytes.
    fbd.mf_SetBoolOperator(1);
    block->mf_PrepareMonitorStr(0);
    EXPECT_EQ(block->mfC_GetMonitorText(), QByteArray("B01 = D0 ") + kal::platform::toCp1251(u"ИЛИ") + " D1 ");

    // The dialog's style goes back to the document.
    FakeParamDialogs dialogs;
    TestServices withDialogs({program.mp_Fbd.get(), program.mp_Hmi.get()});
    withDialogs.services.mp_ParamDialogs = &dialogs;
    // Stands for a user who switches the style back to 0. The dialog must first have been given
    // the document's 1, which shownOperator confirms below.
    dialogs.onOk = [](CZNTBlockItem*, ZNTParamDialogData& data) { data.boolOperator = 0; };
    block->OnLButtonDblClk(0);
    EXPECT_EQ(dialogs.shownOperator, 1);
    EXPECT_EQ(fbd.mfb_GetBoolOperator(), 0);
    EXPECT_TRUE(messages.ids().isEmpty());
}

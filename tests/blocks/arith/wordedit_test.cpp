// The double click of the word blocks: offline copy of the dialog's value
// kinds, the online change and what a refusal puts back.
#include "appstate/zntapp.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "common/scriptedmessages.h"
#include "fakefbd.h"
#include "model/services.h"

#include <gtest/gtest.h>

namespace {

// Runs the word blocks' double click against scripted services in place of the real dialog and
// controller. A test puts the dialog's outcome in `answer`, double-clicks a block in the fake
// document, then checks the block, the calls the document recorded and the values sent. The
// fixture hands the document its services before a test body runs, and a test goes online by
// setting the run state to simulating.
class ScriptedEdit : public CZNTWordEditServices {
public:
    bool mfb_RunParamDialog(CZNTWordBlock* block, ZNTWordEditState& state) override
    {
        ++dialogs;
        // Copied before the answer overwrites the state, so a test can check what the block
        // offered the dialog.
        seen = state;
        if (!ok)
            return false;
        // The whole state is replaced, so an answer has to spell out the unchanged values too.
        state = answer;
        return true;
    }
    bool mfb_ChangeParamInCntr(CZNTBlockItem* block) override
    {
        // Reads input A during the call, which shows whether the new value was already in the
        // block when it was sent.
        sent.push_back(static_cast<CZNTWordBlock*>(block)->mfs_GetInput(1)->mi_Value);
        return accept;
    }

    bool ok = true;
    bool accept = true;
    ZNTWordEditState answer;
    ZNTWordEditState seen;
    int dialogs = 0;
    std::vector<qint32> sent;
};

class WordEdit : public testing::Test {
protected:
    WordEdit()
    {
        program.mp_WordEdit = &edit;
        program.mp_RunState = &runState;
        doc.mf_SetServices(&program);
    }
    CZNTRunState runState;
    CZNTServices program;
    FakeFbdDoc doc;
    ScriptedEdit edit;
    kal::testfakes::ScriptedMessages messages;
};

TEST_F(WordEdit, OfflineTakesTheValueKindsAndTheComment)
{
    auto* div = doc.add(std::make_unique<CZNTFuncDivision>(QPoint(0, 0), 1, &doc), 1);
    edit.answer = {{"note", 1, 0, 1}, {12, 3}};
    div->OnLButtonDblClk(0);
    EXPECT_EQ(edit.seen.mi_ThirdFields, (std::vector<qint32>{0, 1})) << "the dialog starts from the block";
    EXPECT_EQ(*div->mfs_GetInputA(), (_compareInput{0, 0, 12}));
    EXPECT_EQ(*div->mfs_GetInputB(), (_compareInput{0, 0, 3}));
    EXPECT_EQ(div->mfC_GetComment(), QByteArray("note"));
    EXPECT_EQ(div->mfb_GetSigNumDspFlag(), 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.calls, (std::vector<std::string>{"comments"}));
    EXPECT_TRUE(edit.sent.empty());
}

TEST_F(WordEdit, CancelAndTheSchematicDocumentChangeNothing)
{
    auto* add = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 0), 1, &doc), 1);
    edit.ok = false;
    edit.answer = {{"x", 0, 0, 0}, {5, 6}};
    add->OnLButtonDblClk(0);
    EXPECT_EQ(*add->mfs_GetInputA(), _compareInput{});
    EXPECT_FALSE(doc.IsModified());

    CZNTDoc schematic;
    CZNTFuncAddition copy(QPoint(0, 0), 1, &schematic);
    edit.ok = true;
    copy.OnLButtonDblClk(0);
    // Still 1 from the cancelled addition above, so the second double click opened no dialog.
    EXPECT_EQ(edit.dialogs, 1) << "no dialog in the schematic document";
    EXPECT_EQ(messages.ids(), QList<unsigned>{13189});
}

TEST_F(WordEdit, ARefusedOnlineChangePutsTheOldValuesBack)
{
    runState.mf_SetSimulating(1);
    auto* calc = doc.add(std::make_unique<CZNTFuncCalculation>(QPoint(0, 0), 1, &doc), 1);
    *calc->mfs_GetInputA() = {0, 0, 4};
    calc->mf_SetResult(8);
    // Result 8 and divisor 0 differ from the answer's 99 and 1, so a value that is not put back
    // shows up below.
    calc->mf_SetDivisor(0);
    edit.answer = {{"new", 1, 1, 1}, {9, 0, 0, 0}, 99, 0, 1, 1};
    edit.accept = false;
    calc->OnLButtonDblClk(0);
    EXPECT_EQ(edit.sent, std::vector<qint32>{9}) << "the new values were sent";
    EXPECT_EQ(calc->mfs_GetInputA()->mi_Value, 4);
    EXPECT_EQ(calc->mfi_GetResult(), 8);
    EXPECT_EQ(calc->mfb_GetOverFlow(), 0);
    EXPECT_EQ(calc->mfb_GetDivisor(), 0);
    EXPECT_TRUE(calc->mfC_GetComment().isEmpty()) << "a refusal ends the double click";
    EXPECT_EQ(doc.calls, (std::vector<std::string>{"maps", "after"}));

    edit.accept = true;
    // Cleared so that the accepted run's calls are compared alone; the added "comments" is the
    // step the refusal never reached.
    doc.calls.clear();
    calc->OnLButtonDblClk(0);
    EXPECT_EQ(calc->mfs_GetInputA()->mi_Value, 9);
    EXPECT_EQ(calc->mfi_GetResult(), 99);
    EXPECT_EQ(calc->mfb_GetDivisor(), 1);
    EXPECT_EQ(calc->mfC_GetComment(), QByteArray("new"));
    EXPECT_EQ(doc.calls, (std::vector<std::string>{"maps", "after", "comments"}));
}

TEST_F(WordEdit, AnUnchangedAdditionSendsNothingOnline)
{
    runState.mf_SetSimulating(1);
    auto* add = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 0), 1, &doc), 1);
    // Both values equal a new addition's inputs, so only the comment differs, and it is stored
    // without a send.
    edit.answer = {{"c", 1, 1, 1}, {0, 0}};
    add->OnLButtonDblClk(0);
    EXPECT_TRUE(edit.sent.empty());
    EXPECT_EQ(add->mfC_GetComment(), QByteArray("c"));
    auto* div = doc.add(std::make_unique<CZNTFuncDivision>(QPoint(0, 100), 2, &doc), 2);
    // 0 and 1 are what a new division already holds, so this edit changes no value either.
    edit.answer = {{"c", 1, 1, 1}, {0, 1}};
    div->OnLButtonDblClk(0);
    EXPECT_EQ(edit.sent.size(), 1u) << "the other blocks always send";
}

} // namespace

// A whole program holding one block of every logic kind, in both documents,
// saved as a program file's contents and opened again.
#include "blocks/logic/alt.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "common/scriptedmessages.h"
#include "logicfakes.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "platform/codepage.h"
#include "wizard/rule.h"

#include <gtest/gtest.h>

namespace {

using Factory = std::function<CZNTBlockItem*(unsigned number, CZNTDoc* doc)>;

template <class T>
Factory with(ZNTBlockParams params)
{
    return [params](unsigned number, CZNTDoc* doc) -> CZNTBlockItem* {
        auto* block = new T(QPoint(60 * int(number), 100), number, doc);
        block->mf_SetParams(params);
        return block;
    };
}

template <class T>
Factory plain()
{
    return [](unsigned number, CZNTDoc* doc) -> CZNTBlockItem* { return new T(QPoint(60 * int(number), 100), number, doc); };
}

std::vector<Factory> everyKind()
{
    return {plain<CZNTFuncAnd>(),
            plain<CZNTFuncNand>(),
            plain<CZNTFuncOr>(),
            plain<CZNTFuncNor>(),
            plain<CZNTFuncXOr>(),
            plain<CZNTFuncNot>(),
            with<CZNTFuncBool>({{}, "!4=(0+1)^2"}),
            with<CZNTFuncSetReset>({{0, 1}, {}}),
            plain<CZNTFuncAlt>(),
            plain<CZNTFuncShift>(),
            with<CZNTFuncDelay>({{0, 45, 3}, {}}),
            with<CZNTFuncDelayAlt>({{12, 0}, {}}),
            with<CZNTFuncDelayOneShot>({{5, 6, 2, 1}, {}}),
            with<CZNTFuncOneShot>({{700, 1, 1}, {}}),
            with<CZNTFuncRandomOneShot>({{90, 10, 2}, {}}),
            with<CZNTFuncPulse>({{2}, {}}),
            with<CZNTFuncCounter>({{32767}, {}}),
            with<CZNTFuncFlicker>({{8, 9, 2, 100, 1}, {}}),
            with<CZNTFuncRetTimer>({{10, 20, 30, 40, 1}, {}})};
}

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
        theApp().mi_TargetPLCType = 5;
        theApp().mi_ControllerSeries = 1;
    }

    AppStateGuard guard;
    kal::testfakes::ScriptedMessages messages;
};

} // namespace

TEST_F(LogicProgramFile, EveryBlockKindSavedAndOpenedUnchanged)
{
    theApp().mi_FileVersion = 350;
    theApp().mi_AppVersion = 350;

    CZNTProgram program = CZNTProgramFile::mfC_NewProgram();
    ASSERT_TRUE(program);
    std::vector<int> ids;
    unsigned number = 1;
    for (const Factory& make : everyKind()) {
        CZNTBlockItem* block = make(number, program.mp_Fbd.get());
        block->mf_SetId(int(number));
        block->mf_SetCommentInfo("Block " + QByteArray::number(number), 1, int(number % 2), 1);
        ASSERT_TRUE(program.mp_Fbd->mf_AddBlockItem(int(number), block)) << number;
        CZNTBlockItem* partner = make(number, program.mp_Hmi.get());
        partner->mf_SetId(int(number));
        partner->mf_Copy(block);
        ASSERT_TRUE(program.mp_Hmi->mf_AddBlockItem(int(number), partner)) << number;
        ids.push_back(int(number++));
    }
    auto* boolBlock = dynamic_cast<CZNTFuncBool*>(program.mp_Fbd->mfpC_GetBlockItem(7));
    ASSERT_NE(boolBlock, nullptr);
    auto* rule = new CRule;
    rule->SetTargetState(1);
    rule->SetNewAssoc(10001, 1);
    boolBlock->mfpC_GetRules().append(rule);

    const QByteArray saved = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
    CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(saved);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(messages.ids().isEmpty());
    theApp().mi_FileVersion = 350;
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
    EXPECT_EQ(*reopened->mfpC_GetRules()[0], *rule);
    EXPECT_EQ(reopened->mfC_GetIconLogicalName(), QByteArray("BOOLEAN"));
    EXPECT_EQ(CZNTProgramFile::mfC_WriteContents(*opened.mp_Hmi).size(), saved.size());
}

TEST_F(LogicProgramFile, BooleanOperatorStyleOfTheFbdDocument)
{
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram();
    ASSERT_TRUE(program);
    CFBDDoc& fbd = *program.mp_Fbd;
    auto* block = new CZNTFuncBool(QPoint(100, 100), 1, &fbd);
    block->mf_SetId(1);
    ASSERT_TRUE(fbd.mf_AddBlockItem(1, block));
    block->mf_SetParams({{}, "4=0+1"});

    fbd.mf_SetBoolOperator(0);
    block->mf_PrepareMonitorStr(0);
    EXPECT_EQ(block->mfC_GetMonitorText(), QByteArray("B01 = D0 + D1 "));
    fbd.mf_SetBoolOperator(1);
    block->mf_PrepareMonitorStr(0);
    EXPECT_EQ(block->mfC_GetMonitorText(), QByteArray("B01 = D0 ") + kal::platform::toCp1251(u"ИЛИ") + " D1 ");

    // The dialog's style goes back to the document.
    FakeParamDialogs dialogs;
    dialogs.onOk = [](CZNTBlockItem*, ZNTParamDialogData& data) { data.boolOperator = 0; };
    block->OnLButtonDblClk(0);
    EXPECT_EQ(dialogs.shownOperator, 1);
    EXPECT_EQ(fbd.mfb_GetBoolOperator(), 0);
    EXPECT_TRUE(messages.ids().isEmpty());
}

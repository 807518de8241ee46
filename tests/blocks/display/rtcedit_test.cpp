// Double-clicking a time switch: what its dialog's result does to the
// block, in edit mode and while the program runs in a controller.
#include "appstate/runstate.h"
#include "blocks/display/register.h"
#include "blocks/display/rtc.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/paramdialogs.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"
#include "model/fbddoc.h"
#include "model/register.h"
#include "model/services.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Takes the place of the modal dialog. It unpacks the values it is handed into entries, lets the
// test's edit change them and packs them back before it returns ok. The changed values go back
// even when ok is false, so a cancelled run also hands the block edited data that it has to
// ignore.
class ScriptedRtcDialog : public CZNTParamDialogs {
public:
    bool mfb_RunParamDialog(CZNTBlockItem*, int dialogId, ZNTParamDialogData& data) override
    {
        opened.push_back(dialogId);
        ZNTRtcEntries entries = kal::display::ParseRtcEntries(data.params.values);
        // With no edit set, the entries make the round trip through the packed form unchanged.
        if (edit)
            edit(entries);
        data.params.values = kal::display::RtcEntries(entries.mainte, entries.rows, entries.deleted);
        return ok;
    }
    void mf_CallCurrValHandler(CZNTBlockItem*, int) override {}

    bool ok = true;
    std::function<void(ZNTRtcEntries&)> edit;
    std::vector<int> opened;
};

// Answers a parameter change with a code the test picks and notes how many rows the block it was
// handed had at that moment. An empty sentRows therefore means that nothing was sent.
class CountingLink : public CZNTOnlineLinkService {
public:
    bool mfb_Open(CZNTBlockItem*) override { return true; }
    int mfi_ChangeParameter(CZNTBlockItem* block) override
    {
        // The cast is unchecked, so this link may only be handed time switches.
        const auto* rtc = static_cast<CZNTFuncRTC*>(block);
        sentRows.push_back(rtc->mfi_GetRowCount());
        return answer;
    }
    int mfi_ChangeCurrentValue(CZNTBlockItem*, int, int) override { return 0; }
    void mf_ShowLinkError() override {}
    void mf_Close() override {}
    bool mfb_WriteRadioClockToCntr(const CFBDDoc&) override { return false; }

    int answer = 0;
    std::vector<int> sentRows;
};

// Month and year are fixed, so rows made here differ in the day alone.
CZNTrtcRowInfo dateRow(int day)
{
    CZNTrtcRowInfo row;
    row.m_nRowType = 1;
    row.m_nDay = day;
    row.m_nMonth = 0;
    row.m_nYear = 2054;
    return row;
}

class TimeSwitchEdit : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterDisplayClasses();
        services.mp_ParamDialogs = &dialog;
        services.mp_RunState = &runState;
        doc.mf_SetServices(&services);
        doc.mf_SetTargetPLC(3);
        block = new CZNTFuncRTC(QPoint(100, 100), 1, &doc);
        block->mf_SetId(1);
        doc.mf_AddBlockItem(1, block);
        ZNTRtcRows rows;
        for (int day : {1, 2, 3})
            rows.push_back(std::make_unique<CZNTrtcRowInfo>(dateRow(day)));
        block->mf_SetRows(rows);
        // Gives the three rows their referable values; the tests count from these three entries.
        block->mf_RegisterRowValues();
    }

    kal::testfakes::ScriptedMessages messages;
    ScriptedRtcDialog dialog;
    CZNTRunState runState;
    CZNTServices services;
    // Declared after the dialog, the run state and the services it points to, so it is destroyed
    // before them.
    CFBDDoc doc;
    CZNTFuncRTC* block = nullptr;
};

// Days 1, 2, 3 lose the first row and gain 9 and 10, so 3 - 1 + 2 = 4 rows remain and day 2 comes
// first. The value list must follow to four entries.
TEST_F(TimeSwitchEdit, OkTakesTheRowsDeletionsAndNewRowsGetTheirValues)
{
    dialog.edit = [](ZNTRtcEntries& e) {
        e.rows.erase(e.rows.begin());
        e.deleted = {0};
        e.rows.push_back(std::make_unique<CZNTrtcRowInfo>(dateRow(9)));
        e.rows.push_back(std::make_unique<CZNTrtcRowInfo>(dateRow(10)));
        e.mainte = 1;
    };
    block->OnLButtonDblClk(0);
    EXPECT_EQ(dialog.opened, std::vector<int>{2031});
    ASSERT_EQ(block->mfi_GetRowCount(), 4);
    EXPECT_EQ(block->mfpC_GetRowArray()[0]->m_nDay, 2);
    EXPECT_EQ(block->mfi_GetMainte(), 1);
    ASSERT_EQ(block->mfC_GetParamInfo().size(), 4);
    EXPECT_EQ(block->mfC_GetParamInfo().back().mC_Name, "SetValue4");
    EXPECT_EQ(block->mfC_GetParamInfo().back().mi_ValueNo, 6);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(TimeSwitchEdit, CancelAfterDeletionsLeavesRowsAndValues)
{
    dialog.ok = false;
    dialog.edit = [](ZNTRtcEntries& e) {
        // Three zeros for three rows: after each removal from the front, the next row is at index
        // 0.
        e.rows.clear();
        e.deleted = {0, 0, 0};
    };
    block->OnLButtonDblClk(0);
    EXPECT_EQ(block->mfi_GetRowCount(), 3);
    EXPECT_EQ(block->mfC_GetParamInfo().size(), 3);
}

TEST_F(TimeSwitchEdit, OnlineEqualRowsSendNothingAndARefusalKeepsTheOldRows)
{
    CountingLink link;
    TestServices withLink({&doc});
    withLink.services.mp_OnlineLink = &link;
    // Monitoring sends the result of the dialog down the online path, through the link.
    runState.mf_SetMonitoring(true);
    // Leftover flags of a date row do not make it another row.
    dialog.edit = [](ZNTRtcEntries& e) { e.rows[1]->m_nWeekDay.fill(1); };
    block->OnLButtonDblClk(0);
    EXPECT_TRUE(link.sentRows.empty());

    // This edit stays in place for both runs below. The refused run sends 2 rows but leaves the
    // block with 3, so the second run starts from 3 again and ends with 2 once the link answers 0.
    dialog.edit = [](ZNTRtcEntries& e) { e.rows.pop_back(); };
    link.answer = -3;
    block->OnLButtonDblClk(0);
    EXPECT_EQ(link.sentRows, std::vector<int>{2});
    EXPECT_EQ(block->mfi_GetRowCount(), 3);

    link.answer = 0;
    block->OnLButtonDblClk(0);
    EXPECT_EQ(block->mfi_GetRowCount(), 2);
    // The online path leaves the referable values alone.
    EXPECT_EQ(block->mfC_GetParamInfo().size(), 3);
}

} // namespace

// A design imports the diagram's blocks with their values: what the wizard
// shows, simulates and writes back starts from the block's own settings.
#include "wizardprogramtest.h"

#include "blocks/analog/compare.h"
#include "blocks/display/rtc.h"
#include "common/fbdwiring.h"
#include "wizard/model/wizfuncitem.h"

namespace {

using kal::testfakes::AddBlock;

class ImportedBlocks : public WizardProgramTest {};

TEST_F(ImportedBlocks, ACompareAndATimeSwitchKeepTheirValues)
{
    auto* compareBlock = AddBlock(fbd(), new CZNTFuncCompare(QPoint(100, 70), 1, &fbd()), 1);
    compareBlock->mf_SetOperator(4);
    *compareBlock->mfps_GetInputA() = {0, 0, -120};
    *compareBlock->mfps_GetInputB() = {0, 0, 250};
    CWizCompare compare;
    ASSERT_TRUE(compare.ImportBlockItem(compareBlock, &fbd()));
    EXPECT_EQ(compare.GetOperator(), 4u);
    EXPECT_EQ(compare.GetInputA()->mi_Value, -120);
    EXPECT_EQ(compare.GetInputB()->mi_Value, 250);

    auto* rtcBlock = AddBlock(fbd(), new CZNTFuncRTC(QPoint(100, 150), 2, &fbd()), 2);
    auto row = std::make_unique<CZNTrtcRowInfo>();
    row->m_nOnOff = 1;
    row->m_nWeekDay[3] = 1;
    row->m_nHour = 7;
    row->m_nMinute = 30;
    const_cast<ZNTRtcRows&>(rtcBlock->mfpC_GetRowArray()).push_back(std::move(row));
    CWizRTC rtc;
    ASSERT_TRUE(rtc.ImportBlockItem(rtcBlock, &fbd()));
    ASSERT_EQ(rtc.GetRowArray().size(), 1u);
    const auto& v = rtc.GetRowArray()[0].values;
    EXPECT_EQ(v[1], 1);      // on
    EXPECT_EQ(v[5 + 3], 1);  // Wednesday
    EXPECT_EQ(v[12], 1);     // weeks of the month start set
    EXPECT_EQ(v[17], 7);
    EXPECT_EQ(v[18], 30);
}

} // namespace

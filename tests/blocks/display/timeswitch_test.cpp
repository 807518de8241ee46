// The time switch block takes its rows from the wizard: each row keeps
// exactly one referable value, however often the rows are taken.
#include "blocks/display/rtc.h"
#include "common/testservices.h"
#include "forge/midreaders.h"
#include "model/fbddoc.h"
#include "wizard/model/wizfuncitem.h"

#include <gtest/gtest.h>

namespace timeswitch_checks {

CZNTrtcRowInfo DateRow(int onOff, int hour, int minute, int day, int month, int year)
{
    CZNTrtcRowInfo row;
    row.m_nRowType = 1;
    row.m_nOnOff = onOff;
    row.m_nDay = day;
    row.m_nMonth = month;
    row.m_nYear = year;
    row.m_nHour = hour;
    row.m_nMinute = minute;
    return row;
}

ZNTRtcRows Rows(std::initializer_list<CZNTrtcRowInfo> rows)
{
    ZNTRtcRows out;
    for (const auto& r : rows)
        out.push_back(std::make_unique<CZNTrtcRowInfo>(r));
    return out;
}

QStringList RowValueNames(CZNTBlockItem& block)
{
    QStringList names;
    for (const _paramInfo& info : block.mfC_GetParamInfo())
        names << QStringLiteral("%1:%2:%3").arg(QString::fromLatin1(info.mC_Name)).arg(info.mi_ValueNo).arg(info.mi_LinkFlag);
    return names;
}

TEST(TimeSwitchBlock, RowsFromWizardTwiceKeepOneValuePerRow)
{
    kal::forge::MidSourceReader reader;
    CFBDDoc doc;
    TestServices services({&doc});
    reader.mf_Serve(services.services);
    CZNTFuncRTC block(QPoint(0, 0), 1, &doc);
    block.mf_SetCommentInfo("kept", 1, 0, 1);

    CWizRTC item;
    std::vector<qint64> values;
    for (const auto& row : Rows({DateRow(1, 8, 0, 1, 1, 2054), DateRow(0, 9, 0, 2, 1, 2054), DateRow(1, 10, 0, 3, 1, 2054)}))
        kal::display::AppendRowEntries(*row, values);
    item.SetValues(values);

    block.mf_CopyFromWiz(&item);
    block.mf_CopyFromWiz(&item);
    EXPECT_EQ(block.mfpC_GetRowArray().size(), 3u);
    EXPECT_EQ(RowValueNames(block), (QStringList{"SetValue1:3:0", "SetValue2:4:0", "SetValue3:5:0"}));
    EXPECT_EQ(block.mfi_GetRegisteredRows(), 3);
    EXPECT_EQ(block.mfC_GetComment(), QByteArray("kept"));
    EXPECT_EQ(block.mfb_GetSigNumDspFlag(), false);
}

} // namespace timeswitch_checks

// The time switch block takes its rows from the wizard or from a program read
// back: each row keeps exactly one referable value, however often the rows
// are taken.
#include "timeswitchrows.h"

#include "blocks/display/rtc.h"
#include "common/testservices.h"
#include "forge/midobjects.h"
#include "app/midreaders.h"
#include "model/fbddoc.h"
#include "wizard/model/wizfuncitem.h"

#include <gtest/gtest.h>

namespace timeswitch_checks {

// Builds a row of the date kind and leaves the weekday and week arrays at their defaults. The
// calls below pass year 2054, which the CSV cases pair with "Каждый год", so DateRow(1, 8, 0, 1,
// 1, 2054) switches on at 8:00 every January 1.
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

QStringList RowValueNames(CZNTBlockItem& block)
{
    QStringList names;
    // Each parameter becomes one name:value number:link flag string, so a single list comparison
    // catches a duplicate, a gap or a wrong order.
    for (const _paramInfo& info : block.mfC_GetParamInfo())
        names << QStringLiteral("%1:%2:%3").arg(QString::fromLatin1(info.mC_Name)).arg(info.mi_ValueNo).arg(info.mi_LinkFlag);
    return names;
}

// A time switch in a program whose decoded objects and wizard items are read.
struct RowsProgram {
    RowsProgram() { reader.mf_Serve(services.services); }
    kal::app::MidSourceReader reader;
    // Must stay above services and block: members are built in declaration order and both take its
    // address.
    CFBDDoc doc;
    TestServices services{&doc};
    CZNTFuncRTC block{QPoint(0, 0), 1, &doc};
};

TEST(TimeSwitchBlock, RowsFromWizardTwiceKeepOneValuePerRow)
{
    RowsProgram p;
    CZNTFuncRTC& block = p.block;
    block.mf_SetCommentInfo("kept", 1, 0, 1);

    CWizRTC item;
    std::vector<qint64> values;
    for (const auto& row : OwnedRows({DateRow(1, 8, 0, 1, 1, 2054), DateRow(0, 9, 0, 2, 1, 2054), DateRow(1, 10, 0, 3, 1, 2054)}))
        kal::display::AppendRowEntries(*row, values);
    item.SetValues(values);

    block.mf_CopyFromWiz(&item);
    // Takes the same item again. If rows were appended instead of replaced, the size below would
    // be 6, not 3.
    block.mf_CopyFromWiz(&item);
    EXPECT_EQ(block.mfpC_GetRowArray().size(), 3u);
    // Row n holds value number n + 2, so the first row starts at 3.
    EXPECT_EQ(RowValueNames(block), (QStringList{"SetValue1:3:0", "SetValue2:4:0", "SetValue3:5:0"}));
    EXPECT_EQ(block.mfi_GetRegisteredRows(), 3);
    EXPECT_EQ(block.mfC_GetComment(), QByteArray("kept"));
    EXPECT_EQ(block.mfb_GetSigNumDspFlag(), false);
}

TEST(TimeSwitchBlock, RowsReadBackTwiceKeepOneValuePerRow)
{
    RowsProgram p;
    CZNTFuncRTC& block = p.block;

    CMidFuncRTC mid(7, 1, 0);
    mid.mv.maintenance = 1;
    // Only kind, day and hour are filled in, as the checks below look at counts, names and the
    // maintenance flag, not at row contents.
    std::vector<kal::forge::TimeSwitchRow> rows(2);
    rows[0].kind = 1;
    rows[0].day = 1;
    rows[0].hour = 8;
    rows[1].kind = 1;
    rows[1].day = 2;
    rows[1].hour = 9;
    mid.mf_SetRows(rows);

    block.mf_CopyFromMid(&mid, 1);
    block.mf_CopyFromMid(&mid, 1);
    EXPECT_EQ(block.mfpC_GetRowArray().size(), 2u);
    EXPECT_EQ(RowValueNames(block), (QStringList{"SetValue1:3:0", "SetValue2:4:0"}));
    EXPECT_EQ(block.mfi_GetRegisteredRows(), 2);
    EXPECT_EQ(block.mfi_GetMainte(), 1);
}

} // namespace timeswitch_checks

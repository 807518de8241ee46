// What the time switch's dialogs leave in the rows and the summer-time rule
// at the edges: a deletion on an empty line, rows imported into the middle,
// a row handed between the weekly and the date dialog, and a rule whose day
// its month does not have.
#include "timeswitchrows.h"

#include "blocks/display/display.h"
#include "blocks/display/rtc.h"
#include "blocks/display/rtcdlg.h"
#include "blocks/display/rtcrowdlgs.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "editor/editorshell.h"
#include "model/fbddoc.h"
#include "platform/codepage.h"
#include "timeswitchfiles.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace timeswitchdata {

using kal::testfakes::ClickControl;

CZNTrtcRowInfo Weekly(int on, int hour, std::initializer_list<int> sundayFirstDays)
{
    CZNTrtcRowInfo r;
    r.m_nOnOff = on;
    r.m_nHour = hour;
    for (int d : sundayFirstDays)
        r.m_nWeekDay[size_t(d)] = 1;
    return r;
}

QPushButton* OkButton(QDialog& d)
{
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("IDOK"));
    EXPECT_TRUE(ok) << d.objectName().toStdString();
    return ok;
}

// A new program of controller type 3 in the real main window.
class TimeSwitchData : public EditorShell {
protected:

    CZNTFuncRTC* addSwitch(const std::vector<CZNTrtcRowInfo>& rows)
    {
        auto* block = addBlock<CZNTFuncRTC>(QPoint(200, 200));
        block->mf_SetRows(OwnedRows(rows));
        block->mf_RegisterRowValues();
        return block;
    }

    kal::testfakes::ScriptedDialogs dialogs;
};

TEST_F(TimeSwitchData, DeletingAnEmptyLineTakesNoRowValueOrDisplayRow)
{
    CZNTFuncRTC* block = addSwitch({Weekly(1, 1, {1}), Weekly(1, 2, {1}), Weekly(1, 3, {1})});
    const QList<_paramInfo> values = block->mfC_GetParamInfo();
    auto* shown = addBlock<CZNTFuncDisplay>(QPoint(400, 200));
    shown->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    shown->mf_SetWordInput('B', int(block->mfui_GetDeviceNo()), 0);
    shown->mfui_SetStime(3);
    dialogs.next([](QDialog& d) {
        auto& dlg = static_cast<CZNTFuncRTCDlg&>(d);
        dlg.mf_SelectLine(10);
        dlg.OnButDelete();
        dlg.OnButton_OK();
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(block->mfpC_GetRowArray().size(), 3u);
    EXPECT_EQ(block->mfC_GetParamInfo(), values);
    EXPECT_EQ(shown->mfui_GetStime(), 3u);
}

TEST_F(TimeSwitchData, TwoDeletionsLeaveADisplayOnTheRowItShowed)
{
    std::vector<CZNTrtcRowInfo> rows;
    for (int hour = 1; hour <= 7; ++hour)
        rows.push_back(Weekly(1, hour, {1}));
    CZNTFuncRTC* block = addSwitch(rows);
    auto* shown = addBlock<CZNTFuncDisplay>(QPoint(400, 200));
    shown->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    shown->mf_SetWordInput('B', int(block->mfui_GetDeviceNo()), 0);
    shown->mfui_SetStime(5); // 5:00
    dialogs.next([](QDialog& d) {
        auto& dlg = static_cast<CZNTFuncRTCDlg&>(d);
        dlg.mf_SelectLine(1); // 2:00 goes: 5:00 is row 4 now
        dlg.OnButDelete();
        dlg.mf_SelectLine(4); // 6:00 goes, below it
        dlg.OnButDelete();
        dlg.OnButton_OK();
    });
    block->OnLButtonDblClk(0);
    ASSERT_EQ(block->mfpC_GetRowArray().size(), 5u);
    EXPECT_EQ(shown->mfui_GetStime(), 4u);
    EXPECT_EQ(shown->mfC_GetText(), "05:00");
}

TEST_F(TimeSwitchData, AnImportReplacesRowsFromTheCurrentLineAndKeepsTheOthers)
{
    QFile file(home.filePath("two.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lines may end LF only.
    file.write(kal::platform::toCp1251(QStringLiteral("OFF,9:09,СУБ,2 НЕДЕЛЯ(ЛИ),\nON,10:00,ВТ,ЕЖЕНЕДЕЛЬНО,\n")));
    file.close();
    CZNTFuncRTC* block =
        addSwitch({Weekly(1, 1, {1}), Weekly(1, 2, {1}), Weekly(1, 3, {1}), Weekly(1, 4, {1})});
    CZNTFuncRTCDlg dlg(block);
    dlg.show();
    dlg.mf_SelectLine(1);
    dlg.mfb_ImportfromCSVFile(file.fileName());
    EXPECT_TRUE(messages.ids().isEmpty());
    const ZNTRtcRows& rows = dlg.mfpC_GetRowArray();
    ASSERT_EQ(rows.size(), 4u);
    std::array<int, 4> hours{};
    for (size_t i = 0; i < 4; ++i)
        hours[i] = rows[i]->m_nHour;
    EXPECT_EQ(hours, (std::array<int, 4>{1, 9, 10, 4}));
    EXPECT_EQ(rows[1]->m_nWeekDay[6], 1);
    EXPECT_EQ(dlg.mfC_CellText(1, 0), "2");
    EXPECT_EQ(dlg.mfC_CellText(2, 3), QStringLiteral("ВТ "));
    EXPECT_EQ(dlg.mfC_CellText(3, 2), "4 : 00");
}

TEST_F(TimeSwitchData, ARowHandedToTheOtherDialogKeepsNoneOfItsOldKind)
{
    CZNTFuncRTC* block = addSwitch({kal::testfakes::SingleDateRow(1, 7, 0, 9, 3, 2008), Weekly(0, 8, {0, 1, 2, 3, 4, 5, 6})});
    CZNTFuncRTCDlg dlg(block);
    dlg.show();
    // The date row becomes a weekly row: no date is left in it.
    dialogs.next([](QDialog& d) { ClickControl(d, CZNTTimeDataDlg::IDC_WEEKLY); });
    dialogs.next([](QDialog& d) {
        ClickControl(d, 8023); // Saturday
        OkButton(d)->click();
    });
    dlg.mf_SelectLine(0);
    dlg.OnOpenNew();
    const CZNTrtcRowInfo& weekly = *dlg.mfpC_GetRowArray()[0];
    EXPECT_EQ((std::array<int, 4>{weekly.m_nRowType, weekly.m_nYear, weekly.m_nMonth, weekly.m_nDay}),
              (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(weekly.m_nWeekDay, (std::array<qint32, 7>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(dlg.mfC_CellText(0, 3), QStringLiteral("СУБ "));

    // The every-day weekly row becomes today's date: no day or week flag is left.
    const QDate today = QDate::currentDate();
    dialogs.next([](QDialog& d) { ClickControl(d, CZNTWeekDlg::IDC_BY_DATE); });
    dialogs.next([](QDialog& d) { ClickControl(d, CZNTTimeDataDlg::IDC_OK); });
    dlg.mf_SelectLine(1);
    dlg.OnOpenNew();
    const CZNTrtcRowInfo& date = *dlg.mfpC_GetRowArray()[1];
    EXPECT_TRUE(date == kal::testfakes::SingleDateRow(1, 0, 0, today.day(), today.month(), today.year()));
    EXPECT_EQ(date.m_nWeekDay, (std::array<qint32, 7>{}));
    EXPECT_EQ(date.m_nWeekOfMonth, (std::array<qint32, 5>{}));
    EXPECT_EQ(dlg.mfC_CellText(1, 4), QStringLiteral("ДАТА"));
}

// A rule read with a day its month has not is shown as it is; OK refuses it
// with the range message, so the dialog never stores such a day, and the
// rule stays as it was until the day is put right.
TEST_F(TimeSwitchData, TheSummerTimeRuleNeverKeepsADayItsMonthHasNot)
{
    CZNTSummerTime rule;
    rule.mi_Rule = 0;
    rule.mi_StartMonth = 2;
    rule.mi_StartDay = 30;
    rule.mi_EndMonth = 4;
    rule.mi_EndDay = 31;
    fbd()->mf_SetSummerTime(rule);
    fbd()->mf_SetTargetPLC(0);
    CZNTFuncRTCDlg dlg(addSwitch({}));
    dlg.show();
    dialogs.next([](QDialog& d) {
        OkButton(d)->click();
        EXPECT_TRUE(d.isVisible());
        d.reject();
    });
    dlg.OnButSummerTime();
    ASSERT_EQ(dialogs.opened, QStringList({"IDD_2035"}));
    EXPECT_EQ(messages.ids(), QList<unsigned>{61713});
    EXPECT_EQ(fbd()->mfpC_GetSummerTime()->mi_StartDay, 30);

    dialogs.next([](QDialog& d) {
        kal::testfakes::TypeOver(kal::testfakes::ControlOfId<QSpinBox>(d, 8166), QStringLiteral("28"));
        kal::testfakes::TypeOver(kal::testfakes::ControlOfId<QSpinBox>(d, 8085), QStringLiteral("30"));
        OkButton(d)->click();
    });
    dlg.OnButSummerTime();
    const CZNTSummerTime& s = *fbd()->mfpC_GetSummerTime();
    EXPECT_EQ(s.mi_StartDay, 28);
    EXPECT_EQ(s.mi_EndDay, 30);
}

} // namespace timeswitchdata

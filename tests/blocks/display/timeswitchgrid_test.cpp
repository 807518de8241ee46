// The time switch's dialog as a person uses it: the grid's texts, a new row
// appended after the last one, deleting rows in the grid, the commands a
// running controller leaves, and what Cancel and OK keep.
#include "appstate/zntapp.h"
#include "blocks/display/dialogbuttons.h"
#include "blocks/display/displayprogram.h"
#include "blocks/display/display.h"
#include "blocks/display/rtc.h"
#include "blocks/display/rtcdlg.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/testrunstate.h"
#include "common/userinput.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/services.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a program with one time-switch block and works the block's dialog through its grid,
// buttons and keys. TsgWeekly and TsgDate make rows, and giveRows or mf_SetRows puts them in the
// block before their values are registered. The dialog is made from the block at the first call of
// dialog(), grid(), button() or cell(), so rows, comment and run state have to be set before that.
// Row dialogs opened on the way are answered by callbacks queued in dialogs, and message boxes are
// noted in messages.
std::unique_ptr<CZNTrtcRowInfo> TsgWeekly(int on, int hour, int minute, std::vector<int> days, std::vector<int> weeks)
{
    auto row = std::make_unique<CZNTrtcRowInfo>();
    row->m_nOnOff = on;
    row->m_nHour = hour;
    row->m_nMinute = minute;
    // Cleared first, so that only the weeks listed by the caller are set, whatever a new record
    // starts with.
    row->m_nWeekOfMonth.fill(0);
    // Day 0 is Sunday, 1 Monday and 6 Saturday; weeks run from 0 to 4. The indexes are not checked
    // here, so callers must stay within these ranges.
    for (int d : days)
        row->m_nWeekDay[d] = 1;
    for (int w : weeks)
        row->m_nWeekOfMonth[w] = 1;
    return row;
}

// Makes a date row, taking year, month and day in that order. Month 0 stands for every month:
// (2054, 0, 3) is listed as day 3 of each month, while (2054, 2, 14) is listed as 14 February of
// each year.
std::unique_ptr<CZNTrtcRowInfo> TsgDate(int on, int hour, int minute, int year, int month, int day)
{
    auto row = std::make_unique<CZNTrtcRowInfo>();
    row->m_nRowType = 1;
    row->m_nOnOff = on;
    row->m_nHour = hour;
    row->m_nMinute = minute;
    row->m_nYear = year;
    row->m_nMonth = month;
    row->m_nDay = day;
    row->m_nWeekOfMonth.fill(0);
    return row;
}

class TimeSwitchGrid : public ::testing::Test {
protected:
    void SetUp() override { open(1); }
    void TearDown() override
    {
        // The dialog was built on the program's block, so it goes before the program is closed.
        dlg.reset();
        program.mf_Close();
    }

    // Replaces the program and the block. A test that wants another series calls this before the
    // first use of dialog(), since a dialog already made stays with the earlier block.
    void open(int series)
    {
        program = kal::test::NewDisplayProgram(series);
        block = kal::testfakes::AddBlock(*program.mp_Fbd, new CZNTFuncRTC(QPoint(100, 100), 1, program.mp_Fbd.get()), 1);
    }
    void giveRows(int count)
    {
        ZNTRtcRows rows;
        // Each row switches on at its own hour, starting from 1, so after a deletion the hour
        // tells which rows are left: of 1, 2, 3 without the middle one, 1 and 3 remain.
        for (int i = 0; i < count; ++i)
            rows.push_back(TsgWeekly(1, i + 1, 0, {1}, {0, 1, 2, 3, 4}));
        block->mf_SetRows(rows);
        block->mf_RegisterRowValues();
    }
    CZNTFuncRTCDlg& dialog()
    {
        // Made once and then reused, so repeated calls within a test see the same edited rows and
        // current line.
        if (!dlg) {
            dlg = std::make_unique<CZNTFuncRTCDlg>(block);
            dlg->show();
        }
        return *dlg;
    }
    QTableWidget* grid() { return dialog().findChild<QTableWidget*>(QStringLiteral("IDC_1001")); }
    QAbstractButton* button(int id) { return dialog().findChild<QAbstractButton*>(QStringLiteral("IDC_%1").arg(id)); }
    QString cell(int line, int column) { return dialog().mfC_CellText(line, column); }
    // A click on a line of the grid, as the mouse makes it.
    void clickLine(int line)
    {
        kal::testfakes::ClickCell(grid(), line, 1);
        // A failed assertion here ends only this helper; the calling test goes on.
        ASSERT_EQ(dialog().mfi_CurrentLine(), line);
    }

    CZNTProgram program;
    CZNTFuncRTC* block = nullptr;
    std::unique_ptr<CZNTFuncRTCDlg> dlg;
    kal::testfakes::ScriptedMessages messages;
    kal::testfakes::ScriptedDialogs dialogs;
};

TEST_F(TimeSwitchGrid, ListsEveryKindOfRowWithItsTexts)
{
    ZNTRtcRows rows;
    rows.push_back(TsgWeekly(1, 7, 5, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4}));
    // The days are given out of order on purpose: they are stored as flags, so the text lists them
    // from Sunday on. Weeks 0 and 4 are shown as 1 and 5.
    rows.push_back(TsgWeekly(0, 12, 30, {1, 0, 6}, {0, 4}));
    rows.push_back(TsgDate(1, 0, 0, 2054, 0, 3));
    rows.push_back(TsgDate(0, 23, 59, 2054, 2, 14));
    block->mf_SetRows(rows);
    block->mf_RegisterRowValues();

    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Реле времени"));
    EXPECT_EQ(button(1102)->text(), QStringLiteral("Летнее время"));
    ASSERT_TRUE(grid());
    EXPECT_EQ(grid()->rowCount(), 50);
    EXPECT_EQ(grid()->columnCount(), 5);

    struct Line { QString number, onOff, time, days, weeks; };
    const Line expected[] = {
        {"1", "ON", "7 : 05", "ЕЖЕДНЕВНО", "ЕЖЕНЕДЕЛЬНО"},
        {"2", "OFF", "12 : 30", "ВСКР ПОН СУБ ", "1,5,НЕДЕЛЯ(ЛИ)"},
        {"3", "ON", "0 : 00", "Каждый месяц  3 ", "ДАТА"},
        {"4", "OFF", "23 : 59", "Каждый год  14  ", "ДАТА"},
        {"", "", "", "", ""},
    };
    for (int line = 0; line < 5; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(cell(line, 0), expected[line].number);
        EXPECT_EQ(cell(line, 1), expected[line].onOff);
        EXPECT_EQ(cell(line, 2), expected[line].time);
        // Only the start of the yearly text is compared here; the length check after the loop
        // makes sure that something follows the day.
        if (line == 3)
            EXPECT_TRUE(cell(line, 3).startsWith(expected[line].days)) << cell(line, 3).toStdString();
        else
            EXPECT_EQ(cell(line, 3), expected[line].days);
        EXPECT_EQ(cell(line, 4), expected[line].weeks);
    }
    EXPECT_GT(cell(3, 3).size(), QStringLiteral("Каждый год  14  ").size()); // the month's name follows
    EXPECT_EQ(dialog().mfi_CurrentLine(), 0);
}

TEST_F(TimeSwitchGrid, NewRowOnAFarLineGoesRightAfterTheLast)
{
    giveRows(3);
    clickLine(9);
    // Queued before the button is clicked, because the row dialog is opened and answered within
    // that click.
    dialogs.next([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_2005")); // the weekly row's dialog
        kal::testfakes::ClickControl(d, 8266);                 // every day
        kal::testfakes::PressTemplateButton(d, 1);
    });
    button(8181)->click();
    ASSERT_EQ(dialog().mfpC_GetRowArray().size(), 4u);
    EXPECT_EQ(cell(3, 0), QStringLiteral("4"));
    EXPECT_EQ(cell(3, 3), QStringLiteral("ЕЖЕДНЕВНО"));
    EXPECT_TRUE(cell(9, 0).isEmpty());
    EXPECT_TRUE(cell(9, 1).isEmpty());
}

TEST_F(TimeSwitchGrid, CancelledRowDialogLeavesTheLine)
{
    ZNTRtcRows rows;
    rows.push_back(TsgDate(1, 8, 15, 2054, 0, 9));
    block->mf_SetRows(rows);
    block->mf_RegisterRowValues();
    clickLine(0);
    dialogs.next([](QDialog& d) { EXPECT_EQ(d.objectName(), QStringLiteral("IDD_2034")); }); // the date row's dialog, left open
    button(8181)->click();
    ASSERT_EQ(dialog().mfpC_GetRowArray().size(), 1u);
    // The block was given rows without a move, so the test's own rows[0] still holds the original
    // values to compare with.
    EXPECT_EQ(*dialog().mfpC_GetRowArray()[0], *rows[0]);
    EXPECT_EQ(cell(0, 2), QStringLiteral("8 : 15"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("ДАТА"));
    EXPECT_TRUE(cell(1, 0).isEmpty());
}

TEST_F(TimeSwitchGrid, DeletingRowsRelistsAndClears)
{
    giveRows(3);
    clickLine(1);
    button(1101)->click(); // a middle row: the later rows move up with their numbers
    ASSERT_EQ(dialog().mfpC_GetRowArray().size(), 2u);
    // Hours 1, 2, 3 lose the 2, so the row of hour 3 now sits at index 1 and is renumbered from 3
    // to 2.
    EXPECT_EQ(dialog().mfpC_GetRowArray()[1]->m_nHour, 3);
    EXPECT_EQ(cell(1, 0), QStringLiteral("2"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("3 : 00"));
    EXPECT_TRUE(cell(2, 0).isEmpty());
    EXPECT_TRUE(cell(2, 2).isEmpty());

    clickLine(1);
    QTest::keyClick(grid(), Qt::Key_Delete); // the last row by its key: its line clears, the line above is current
    ASSERT_EQ(dialog().mfpC_GetRowArray().size(), 1u);
    EXPECT_TRUE(cell(1, 0).isEmpty());
    EXPECT_TRUE(cell(1, 1).isEmpty());
    EXPECT_EQ(dialog().mfi_CurrentLine(), 0);
    EXPECT_EQ(cell(0, 2), QStringLiteral("1 : 00"));
}

TEST_F(TimeSwitchGrid, CancelAfterDeletionsKeepsRowsAndValues)
{
    giveRows(3);
    // The registered count and the parameter string are kept as well as the rows, since a deletion
    // that leaked out of the dialog could show in any of the three.
    const int valuesBefore = block->mfi_GetRegisteredRows();
    const QByteArray paramsBefore = block->mfC_GetParamString();
    clickLine(0);
    button(1101)->click();
    clickLine(0);
    button(1101)->click();
    kal::testfakes::PressTemplateButton(dialog(), 2);
    EXPECT_EQ(block->mfpC_GetRowArray().size(), 3u);
    EXPECT_EQ(block->mfi_GetRegisteredRows(), valuesBefore);
    EXPECT_EQ(block->mfC_GetParamString(), paramsBefore);
    EXPECT_EQ(block->mfpC_GetRowArray()[0]->m_nHour, 1);
}

TEST_F(TimeSwitchGrid, RunningControllerLeavesOnlyTheClockAndTheRowEditor)
{
    giveRows(2);
    TestRunState run({program.mp_Fbd.get(), program.mp_Hmi.get()});
    // Simulation is switched on before the dialog is first made, so the dialog opens in the
    // running state.
    run.mf_SetSimulating(true);
    for (int id : {8181, 1101, 1102, 8437, 8478, 8586}) {
        ASSERT_TRUE(button(id)) << id;
        EXPECT_FALSE(button(id)->isEnabled()) << id;
    }
    clickLine(0);
    // The key and the double click are tried besides the disabled buttons, because they reach the
    // grid without going through a button: both rows must stay and no row dialog may open.
    QTest::keyClick(grid(), Qt::Key_Delete);
    const QModelIndex index = grid()->model()->index(0, 1);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
    EXPECT_EQ(dialog().mfpC_GetRowArray().size(), 2u);
    EXPECT_TRUE(dialogs.opened.isEmpty());
}

TEST_F(TimeSwitchGrid, FirstSeriesHasNoMaintenanceCheck)
{
    // Replaces the series 1 program from SetUp before a dialog exists.
    open(0);
    giveRows(1);
    auto* mainte = dialog().findChild<QCheckBox*>(QStringLiteral("IDC_8437"));
    ASSERT_TRUE(mainte);
    EXPECT_TRUE(mainte->isHidden());
    // With the check box hidden, OK must still close the dialog without a message.
    button(8004)->click();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(TimeSwitchGrid, WriteProtectedControllerKeepsTheDialogOpen)
{
    giveRows(1);
    // With write protection set, OK is answered by message 13347 and the dialog stays open.
    program.mp_Fbd->mfr_ProgramData().mi_PLCWriteProtect = 1;
    button(8004)->click();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(messages.ids(), QList<unsigned>{13347});
}

TEST_F(TimeSwitchGrid, OpensWithTheBlocksCommentFlagsAndMaintenance)
{
    giveRows(1);
    // The three flags 1, 0, 1 appear in boxes 8026, 8028 and 8030 in that order; box 8437 shows
    // the maintenance setting made next.
    block->mf_SetCommentInfo("pump", 1, 0, 1);
    block->mf_SetMainte(1);
    auto* comment = dialog().findChild<QLineEdit*>(QStringLiteral("IDC_8025"));
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->text(), QStringLiteral("pump"));
    EXPECT_EQ(comment->maxLength(), 256);
    const std::pair<int, bool> boxes[] = {{8026, true}, {8028, false}, {8030, true}, {8437, true}};
    for (auto [id, on] : boxes) {
        auto* box = dialog().findChild<QCheckBox*>(QStringLiteral("IDC_%1").arg(id));
        ASSERT_TRUE(box) << id;
        EXPECT_EQ(box->isChecked(), on) << id;
    }
    EXPECT_EQ(dialog().mfb_GetMainteCheck(), 1);
}

TEST_F(TimeSwitchGrid, DialogsOwnOkOpensTheRowEditorEvenWhileRunning)
{
    ZNTRtcRows rows;
    rows.push_back(TsgDate(1, 8, 15, 2054, 0, 9));
    block->mf_SetRows(rows);
    block->mf_RegisterRowValues();
    TestRunState run({program.mp_Fbd.get(), program.mp_Hmi.get()});
    run.mf_SetSimulating(true);
    clickLine(0);
    // The callback presses nothing: being opened is enough, and the name is noted in
    // dialogs.opened.
    dialogs.next([](QDialog&) {});
    // Return in the grid opens the editor of the current row instead of closing the dialog, and
    // does so even in simulation.
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(dialogs.opened, QStringList{QStringLiteral("IDD_2034")});
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(TimeSwitchGrid, ManagerDisplaysFollowTheirRowAfterDeletions)
{
    struct Case { int deletedLine; unsigned shownAfter; };
    for (Case c : {Case{1, 4}, Case{6, 5}}) {
        SCOPED_TRACE(c.deletedLine);
        open(1);
        giveRows(7);
        auto* display = kal::testfakes::AddBlock(*program.mp_Fbd, new CZNTFuncDisplay(QPoint(300, 100), 2, program.mp_Fbd.get()), 2);
        display->mf_SetWndId(-12);
        // The display is tied to the switch by its device number, with no wire drawn between them.
        display->mf_SetWordInput('B', int(block->mfui_GetDeviceNo()), 0);
        display->mfui_SetStime(5);
        kal::display::RegisterTimeSwitchDialog();
        CZNTLogicParamDialogs paramDialogs;
        // A copy of the services is changed and handed back by address, so services and
        // paramDialogs must live until the double click is done and the program is closed.
        CZNTServices services = program.mp_Fbd->mfr_Services();
        services.mp_ParamDialogs = &paramDialogs;
        program.mp_Fbd->mf_SetServices(&services);
        dialogs.next([&](QDialog& d) {
            auto& rtc = static_cast<CZNTFuncRTCDlg&>(d);
            auto* g = rtc.findChild<QTableWidget*>(QStringLiteral("IDC_1001"));
            const QModelIndex index = g->model()->index(c.deletedLine, 1);
            // The line is clicked first, because the delete button removes the current line's row.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
            kal::testfakes::ClickControl(d, 1101);
            rtc.findChild<QAbstractButton*>(QStringLiteral("IDC_8004"))->click();
        });
        block->OnLButtonDblClk(0);
        EXPECT_EQ(block->mfpC_GetRowArray().size(), 6u);
        EXPECT_EQ(display->mfui_GetStime(), c.shownAfter);
        // Closed at the end of each case, while the local services its document points to still
        // exist.
        program.mf_Close();
    }
}

} // namespace

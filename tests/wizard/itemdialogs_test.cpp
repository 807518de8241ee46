// The parameter dialogs opened on wizard items: the time switch's rows as
// the wizard lists and edits them, and the timer dialogs' current-value
// button, which has no controller behind a wizard item.
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"

#include "appstate/zntapp.h"
#include "blocks/display/rtc.h"
#include "blocks/display/rtcdlg.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/logicdialogs.h"
#include "app/midreaders.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/services.h"
#include "platform/strings.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizservices.h"
#include "wizard/ui/itemdialogs.h"
#include "wizard/ui/wizrtcdlg.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

using kal::platform::LoadString;

// The row type and the date keep their defaults. Index 0 of the days is Sunday and index 6
// Saturday; index 0 of the weeks is the first week of the month.
CZNTrtcRowInfo Weekly(std::array<qint32, 7> days, std::array<qint32, 5> weeks, int on, int hour, int minute)
{
    CZNTrtcRowInfo row;
    row.m_nWeekDay = days;
    row.m_nWeekOfMonth = weeks;
    row.m_nOnOff = on;
    row.m_nHour = hour;
    row.m_nMinute = minute;
    return row;
}

// Row type 1 makes this a date row. The minute keeps its default, which the expected "18 : 00"
// relies on, and Dated(0, 0, 0) gives the date row without a date that ends a list.
CZNTrtcRowInfo Dated(int year, int month, int day)
{
    CZNTrtcRowInfo row;
    row.m_nRowType = 1;
    row.m_nOnOff = 1;
    row.m_nYear = year;
    row.m_nMonth = month;
    row.m_nDay = day;
    row.m_nHour = 18;
    return row;
}

// Flattens the rows in their order into the number list that an item's SetValues takes and
// GetValues returns, so that whole row lists can be compared at once.
std::vector<qint64> Values(const std::vector<CZNTrtcRowInfo>& rows)
{
    std::vector<qint64> values;
    for (const CZNTrtcRowInfo& row : rows)
        kal::display::AppendRowEntries(row, values);
    return values;
}

// A cell without an item and a cell without text both give an empty string. The dialog must hold
// the table IDC_1001.
QString Cell(QDialog& d, int line, int column)
{
    const QTableWidgetItem* item = d.findChild<QTableWidget*>(QStringLiteral("IDC_1001"))->item(line, column);
    return item ? item->text() : QString();
}

class WizItemDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The classes are registered and the services filled in before the new program is given
        // the services' address.
        RegisterModelClasses();
        RegisterLogicClasses();
        services.mp_ItemDialogs = &itemDialogs;
        services.mp_ParamDialogs = &blockDialogs;
        services.mp_SourceReader = &sourceReader; // the scratch blocks take the items' values
        services.mp_RunState = &runState;
        program = CZNTProgramFile::mfC_NewProgram(&services);
    }

    // The services point to the members above them and the program is given the services.
    // Destruction runs in reverse, so the program goes first and what it refers to goes later.
    CWizItemDialogsUi itemDialogs;
    CZNTLogicParamDialogs blockDialogs;
    kal::app::MidSourceReader sourceReader;
    CZNTRunState runState;
    CZNTServices services;
    CZNTProgram program;
    kal::testfakes::ScriptedMessages messages;
    kal::testfakes::ScriptedDialogs dialogs;
};

TEST(WizRtcRowTexts, RowsAreListedInTheWizardsWords)
{
    const std::array<qint32, 5> everyWeek{1, 1, 1, 1, 1};
    const QString days = LoadString(32876) + LoadString(32850) + LoadString(32851) + LoadString(32859)
        + LoadString(32863) + LoadString(32864) + LoadString(32866);
    struct Case {
        const char* what;
        CZNTrtcRowInfo row;
        int dateFormat;
        QString onOff, time, date, week;
    };
    // The hour is written as it is and the minute with two digits: 7 and 5 give "7 : 05". Weeks
    // {1, 0, 1, 0, 0} give "1,3," and a closing word, while all five weeks give one text of their
    // own. Seven set days are still named one by one. A date format of 0, 1 or 2 changes only the
    // order of year, month and day.
    const Case cases[] = {
        {"Sunday first, every week", Weekly({1, 1, 0, 0, 0, 0, 1}, everyWeek, 1, 7, 5), 1, "ON", "7 : 05",
         LoadString(32876) + LoadString(32850) + LoadString(32866), LoadString(32878)},
        {"every day named day by day, weeks 1 and 3", Weekly({1, 1, 1, 1, 1, 1, 1}, {1, 0, 1, 0, 0}, 0, 12, 30), 1,
         "OFF", "12 : 30", days, "1,3," + LoadString(32877)},
        {"year/month/day", Dated(2026, 3, 4), 0, "ON", "18 : 00", "2026/3/4", LoadString(32887)},
        {"day/month/year", Dated(2026, 3, 4), 1, "ON", "18 : 00", "4/3/2026", LoadString(32887)},
        {"month/day/year", Dated(2026, 3, 4), 2, "ON", "18 : 00", "3/4/2026", LoadString(32887)},
    };
    for (const Case& c : cases) {
        kal::display::ZNTRtcRowTexts texts;
        ASSERT_TRUE(kal::wizard::WizRtcRowTexts(c.row, c.dateFormat, texts)) << c.what;
        EXPECT_EQ(texts.onOff, c.onOff) << c.what;
        EXPECT_EQ(texts.time, c.time) << c.what;
        EXPECT_EQ(texts.date, c.date) << c.what;
        EXPECT_EQ(texts.week, c.week) << c.what;
    }
    kal::display::ZNTRtcRowTexts texts;
    EXPECT_FALSE(kal::wizard::WizRtcRowTexts(Dated(0, 0, 0), 1, texts)) << "a date row without a date ends the list";
}

// The dialog works on copies: Cancel leaves the item's rows and leaves it
// unset; OK replaces the rows.
TEST_F(WizItemDialogs, TimeSwitchDialogEditsCopiesOfTheItemsRows)
{
    CWizRTC item;
    item.InitNewItem(program.mp_Fbd.get());
    // The empty date stands in the middle, so that a row which is merely not listed can be told
    // from a row that is gone: the 9:00 row is hidden at first but still belongs to the item.
    const std::vector<CZNTrtcRowInfo> rows = {Weekly({0, 1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, 1, 7, 5), Dated(0, 0, 0),
                                              Weekly({0, 0, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, 0, 9, 0)};
    item.SetValues(Values(rows));
    // Setting the values must not count as an edit, or the same check after Cancel would say
    // nothing.
    ASSERT_FALSE(item.IsEdited());

    // The script is set before EditParam, which opens the dialog and returns once it is closed.
    dialogs.next([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_2031"));
        EXPECT_EQ(Cell(d, 0, 1), QStringLiteral("ON"));
        EXPECT_TRUE(Cell(d, 1, 1).isEmpty()) << "the empty date ends the list";
        EXPECT_TRUE(Cell(d, 2, 1).isEmpty());
        for (int id : {CZNTFuncRTCDlg::IDC_SUMMER_TIME, CZNTFuncRTCDlg::IDC_CUR_TIME})
            EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("IDC_%1").arg(id))->isEnabled()) << id;
        // The first row is really deleted inside the dialog, so that rows shared with the item
        // would show up as a loss after the reject.
        static_cast<CZNTFuncRTCDlg&>(d).mf_SelectLine(0);
        kal::testfakes::ClickControl(d, CZNTFuncRTCDlg::IDC_DELETE);
        d.reject();
    });
    item.EditParam(nullptr, nullptr);
    EXPECT_EQ(item.GetValues(), Values(rows));
    EXPECT_FALSE(item.IsEdited());

    // Deleting the empty date row lists the row after it.
    dialogs.next([](QDialog& d) {
        static_cast<CZNTFuncRTCDlg&>(d).mf_SelectLine(1);
        kal::testfakes::ClickControl(d, CZNTFuncRTCDlg::IDC_DELETE);
        EXPECT_EQ(Cell(d, 1, 2), QStringLiteral("9 : 00"));
        kal::testfakes::ClickControl(d, CZNTFuncRTCDlg::IDC_OK);
    });
    item.EditParam(nullptr, nullptr);
    // The first and third rows are left in their old order, and only now does the item count as
    // edited.
    EXPECT_EQ(item.GetValues(), Values({rows[0], rows[2]}));
    EXPECT_TRUE(item.IsEdited());
}

// Even while the controller is watched, a wizard item's timer dialog
// offers no change of current values.
TEST_F(WizItemDialogs, CurrentValueButtonStaysDisabled)
{
    // With monitoring off, that alone could explain a disabled button; switched on, it leaves the
    // wizard item as the reason.
    runState.mf_SetMonitoring(true);
    struct Case {
        std::unique_ptr<CWizBlockItem> item;
        int button;
    };
    // The one-shot's dialog has its button under another number, so each case brings its own.
    Case cases[] = {{std::make_unique<CWizDelay>(), 1105},
                    {std::make_unique<CWizCounter>(), 1105},
                    {std::make_unique<CWizFlicker>(), 1105},
                    {std::make_unique<CWizOneShot>(), 1111}};
    for (Case& c : cases) {
        c.item->InitNewItem(program.mp_Fbd.get());
        // A dialog that does not open would run none of the checks in the script and let the case
        // pass; this flag turns that into a failure.
        bool seen = false;
        dialogs.next([&](QDialog& d) {
            auto* button = d.findChild<QPushButton*>(QStringLiteral("IDC_%1").arg(c.button));
            ASSERT_TRUE(button) << c.item->IsA();
            seen = true;
            EXPECT_FALSE(button->isEnabled()) << c.item->IsA();
        });
        c.item->EditParam(nullptr, nullptr);
        EXPECT_TRUE(seen) << c.item->IsA();
    }
}

} // namespace

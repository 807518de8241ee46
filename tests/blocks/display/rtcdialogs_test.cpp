// The time switch as a person meets it: placed from the palette, double-
// clicked, rows made in the weekly and the date dialogs, a date picked in
// the calendar, rows deleted, written to a CSV file and read back, the
// summer-time rule edited, the program saved and opened again.
#include "common/savereopen.h"
#include "common/testservices.h"
#include "blocks/display/calendardlg.h"
#include "blocks/display/rtc.h"
#include "blocks/display/rtcdlg.h"
#include "blocks/display/rtcrowdlgs.h"
#include "blocks/display/summertimedlgs.h"
#include "blocks/logic/booldialog.h"
#include "common/scripteddialogs.h"
#include "common/userinput.h"
#include "editor/editorshell.h"
#include "model/fbdbaserect.h"
#include "model/spinrange.h"

#include "platform/codepage.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QHeaderView>
#include <QTableWidget>

namespace {

using kal::testfakes::ClickControl;
using kal::testfakes::ScriptedDialogs;

QTableWidget* grid(QDialog& d) { return d.findChild<QTableWidget*>(QStringLiteral("IDC_1001")); }

// Gives an empty text both for a cell without an item and for one with a blank item, so a check
// for emptiness does not tell the two apart.
QString cell(QDialog& d, int line, int column)
{
    const QTableWidgetItem* item = grid(d)->item(line, column);
    return item ? item->text() : QString();
}

// `line` counts from 0, so 9 is the tenth line. The click makes it the current line, the one the
// dialog's buttons and the Delete key then work on.
void clickLine(QDialog& d, int line) { kal::testfakes::ClickCell(grid(d), line, 1); }

void typeSpin(QDialog& d, int id, int value)
{
    auto* spin = kal::testfakes::ControlOfId<QSpinBox>(d, id);
    kal::testfakes::TypeOver(spin, QString::number(value));
    // Leaving the box with Tab makes it take over the typed text before the script goes on to
    // another control.
    QTest::keyClick(spin, Qt::Key_Tab);
}

// A failed ASSERT leaves only this helper, not the script that called it, so the script carries on
// with its next step.
void clickNamed(QDialog& d, const char* name)
{
    auto* b = d.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_TRUE(b) << name;
    b->click();
}

// A weekly row: Monday and Sunday in weeks 1 and 5 at 7:05.
void mondayAndSundayWeeksOneAndFive(QDialog& w)
{
    ClickControl(w, 8018);
    ClickControl(w, 8024);
    // The every-week box starts ticked and this click clears it, so that single weeks can count.
    // Cleared with no week chosen, the dialog refuses OK, as RowDialogChecks shows.
    ClickControl(w, CZNTWeekDlg::IDC_EVERY_WEEK);
    ClickControl(w, 8201);
    ClickControl(w, 8205);
    typeSpin(w, CZNTWeekDlg::IDC_HOUR, 7);
    typeSpin(w, CZNTWeekDlg::IDC_MINUTE, 5);
    clickNamed(w, "IDOK");
}

// Adds to the editor fixture a way to put a time switch on the sheet as a user would. The tests
// then open its dialog by double click, or build the dialog directly on the block.
class TimeSwitchDialogs : public EditorShell {
protected:
    // The click returns no block, so the new one is looked up in the program's block map. The
    // first time switch found is returned, which is the right one as long as the test places just
    // one; null means that nothing was placed.
    CZNTFuncRTC* place()
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        arm(20310);
        click({base.left + 120, base.top + 80});
        for (const auto& entry : *fbd()->mf_GetBlockItemsMap())
            if (auto* rtc = dynamic_cast<CZNTFuncRTC*>(entry.value))
                return rtc;
        return nullptr;
    }
};

// The script of the export or import file dialog: picks `path`, or cancels
// when it is empty. The dialog is closed as OK without its own checks (an
// existing export file would ask before it is replaced).
ScriptedDialogs::Script answerFile(const QString& path)
{
    // The path is captured by value because the script runs later, when the file dialog opens and
    // the caller's string may be gone.
    return [path](QDialog& d) {
        auto* files = qobject_cast<QFileDialog*>(&d);
        ASSERT_TRUE(files) << "a file dialog opens";
        if (path.isEmpty())
            return files->reject();
        files->selectFile(path);
        // Called through the QDialog reference because QFileDialog declares its own done() as
        // protected.
        d.done(QDialog::Accepted);
    };
}

TEST_F(TimeSwitchDialogs, RowsAreMadeInTheRowDialogsDeletedAndKeptThroughSaving)
{
    CZNTFuncRTC* block = place();
    ASSERT_TRUE(block);
    ScriptedDialogs dialogs;
    // Scripts are used up in the order in which dialogs open. This one belongs to the row list and
    // is still running while the scripts queued below it answer the dialogs it opens.
    dialogs.next([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_2031"));
        ClickControl(d, CZNTFuncRTCDlg::IDC_OPEN_NEW);
        EXPECT_EQ(cell(d, 0, 0), QStringLiteral("1"));
        EXPECT_EQ(cell(d, 0, 2), QStringLiteral("7 : 05"));
        EXPECT_EQ(cell(d, 0, 3), QStringLiteral("ПОН ВСКР "));
        EXPECT_EQ(cell(d, 0, 4), QStringLiteral("1,5 НЕДЕЛЯ(ЛИ)"));
        // Line 10 of a block with one row makes row 2.
        clickLine(d, 9);
        ClickControl(d, CZNTFuncRTCDlg::IDC_OPEN_NEW);
        EXPECT_EQ(cell(d, 1, 0), QStringLiteral("2"));
        EXPECT_EQ(cell(d, 1, 4), QStringLiteral("ДАТА"));
        EXPECT_TRUE(cell(d, 9, 1).isEmpty());
        // A middle row goes: the later rows move up one line.
        clickLine(d, 9);
        ClickControl(d, CZNTFuncRTCDlg::IDC_OPEN_NEW);
        clickLine(d, 1);
        QTest::keyClick(grid(d), Qt::Key_Delete);
        // The date row on the second line is gone, and the daily row made third has taken both its
        // line and its number.
        EXPECT_EQ(cell(d, 1, 0), QStringLiteral("2"));
        EXPECT_EQ(cell(d, 1, 3), QStringLiteral("ЕЖЕДНЕВНО"));
        EXPECT_TRUE(cell(d, 2, 1).isEmpty());
        ClickControl(d, CZNTFuncRTCDlg::IDC_OK);
    });
    dialogs.next(mondayAndSundayWeeksOneAndFive);
    // The weekly dialog hands over to the date dialog; the calendar gives the date.
    dialogs.next([](QDialog& w) { ClickControl(w, CZNTWeekDlg::IDC_BY_DATE); });
    dialogs.next([](QDialog& t) {
        EXPECT_EQ(t.objectName(), QStringLiteral("IDD_2034"));
        // The calendar opens and closes inside this click, so its script, queued after this one,
        // has finished before OK is pressed.
        ClickControl(t, CZNTTimeDataDlg::IDC_CALENDAR);
        ClickControl(t, CZNTTimeDataDlg::IDC_OK);
    });
    dialogs.next([](QDialog& c) {
        // The last day the calendar accepts, since 2054 is refused.
        c.findChild<QCalendarWidget*>()->setSelectedDate(QDate(2053, 12, 31));
        clickNamed(c, "IDOK");
    });
    dialogs.next([](QDialog& w) {
        ClickControl(w, CZNTWeekDlg::IDC_EVERY_DAY);
        clickNamed(w, "IDOK");
    });
    doubleClick(block);
    // Three rows were made and one was deleted. The block receives the rest only when the list is
    // closed with OK.
    ASSERT_EQ(block->mfi_GetRowCount(), 2);
    // Entry 0 is Sunday and entry 1 Monday.
    EXPECT_EQ(block->mfpC_GetRowArray()[0]->m_nWeekDay, (std::array<qint32, 7>{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(block->mfpC_GetRowArray()[1]->m_nWeekDay, (std::array<qint32, 7>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(block->mfC_GetParamInfo().size(), 2);

    // Saved and opened again, the grid lists the rows afresh.
    const QString path = home.path() + "/rtc.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    // The earlier pointer belongs to the program that was closed, so the block has to be looked up
    // again in the reopened one.
    CZNTFuncRTC* reopened = nullptr;
    for (const auto& entry : *fbd()->mf_GetBlockItemsMap())
        if (auto* rtc = dynamic_cast<CZNTFuncRTC*>(entry.value))
            reopened = rtc;
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->mfi_GetRowCount(), 2);
    dialogs.next([](QDialog& d) {
        // The same row reads a little differently from when it was made: Sunday now comes first,
        // and a comma stands before the word for weeks. A change to either way of building the
        // texts has to keep both expectations in mind.
        EXPECT_EQ(cell(d, 0, 3), QStringLiteral("ВСКР ПОН "));
        EXPECT_EQ(cell(d, 0, 4), QStringLiteral("1,5,НЕДЕЛЯ(ЛИ)"));
        clickNamed(d, "IDCANCEL");
    });
    reopened->OnLButtonDblClk(0);
    // Proves that the list did open; otherwise the checks inside the script could have been
    // skipped without a failure.
    EXPECT_EQ(dialogs.opened.back(), QStringLiteral("IDD_2031"));
}

// The row list is a grid of 50 lines and 5 columns without heading line or
// row labels: number, action, time, days or date, weeks.
TEST_F(TimeSwitchDialogs, TheRowListHasFiftyLinesOfFiveColumnsAndNoHeadings)
{
    CZNTFuncRTC* block = place();
    ASSERT_TRUE(block);
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        QTableWidget* g = grid(d);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->rowCount(), 50);
        EXPECT_EQ(g->columnCount(), 5);
        EXPECT_FALSE(g->horizontalHeader()->isVisible());
        EXPECT_FALSE(g->verticalHeader()->isVisible());
        // A script may also be queued from within a running one, provided this happens before the
        // click that opens its dialog.
        dialogs.next(mondayAndSundayWeeksOneAndFive);
        clickNamed(d, "IDC_8181");
        const QStringList line = {g->item(0, 0)->text(), g->item(0, 1)->text(), g->item(0, 2)->text()};
        EXPECT_EQ(line, QStringList({"1", "ON", "7 : 05"}));
        clickNamed(d, "IDCANCEL");
    });
    doubleClick(block);
    // The names are listed in the order of opening: the row list first, then the weekly dialog on
    // top of it.
    EXPECT_EQ(dialogs.opened, QStringList({"IDD_2031", "IDD_2005"}));
}

TEST_F(TimeSwitchDialogs, ExportImportAndTheirRefusals)
{
    CZNTFuncRTC* block = place();
    ASSERT_TRUE(block);
    const QString csv = home.path() + "/rows.csv";
    QFile other(home.path() + "/X.Csv");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("ON,7:05,ПОН,ЕЖЕНЕДЕЛЬНО,\r\n");
    other.close();
    QFile heading(home.path() + "/heading.csv");
    ASSERT_TRUE(heading.open(QIODevice::WriteOnly));
    heading.write(kal::platform::toCp1251(QStringLiteral("Вкл,Время,Дни,Недели,\r\nOFF,23:59,ВСКР,1 2 НЕДЕЛЯ(ЛИ),")));
    heading.close();
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        ClickControl(d, CZNTFuncRTCDlg::IDC_OPEN_NEW);
        ClickControl(d, CZNTFuncRTCDlg::IDC_EXPORT);
        // A successful export also ends with a message, so the list of messages is not empty after
        // it.
        EXPECT_EQ(messages.ids().back(), 62003u);
        QTest::keyClick(grid(d), Qt::Key_Delete);
        EXPECT_TRUE(cell(d, 0, 1).isEmpty());
        ClickControl(d, CZNTFuncRTCDlg::IDC_IMPORT);
        // The row returns with the texts it had before the export, although the file separates the
        // weeks with a blank.
        EXPECT_EQ(cell(d, 0, 4), QStringLiteral("1,5 НЕДЕЛЯ(ЛИ)"));
        EXPECT_EQ(cell(d, 0, 3), QStringLiteral("ПОН ВСКР "));
        // Messages add up over the test, so they are cleared before each step whose exact list is
        // compared.
        messages.clear();
        ClickControl(d, CZNTFuncRTCDlg::IDC_IMPORT); // X.Csv, then nothing chosen
        // The refusal differs from the 62000 given for a bad line, so it concerns the file as a
        // whole. The file dialog then opens again within the same click, which is why this one
        // import uses two scripts.
        EXPECT_EQ(messages.ids(), QList<unsigned>{61998});
        messages.clear();
        clickLine(d, 5);
        ClickControl(d, CZNTFuncRTCDlg::IDC_IMPORT); // the heading is refused, the row read
        EXPECT_EQ(messages.ids(), QList<unsigned>{62000});
        // The current line was the sixth, yet the row goes to the first free line. The refused
        // heading takes up neither a line nor a number.
        EXPECT_EQ(cell(d, 1, 0), QStringLiteral("2"));
        EXPECT_EQ(cell(d, 1, 3), QStringLiteral("ВСКР "));
        ClickControl(d, CZNTFuncRTCDlg::IDC_OK);
    });
    dialogs.next(mondayAndSundayWeeksOneAndFive);
    // Five answers for four clicks: export to rows.csv, import from it, X.Csv and the cancel that
    // follows within one import, then heading.csv. Changing the order of clicks above means
    // changing this list too.
    for (const QString& path : {csv, csv, home.path() + "/X.Csv", QString(), home.path() + "/heading.csv"})
        dialogs.next(answerFile(path));
    doubleClick(block);
    ASSERT_EQ(block->mfi_GetRowCount(), 2);
    EXPECT_EQ(block->mfpC_GetRowArray()[1]->m_nWeekOfMonth, (std::array<qint32, 5>{1, 1, 0, 0, 0}));
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file's texts are not the grid's: the time loses its blanks, and the weeks are separated
    // by a blank because a comma would start a new field.
    EXPECT_EQ(kal::platform::fromCp1251(written.readAll()), QStringLiteral("ON,7:05,ПОН ВСКР ,1 5 НЕДЕЛЯ(ЛИ),\r\n"));

    // The constructor's argument chooses between import (true) and export (false). The dialogs are
    // only built here, not shown, to read their labels.
    CZNTImpExpSelectDlg open(true), save(false);
    EXPECT_EQ(open.labelText(QFileDialog::Accept), QStringLiteral("Импорт"));
    EXPECT_EQ(save.labelText(QFileDialog::Accept), QStringLiteral("Экспорт"));
    EXPECT_EQ(open.nameFilters().front(), QStringLiteral("Time Switch Setting (*.csv)"));
}

TEST_F(TimeSwitchDialogs, AnImportStopsAtTheLastLineOfTheGrid)
{
    CZNTFuncRTC* block = place();
    ASSERT_TRUE(block);
    const QString path = home.path() + "/long.csv";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 60; ++i) {
        // Gives each line its own time in steps of ten minutes, from 0:00 to 9:50, so a grid line
        // can be traced to its file line. Line index 49 gives 49 / 6 = 8 hours and 49 % 6 * 10 =
        // 10 minutes.
        const QString time = QStringLiteral("%1:%2").arg(i / 6).arg(i % 6 * 10, 2, 10, QLatin1Char('0'));
        file.write(kal::platform::toCp1251(QStringLiteral("ON,") + time + QStringLiteral(",ПОН,ЕЖЕНЕДЕЛЬНО,\r\n")));
    }
    file.close();
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        ClickControl(d, CZNTFuncRTCDlg::IDC_IMPORT);
        EXPECT_EQ(cell(d, 49, 0), QStringLiteral("50"));
        EXPECT_EQ(cell(d, 49, 2), QStringLiteral("8 : 10"));
        ClickControl(d, CZNTFuncRTCDlg::IDC_OK);
    });
    dialogs.next(answerFile(path));
    doubleClick(block);
    // The ten lines beyond the fiftieth are left out without any message.
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(block->mfi_GetRowCount(), 50);
}

TEST_F(TimeSwitchDialogs, KeysWorkTheGridLines)
{
    CZNTFuncRTC* block = place();
    ASSERT_TRUE(block);
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        grid(d)->setFocus();
        // Enter edits the current line: on an empty one it makes a row.
        QTest::keyClick(grid(d), Qt::Key_Return);
        EXPECT_EQ(cell(d, 0, 2), QStringLiteral("7 : 05"));
        QTest::keyClick(grid(d), Qt::Key_Down);
        // Key_Enter is the key of the number pad and Key_Return the main one; both have to edit
        // the current line.
        QTest::keyClick(grid(d), Qt::Key_Enter);
        EXPECT_EQ(cell(d, 1, 3), QStringLiteral("ЕЖЕДНЕВНО"));
        QTest::keyClick(grid(d), Qt::Key_Up);
        QTest::keyClick(grid(d), Qt::Key_Delete);
        // Deleting the first row moves the daily row up from the second line, which is then empty.
        EXPECT_EQ(cell(d, 0, 3), QStringLiteral("ЕЖЕДНЕВНО"));
        EXPECT_TRUE(cell(d, 1, 0).isEmpty());
        ClickControl(d, CZNTFuncRTCDlg::IDC_OK);
    });
    dialogs.next(mondayAndSundayWeeksOneAndFive);
    dialogs.next([](QDialog& w) {
        ClickControl(w, CZNTWeekDlg::IDC_EVERY_DAY);
        clickNamed(w, "IDOK");
    });
    doubleClick(block);
    ASSERT_EQ(block->mfi_GetRowCount(), 1);
    EXPECT_EQ(block->mfpC_GetRowArray()[0]->m_nWeekDay, (std::array<qint32, 7>{1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(TimeSwitchDialogs, ARunningOrProtectedProgramOnlyShowsItsRowsAndTheFirstSeriesHasNoMaintenance)
{
    CZNTFuncRTC* block = place();
    ASSERT_TRUE(block);
    const auto named = [](QDialog& d, int id) { return d.findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id)); };
    using D = CZNTFuncRTCDlg;
    const int editing[] = {D::IDC_OPEN_NEW, D::IDC_DELETE, D::IDC_EXPORT, D::IDC_IMPORT, D::IDC_SUMMER_TIME, D::IDC_MAINTE};
    {
        // A new dialog is built for each state of the program, in its own scope, so that no
        // enabled or hidden control is carried over from the state before.
        D dialog(block);
        for (int id : editing)
            EXPECT_TRUE(named(dialog, id)->isEnabled()) << id;
        EXPECT_FALSE(named(dialog, D::IDC_CUR_TIME)->isEnabled());
        // The dialog is never shown here, so isVisible() would be false for each of its controls;
        // isHidden() tells whether the control itself was hidden.
        EXPECT_FALSE(named(dialog, D::IDC_MAINTE)->isHidden());
    }
    RunStateOf(shell).mf_SetSimulating(1);
    {
        D dialog(block);
        for (int id : editing)
            EXPECT_FALSE(named(dialog, id)->isEnabled()) << id;
        // The controller's clock is set from here while the program runs.
        EXPECT_TRUE(named(dialog, D::IDC_CUR_TIME)->isEnabled());
    }
    RunStateOf(shell).mf_SetSimulating(0);
    block->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
    {
        D dialog(block);
        // Shown without running its own event loop, so the test can press OK and then see from
        // isVisible() that the refusal left the dialog open.
        dialog.show();
        ClickControl(dialog, D::IDC_OK);
        EXPECT_EQ(messages.ids(), QList<unsigned>{13347});
        EXPECT_TRUE(dialog.isVisible());
    }
    block->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 0;
    // Target 0 stands for the first series, whose dialog hides the maintenance button. The target
    // is set back to 3 at the end of the test.
    fbd()->mf_SetTargetPLC(0);
    {
        D dialog(block);
        EXPECT_TRUE(named(dialog, D::IDC_MAINTE)->isHidden());
    }
    fbd()->mf_SetTargetPLC(3);
}

TEST_F(TimeSwitchDialogs, RowDialogChecks)
{
    CZNTFuncRTC* block = place();
    ASSERT_TRUE(block);
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        // The first click opens the weekly dialog, which its script cancels. The second opens it
        // again, and that script goes on to the date dialog.
        ClickControl(d, CZNTFuncRTCDlg::IDC_OPEN_NEW);
        ClickControl(d, CZNTFuncRTCDlg::IDC_OPEN_NEW);
        clickNamed(d, "IDCANCEL");
    });
    dialogs.next([&](QDialog& w) {
        clickNamed(w, "IDOK");
        // Without any day chosen, OK is refused and the dialog stays open for the steps that
        // follow.
        EXPECT_EQ(messages.ids(), QList<unsigned>{13167});
        for (int id : CZNTWeekDlg::kDayIds)
            ClickControl(w, id);
        auto* every = w.findChild<QCheckBox*>(QStringLiteral("IDC_8266"));
        // Ticking the days one by one ends with the every-day box ticked by the dialog itself and
        // the single days locked.
        EXPECT_TRUE(every->isChecked());
        EXPECT_FALSE(w.findChild<QCheckBox*>(QStringLiteral("IDC_8018"))->isEnabled());
        ClickControl(w, CZNTWeekDlg::IDC_EVERY_WEEK);
        messages.clear();
        clickNamed(w, "IDOK");
        // The days are now complete, so what is refused here is a row without any week.
        EXPECT_EQ(messages.ids(), QList<unsigned>{13225});
        clickNamed(w, "IDCANCEL");
    });
    dialogs.next([&](QDialog& w) { ClickControl(w, CZNTWeekDlg::IDC_BY_DATE); });
    dialogs.next([&](QDialog& t) {
        ClickControl(t, CZNTTimeDataDlg::IDC_MODE_YEAR);
        auto* month = t.findChild<QComboBox*>(QStringLiteral("IDC_8287"));
        EXPECT_FALSE(month->isEditable());
        struct Case {
            int month, day;
            unsigned refusal;
        };
        // The accepted case has to come last, because its OK closes the dialog. 29 February passes
        // since a yearly row names no year; February and April have different refusals for a day
        // too many.
        for (const Case& c : {Case{2, 30, 33044}, Case{4, 31, 33045}, Case{2, 29, 0}}) {
            messages.clear();
            month->setCurrentIndex(c.month - 1);
            typeSpin(t, CZNTTimeDataDlg::IDC_YEAR_DAY, c.day);
            ClickControl(t, CZNTTimeDataDlg::IDC_OK);
            EXPECT_EQ(messages.ids(), c.refusal ? QList<unsigned>{c.refusal} : QList<unsigned>{}) << c.day;
        }
    });
    doubleClick(block);
    // The date row was accepted in its own dialog but is lost, because the list was left with
    // Cancel.
    EXPECT_EQ(block->mfi_GetRowCount(), 0);
}

TEST_F(TimeSwitchDialogs, TheCalendarTakesOnlyItsYears)
{
    CZNTFuncRTC* block = place();
    ScriptedDialogs dialogs;
    CZNTFuncRTCDlg owner(block);
    CZNTTimeDataDlg rowDialog(&owner);
    rowDialog.mi_Year = 2010, rowDialog.mi_Month = 6, rowDialog.mi_Day = 15;
    // One year on either side of both limits: 1997 and 2054 are refused, 1998 and 2053 are taken.
    for (int year : {1997, 1998, 2053, 2054}) {
        messages.clear();
        CZNTCalendarDlg calendar(&rowDialog);
        // Holds on each pass, also after 1998 was taken: accepting the calendar does not by itself
        // change the row dialog's date.
        EXPECT_EQ(calendar.mfp_Calendar()->selectedDate(), QDate(2010, 6, 15));
        calendar.mfp_Calendar()->setSelectedDate(QDate(year, 3, 1));
        calendar.accept();
        const bool taken = year == 1998 || year == 2053;
        // A new QDialog has the result Rejected, so a refused accept() is seen by the result
        // staying as it was.
        EXPECT_EQ(calendar.result() == QDialog::Accepted, taken) << year;
        EXPECT_EQ(messages.ids(), taken ? QList<unsigned>{} : QList<unsigned>{13140}) << year;
    }
    dialogs.next([](QDialog& c) {
        c.findChild<QCalendarWidget*>()->setSelectedDate(QDate(2020, 1, 1));
        clickNamed(c, "IDCANCEL");
    });
    rowDialog.OnButtonCalendar();
    // The calendar was cancelled after 2020 had been picked, so the row dialog keeps its date.
    EXPECT_EQ(rowDialog.mi_Year, 2010);
}

TEST_F(TimeSwitchDialogs, TheMemoryCheckCountsFourBytesAPerAddedRow)
{
    CZNTFuncRTC* block = place();
    ScriptedCodeSize codeSize;
    // From 97 to 100 there is room for three bytes, one fewer than the four a row takes, so a
    // single added row is enough to be refused.
    codeSize.size = [](CZNTDoc&) { return ZNTCodeSize{100, 97, 0}; };
    TestServices withCodeSize({block->mfpC_GetDocument()});
    // The services keep only a pointer. The fake is declared before them and so outlives them.
    withCodeSize.services.mp_CodeSize = &codeSize;
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        ClickControl(d, CZNTFuncRTCDlg::IDC_OPEN_NEW);
        ClickControl(d, CZNTFuncRTCDlg::IDC_OK);
        EXPECT_EQ(messages.ids().back(), 13325u);
        // The refusal leaves the list open with its row, and the Cancel that follows drops it.
        EXPECT_TRUE(d.isVisible());
        clickNamed(d, "IDCANCEL");
    });
    dialogs.next(mondayAndSundayWeeksOneAndFive);
    doubleClick(block);
    EXPECT_EQ(block->mfi_GetRowCount(), 0);
}

TEST_F(TimeSwitchDialogs, TheSchematicTwinEditsTheDiagramBlock)
{
    CZNTFuncRTC* block = place();
    ASSERT_TRUE(block);
    // The block's twin as the schematic keeps it.
    CZNTDoc* hmi = fbd()->mfpC_GetPartnerDoc();
    // The twin takes the device number, id and contents of the diagram's block but is created for
    // the partner document. Once added there it is left to that document; the test does not delete
    // it.
    auto* twin = new CZNTFuncRTC(QPoint(40, 40), block->mfui_GetDeviceNo(), hmi);
    twin->mf_SetId(block->mfi_GetId());
    twin->mf_Copy(block);
    ASSERT_TRUE(hmi->mf_AddBlockItem(block->mfi_GetId(), twin));
    EXPECT_EQ(twin->mfi_GetNoOfPins(), 0);
    ScriptedDialogs dialogs;
    dialogs.next([](QDialog& d) {
        ClickControl(d, CZNTFuncRTCDlg::IDC_OPEN_NEW);
        ClickControl(d, CZNTFuncRTCDlg::IDC_OK);
    });
    dialogs.next(mondayAndSundayWeeksOneAndFive);
    twin->OnLButtonDblClk(0);
    // The rows made in the dialog opened from the twin have to arrive in the diagram's block,
    // together with their parameter entry.
    EXPECT_EQ(block->mfi_GetRowCount(), 1);
    EXPECT_EQ(block->mfC_GetParamInfo().size(), 1);
}

// ---------------------------------------------------------------- summer time

TEST_F(TimeSwitchDialogs, SummerTimeFromTheDialogMarksTheProgram)
{
    CZNTFuncRTC* block = place();
    // Placing the block has already changed the program, so the mark is cleared to make sure that
    // the summer-time dialog sets it again.
    fbd()->SetModifiedFlag(false);
    ScriptedDialogs dialogs;
    dialogs.next([](QDialog& d) {
        ClickControl(d, CZNTFuncRTCDlg::IDC_SUMMER_TIME);
        // The list itself is cancelled, yet the rule stays: OK in the summer-time dialog stores it
        // in the program without waiting for the list.
        clickNamed(d, "IDCANCEL");
    });
    dialogs.next([](QDialog& s) {
        EXPECT_EQ(s.objectName(), QStringLiteral("IDD_1531"));
        ClickControl(s, CZNTSummerTimeDlgBase::IDC_UK);
        clickNamed(s, "IDOK");
    });
    doubleClick(block);
    EXPECT_EQ(fbd()->mfpC_GetSummerTime()->mi_Rule, 1);
    EXPECT_TRUE(fbd()->IsModified());
}

TEST(SummerTimeDialogs, WhatEachSeriesStores)
{
    CZNTSummerTime rule; // enabled, EU, 30 March .. 26 October, 60 minutes, 02:00
    {
        // Second series: a preset changes only enabled and the code.
        CZNTrtcSummerTimeRk2Dlg d(rule);
        d.show();
        d.findChild<QSpinBox*>(QStringLiteral("IDC_8103"))->setValue(90);
        d.findChild<QRadioButton*>(QStringLiteral("IDC_8073"))->click();
        d.accept();
        // mf_ApplyTo writes only what the dialog stores, so the target starts as a copy of the
        // rule and shows which fields were left alone. Here the 90 minutes entered before the
        // preset was chosen do not arrive.
        CZNTSummerTime out = rule;
        d.mf_ApplyTo(out);
        EXPECT_EQ(out.mi_Rule, 1);
        EXPECT_EQ(out.mi_Adjustment, 60);
    }
    {
        // First series: a Sunday rule shows as fixed dates, stores as code 0,
        // the hour stays.
        CZNTSummerTime sundays = rule;
        // With code 4 the start day counts Sundays, so 2 is the second Sunday of the month. The
        // first series has no such rule and shows the same 2 as a day of the month.
        sundays.mi_Rule = 4, sundays.mi_StartDay = 2, sundays.mi_ChangeHour = 3;
        CZNTrtcSummerTimeDlg d(sundays);
        d.show();
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("IDC_8027"))->isChecked());
        EXPECT_EQ(d.findChild<QSpinBox*>(QStringLiteral("IDC_8166"))->value(), 2);
        auto* month = d.findChild<QSpinBox*>(QStringLiteral("IDC_8096"));
        auto* day = d.findChild<kal::model::CZNTNumberBox*>(QStringLiteral("IDC_8166"));
        // The day goes in before the month on purpose: switching to February then lowers the upper
        // limit to 28 and pulls the 30 already entered down with it.
        day->setValue(30);
        month->setValue(2);
        EXPECT_EQ(day->value(), 28);
        EXPECT_EQ(day->mfi_High(), 28);
        d.accept();
        CZNTSummerTime out = sundays;
        d.mf_ApplyTo(out);
        EXPECT_EQ(out.mi_Rule, 0);
        EXPECT_EQ(out.mi_StartMonth, 2);
        EXPECT_EQ(out.mi_StartDay, 28);
        EXPECT_EQ(out.mi_ChangeHour, 3);
    }
    {
        // Second series: Sunday lists from the stored numbers.
        CZNTSummerTime sundays = rule;
        sundays.mi_Rule = 4, sundays.mi_StartDay = 2;
        CZNTrtcSummerTimeRk2Dlg d4(sundays);
        EXPECT_EQ(d4.findChild<QComboBox*>(QStringLiteral("IDC_8488"))->currentText(), QStringLiteral("2nd"));
        CZNTrtcSummerTimeRk2Dlg d0(rule);
        d0.show();
        // The stored 30 is a day of the month and no Sunday number, so the list falls back to
        // "Last", which is stored as 5 once the Sunday rule is chosen.
        EXPECT_EQ(d0.findChild<QComboBox*>(QStringLiteral("IDC_8488"))->currentText(), QStringLiteral("Last"));
        d0.findChild<QRadioButton*>(QStringLiteral("IDC_8586"))->click();
        d0.accept();
        CZNTSummerTime out = rule;
        d0.mf_ApplyTo(out);
        EXPECT_EQ(out.mi_Rule, 4);
        EXPECT_EQ(out.mi_StartDay, 5);
    }
}

TEST(SummerTimeRules, Equivalence)
{
    CZNTSummerTime a, b;
    a.mi_Enabled = b.mi_Enabled = 0;
    // While both rules are switched off, their codes and days may differ without making them
    // unequal.
    b.mi_Rule = 0, b.mi_StartDay = 1;
    EXPECT_TRUE(a.mfb_IsEquivalent(b));
    a.mi_Enabled = b.mi_Enabled = 1;
    // With the same preset code the dates do not count: the start days are still 30 and 1.
    a.mi_Rule = b.mi_Rule = 1;
    EXPECT_TRUE(a.mfb_IsEquivalent(b));
    // Code 0 means fixed dates, so the same difference in start day now matters.
    a.mi_Rule = b.mi_Rule = 0;
    EXPECT_FALSE(a.mfb_IsEquivalent(b));
    b.mi_StartDay = a.mi_StartDay;
    a.mi_Rule = b.mi_Rule = 4;
    // The start days are equal again, so only the hour differs, 2 against 0, and that alone makes
    // two Sunday rules unequal.
    b.mi_ChangeHour = 0;
    EXPECT_FALSE(a.mfb_IsEquivalent(b));
}

} // namespace

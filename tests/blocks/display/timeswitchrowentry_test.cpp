// Making and changing one time-switch row through the weekly and the date
// row dialogs, reached from the time-switch dialog's grid.
#include "timeswitchrows.h"

#include "blocks/display/rtcdlg.h"
#include "blocks/display/rtcrowdlgs.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"
#include "model/spinrange.h"
#include "common/userinput.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using kal::testfakes::ClickControl;
using kal::testfakes::ControlOfId;
using kal::testfakes::Press;
using kal::testfakes::ScriptedDialogs;
using kal::testfakes::ScriptedMessages;

// Fills in the weekly and date row dialogs as a user would and checks the row and the grid line
// that come out of them. openLine selects a line and clicks the open button; the callbacks queued
// in m_dialogs then answer the row dialogs, one callback for each dialog in the order they open.
// Checks inside a callback see the row dialog, and those after openLine see the stored result. The
// date tests rely on two stored marks: year 2054 for a repeating date, and month 0 for every
// month.
constexpr int kRowEntryMon = 8018, kRowEntryTue = 8019, kRowEntryWed = 8020, kRowEntryThu = 8022,
              kRowEntryFri = 8021, kRowEntrySat = 8023, kRowEntrySun = 8024;
// Runs from Monday to Sunday, unlike m_nWeekDay, which starts at Sunday. The ids of Thursday and
// Friday are not in numeric order, so they cannot be computed from Monday's. In the date dialog id
// 8018 is the day box of the monthly mode.
constexpr int kRowEntryDays[7] = {kRowEntryMon, kRowEntryTue, kRowEntryWed, kRowEntryThu,
                                  kRowEntryFri, kRowEntrySat, kRowEntrySun};

// A control that is not found reads as unchecked instead of being dereferenced.
bool RowEntryChecked(QDialog& d, int id)
{
    auto* b = ControlOfId<QAbstractButton>(d, id);
    return b && b->isChecked();
}

bool RowEntryEnabled(QDialog& d, int id)
{
    auto* w = ControlOfId<QWidget>(d, id);
    return w && w->isEnabled();
}

// Replaces the spin box's number by typed keys. The old text is selected first so that the keys
// overwrite it, and interpretText then turns the text into the box's value without waiting for the
// focus to leave.
void RowEntryTypeNumber(QDialog& d, int id, int value)
{
    auto* spin = ControlOfId<QSpinBox>(d, id);
    ASSERT_TRUE(spin);
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    spin->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(value));
    spin->interpretText();
}

// Opens the month box's list and clicks the month's entry.
void RowEntryPickMonth(QDialog& d, const QString& name)
{
    auto* combo = ControlOfId<QComboBox>(d, CZNTTimeDataDlg::IDC_MONTH);
    ASSERT_TRUE(combo);
    const int index = combo->findText(name);
    // findText gives -1 for an unknown name, so this stops before the list is opened.
    ASSERT_GE(index, 0) << name.toStdString();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QRect rect = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(combo->currentText(), name);
}

// Makes a date row that switches on at 9:30; the order is day, month, year. (12, 0, 2054) is day
// 12 of every month, (3, 7, 2054) is 3 July of every year, and (15, 1, 2008) is that single date.
CZNTrtcRowInfo RowEntryDateRow(int day, int month, int year)
{
    CZNTrtcRowInfo r;
    r.m_nRowType = 1;
    r.m_nOnOff = 1;
    r.m_nHour = 9;
    r.m_nMinute = 30;
    r.m_nDay = day;
    r.m_nMonth = month;
    r.m_nYear = year;
    r.m_nWeekOfMonth.fill(0);
    return r;
}

// Builds the dialog straight from rows, without a program or a block, so results are read from the
// dialog's own row array and cells.
class TimeSwitchRowEntry : public ::testing::Test {
protected:
    std::unique_ptr<CZNTFuncRTCDlg> dialog(const std::vector<CZNTrtcRowInfo>& rows = {})
    {
        auto dlg = std::make_unique<CZNTFuncRTCDlg>(OwnedRows(rows), 0, QByteArray(), 0, 0, 0);
        dlg->show();
        return dlg;
    }
    // Queue the callbacks before calling this: the click returns only after the row dialogs it
    // opened are finished.
    void openLine(CZNTFuncRTCDlg& dlg, int line)
    {
        dlg.mf_SelectLine(line);
        auto* open = dlg.findChild<QPushButton*>(QStringLiteral("IDC_8181"));
        ASSERT_TRUE(open);
        QTest::mouseClick(open, Qt::LeftButton);
    }
    // Day and month carry no leading zero, so the fifth of March 2024 reads 5.3.2024, the form the
    // date box shows.
    static QString today()
    {
        const QDate d = QDate::currentDate();
        return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
    }

    ScriptedDialogs m_dialogs;
    ScriptedMessages m_messages;
};

TEST_F(TimeSwitchRowEntry, NewWeeklyRowIsCheckedAndWrittenToTheNextLine)
{
    auto dlg = dialog();
    m_dialogs.next([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Установка реле времени в течение недели"));
        // A new row: every week with its boxes set and locked, no day, 00:00, on.
        EXPECT_TRUE(RowEntryChecked(d, 8200));
        for (int w = 0; w < 5; ++w) {
            EXPECT_TRUE(RowEntryChecked(d, 8201 + w)) << w;
            EXPECT_FALSE(RowEntryEnabled(d, 8201 + w)) << w;
        }
        EXPECT_FALSE(RowEntryChecked(d, 8266));
        for (int id : kRowEntryDays) {
            EXPECT_FALSE(RowEntryChecked(d, id)) << id;
            EXPECT_TRUE(RowEntryEnabled(d, id)) << id;
        }
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8010)->value(), 0);
        EXPECT_EQ(ControlOfId<kal::model::CZNTNumberBox>(d, 8010)->mfi_High(), 23);
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8011)->value(), 0);
        EXPECT_EQ(ControlOfId<kal::model::CZNTNumberBox>(d, 8011)->mfi_High(), 59);
        EXPECT_TRUE(RowEntryChecked(d, 8014));

        // OK without a day is refused with 13167; once days are set, OK without a week is refused
        // with 13225. The dialog stays open both times.
        Press(d, "IDOK");
        EXPECT_EQ(m_messages.ids(), QList<unsigned>{13167});
        EXPECT_TRUE(d.isVisible());
        ClickControl(d, kRowEntrySun);
        ClickControl(d, kRowEntryMon);
        ClickControl(d, 8200); // every week off: weeks cleared and free
        for (int w = 0; w < 5; ++w) {
            EXPECT_FALSE(RowEntryChecked(d, 8201 + w)) << w;
            EXPECT_TRUE(RowEntryEnabled(d, 8201 + w)) << w;
        }
        // Emptied so that the next check sees only the message of the second refusal.
        m_messages.clear();
        Press(d, "IDOK");
        EXPECT_EQ(m_messages.ids(), QList<unsigned>{13225});
        EXPECT_TRUE(d.isVisible());
        // A refused OK must not have touched the row array or the grid.
        EXPECT_TRUE(dlg->mfpC_GetRowArray().empty());
        EXPECT_EQ(dlg->mfC_CellText(0, 1), QString());
        // Boxes 8205 and 8201 are the fifth and the first week, giving {1, 0, 0, 0, 1} in the
        // stored row.
        ClickControl(d, 8205);
        ClickControl(d, 8201);
        RowEntryTypeNumber(d, 8010, 7);
        RowEntryTypeNumber(d, 8011, 5);
        // Chooses off in place of the initial on, which the row stores as 0 and the grid shows as
        // OFF.
        ClickControl(d, 8165);
        Press(d, "IDOK");
    });
    openLine(*dlg, 9); // a line below the rows: the row goes right after them
    ASSERT_EQ(m_dialogs.opened, QStringList{QStringLiteral("IDD_2005")});
    ASSERT_EQ(dlg->mfpC_GetRowArray().size(), 1u);
    const CZNTrtcRowInfo& row = *dlg->mfpC_GetRowArray()[0];
    EXPECT_EQ(row.m_nRowType, 0);
    EXPECT_EQ(row.m_nOnOff, 0);
    EXPECT_EQ(row.m_nHour, 7);
    EXPECT_EQ(row.m_nMinute, 5);
    EXPECT_EQ(row.m_nYear + row.m_nMonth + row.m_nDay, 0);
    // Sunday is index 0 and Monday index 1, so the two clicked days fill the first two places.
    EXPECT_EQ(row.m_nWeekDay, (std::array<qint32, 7>{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(row.m_nWeekOfMonth, (std::array<qint32, 5>{1, 0, 0, 0, 1}));
    EXPECT_EQ(dlg->mfC_CellText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(dlg->mfC_CellText(0, 1), QStringLiteral("OFF"));
    EXPECT_EQ(dlg->mfC_CellText(0, 2), QStringLiteral("7 : 05"));
    // Straight after the entry the text puts Monday first, and the weeks have no comma after the
    // 5; the relisted line below differs in both.
    EXPECT_EQ(dlg->mfC_CellText(0, 3), QStringLiteral("ПОН ВСКР "));
    EXPECT_EQ(dlg->mfC_CellText(0, 4), QStringLiteral("1,5 НЕДЕЛЯ(ЛИ)"));
    EXPECT_EQ(dlg->mfC_CellText(9, 1), QString());

    // Listed again from the rows, the line shows Sunday first.
    auto again = dialog({row});
    EXPECT_EQ(again->mfC_CellText(0, 3), QStringLiteral("ВСКР ПОН "));
    EXPECT_EQ(again->mfC_CellText(0, 4), QStringLiteral("1,5,НЕДЕЛЯ(ЛИ)"));
}

TEST_F(TimeSwitchRowEntry, DayAndWeekBoxesFollowTheirEveryBoxes)
{
    auto dlg = dialog();
    m_dialogs.next([&](QDialog& d) {
        // The first six days are Monday to Saturday; every day must stay unchecked until Sunday
        // completes the set.
        for (int i = 0; i < 6; ++i)
            ClickControl(d, kRowEntryDays[i]);
        EXPECT_FALSE(RowEntryChecked(d, 8266));
        ClickControl(d, kRowEntrySun);
        EXPECT_TRUE(RowEntryChecked(d, 8266));
        for (int id : kRowEntryDays)
            EXPECT_FALSE(RowEntryEnabled(d, id)) << id;
        // Taking every day off clears and unlocks the seven boxes; putting it back on sets and
        // locks them.
        ClickControl(d, 8266);
        for (int id : kRowEntryDays) {
            EXPECT_FALSE(RowEntryChecked(d, id)) << id;
            EXPECT_TRUE(RowEntryEnabled(d, id)) << id;
        }
        ClickControl(d, 8266);
        for (int id : kRowEntryDays) {
            EXPECT_TRUE(RowEntryChecked(d, id)) << id;
            EXPECT_FALSE(RowEntryEnabled(d, id)) << id;
        }
        // A new row starts with every week on, so this click clears the five weeks; ticking each
        // of them again must bring the every-week box back and lock them.
        ClickControl(d, 8200);
        for (int w = 0; w < 5; ++w)
            ClickControl(d, 8201 + w);
        EXPECT_TRUE(RowEntryChecked(d, 8200));
        for (int w = 0; w < 5; ++w)
            EXPECT_FALSE(RowEntryEnabled(d, 8201 + w)) << w;
        Press(d, "IDOK");
    });
    openLine(*dlg, 0);
    ASSERT_EQ(dlg->mfpC_GetRowArray().size(), 1u);
    EXPECT_EQ(dlg->mfC_CellText(0, 3), QStringLiteral("ЕЖЕДНЕВНО"));
    EXPECT_EQ(dlg->mfC_CellText(0, 4), QStringLiteral("ЕЖЕНЕДЕЛЬНО"));
    EXPECT_EQ(dlg->mfC_CellText(0, 1), QStringLiteral("ON"));
    EXPECT_EQ(dlg->mfC_CellText(0, 2), QStringLiteral("0 : 00"));

    // The row reopened shows its boxes; Cancel leaves row and line.
    const CZNTrtcRowInfo before = *dlg->mfpC_GetRowArray()[0];
    m_dialogs.next([&](QDialog& d) {
        EXPECT_TRUE(RowEntryChecked(d, 8266));
        EXPECT_TRUE(RowEntryChecked(d, 8200));
        for (int id : kRowEntryDays)
            EXPECT_FALSE(RowEntryEnabled(d, id)) << id;
        // Clears the days in the dialog only, so that Cancel has a real change to throw away.
        ClickControl(d, 8266);
        Press(d, "IDCANCEL");
    });
    openLine(*dlg, 0);
    EXPECT_TRUE(*dlg->mfpC_GetRowArray()[0] == before);
    EXPECT_EQ(dlg->mfC_CellText(0, 3), QStringLiteral("ЕЖЕДНЕВНО"));
}

TEST_F(TimeSwitchRowEntry, DateDialogModesAndEveryYearDayChecks)
{
    auto dlg = dialog();
    // Weekly dialog first (no row yet), then over to the date dialog.
    m_dialogs.next([&](QDialog& d) { ClickControl(d, 8006); });
    m_dialogs.next([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Справка"));
        EXPECT_TRUE(RowEntryChecked(d, 8288));
        EXPECT_EQ(ControlOfId<QLineEdit>(d, 8171)->text(), today());
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8010)->value(), 0);
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8011)->value(), 0);
        EXPECT_TRUE(RowEntryChecked(d, 8014));
        // With no stored date to show, both day boxes and the month box start from today.
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8013)->value(), QDate::currentDate().day());
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8018)->value(), QDate::currentDate().day());
        EXPECT_EQ(ControlOfId<kal::model::CZNTNumberBox>(d, 8013)->mfi_Low(), 1);
        EXPECT_EQ(ControlOfId<kal::model::CZNTNumberBox>(d, 8013)->mfi_High(), 31);
        EXPECT_EQ(ControlOfId<kal::model::CZNTNumberBox>(d, 8018)->mfi_High(), 31);
        auto* month = ControlOfId<QComboBox>(d, 8287);
        ASSERT_EQ(month->count(), 12);
        EXPECT_EQ(month->itemText(0), QStringLiteral("Январь"));
        EXPECT_EQ(month->itemText(11), QStringLiteral("Декабрь"));
        EXPECT_EQ(month->currentIndex(), QDate::currentDate().month() - 1);

        struct ModeCase {
            int radio;
            bool calendar, date, yearDay, month, monthDay;
        };
        // Each mode enables only its own controls. Mode 8288 comes last because the dialog opens
        // in it, so clicking it first would have changed nothing.
        const ModeCase modes[] = {{8289, false, false, true, true, false},
                                  {8290, false, false, false, false, true},
                                  {8288, true, true, false, false, false}};
        for (const auto& m : modes) {
            SCOPED_TRACE(m.radio);
            ClickControl(d, m.radio);
            EXPECT_EQ(RowEntryEnabled(d, 8172), m.calendar);
            EXPECT_EQ(RowEntryEnabled(d, 8171), m.date);
            EXPECT_EQ(RowEntryEnabled(d, 8013), m.yearDay);
            EXPECT_EQ(RowEntryEnabled(d, 8287), m.month);
            EXPECT_EQ(RowEntryEnabled(d, 8018), m.monthDay);
        }

        ClickControl(d, 8289);
        struct Refusal {
            const char* month;
            int day;
            unsigned message;
        };
        // February is refused from day 30 on with 33044, and the months of 30 days are refused at
        // 31 with 33045.
        for (const Refusal& r : {Refusal{"Февраль", 30, 33044}, Refusal{"Февраль", 31, 33044},
                                 Refusal{"Апрель", 31, 33045}, Refusal{"Ноябрь", 31, 33045}}) {
            SCOPED_TRACE(r.day);
            m_messages.clear();
            RowEntryPickMonth(d, QString::fromUtf8(r.month));
            RowEntryTypeNumber(d, 8013, r.day);
            Press(d, "IDC_8004");
            ASSERT_EQ(m_messages.ids(), QList<unsigned>{r.message});
            EXPECT_EQ(m_messages.last().icon, kal::platform::MessageIcon::Error);
            EXPECT_TRUE(d.isVisible());
            auto* yearDay = ControlOfId<QSpinBox>(d, 8013);
            // The focus may be reported as the spin box or as the line edit inside it; either
            // means the user is back at the wrong day.
            EXPECT_TRUE(d.focusWidget() == yearDay || d.focusWidget() == yearDay->findChild<QLineEdit*>())
                << (d.focusWidget() ? d.focusWidget()->objectName().toStdString() : "none");
            EXPECT_TRUE(dlg->mfpC_GetRowArray().empty());
        }
        m_messages.clear();
        RowEntryPickMonth(d, QStringLiteral("Февраль"));
        // Day 29 is accepted for February, since a yearly row names no particular year. The
        // minutes are left at 0, hence 18 : 00 in the grid.
        RowEntryTypeNumber(d, 8013, 29);
        RowEntryTypeNumber(d, 8010, 18);
        Press(d, "IDC_8004");
        EXPECT_TRUE(m_messages.ids().isEmpty());
    });
    openLine(*dlg, 0);
    ASSERT_EQ(m_dialogs.opened, (QStringList{QStringLiteral("IDD_2005"), QStringLiteral("IDD_2034")}));
    ASSERT_EQ(dlg->mfpC_GetRowArray().size(), 1u);
    const CZNTrtcRowInfo& row = *dlg->mfpC_GetRowArray()[0];
    EXPECT_EQ(row.m_nRowType, 1);
    EXPECT_EQ(row.m_nOnOff, 1);
    EXPECT_EQ(row.m_nHour, 18);
    EXPECT_EQ(row.m_nDay, 29);
    EXPECT_EQ(row.m_nMonth, 2);
    // 2054 is the year stored for a repeating date, not one chosen in the dialog.
    EXPECT_EQ(row.m_nYear, 2054);
    EXPECT_EQ(row.m_nWeekOfMonth, (std::array<qint32, 5>{}));
    EXPECT_EQ(dlg->mfC_CellText(0, 2), QStringLiteral("18 : 00"));
    EXPECT_EQ(dlg->mfC_CellText(0, 3), QStringLiteral("Каждый год  29  Февраль"));
    EXPECT_EQ(dlg->mfC_CellText(0, 4), QStringLiteral("ДАТА"));
}

TEST_F(TimeSwitchRowEntry, DateRowsReopenInTheirModeAndCanBecomeWeekly)
{
    const QDate now = QDate::currentDate();
    // One row for each mode of the date dialog: every month, every year and a single date.
    auto dlg = dialog({RowEntryDateRow(12, 0, 2054), RowEntryDateRow(3, 7, 2054), RowEntryDateRow(15, 1, 2008)});
    // Keeps the texts of columns 1 to 4; the comparison further down therefore adds 1 to its
    // index.
    const QString line0[4] = {dlg->mfC_CellText(0, 1), dlg->mfC_CellText(0, 2), dlg->mfC_CellText(0, 3),
                              dlg->mfC_CellText(0, 4)};
    const CZNTrtcRowInfo before = *dlg->mfpC_GetRowArray()[0];

    // Every month: its mode and day, today in the locked date controls. Enter
    // and Cancel both leave the row and its line.
    auto checkEveryMonth = [&](QDialog& d) {
        EXPECT_TRUE(RowEntryChecked(d, 8290));
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8018)->value(), 12);
        // Only the monthly day box takes the row's 12; the yearly day box, locked in this mode,
        // shows today.
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8013)->value(), now.day());
        EXPECT_EQ(ControlOfId<QLineEdit>(d, 8171)->text(), today());
        EXPECT_FALSE(RowEntryEnabled(d, 8171));
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8010)->value(), 9);
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8011)->value(), 30);
    };
    m_dialogs.next([&](QDialog& d) {
        checkEveryMonth(d);
        RowEntryTypeNumber(d, 8018, 20);
        // Return sent to the dialog closes it without storing, so the typed 20 must not replace
        // the row's 12.
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    openLine(*dlg, 0);
    m_dialogs.next([&](QDialog& d) {
        checkEveryMonth(d);
        RowEntryTypeNumber(d, 8018, 20);
        Press(d, "IDC_8173");
    });
    openLine(*dlg, 0);
    EXPECT_TRUE(*dlg->mfpC_GetRowArray()[0] == before);
    EXPECT_EQ(dlg->mfpC_GetRowArray()[0]->m_nDay, 12);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(dlg->mfC_CellText(0, c + 1), line0[c]) << c;

    // Every year: the row's month and day.
    m_dialogs.next([&](QDialog& d) {
        EXPECT_TRUE(RowEntryChecked(d, 8289));
        EXPECT_EQ(ControlOfId<QComboBox>(d, 8287)->currentText(), QStringLiteral("Июль"));
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8013)->value(), 3);
        // The day box of the mode not in use falls back to today instead of repeating the row's 3.
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8018)->value(), now.day());
        EXPECT_EQ(ControlOfId<QLineEdit>(d, 8171)->text(), today());
        Press(d, "IDC_8173");
    });
    openLine(*dlg, 1);

    // A single date: its date, this month in the month box; changed to every
    // month on day 5.
    m_dialogs.next([&](QDialog& d) {
        EXPECT_TRUE(RowEntryChecked(d, 8288));
        EXPECT_EQ(ControlOfId<QLineEdit>(d, 8171)->text(), QStringLiteral("15.1.2008"));
        EXPECT_EQ(ControlOfId<QComboBox>(d, 8287)->currentIndex(), now.month() - 1);
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8013)->value(), now.day());
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8018)->value(), now.day());
        // Switching to every month and typing 5 drops the old date: the row then holds month 0 and
        // year 2054 in place of 1 and 2008.
        ClickControl(d, 8290);
        RowEntryTypeNumber(d, 8018, 5);
        Press(d, "IDC_8004");
    });
    openLine(*dlg, 2);
    EXPECT_EQ(dlg->mfpC_GetRowArray()[2]->m_nDay, 5);
    EXPECT_EQ(dlg->mfpC_GetRowArray()[2]->m_nMonth, 0);
    EXPECT_EQ(dlg->mfpC_GetRowArray()[2]->m_nYear, 2054);
    EXPECT_EQ(dlg->mfC_CellText(2, 3), QStringLiteral("Каждый месяц  5 "));

    // Over to the weekly dialog: it starts as for a new row, and its OK turns
    // the date row into a weekly one on the same line.
    m_dialogs.next([&](QDialog& d) { ClickControl(d, 8170); });
    m_dialogs.next([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_2005"));
        EXPECT_TRUE(RowEntryChecked(d, 8200));
        // The date row's 9:30 is not carried over; the weekly dialog starts at 0.
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8010)->value(), 0);
        ClickControl(d, kRowEntryWed);
        Press(d, "IDOK");
    });
    openLine(*dlg, 1);
    ASSERT_EQ(dlg->mfpC_GetRowArray().size(), 3u);
    const CZNTrtcRowInfo& weekly = *dlg->mfpC_GetRowArray()[1];
    EXPECT_EQ(weekly.m_nRowType, 0);
    // The date fields must be cleared together with the type, so that nothing of 3 July stays in
    // the weekly row.
    EXPECT_EQ(weekly.m_nYear + weekly.m_nMonth + weekly.m_nDay, 0);
    // Wednesday is index 3, counted from Sunday as 0.
    EXPECT_EQ(weekly.m_nWeekDay, (std::array<qint32, 7>{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(dlg->mfC_CellText(1, 3), QStringLiteral("СР "));
    EXPECT_EQ(dlg->mfC_CellText(1, 4), QStringLiteral("ЕЖЕНЕДЕЛЬНО"));
    EXPECT_EQ(dlg->mfC_CellText(1, 2), QStringLiteral("0 : 00"));
}

} // namespace

// A row read with a time outside its boxes' ranges is shown as it is and
// refused at OK with the range message, not moved into the range unseen.
TEST_F(TimeSwitchRowEntry, AStoredTimeOutsideItsRangeIsShownAndRefusedAtOk)
{
    CZNTrtcRowInfo row = RowEntryDateRow(12, 0, 2054);
    // 25 lies above the hour box's upper limit of 23.
    row.m_nHour = 25;
    auto dlg = dialog({row});
    m_dialogs.next([](QDialog& d) {
        EXPECT_EQ(ControlOfId<QSpinBox>(d, 8010)->value(), 25);
        // OK is refused, so the dialog is still open when the callback ends and the row keeps its
        // 25.
        ClickControl(d, CZNTTimeDataDlg::IDC_OK);
        EXPECT_TRUE(d.isVisible());
    });
    openLine(*dlg, 0);
    EXPECT_EQ(m_messages.ids(), QList<unsigned>{61713});
    EXPECT_EQ(dlg->mfpC_GetRowArray()[0]->m_nHour, 25);
}

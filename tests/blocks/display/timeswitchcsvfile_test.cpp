// Time-switch rows written to and read from CSV files through the
// time-switch dialog: the lines accepted and refused, where the rows land in
// the grid, and the messages the commands show.
#include "timeswitchrows.h"

#include "blocks/display/rtcdlg.h"
#include "common/scripteddialogs.h"
#include "timeswitchfiles.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"
#include "platform/codepage.h"

#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using kal::testfakes::ScriptedDialogs;
using kal::testfakes::ScriptedMessages;

// Builds a weekly row, kind 0. The days start with Sunday and the weeks with the first of the
// month, so {1, 1, 0, 1, 0, 0, 0} with {1, 0, 1, 0, 0} is Sunday, Monday and Wednesday in weeks 1
// and 3. Year, month and day keep their defaults, and an imported weekly row is held to the same
// values.
CZNTrtcRowInfo CsvAuditWeekly(int onOff, int hour, int minute, std::array<qint32, 7> days,
                              std::array<qint32, 5> weeks)
{
    CZNTrtcRowInfo r;
    r.m_nRowType = 0;
    r.m_nOnOff = onOff;
    r.m_nHour = hour;
    r.m_nMinute = minute;
    r.m_nWeekDay = days;
    r.m_nWeekOfMonth = weeks;
    return r;
}

class TimeSwitchCsvFile : public ::testing::Test {
protected:
    // The local QFile closes, and so flushes, on return, so the bytes are written out before a
    // caller hands the path to the dialog. WriteOnly truncates, which lets a test reuse one name
    // for several cases.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Encodes each line in code page 1251 and ends it with CR LF; an empty string becomes a bare
    // CR LF.
    QString writeLines(const QString& name, const QStringList& lines)
    {
        QByteArray bytes;
        for (const auto& l : lines)
            bytes += kal::platform::toCp1251(l) + "\r\n";
        return write(name, bytes);
    }
    std::unique_ptr<CZNTFuncRTCDlg> dialog(const std::vector<CZNTrtcRowInfo>& rows = {})
    {
        return std::make_unique<CZNTFuncRTCDlg>(OwnedRows(rows), 0, QByteArray(), 0, 0, 0);
    }

    QTemporaryDir m_dir;
    // Gathers message ids over the whole test, so a test with several steps clears it before the
    // next step it checks.
    ScriptedMessages m_messages;
};

// One line imported into an empty grid: the row it gives (or none) and the
// texts its grid line shows.
struct CsvLineCase {
    const char* line;
    // When false, the loop checks only that no row came in and moves on, so the row and the four
    // texts are never read and may keep their defaults.
    bool valid;
    // A refused line names no outcome.
    CZNTrtcRowInfo row{};
    const char* onOff = nullptr;
    const char* time = nullptr;
    const char* date = nullptr;
    const char* week = nullptr;
};

// Each line goes through a real file into a fresh dialog. The stored row and the grid text are
// both checked because they can differ from the input: 7:5 is stored as minute 5 and shown as "7 :
// 05".
TEST_F(TimeSwitchCsvFile, EachLineIsCheckedFieldByField)
{
    const std::array<qint32, 7> none{};
    const std::array<qint32, 7> all{1, 1, 1, 1, 1, 1, 1};
    const std::array<qint32, 5> allWeeks{1, 1, 1, 1, 1};
    const std::array<qint32, 5> noWeeks{};
    // Letter case is ignored, but order is not: "ВТ ПОН" is refused, though Sunday may stand first
    // or last. Week numbers must rise and be followed by a space. A date needs its month by name,
    // so 15/1/2008 is refused, while the name may stand first or in the middle. February 29 passes
    // even in 2009, not a leap year; February 30 does not. A monthly row is stored with month 0
    // and year 2054, a yearly one with its month and year 2054, and 2054 typed as a plain year is
    // refused. Fields after the fourth are ignored.
    const CsvLineCase cases[] = {
        // on/off and time
        {"on,7:5,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", true, CsvAuditWeekly(1, 7, 5, all, allWeeks), "ON", "7 : 05",
         "ЕЖЕДНЕВНО", "ЕЖЕНЕДЕЛЬНО"},
        {"Off,23:59,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", true, CsvAuditWeekly(0, 23, 59, all, allWeeks), "OFF", "23 : 59",
         "ЕЖЕДНЕВНО", "ЕЖЕНЕДЕЛЬНО"},
        {"ONN,7:05,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,7 : 05,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,705:,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,:705,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,24:00,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,12:60,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,1a:05,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,12:5,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", true, CsvAuditWeekly(1, 12, 5, all, allWeeks), "ON", "12 : 05",
         "ЕЖЕДНЕВНО", "ЕЖЕНЕДЕЛЬНО"},
        // day lists
        {"ON,8:00,ВСКР ПОН СР,1 3 НЕДЕЛЯ(ЛИ),", true, CsvAuditWeekly(1, 8, 0, {1, 1, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 0}),
         "ON", "8 : 00", "ПОН СР ВСКР ", "1,3,НЕДЕЛЯ(ЛИ)"},
        {"ON,8:00,пон ср вскр,1  3 НЕДЕЛЯ(ЛИ),", true,
         CsvAuditWeekly(1, 8, 0, {1, 1, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 0}), "ON", "8 : 00", "ПОН СР ВСКР ",
         "1,3,НЕДЕЛЯ(ЛИ)"},
        {"ON,8:00,ЧЕТВЕРГ,5 НЕДЕЛЯ(ЛИ),", true, CsvAuditWeekly(1, 8, 0, {0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1}), "ON",
         "8 : 00", "ЧТВ ", "5 НЕДЕЛЯ(ЛИ)"},
        {"ON,8:00,ВТ ПОН,1 НЕДЕЛЯ(ЛИ),", false},
        {"ON,8:00,ПОНСР,1 НЕДЕЛЯ(ЛИ),", false},
        {"ON,8:00,ПОН ВТ СР ЧТВ ПЯТ СУБ ВСКР,1 2 3 4 5 НЕДЕЛЯ(ЛИ),", true,
         CsvAuditWeekly(1, 8, 0, all, allWeeks), "ON", "8 : 00", "ЕЖЕДНЕВНО", "ЕЖЕНЕДЕЛЬНО"},
        // weeks
        {"ON,8:00,ПОН,3 1 НЕДЕЛЯ(ЛИ),", false},
        {"ON,8:00,ПОН,1НЕДЕЛЯ(ЛИ),", false},
        {"ON,8:00,ПОН,12 НЕДЕЛЯ(ЛИ),", false},
        {"ON,8:00,ПОН,1 НЕДЕЛЯ(ЛИ) X,", false},
        {"ON,8:00,ПОН,ЕЖЕНЕДЕЛЬНО X,", false},
        {"ON,8:00,ПОН,ДАТА,", false},
        // dates
        {"ON,6:30,15/ЯНВАРЬ/2008,ДАТА,", true, kal::testfakes::SingleDateRow(1, 6, 30, 15, 1, 2008), "ON", "6 : 30", "15.1.2008",
         "ДАТА"},
        {"ON,6:30,15.январь.2008,дата,", true, kal::testfakes::SingleDateRow(1, 6, 30, 15, 1, 2008), "ON", "6 : 30", "15.1.2008",
         "ДАТА"},
        {"ON,6:30,2008-Январь-15,ДАТА,", true, kal::testfakes::SingleDateRow(1, 6, 30, 15, 1, 2008), "ON", "6 : 30", "15.1.2008",
         "ДАТА"},
        {"ON,6:30,Май/3/2010,ДАТА,", true, kal::testfakes::SingleDateRow(1, 6, 30, 3, 5, 2010), "ON", "6 : 30", "3.5.2010", "ДАТА"},
        {"ON,6:30,15/1/2008,ДАТА,", false},
        {"ON,6:30,31/АПРЕЛЬ/2008,ДАТА,", false},
        {"ON,6:30,30/ФЕВРАЛЬ/2009,ДАТА,", false},
        {"ON,6:30,29/ФЕВРАЛЬ/2009,ДАТА,", true, kal::testfakes::SingleDateRow(1, 6, 30, 29, 2, 2009), "ON", "6 : 30", "29.2.2009",
         "ДАТА"},
        {"ON,6:30,15/ЯНВАРЬ/1997,ДАТА,", false},
        {"ON,6:30,15/ЯНВАРЬ/2054,ДАТА,", false},
        {"ON,6:30,15/ЯНВАРЬ/2008,1 НЕДЕЛЯ(ЛИ),", false},
        // repeating dates
        {"OFF,0:00,Каждый месяц  15,ДАТА,", true, kal::testfakes::SingleDateRow(0, 0, 0, 15, 0, 2054), "OFF", "0 : 00",
         "Каждый месяц  15 ", "ДАТА"},
        {"OFF,0:00,Каждый месяц  32,ДАТА,", false},
        {"OFF,0:00,Каждый год  1  Январь,ДАТА,", true, kal::testfakes::SingleDateRow(0, 0, 0, 1, 1, 2054), "OFF", "0 : 00",
         "Каждый год  1  Январь", "ДАТА"},
        {"OFF,0:00,КАЖДЫЙ ГОД 29 ФЕВРАЛЬ,ДАТА,", true, kal::testfakes::SingleDateRow(0, 0, 0, 29, 2, 2054), "OFF", "0 : 00",
         "Каждый год  29  Февраль", "ДАТА"},
        {"OFF,0:00,Каждый год  30  Февраль,ДАТА,", false},
        {"OFF,0:00,Каждый год  31  Апрель,ДАТА,", false},
        // splitting
        {"\"ON\",\"7:05\",ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,extra,", true, CsvAuditWeekly(1, 7, 5, all, allWeeks), "ON",
         "7 : 05", "ЕЖЕДНЕВНО", "ЕЖЕНЕДЕЛЬНО"},
        {"ON\",7:05,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,7:05,ЕЖЕДНЕВНО", false},
        {"ON,,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,", false},
    };
    (void)none;
    (void)noWeeks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        m_messages.clear();
        auto dlg = dialog();
        dlg->mfb_ImportfromCSVFile(writeLines("one.csv", {QString::fromUtf8(c.line)}));
        auto& rows = dlg->mfpC_GetRowArray();
        if (!c.valid) {
            EXPECT_TRUE(rows.empty());
            EXPECT_EQ(m_messages.ids(), QList<unsigned>{62000});
            EXPECT_EQ(dlg->mfC_CellText(0, 1), QString());
            continue;
        }
        EXPECT_TRUE(m_messages.ids().isEmpty());
        // A mismatch leaves the whole test, because rows[0] could be out of range below; the
        // remaining cases then do not run.
        ASSERT_EQ(rows.size(), 1u);
        const CZNTrtcRowInfo& got = *rows[0];
        EXPECT_EQ(got.m_nRowType, c.row.m_nRowType);
        EXPECT_EQ(got.m_nOnOff, c.row.m_nOnOff);
        EXPECT_EQ(got.m_nHour, c.row.m_nHour);
        EXPECT_EQ(got.m_nMinute, c.row.m_nMinute);
        EXPECT_EQ(got.m_nYear, c.row.m_nYear);
        EXPECT_EQ(got.m_nMonth, c.row.m_nMonth);
        EXPECT_EQ(got.m_nDay, c.row.m_nDay);
        EXPECT_EQ(got.m_nWeekDay, c.row.m_nWeekDay);
        // A date row must come back without week flags, whatever its expected row holds in that
        // array; a weekly row must match its case.
        EXPECT_EQ(got.m_nWeekOfMonth, c.row.m_nRowType ? noWeeks : c.row.m_nWeekOfMonth);
        EXPECT_EQ(dlg->mfC_CellText(0, 0), QStringLiteral("1"));
        EXPECT_EQ(dlg->mfC_CellText(0, 1), QString::fromUtf8(c.onOff));
        EXPECT_EQ(dlg->mfC_CellText(0, 2), QString::fromUtf8(c.time));
        EXPECT_EQ(dlg->mfC_CellText(0, 3), QString::fromUtf8(c.date));
        EXPECT_EQ(dlg->mfC_CellText(0, 4), QString::fromUtf8(c.week));
    }
}

TEST_F(TimeSwitchCsvFile, ImportedRowsReplaceFromTheCurrentLineAndStopAtFifty)
{
    // A heading, an empty line and a bad line among valid ones: the bad ones
    // are reported once, the empty one is skipped, the valid ones fill lines
    // from the selection on without gaps.
    const CZNTrtcRowInfo keep = CsvAuditWeekly(1, 1, 1, {0, 1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0});
    auto dlg = dialog({keep, keep, keep});
    dlg->mf_SelectLine(1);
    // "ON/OFF" is neither ON nor OFF and hour 99 is out of range, so two lines are bad, yet a
    // single 62000 is expected. The four valid lines take indexes 1 to 4: two replace old rows and
    // two extend the list, which makes 5 rows with row 0 untouched.
    const QString path = writeLines("mixed.csv", {"ON/OFF,TIME,DAYS,WEEKS,", "OFF,9:00,ВТ,2 НЕДЕЛЯ(ЛИ),", "",
                                                  "ON,99:00,ВТ,2 НЕДЕЛЯ(ЛИ),", "ON,10:15,СР,ЕЖЕНЕДЕЛЬНО,",
                                                  "ON,11:15,ЧТВ,ЕЖЕНЕДЕЛЬНО,", "ON,12:15,ПЯТ,ЕЖЕНЕДЕЛЬНО,"});
    dlg->mfb_ImportfromCSVFile(path);
    EXPECT_EQ(m_messages.ids(), QList<unsigned>{62000});
    auto& rows = dlg->mfpC_GetRowArray();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(*rows[0] == keep);
    EXPECT_EQ(rows[1]->m_nHour, 9);
    EXPECT_EQ(rows[2]->m_nHour, 10);
    EXPECT_EQ(rows[3]->m_nHour, 11);
    EXPECT_EQ(rows[4]->m_nHour, 12);
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(dlg->mfC_CellText(line, 0), QString::number(line + 1)) << line;
    EXPECT_EQ(dlg->mfC_CellText(2, 2), QStringLiteral("10 : 15"));

    // Sixty valid lines from line 1: lines 1-50 are filled and reading stops.
    m_messages.clear();
    auto big = dialog();
    QStringList sixty;
    // For i below 60 the hour is 1 and the minute equals the index. Minute 49 in the last row
    // therefore shows that the fiftieth line landed in the fiftieth row.
    for (int i = 0; i < 60; ++i)
        sixty << QStringLiteral("ON,%1:%2,ПОН,ЕЖЕНЕДЕЛЬНО,").arg(i / 60 + 1).arg(i % 60);
    big->mf_SelectLine(0);
    big->mfb_ImportfromCSVFile(writeLines("sixty.csv", sixty));
    // The ten lines past the limit are dropped without a message.
    EXPECT_TRUE(m_messages.ids().isEmpty());
    ASSERT_EQ(big->mfpC_GetRowArray().size(), 50u);
    EXPECT_EQ(big->mfpC_GetRowArray()[49]->m_nMinute, 49);
    EXPECT_EQ(big->mfC_CellText(49, 0), QStringLiteral("50"));
}

TEST_F(TimeSwitchCsvFile, TooShortFilesAreRefusedAndLeaveTheRows)
{
    const CZNTrtcRowInfo keep = CsvAuditWeekly(1, 1, 1, {0, 1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0});
    // A lone CR LF counts as too short too, unlike the empty line amid valid ones in the mixed
    // file, which is skipped silently.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\r\n")}) {
        m_messages.clear();
        auto dlg = dialog({keep});
        dlg->mfb_ImportfromCSVFile(write("short.csv", bytes));
        EXPECT_EQ(m_messages.ids(), QList<unsigned>{61999});
        ASSERT_EQ(dlg->mfpC_GetRowArray().size(), 1u);
        EXPECT_TRUE(*dlg->mfpC_GetRowArray()[0] == keep);
    }
    m_messages.clear();
    auto dlg = dialog({keep});
    // The folder does not exist, so the file cannot be opened. A direct import reports 62002 for
    // this, whereas the import button reports 62001 for a missing file.
    dlg->mfb_ImportfromCSVFile(m_dir.filePath("nowhere/none.csv"));
    EXPECT_EQ(m_messages.ids(), QList<unsigned>{62002});
    EXPECT_EQ(dlg->mfpC_GetRowArray().size(), 1u);
}

TEST_F(TimeSwitchCsvFile, ExportWritesTheGridTextsAndReadsBackTheSameRows)
{
    const std::vector<CZNTrtcRowInfo> rows = {
        CsvAuditWeekly(1, 7, 5, {1, 1, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 0}),
        CsvAuditWeekly(0, 23, 59, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}),
        kal::testfakes::SingleDateRow(1, 6, 30, 15, 1, 2008),
        kal::testfakes::SingleDateRow(0, 0, 0, 15, 0, 2054),
        kal::testfakes::SingleDateRow(1, 12, 0, 29, 2, 2054),
    };
    auto dlg = dialog(rows);
    const QString path = m_dir.filePath("out.csv");
    ASSERT_TRUE(dlg->mfb_ExporttoCSVFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // These texts differ from the grid's in places. Sunday comes first although the grid shows it
    // last, week numbers are parted by spaces because a comma would end the field, and the month
    // is written by name: 15.1.2008 in the grid becomes 15/Январь/2008, a form the import accepts.
    const QByteArray expected = kal::platform::toCp1251(QStringLiteral(
        "ON,7:05,ВСКР ПОН СУБ ,1 2 НЕДЕЛЯ(ЛИ),\r\n"
        "OFF,23:59,ЕЖЕДНЕВНО,ЕЖЕНЕДЕЛЬНО,\r\n"
        "ON,6:30,15/Январь/2008,ДАТА,\r\n"
        "OFF,0:00,Каждый месяц  15 ,ДАТА,\r\n"
        "ON,12:00,Каждый год  29  Февраль,ДАТА,\r\n"));
    EXPECT_EQ(bytes, expected);

    m_messages.clear();
    // Starts without rows, so what is compared below can only have come from the file. Reading
    // must therefore accept the trailing and double spaces that the export writes.
    auto back = dialog();
    back->mfb_ImportfromCSVFile(path);
    EXPECT_TRUE(m_messages.ids().isEmpty());
    ASSERT_EQ(back->mfpC_GetRowArray().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(*back->mfpC_GetRowArray()[i] == rows[i]) << i;

}

// Answers a file dialog as a user does: the name typed into its name line
// and Return pressed, or Cancel clicked for a null path. The captions, the
// filter and the name the dialog offered are noted first.
ScriptedDialogs::Script CsvAuditTypeFileName(const QString& path, QStringList* seen)
{
    // The script runs later, when the dialog opens. The path is held by value, but seen is a bare
    // pointer, so its list must outlive that run.
    return [path, seen](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        ASSERT_TRUE(fd) << "a file dialog opens";
        // This is the object name of the name line in Qt's own file dialog; a native dialog would
        // have no such child.
        auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        // Appends five entries that the tests read by index: 0 title, 1 accept label, 2 filters, 3
        // offered name, 4 default suffix.
        if (seen)
            *seen << fd->windowTitle() << fd->labelText(QFileDialog::Accept)
                  << fd->nameFilters().join(QLatin1Char('|')) << name->text() << fd->defaultSuffix();
        // Tests for null, not for empty: QString() means Cancel, while an empty but non-null name
        // would be typed.
        if (path.isNull()) {
            auto* buttons = fd->findChild<QDialogButtonBox*>();
            ASSERT_TRUE(buttons);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return;
        }
        kal::testfakes::TypeFileName(fd, path);
        EXPECT_FALSE(fd->isVisible()) << "the dialog took " << path.toStdString();
    };
}

TEST_F(TimeSwitchCsvFile, ImportButtonRefusesMissingFilesAndOtherExtensions)
{
    auto dlg = dialog();
    dlg->show();
    const QString good = writeLines("good.csv", {"ON,7:05,ПОН,ЕЖЕНЕДЕЛЬНО,"});
    // The file exists and its line is valid, so the mixed-case extension is what gets it refused.
    const QString mixed = writeLines("X.Csv", {"ON,7:05,ПОН,ЕЖЕНЕДЕЛЬНО,"});
    ScriptedDialogs files;
    QStringList seen;
    // Three answers are queued for one click. The missing file brings 62001 and X.Csv brings
    // 61998; after each message the dialog opens again, until good.csv is taken.
    files.next(CsvAuditTypeFileName(m_dir.filePath("missing.csv"), &seen));
    files.next(CsvAuditTypeFileName(mixed, nullptr));
    files.next(CsvAuditTypeFileName(good, nullptr));
    auto* import = dlg->findChild<QPushButton*>(QStringLiteral("IDC_8586"));
    ASSERT_TRUE(import);
    QTest::mouseClick(import, Qt::LeftButton);
    EXPECT_EQ(files.opened.size(), 3);
    EXPECT_EQ(m_messages.ids(), (QList<unsigned>{62001, 61998}));
    ASSERT_EQ(dlg->mfpC_GetRowArray().size(), 1u);
    EXPECT_EQ(dlg->mfpC_GetRowArray()[0]->m_nMinute, 5);
    ASSERT_GE(seen.size(), 3);
    EXPECT_EQ(seen[0], QStringLiteral("Импорт"));
    EXPECT_EQ(seen[1], QStringLiteral("Импорт"));
    EXPECT_TRUE(seen[2].contains(QStringLiteral("Time Switch Setting (*.csv)"))) << seen[2].toStdString();

    // Cancel in the open dialog ends the command and leaves the rows.
    m_messages.clear();
    files.next(CsvAuditTypeFileName(QString(), nullptr));
    QTest::mouseClick(import, Qt::LeftButton);
    EXPECT_TRUE(m_messages.ids().isEmpty());
    EXPECT_EQ(dlg->mfpC_GetRowArray().size(), 1u);
}

TEST_F(TimeSwitchCsvFile, ExportButtonWritesTheChosenFile)
{
    auto dlg = dialog({CsvAuditWeekly(1, 7, 5, {0, 1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1})});
    dlg->show();
    ScriptedDialogs files;
    QStringList seen;
    // The offered name is "Untitled"; a name typed without an extension gets ".csv".
    files.next(CsvAuditTypeFileName(m_dir.filePath("chosen"), &seen));
    auto* exportButton = dlg->findChild<QPushButton*>(QStringLiteral("IDC_8478"));
    ASSERT_TRUE(exportButton);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(m_messages.ids(), QList<unsigned>{62003});
    QFile chosen(m_dir.filePath("chosen.csv"));
    ASSERT_TRUE(chosen.open(QIODevice::ReadOnly));
    EXPECT_EQ(chosen.readAll(), kal::platform::toCp1251(QStringLiteral("ON,7:05,ПОН ,ЕЖЕНЕДЕЛЬНО,\r\n")));
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen[0], QStringLiteral("Экспорт"));
    EXPECT_EQ(seen[1], QStringLiteral("Экспорт"));
    EXPECT_TRUE(seen[2].contains(QStringLiteral("Time Switch Setting (*.csv)"))) << seen[2].toStdString();
    EXPECT_EQ(seen[3], QStringLiteral("Untitled"));
    EXPECT_EQ(seen[4], QStringLiteral("csv"));

    // A file that cannot be made: 62002 and the dialog again, then Cancel.
    m_messages.clear();
    // A failed export opens the dialog again, so a Cancel is queued behind it to end the command.
    files.next(CsvAuditTypeFileName(m_dir.filePath("nowhere/out.csv"), nullptr));
    files.next(CsvAuditTypeFileName(QString(), nullptr));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(m_messages.ids(), QList<unsigned>{62002});
    // The list grows over the whole test: one dialog from the first export and two from this step.
    // The next step adds two more, although another time-switch dialog opens them, hence 5 there.
    EXPECT_EQ(files.opened.size(), 3);

    // No rows to write: 61999 and the dialog again, then Cancel; no file.
    m_messages.clear();
    auto empty = dialog();
    empty->show();
    files.next(CsvAuditTypeFileName(m_dir.filePath("empty.csv"), nullptr));
    files.next(CsvAuditTypeFileName(QString(), nullptr));
    QTest::mouseClick(empty->findChild<QPushButton*>(QStringLiteral("IDC_8478")), Qt::LeftButton);
    EXPECT_EQ(m_messages.ids(), QList<unsigned>{61999});
    EXPECT_EQ(files.opened.size(), 5);
    // Finding nothing to write must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("empty.csv")));
}

} // namespace

// Printing a program as a user does: the print verbs of the command line,
// the print dialog with its option tab, and the print preview, each read back
// from the PDF file written (page count, page order, footers).
#include "app/appshell.h"
#include "app/childframe.h"
#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/printcommands.h"
#include "appstate/zntapp.h"
#include "common/scriptedmessages.h"
#include "editor/printdlg.h"
#include "model/fbddoc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace kal::app;

namespace {

// The pages of a PDF file as text, whitespace runs made single blanks.
QStringList pdfPages(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    reader.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

int pdfPageCount(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(60000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

struct PageFooter {
    QString section;
    int page = 0;
    int pages = 0;
};

// The footer of every page: "<section>   страница i из n".
QList<PageFooter> footersOf(const QStringList& pages)
{
    static const QRegularExpression footer(QStringLiteral("(FBD \\(функциональная блок-схема\\)|Мониторинг в окне схематического "
                                                          "представления|ИНФОРМАЦИЯ ЗНАЧКА|Информация о выделенном соединении|"
                                                          "Информация заголовка Fbd|SUB FBD F\\d+) страница (\\d+) из (\\d+)"));
    QList<PageFooter> out;
    for (const QString& page : pages) {
        QRegularExpressionMatch last;
        for (const QRegularExpressionMatch& m : footer.globalMatch(page))
            last = m;
        if (last.hasMatch())
            out.append({last.captured(1), last.captured(2).toInt(), last.captured(3).toInt()});
    }
    return out;
}

QString footer(const QString& name, int page, int pages)
{
    return QStringLiteral("%1 страница %2 из %3").arg(name).arg(page).arg(pages);
}

class PrintShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        CZNTAppShell::Options options;
        options.showSplash = false;
        options.showMaximized = false;
        ASSERT_TRUE(shell.InitInstance({}, options));
        series = theApp().mi_ControllerSeries.load();
    }
    void TearDown() override
    {
        shell.ExitInstance();
        theApp().mi_ControllerSeries = series;
    }

    // A new program of the first (0) or second (1) series, saved to a file.
    QString newProgram(int chosenSeries)
    {
        shell.mfn_AskControllerType = [chosenSeries](int, ZNTControllerChoice& c) {
            c = chosenSeries == 0 ? ZNTControllerChoice{0, 0, -1, -1} : ZNTControllerChoice{1, -1, 0, 0};
            return true;
        };
        shell.OnFileNew();
        const QString path = dir.path() + QStringLiteral("/program%1.kal").arg(chosenSeries);
        shell.mfpC_MainFrame()->mfn_AskSavePath = [path](const QString&, const QString&) { return path; };
        EXPECT_TRUE(shell.OnFileSaveAs());
        return path;
    }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }

    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
    QTemporaryDir dir;
    int series = 0;
};

TEST_F(PrintShell, PrintVerbWritesTheSectionsInTheirOrder)
{
    const QString fbdName = QStringLiteral("FBD (функциональная блок-схема)");
    const QString hmiName = QStringLiteral("Мониторинг в окне схематического представления");
    const QString iconName = QStringLiteral("ИНФОРМАЦИЯ ЗНАЧКА");
    const QString linkName = QStringLiteral("Информация о выделенном соединении");
    const QString titleName = QStringLiteral("Информация заголовка Fbd");
    const struct {
        int series;
        QStringList sections;
    } cases[] = {
        {0, {fbdName, hmiName, iconName, titleName}},
        {1, {fbdName, hmiName, iconName, linkName, titleName}},
    };
    for (const auto& c : cases) {
        const QString program = newProgram(c.series);
        shell.OnFileClose();
        const QString pdf = dir.path() + QStringLiteral("/out%1.pdf").arg(c.series);
        QProcess kal;
        kal.start(QStringLiteral(KAL_EXE), {QStringLiteral("/pt"), program, pdf});
        ASSERT_TRUE(kal.waitForFinished(120000));
        EXPECT_EQ(kal.exitCode(), 0) << kal.readAllStandardError().toStdString();
        const QStringList pages = pdfPages(pdf);
        EXPECT_EQ(pdfPageCount(pdf), pages.size());
        // Each page's footer names its section and counts within it.
        const QList<PageFooter> footers = footersOf(pages);
        ASSERT_EQ(footers.size(), pages.size()) << c.series;
        QStringList order;
        for (const PageFooter& f : footers) {
            if (order.isEmpty() || order.last() != f.section) {
                order.append(f.section);
                EXPECT_EQ(f.page, 1) << f.section.toStdString();
            }
            EXPECT_LE(f.page, f.pages);
        }
        EXPECT_EQ(order, c.sections) << c.series;
        // Main sheet, schematic and title fit one page each.
        for (const QString& single : {fbdName, hmiName, titleName})
            EXPECT_TRUE(pages.join(QLatin1Char(' ')).contains(footer(single, 1, 1))) << single.toStdString();
    }
}

TEST_F(PrintShell, PrintVerbOnAMissingFileFailsWithTheReason)
{
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("/p"), dir.path() + QStringLiteral("/missing.kal")},
          QStringList{QStringLiteral("/pt"), dir.path() + QStringLiteral("/missing.kal"), dir.path() + QStringLiteral("/x.pdf")}}) {
        QProcess kal;
        kal.start(QStringLiteral(KAL_EXE), arguments);
        ASSERT_TRUE(kal.waitForFinished(60000));
        EXPECT_NE(kal.exitCode(), 0);
        EXPECT_TRUE(QString::fromUtf8(kal.readAllStandardError()).contains(QStringLiteral("missing.kal")));
        EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/x.pdf")));
    }
}

} // namespace

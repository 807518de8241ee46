// Printing a program as a user does: the print verbs of the command line,
// the print dialog with its option tab, and the print preview, each read back
// from the PDF file written (page count, page order, footers).
#include "app/appshell.h"
#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "app/printcommands.h"
#include "common/pdftext.h"
#include "common/savereopen.h"
#include "common/scriptedmessages.h"
#include "editor/printdlg.h"
#include "editor/printjob.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"
#include "model/fbddoc.h"
#include "shellstart.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <unistd.h>

using namespace kal::app;

namespace {

using kal::testfakes::pdfPages;

// Runs the pdfinfo tool and reads the number after "Pages:" in its output. A tool that cannot be
// started leaves no output, so the result is then -1, which never equals a list's size in the
// caller's comparison.
int pdfPageCount(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(60000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One footer as read back from the PDF text. `page` counts from 1 within its section and `pages`
// is that section's total, not the document's. `section` holds the whole title as printed, so
// tests compare it with the full string.
struct PageFooter {
    QString section;
    int page = 0;
    int pages = 0;
};

// The footer of every page: "<section>   страница i из n".
QList<PageFooter> footersOf(const QStringList& pages)
{
    // The list of titles is closed: a page whose footer carries any other title yields no entry,
    // so a new kind of section has to be added here as well. The pattern also wants exactly one
    // space on each side of the page words in the extracted text. Being static, it is compiled
    // once.
    static const QRegularExpression footer(QStringLiteral("(FBD \\(функциональная блок-схема\\)|Мониторинг в окне схематического "
                                                          "представления|ИНФОРМАЦИЯ ЗНАЧКА|Информация о выделенном соединении|"
                                                          "Информация заголовка Fbd|SUB FBD F\\d+) страница (\\d+) из (\\d+)"));
    QList<PageFooter> out;
    for (const QString& page : pages) {
        // The last match on the page wins, so the same words earlier in the page's text do not
        // stand in for the footer.
        QRegularExpressionMatch last;
        for (const QRegularExpressionMatch& m : footer.globalMatch(page))
            last = m;
        // A page without a footer is left out, so the result can be shorter than `pages`. A caller
        // that needs one footer per page has to compare the two sizes.
        if (last.hasMatch())
            out.append({last.captured(1), last.captured(2).toInt(), last.captured(3).toInt()});
    }
    return out;
}

// Builds the text that footersOf looks for, to search for in a whole document: footer("SUB FBD
// F03", 1, 1) gives "SUB FBD F03 страница 1 из 1".
QString footer(const QString& name, int page, int pages)
{
    return QStringLiteral("%1 страница %2 из %3").arg(name).arg(page).arg(pages);
}

// Runs `act` on the next modal dialog of type T as soon as it is open (for
// at most five seconds).
template <class T>
void onNextModal(std::function<void(T*)> act)
{
    // Has to be called before the command that opens the dialog: a modal dialog holds the caller
    // until it closes, and the timer then fires from the dialog's own event loop. The timer has no
    // parent and deletes itself on both ways out. The count sits behind a shared pointer because
    // the lambda is not mutable and cannot change a captured int.
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        // A modal window of another type is left alone and only counts as one more try.
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before `act` runs, because `act` may process events itself and a further
            // tick would then run it a second time.
            poll->stop();
            poll->deleteLater();
            act(dialog);
        } else if (++*tries > 500) {
            // Gives up without failing the test. A test that needs the dialog to have appeared
            // therefore sets a flag or a string inside `act` and checks it afterwards.
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// Runs `act` on the print dialog that the next command opens, then accepts it.
void onPrintDialog(std::function<void(CZNTPrintDlg*)> act)
{
    // `act` is captured by copy, since this function returns before the dialog opens. accept()
    // comes last because the dialog reads its options when it closes with OK.
    onNextModal<CZNTPrintDlg>([act](CZNTPrintDlg* dialog) {
        act(dialog);
        dialog->accept();
    });
}

// Ticks exactly the option boxes named.
void chooseOnly(CZNTPrintDlg* dialog, const QList<int>& ids)
{
    // The id is the object name without its first four characters: "IDC_100003" gives 100003.
    // Boxes not in the list are cleared, so an empty list unticks everything, and an id without a
    // box in this series has no effect.
    for (QCheckBox* box : dialog->mfpC_OptionTab()->findChildren<QCheckBox*>())
        box->setChecked(ids.contains(box->objectName().mid(4).toInt()));
}

void chooseScale(CZNTPrintDlg* dialog, int percent)
{
    // The fixed scale is chosen first, as the list of percentages is disabled while the automatic
    // one (IDC_100007) is selected. `percent` must be an entry of the list, such as 50 or 55; for
    // any other value findText returns -1 and the list is left with no selection.
    dialog->mfpC_OptionTab()->findChild<QRadioButton*>(QStringLiteral("IDC_100006"))->click();
    auto* zoom = dialog->mfpC_OptionTab()->findChild<QComboBox*>(QStringLiteral("IDC_100008"));
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("%1%").arg(percent)));
}

// Gives each test a started shell, a temporary folder for programs and PDF files, and recorded
// messages. Tests usually create a program, point the shared printer at a PDF file, arm a dialog
// handler and only then send the command, because the command returns after the dialog has closed.
class PrintShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on a shell that did not start.
        ASSERT_TRUE(mfb_StartTestShell(shell));
    }
    // Also runs after a test that has already ended the shell itself, as the one without the print
    // module does, so ExitInstance has to bear a second call.
    void TearDown() override { shell.ExitInstance(); }

    // A new program of the first (0) or second (1) series, saved to a file.
    QString newProgram(int chosenSeries)
    {
        // Answers the controller question in place of a dialog. The function stays installed in
        // the shell after newProgram returns, which is why it captures the series by value.
        shell.mfn_AskControllerType = [chosenSeries](int, ZNTControllerChoice& c) {
            c = chosenSeries == 0 ? ZNTControllerChoice{0, 0, -1, -1} : ZNTControllerChoice{1, -1, 0, 0};
            return true;
        };
        shell.OnFileNew();
        const QString path = dir.path() + QStringLiteral("/program%1.kal").arg(chosenSeries);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns one. The path is returned even when saving
        // failed.
        EXPECT_TRUE(SaveAs(shell, path));
        return path;
    }
    // Looked up through the shell at every call, so it follows the program that is open now. Call
    // it only after newProgram.
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    // The commands object must exist, since the pointer is dereferenced and the error text
    // dropped. If it were of another class, the cast to a reference would throw std::bad_cast.
    CZNTPrintCommands& print()
    {
        QString error;
        return dynamic_cast<CZNTPrintCommands&>(*shell.mfpC_PrintCommands(error));
    }
    QPrinter& printer() { return print().mfC_Printer(); }

    // Prints through File Print with the dialog set up by `choose`; returns
    // the footers of the file written.
    QList<PageFooter> printWithDialog(const QString& name, std::function<void(CZNTPrintDlg*)> choose)
    {
        // The printer is set up first, then the dialog handler is armed, and the command comes
        // last. An empty result can mean that no file was written or that no footer was
        // recognised, so tests that care about the difference also check whether the file exists.
        const QString pdf = dir.path() + QLatin1Char('/') + name;
        printer().setOutputFormat(QPrinter::PdfFormat);
        printer().setOutputFileName(pdf);
        printer().setPageSize(QPageSize(QPageSize::A4));
        onPrintDialog(choose);
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::FilePrint);
        return QFile::exists(pdf) ? footersOf(pdfPages(pdf)) : QList<PageFooter>();
    }
    // Width and height of a page's drawing area at a fixed scale.
    QSize pageSize(int percent)
    {
        // Measured on the shared printer with its present paper, so set the page size before
        // calling this and call it again if a dialog may have changed the paper.
        const DocRect draw = kal::editor::mf_GetPrintableRect(kal::editor::mfC_DeviceOf(printer()),
                                                              kal::editor::mfi_FixedZoomExtent(percent));
        return {draw.Width(), draw.Height()};
    }

    // Declared before the shell, so it is constructed earlier and destroyed later and covers the
    // shell's whole life.
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
    QTemporaryDir dir;
};

// Runs the real program as a separate process with /pt, a program file and a PDF path. The second
// series differs from the first by one section, the connections, which comes between the icons and
// the title.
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
        // Closed here so that the child process works from the saved file while this one no longer
        // has the program open.
        shell.OnFileClose();
        const QString pdf = dir.path() + QStringLiteral("/out%1.pdf").arg(c.series);
        QProcess kal;
        kal.start(QStringLiteral(KAL_EXE), {QStringLiteral("/pt"), program, pdf});
        ASSERT_TRUE(kal.waitForFinished(120000));
        EXPECT_EQ(kal.exitCode(), 0) << kal.readAllStandardError().toStdString();
        const QStringList pages = pdfPages(pdf);
        // Two independent counts of the same file: pdfinfo's and the number of pages whose text
        // was extracted.
        EXPECT_EQ(pdfPageCount(pdf), pages.size());
        // Each page's footer names its section and counts within it.
        const QList<PageFooter> footers = footersOf(pages);
        // footersOf skips pages without a footer, so equal sizes show that each page has one.
        ASSERT_EQ(footers.size(), pages.size()) << c.series;
        QStringList order;
        // Collapses runs of the same section: footers A 1, A 2, B 1 give the order A, B. A section
        // that turned up again after another would be listed twice and fail the comparison below,
        // and each run has to start at page 1.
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

// Both verbs are tried, /p to a printer and /pt to a file. The reason is looked for on standard
// error, where it has to name the file that is missing.
TEST_F(PrintShell, PrintVerbOnAMissingFileFailsWithTheReason)
{
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("/p"), dir.path() + QStringLiteral("/missing.kal")},
          QStringList{QStringLiteral("/pt"), dir.path() + QStringLiteral("/missing.kal"), dir.path() + QStringLiteral("/x.pdf")}}) {
        QProcess kal;
        kal.start(QStringLiteral(KAL_EXE), arguments);
        // False if the program could not be started or is still running after a minute, so the
        // exit code checked next belongs to a run that ended.
        ASSERT_TRUE(kal.waitForFinished(60000));
        EXPECT_NE(kal.exitCode(), 0);
        EXPECT_TRUE(QString::fromUtf8(kal.readAllStandardError()).contains(QStringLiteral("missing.kal")));
        EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/x.pdf")));
    }
}

// The program opens its print module at the first print. Without it beside
// the program (none, or a file that is not one) the print verb says why and
// writes nothing; a print command of the menus says why in a message and the
// program goes on.
TEST_F(PrintShell, WithoutThePrintModulePrintingSaysWhyAndLosesNothing)
{
    const QString program = newProgram(0);
    shell.OnFileClose();
    const QString moduleName = QStringLiteral(KAL_PRINT_MODULE);
    // The null array stands for no module at all; the other one is written to disk as a file that
    // cannot be loaded as a library.
    for (const QByteArray& module : {QByteArray(), QByteArray("not a library")}) {
        // The program alone in a folder of its own (a second name for the
        // same file where the file system allows it).
        QTemporaryDir bin;
        const QString exe = bin.filePath(QStringLiteral("kal"));
        // A hard link has a path of its own in the new folder, so the program run through it finds
        // nothing beside it but what the test puts there. link() fails across file systems, and
        // the copy is used then.
        if (::link(KAL_EXE, QFile::encodeName(exe).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KAL_EXE), exe));
        }
        // isNull tells "write no file" from "write this content". The file object ends with the
        // block, which closes and flushes the file before the child starts.
        if (!module.isNull()) {
            QFile file(bin.filePath(moduleName));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(module);
        }
        const QString pdf = dir.path() + QStringLiteral("/none.pdf");
        QProcess kal;
        kal.start(exe, {QStringLiteral("/pt"), program, pdf});
        ASSERT_TRUE(kal.waitForFinished(60000));
        EXPECT_EQ(kal.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(kal.readAllStandardError()).contains(bin.filePath(moduleName)));
        EXPECT_FALSE(QFile::exists(pdf));
    }

    // The fixture's shell is ended before a second one starts in the same process.
    shell.ExitInstance();
    CZNTAppShell::Options options;
    options.showSplash = false;
    options.showMaximized = false;
    // Plays the part of a module that cannot be opened: no commands object, and a reason that has
    // to reach the user unchanged.
    options.printCommands = [](CZNTAppShell&, QString& error) {
        error = QStringLiteral("no print module");
        return std::unique_ptr<ZNTPrintCommands>();
    };
    CZNTAppShell without;
    ASSERT_TRUE(without.InitInstance({program}, options));
    messages.clear();
    // The messages are cleared after each command, so exactly one is expected every time. A second
    // failed attempt has to speak up just as the first did.
    for (int command : {cmd::FilePrint, cmd::FilePrintPreview, cmd::FilePrintSetup, cmd::FilePrintDirect}) {
        without.mfpC_MainFrame()->mf_OnCommand(command);
        ASSERT_EQ(messages.shown().size(), 1u) << command;
        EXPECT_EQ(messages.last().text, QStringLiteral("no print module"));
        messages.clear();
    }
    EXPECT_TRUE(without.mfb_IsProgramOpen());
    without.ExitInstance();
}

// Keeps the order of the file, so the result shows the order in which a section's pages were
// printed, not merely which ones.
QList<int> pageNumbers(const QList<PageFooter>& footers, const QString& section)
{
    QList<int> out;
    for (const PageFooter& f : footers)
        if (f.section == section)
            out.append(f.page);
    return out;
}

TEST_F(PrintShell, FixedScaleCutsAWideSheetIntoColumnsAndRows)
{
    newProgram(0);
    const QString fbdName = QStringLiteral("FBD (функциональная блок-схема)");
    printer().setPageSize(QPageSize(QPageSize::A4));
    const QSize page = pageSize(50);
    // A frame two and a half pages wide and between one and two pages high.
    CFBDWnd* sheet = fbd()->mfpC_GetFBDWindow(0);
    // With a page 1000 wide and 1000 high the frame would reach x = 2458 and y = 1500. That
    // touches three columns and two rows, hence the six pages expected below.
    sheet->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, page.width() * 5 / 2 - 42, page.height() * 3 / 2));
    const QList<PageFooter> six = printWithDialog(QStringLiteral("six.pdf"), [](CZNTPrintDlg* d) {
        chooseOnly(d, {100003});
        chooseScale(d, 50);
    });
    ASSERT_EQ(six.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(six[i].section, fbdName);
        EXPECT_EQ(six[i].page, i + 1);
        EXPECT_EQ(six[i].pages, 6);
    }
    // A wire point beyond the frame adds a column (of the page the dialog
    // chose).
    const QSize chosen = pageSize(50);
    // The wire starts at one point and gets its real extent from the points set below. The second
    // one lies 50 units past three page widths, in a fourth column, and y = 100 stays in the first
    // row: four columns by two rows make eight pages. The larger of the two widths is used so that
    // the point is past the third column whichever paper applies.
    auto* wire = new CZNTConnect(DocRect(100, 100, 100, 100), fbd());
    wire->mf_SetWndId(0);
    wire->mfp_GetPoints() = {QPoint(100, 100), QPoint(std::max(page.width(), chosen.width()) * 3 + 50, 100)};
    fbd()->mf_AddConnectObj(fbd()->mfi_CreateConnectObjsId(), wire);
    const QList<PageFooter> eight = printWithDialog(QStringLiteral("eight.pdf"), [](CZNTPrintDlg* d) {
        chooseOnly(d, {100003});
        chooseScale(d, 50);
    });
    EXPECT_EQ(pageNumbers(eight, fbdName), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // A range from page 3 down to page 1 prints them in that order.
    const QList<PageFooter> reversed = printWithDialog(QStringLiteral("reversed.pdf"), [](CZNTPrintDlg* d) {
        chooseOnly(d, {100003});
        chooseScale(d, 50);
        // The range is selected first, then its limits are set with the first page above the last.
        // The footers keep the numbers the pages have in the section, so reversed printing shows
        // as 3, 2, 1.
        d->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
        d->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(3);
        d->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(1);
    });
    EXPECT_EQ(pageNumbers(reversed, fbdName), (QList<int>{3, 2, 1}));
}

TEST_F(PrintShell, SubSheetsPrintUnlessDeletedAndOptionsChooseTheSections)
{
    newProgram(1);
    // One sub sheet is marked deleted and one is live. Only the main sheet and the live one may
    // print, so two footers are expected and the second is F03.
    fbd()->mfpC_NewFbdWnd(1, 1, 0, 1, 0)->mf_SetDeleted(true);
    fbd()->mfpC_NewFbdWnd(3, 1, 0, 1, 0);
    const QList<PageFooter> sheets = printWithDialog(QStringLiteral("sheets.pdf"), [](CZNTPrintDlg* d) {
        chooseOnly(d, {100003, 100010});
    });
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[1].section, QStringLiteral("SUB FBD F03"));
    EXPECT_EQ(sheets[1].page, 1);

    const QList<PageFooter> links = printWithDialog(QStringLiteral("links.pdf"), [](CZNTPrintDlg* d) {
        chooseOnly(d, {100011});
    });
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].section, QStringLiteral("Информация о выделенном соединении"));

    // With every box cleared there is nothing to print: one message with this id and no file.
    // Messages left from the earlier prints are cleared first, so the list holds this print's
    // alone.
    messages.clear();
    const QList<PageFooter> none = printWithDialog(QStringLiteral("none.pdf"), [](CZNTPrintDlg* d) { chooseOnly(d, {}); });
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/none.pdf")));
    EXPECT_EQ(messages.ids(), QList<unsigned>{32879});
}

TEST_F(PrintShell, PrintDialogOpensWithItsDefaultsEveryTime)
{
    for (int chosenSeries : {0, 1}) {
        // Each series is opened twice. The end of the loop body changes a box and the scale, and
        // the second opening has to show the defaults again.
        for (int opening = 0; opening < 2; ++opening) {
            QPrinter target;
            CZNTPrintDlg dialog(&target, chosenSeries);
            QWidget* tab = dialog.mfpC_OptionTab();
            for (int id : {100002, 100003, 100004, 100005, 100009, 100010})
                EXPECT_TRUE(tab->findChild<QCheckBox*>(QStringLiteral("IDC_%1").arg(id))->isChecked()) << id;
            auto* links = tab->findChild<QCheckBox*>(QStringLiteral("IDC_100011"));
            // The connections box exists in the second series only; in the first it is missing
            // altogether, not merely unticked.
            EXPECT_EQ(links != nullptr, chosenSeries == 1);
            EXPECT_EQ(dialog.mfC_Options().mb_PrintConnectInfo, chosenSeries);
            EXPECT_EQ(tab->findChild<QCheckBox*>(QStringLiteral("IDC_100004"))->text(),
                      chosenSeries == 1 ? QStringLiteral("Печать информации значка (Управление отображением)")
                                        : QStringLiteral("Печать информации значка "));
            auto* zoom = tab->findChild<QComboBox*>(QStringLiteral("IDC_100008"));
            ASSERT_EQ(zoom->count(), 21);
            EXPECT_EQ(zoom->itemText(0), QStringLiteral("50%"));
            EXPECT_EQ(zoom->itemText(20), QStringLiteral("150%"));
            EXPECT_EQ(zoom->currentText(), QStringLiteral("100%"));
            EXPECT_TRUE(tab->findChild<QRadioButton*>(QStringLiteral("IDC_100006"))->isChecked());
            // Still 0 although the list shows 100%, because the controls are not read until the
            // dialog is accepted.
            EXPECT_EQ(dialog.mfC_Options().mi_ZoomPercent, 0);
            // Changes made now must not show at the next opening.
            tab->findChild<QCheckBox*>(QStringLiteral("IDC_100003"))->setChecked(false);
            zoom->setCurrentIndex(1);
        }
    }
    // The scale is read when the dialog closes with OK.
    QPrinter target;
    target.setOutputFileName(dir.path() + QStringLiteral("/unused.pdf"));
    CZNTPrintDlg fixed(&target, 1);
    chooseScale(&fixed, 55);
    fixed.accept();
    EXPECT_EQ(fixed.mfC_Options().mi_ZoomPercent, 55);
    CZNTPrintDlg automatic(&target, 1);
    // The automatic scale disables the list, and after OK it is reported as no fixed zoom with a
    // percentage of 0.
    automatic.mfpC_OptionTab()->findChild<QRadioButton*>(QStringLiteral("IDC_100007"))->click();
    EXPECT_FALSE(automatic.mfpC_OptionTab()->findChild<QComboBox*>(QStringLiteral("IDC_100008"))->isEnabled());
    automatic.accept();
    EXPECT_EQ(automatic.mfC_Options().mb_FixedZoom, 0);
    EXPECT_EQ(automatic.mfC_Options().mi_ZoomPercent, 0);
}

// File Print shows the choice of what to print and at which scale at once,
// beside the platform's printer choice, with the focus on the last check
// box of the series.
TEST_F(PrintShell, FilePrintShowsTheOptionBandWithTheFocusOnItsLastBox)
{
    for (int chosenSeries : {0, 1}) {
        SCOPED_TRACE(chosenSeries);
        newProgram(chosenSeries);
        printer().setOutputFormat(QPrinter::PdfFormat);
        printer().setOutputFileName(dir.path() + QStringLiteral("/band.pdf"));
        QStringList hidden;
        QString focused;
        // Capturing locals by reference works because the command below does not return until this
        // dialog is closed.
        onNextModal<CZNTPrintDlg>([&](CZNTPrintDlg* dialog) {
            QList<int> ids = {100001, 100002, 100003, 100004, 100005, 100006, 100007, 100008, 100009, 100010, 57670};
            if (chosenSeries == 1)
                ids.append(100011);
            // A control that is missing and one that is present but not visible are both reported,
            // by id, so one failure lists them all.
            for (int id : ids) {
                auto* control = dialog->findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id));
                if (!control || !control->isVisible())
                    hidden.append(QString::number(id));
            }
            focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
            dialog->reject();
        });
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::FilePrint);
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(QLatin1Char(' ')).toStdString();
        // Also catches a dialog that never opened: the list of hidden controls would be empty
        // then, but so would this name.
        EXPECT_EQ(focused, chosenSeries == 1 ? QStringLiteral("IDC_100011") : QStringLiteral("IDC_100004"));
        EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/band.pdf")));
    }
}

// Print Setup is there before any program is open; its paper and
// orientation are the application's printer's, so the next print uses them.
TEST_F(PrintShell, PrintSetupChoiceReachesTheNextPrint)
{
    QAction* setup = shell.mfpC_MainFrame()->mfpC_Action(cmd::FilePrintSetup);
    ASSERT_TRUE(setup);
    // Brings the actions up to date while no program is open, which is the state being checked.
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    EXPECT_TRUE(setup->isEnabled());
    newProgram(0);
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setPageSize(QPageSize(QPageSize::A4));
    // A known starting orientation, so that the check after Cancel and the one after OK each mean
    // something.
    printer().setPageOrientation(QPageLayout::Portrait);

    // Cancel keeps the printer as it was.
    onNextModal<QPageSetupDialog>([](QPageSetupDialog* dialog) {
        dialog->findChild<QRadioButton*>(QStringLiteral("landscape"))->click();
        dialog->reject();
    });
    setup->trigger();
    EXPECT_EQ(printer().pageLayout().orientation(), QPageLayout::Portrait);

    onNextModal<QPageSetupDialog>([](QPageSetupDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("ZNTPrintSetup"));
        QRadioButton* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"));
        ASSERT_TRUE(landscape);
        landscape->click();
        dialog->accept();
    });
    setup->trigger();
    ASSERT_EQ(printer().pageLayout().orientation(), QPageLayout::Landscape);

    const QString pdf = dir.path() + QStringLiteral("/landscape.pdf");
    printer().setOutputFileName(pdf);
    // Accepts the print dialog untouched, so the orientation in the file can only be the one the
    // setup dialog left on the printer.
    onPrintDialog([](CZNTPrintDlg*) {});
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::FilePrint);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(60000);
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                                             .match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(size.hasMatch());
    // A landscape A4 page reads as about 842 x 595 points, width first; in portrait the comparison
    // would fail.
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());
}

TEST_F(PrintShell, PreviewHidesTheBarsAndGivesTheWindowsBack)
{
    newProgram(0);
    CMainFrame* main = shell.mfpC_MainFrame();
    CChildFrame* sheet = shell.mfpC_FbdFrame(0);
    CChildFrame* schematic = shell.mfpC_SchematicFrame();
    // The two windows start in different states, one minimised and one normal, so that giving both
    // back the same state would be noticed.
    sheet->showMinimized();
    schematic->showNormal();
    const QString mainTitle = main->windowTitle();
    const QString sheetTitle = sheet->windowTitle();
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(dir.path() + QStringLiteral("/preview.pdf"));

    bool shown = false;
    // Checked from inside the open preview, the only time the changed title, the hidden bars and
    // the maximised sheet can be seen.
    onNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        shown = true;
        EXPECT_FALSE(main->menuBar()->isVisible());
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("MORVIK KALDOR - Software Print Preview"));
        EXPECT_TRUE(sheet->isMaximized());
        EXPECT_TRUE(schematic->isHidden());
        preview->reject();
    });
    print().OnFilePrintPreview();
    EXPECT_TRUE(shown);
    // The state remembered for the sheet is 1, minimised, as set above; after the preview the
    // sheet has to report the same 1 and the schematic 2, its normal state.
    EXPECT_EQ(print().mi_FbdFrameState, 1);
    EXPECT_EQ(sheet->mfi_ShowState(), 1);
    EXPECT_EQ(schematic->mfi_ShowState(), 2);
    EXPECT_EQ(sheet->windowTitle(), sheetTitle);
    EXPECT_EQ(main->windowTitle(), mainTitle);
    // isVisibleTo asks whether the bar would be seen if the main window were, so the check does
    // not depend on the main window being on screen.
    EXPECT_TRUE(main->menuBar()->isVisibleTo(main));

    // No printer is needed: the preview opens at once, without a print dialog.
    printer().setOutputFileName(QString());
    QString opened;
    // Waits for any QDialog, so a print dialog coming first would be caught and its class name
    // would fail the check below.
    onNextModal<QDialog>([&opened](QDialog* dialog) {
        opened = QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
    });
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::FilePrintPreview);
    EXPECT_EQ(opened, QStringLiteral("QPrintPreviewDialog"));
    EXPECT_EQ(sheet->mfi_ShowState(), 1);
    EXPECT_EQ(sheet->windowTitle(), sheetTitle);
    EXPECT_EQ(main->windowTitle(), mainTitle);

    // A print dialog cancelled changes no title and writes nothing.
    const QString cancelled = dir.path() + QStringLiteral("/cancelled.pdf");
    printer().setOutputFileName(cancelled);
    // A keyboard shortcut works only in the active window, so the test waits for activation before
    // it sends Ctrl+P.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    bool asked = false;
    onNextModal<CZNTPrintDlg>([&asked](CZNTPrintDlg* dialog) {
        asked = true;
        dialog->reject();
    });
    QTest::keyClick(main, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(asked);
    EXPECT_EQ(main->windowTitle(), mainTitle);
    EXPECT_EQ(sheet->windowTitle(), sheetTitle);
    EXPECT_FALSE(QFile::exists(cancelled));
}

// Cancel in the printing window (its button or Esc) aborts the document and
// says nothing: the user stopped it.
TEST_F(PrintShell, CancelInThePrintingWindowStopsTheJobSilentlyAndLeavesNoFile)
{
    newProgram(0);
    const std::function<void(CZNTPrintingDlg*)> cancels[] = {
        [](CZNTPrintingDlg* window) { window->findChild<QPushButton*>(QStringLiteral("IDCANCEL"))->click(); },
        [](CZNTPrintingDlg* window) { QTest::keyClick(window, Qt::Key_Escape); },
    };
    for (const auto& cancel : cancels) {
        // onNextModal is not used here: the window is sought among all visible top-level widgets,
        // whether or not it is the active modal one. The timer is started before printing and
        // keeps looking, past the print dialog, until the printing window shows. It can fire only
        // while the job processes events.
        auto* cancelWhenShown = new QTimer;
        QObject::connect(cancelWhenShown, &QTimer::timeout, [cancelWhenShown, cancel] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<CZNTPrintingDlg*>(w); window && window->isVisible()) {
                    cancelWhenShown->stop();
                    cancelWhenShown->deleteLater();
                    cancel(window);
                }
        });
        cancelWhenShown->start(5);
        messages.clear();
        EXPECT_TRUE(printWithDialog(QStringLiteral("stopped.pdf"), [](CZNTPrintDlg*) {}).isEmpty());
        EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/stopped.pdf")));
        EXPECT_TRUE(messages.shown().empty());
        // The main window has to be usable again after the job was aborted.
        EXPECT_TRUE(shell.mfpC_MainFrame()->isEnabled());
    }
}

// Direct printing on a machine without a default printer asks for a printer
// in the print dialog; what it prints is still every section at 100 %.
TEST_F(PrintShell, DirectPrintWithoutADefaultPrinterAsksForOne)
{
    newProgram(0);
    // An empty name means that the machine has no default printer; the real setting is not
    // consulted.
    print().mfn_DefaultPrinter = [] { return QString(); };
    const QString pdf = dir.path() + QStringLiteral("/chosen.pdf");
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(pdf);
    messages.clear();

    // Cancel there ends the command without a word.
    bool asked = false;
    onNextModal<CZNTPrintDlg>([&asked](CZNTPrintDlg* dialog) {
        asked = true;
        dialog->reject();
    });
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::FilePrintDirect);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(QFile::exists(pdf));

    // The dialog's own choices of sections, scale and pages are not taken.
    onPrintDialog([](CZNTPrintDlg* d) {
        chooseOnly(d, {100003});
        chooseScale(d, 50);
    });
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::FilePrintDirect);
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_TRUE(QFile::exists(pdf));
    QStringList sections;
    for (const PageFooter& f : footersOf(pdfPages(pdf)))
        if (sections.isEmpty() || sections.last() != f.section)
            sections.append(f.section);
    EXPECT_EQ(sections, (QStringList{QStringLiteral("FBD (функциональная блок-схема)"),
                                     QStringLiteral("Мониторинг в окне схематического представления"),
                                     QStringLiteral("ИНФОРМАЦИЯ ЗНАЧКА"), QStringLiteral("Информация заголовка Fbd")}));
}

// The print verb without a default printer, where no one could answer the
// print dialog, says how to name a printer instead of waiting.
TEST_F(PrintShell, PrintVerbWithoutADefaultPrinterSaysHowToNameOne)
{
    const QString program = newProgram(0);
    shell.OnFileClose();
    QProcess kal;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No print server, so no default printer, whatever the machine has.
    environment.insert(QStringLiteral("CUPS_SERVER"), dir.path() + QStringLiteral("/no-print-server"));
    // CUPS also takes a default destination from these two variables, so they must go as well.
    environment.remove(QStringLiteral("PRINTER"));
    environment.remove(QStringLiteral("LPDEST"));
    kal.setProcessEnvironment(environment);
    kal.start(QStringLiteral(KAL_EXE), {QStringLiteral("/p"), program});
    // A program waiting at a dialog would run into this limit and fail the test here.
    ASSERT_TRUE(kal.waitForFinished(60000));
    EXPECT_EQ(kal.exitCode(), 1);
    const QString said = QString::fromUtf8(kal.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("no default printer")) && said.contains(QStringLiteral("/pt"))) << said.toStdString();
}

} // namespace

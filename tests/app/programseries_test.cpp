// Everything program-wide follows the program in front, whichever way it came:
// File > Open, the recent list, the command line, File New. Programs of both
// controller series are opened after each other in both orders, and after
// each arrival the series, the status bar, every palette page paged to its
// end, the user-function palette, the menus and the title block are checked
// against the program's series; after File Close nothing of it is shown.
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"

#include "app/appshell.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "seriesfollow.h"
#include "shellstart.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace cmd = kal::app::cmd;

namespace {

enum class Way { FileOpen, Recent, CommandLine, New, Close };

const char* wayName(Way way)
{
    switch (way) {
    case Way::FileOpen: return "File > Open";
    case Way::Recent: return "the recent list";
    case Way::CommandLine: return "the command line";
    case Way::New: return "File New";
    case Way::Close: return "File Close";
    }
    return "";
}

struct Arrival {
    Way way;
    int type; // controller type of the program that arrives; File Close: the one that leaves
};

struct SeriesCase {
    const char* name;
    std::vector<Arrival> arrivals;
};

void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.name; }

class ProgramSeries : public ::testing::TestWithParam<SeriesCase> {
protected:
    void SetUp() override
    {
        // Programs of both series to open, made as a user makes them, and a
        // library with one function registered for each series.
        CZNTAppShell maker;
        ASSERT_TRUE(mfb_StartTestShell(maker));
        kal::testfakes::WriteLibraryOfBothSeries();
        for (int type : {0, 2, 3, 9}) {
            ASSERT_TRUE(NewTestProgram(maker, type));
            titleOfNew[type] = titleBlock(maker);
            ASSERT_TRUE(maker.mfpC_Program()->mfb_Write(pathOf(type)));
            CloseTestProgram(maker);
        }
        maker.ExitInstance();
    }
    void TearDown() override
    {
        CloseTestProgram(shell);
        shell.ExitInstance();
        QDir(theApp().userFuncDir()).removeRecursively();
    }

    // The main sheet's title block: its width depends on the series.
    static DocRect titleBlock(const CZNTAppShell& s)
    {
        const auto* fbd = dynamic_cast<const CFBDDoc*>(s.mfpC_Program()->mfpC_FbdDoc());
        const CFBDWnd* sheet = fbd ? fbd->mfpC_GetFBDWindow(0) : nullptr;
        return sheet && sheet->mfpC_GetTitleRect() ? sheet->mfpC_GetTitleRect()->mfC_GetRect() : DocRect();
    }
    QString pathOf(int type) const { return dir.filePath(QStringLiteral("type%1.kal").arg(type)); }
    CMainFrame* frame() const { return shell.mfpC_MainFrame(); }

    void arrive(const Arrival& a)
    {
        if (frame())
            frame()->resize(1200, 900);
        switch (a.way) {
        case Way::CommandLine:
            ASSERT_TRUE(shell.InitInstance({pathOf(a.type)}, TestShellOptions()));
            frame()->resize(1200, 900);
            return;
        case Way::Close:
            frame()->mfpC_Action(cmd::FileClose)->trigger();
            return;
        case Way::New:
            AnswerControllerType(shell, a.type);
            frame()->mfpC_Action(cmd::FileNew)->trigger();
            return;
        case Way::FileOpen:
            kal::testfakes::WhenDialog([path = pathOf(a.type)](QDialog* d) {
                auto* fd = qobject_cast<QFileDialog*>(d);
                ASSERT_TRUE(fd);
                fd->setDirectory(QFileInfo(path).absolutePath());
                fd->selectFile(QFileInfo(path).fileName());
                QMetaObject::invokeMethod(fd, "accept");
            });
            frame()->mfpC_Action(cmd::FileOpen)->trigger();
            return;
        case Way::Recent:
            for (int id = cmd::FileMru1; id < cmd::FileMru1 + 8; ++id)
                if (QAction* entry = frame()->mfpC_Action(id);
                    entry && QFileInfo(entry->property("path").toString()) == QFileInfo(pathOf(a.type))) {
                    entry->trigger();
                    return;
                }
            FAIL() << "not in the recent list: " << pathOf(a.type).toStdString();
        }
    }

    void expectFollows(const Arrival& a)
    {
        SCOPED_TRACE(std::string("after ") + wayName(a.way) + " of type " + std::to_string(a.type));
        if (a.way == Way::Close) {
            // Nothing of the program stays: no palettes, no code-size figure;
            // its controller stays the one a command without a program
            // speaks to, and the series the next File New starts from.
            EXPECT_FALSE(shell.mfb_IsProgramOpen());
            EXPECT_EQ(frame()->mfi_FrontControllerType(), a.type);
            EXPECT_EQ(frame()->mfi_PaletteSeries(), a.type >= 3 ? 1 : 0);
            EXPECT_FALSE(frame()->mfpC_SelectorButton(cmd::SelectIn)->isVisible());
            auto* memory = frame()->findChild<QLabel*>(QStringLiteral("IDC_%1").arg(cmd::PaneMemory));
            ASSERT_TRUE(memory);
            EXPECT_TRUE(memory->text().isEmpty());
            return;
        }
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        kal::testfakes::ExpectFrameFollowsType(*frame(), a.type);
        EXPECT_EQ(titleBlock(shell), titleOfNew[a.type]) << "the title block";
    }

    QTemporaryDir dir;
    std::map<int, DocRect> titleOfNew;
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};

} // namespace

TEST_P(ProgramSeries, EveryProgramWideStateFollowsTheProgramInFront)
{
    const SeriesCase& c = GetParam();
    if (c.arrivals.front().way != Way::CommandLine) {
        ASSERT_TRUE(mfb_StartTestShell(shell));
    }
    for (const Arrival& a : c.arrivals) {
        arrive(a);
        QApplication::processEvents();
        expectFollows(a);
        // The checks touched nothing worth a save question.
        if (shell.mfb_IsProgramOpen())
            for (CZNTDoc* doc : {shell.mfpC_Program()->mfpC_FbdDoc(), shell.mfpC_Program()->mfpC_SchematicDoc()})
                doc->SetModifiedFlag(false);
    }
}

INSTANTIATE_TEST_SUITE_P(BothOrders, ProgramSeries, ::testing::Values(
    SeriesCase{"FirstThenSecondByFileOpen", {{Way::FileOpen, 0}, {Way::FileOpen, 3}}},
    SeriesCase{"SecondThenFirstByFileOpen", {{Way::FileOpen, 9}, {Way::FileOpen, 2}}},
    SeriesCase{"FirstThenSecondByTheRecentList", {{Way::FileOpen, 3}, {Way::FileOpen, 0}, {Way::Recent, 3}}},
    SeriesCase{"SecondThenFirstByTheRecentList", {{Way::FileOpen, 0}, {Way::FileOpen, 3}, {Way::Recent, 0}}},
    SeriesCase{"CommandLineThenFileOpen", {{Way::CommandLine, 2}, {Way::FileOpen, 9}, {Way::FileOpen, 0}}},
    SeriesCase{"CloseBetween", {{Way::FileOpen, 9}, {Way::Close, 9}, {Way::FileOpen, 2}, {Way::Close, 2}, {Way::Recent, 9}}},
    SeriesCase{"NewOfEachSeriesAndOpen", {{Way::New, 0}, {Way::FileOpen, 3}, {Way::New, 2}, {Way::New, 9}, {Way::FileOpen, 0}}}),
    [](const ::testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

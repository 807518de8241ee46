// A program holding an image, an embedded object and a control display,
// opened as the very first act of a fresh start: from the command line and
// from the recent list. Each start runs in a child process of its own (a
// new run of this binary), so no earlier test has made a window first.
#include "app/appshell.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "common/schematicdrawings.h"
#include "common/scriptedmessages.h"
#include "model/controldisplay.h"
#include "model/dispmanagertable.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/imagegroup.h"
#include "model/ole.h"
#include "model/programfile.h"
#include "model/shape.h"
#include "platform/recentfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace {

// A second-series program whose schematic holds a rectangle filed as an
// image and an embedded picture, and whose diagram holds control display 1.
// Made and saved through the documents alone: no window exists.
QString writeProgram(const QTemporaryDir& dir)
{
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    if (!program || program.mp_Fbd->mfi_Series() != 1)
        return {};
    CHMIDoc& hmi = *program.mp_Hmi;
    using namespace kal::testfakes;
    FileAsImage(hmi, {PlaceDrawing(hmi, new CZNTRect(DocRect(40, 40, 120, 90), &hmi))});
    PlaceTextObject(hmi, DocRect(150, 40, 250, 100));

    CFBDDoc& fbd = *program.mp_Fbd;
    auto* screen = new CZNTControlDisplay(QPoint(0, 0), 1, &fbd);
    screen->mf_SetId(1);
    screen->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    if (!fbd.mf_AddBlockItem(1, screen)) {
        delete screen;
        return {};
    }
    ZNTDispManagerRow row;
    row.mi_Used = 1;
    row.mi_CDPNum = 1;
    fbd.mf_GetDispManagerTable().mC_Rows.push_back(row);

    const QString path = dir.filePath(QStringLiteral("station.kal"));
    return hmi.OnSaveDocument(path) ? path : QString();
}

// Exit codes of the child: 0 the program opened whole.
enum Outcome { Opened = 0, NotOpened = 2, MessageShown = 3, ImageLost = 4, ObjectLost = 5, ScreenLost = 6, NoFile = 7 };

Outcome openedWhole(const CZNTAppShell& shell, const kal::testfakes::ScriptedMessages& messages)
{
    if (!messages.shown().empty())
        return MessageShown;
    if (!shell.mfb_IsProgramOpen())
        return NotOpened;
    const auto* hmi = static_cast<const CHMIDoc*>(shell.mfpC_Program()->mfpC_SchematicDoc());
    if (hmi->mC_ImageGroups.GetCount() != 1 || (*hmi->mC_ImageGroups.begin()).value->mC_Members.size() != 1)
        return ImageLost;
    if (hmi->mC_OleItems.GetCount() != 1)
        return ObjectLost;
    const auto* fbd = static_cast<const CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc());
    if (!dynamic_cast<CZNTControlDisplay*>(fbd->mfpC_GetBlockItem(1)))
        return ScreenLost;
    return Opened;
}

// Starts the shell with `arguments` and does `firstAct`; the child ends
// with the outcome.
[[noreturn]] void startFresh(const QStringList& arguments, const std::function<void(CZNTAppShell&)>& firstAct)
{
    QTemporaryDir dir;
    const QString path = writeProgram(dir);
    if (path.isEmpty()) {
        QDir(qEnvironmentVariable("KAL_HOME")).removeRecursively();
        std::_Exit(NoFile);
    }
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
    CZNTAppShell::Options options;
    options.showSplash = false;
    options.showMaximized = false;
    QStringList args = arguments;
    args.replaceInStrings(QStringLiteral("%FILE%"), path);
    {
        // What an earlier session left in the recent list.
        kal::platform::RecentFileList recent(8);
        recent.Add(path);
        recent.Save();
    }
    Outcome outcome = NotOpened;
    if (shell.InitInstance(args, options)) {
        firstAct(shell);
        outcome = openedWhole(shell, messages);
    }
    // The child ends here, without unwinding: it leaves no files behind.
    dir.remove();
    QDir(qEnvironmentVariable("KAL_HOME")).removeRecursively();
    std::_Exit(outcome);
}

class FirstOpen : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(FirstOpen, FromTheCommandLine)
{
    EXPECT_EXIT(startFresh({QStringLiteral("%FILE%")}, [](CZNTAppShell&) {}), ::testing::ExitedWithCode(Opened), "");
}

TEST_F(FirstOpen, FromTheRecentList)
{
    EXPECT_EXIT(startFresh({}, [](CZNTAppShell& shell) { shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::FileMru1); }),
                ::testing::ExitedWithCode(Opened), "");
}

} // namespace

// Start-up, the one open program in its two windows, and File New, Save As,
// Close and Open through a stand-in for the program's documents.
#include "model/services.h"
#include "app/appshell.h"
#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "appstate/zntapp.h"
#include "common/savereopen.h"
#include "common/scriptedmessages.h"
#include "linkbox/linkbox.h"
#include "editor/zntview.h"
#include "model/comment.h"
#include "model/doc.h"
#include "model/fbdtitlerect.h"
#include "model/userfunc.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kal::app;

namespace {

// A sheet's view as the FBD editor's: type 201 and the sheet's id.
class SheetView : public CZNTView {
public:
    SheetView(CZNTDoc* doc, int wndId) : CZNTView(doc), wndId(wndId) {}
    unsigned IsA() const override { return 201; }
    int mfi_GetCurWndId() const override { return wndId; }
    int wndId;
};

// The program's two documents as a plain pair: it writes a one-line file
// with its controller type and reads it back.
class StandInProgram : public ZNTProgram {
public:
    StandInProgram(int type, const CZNTServices* services) : type(type)
    {
        // Both documents are given the same services object, the one the factory owns.
        hmi.mf_SetServices(services);
        fbd.mf_SetServices(services);
    }
    // The documents are members of the program and go when it goes; the cast is needed because the
    // accessors are const.
    CZNTDoc* mfpC_SchematicDoc() const override { return const_cast<CZNTDoc*>(&hmi); }
    CZNTDoc* mfpC_FbdDoc() const override { return const_cast<CZNTDoc*>(&fbd); }
    QWidget* mfpC_CreateSchematicView() override { return new CZNTView(&hmi); }
    QWidget* mfpC_CreateFbdView(int wndId) override { return new SheetView(&fbd, wndId); }
    // Plays the answer to the save question: false stands for a cancel, which has to stop both
    // Close and New.
    bool mfb_SaveModified() override { return saveAnswer; }
    bool mfb_Write(const QString& path) override
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // Type 8 is written as "KAL 8"; mfp_Open takes the number from the fifth character on.
        f.write("KAL " + QByteArray::number(type));
        return true;
    }
    bool mfb_IsModified() const override { return false; }
    std::vector<int> mfC_SubSheetIds() const override { return subSheets; }
    int mfi_ZoomIndex() const override { return fbd.mi_ZoomIndex; }
    int mfi_FbdShowState(int wndId) const override { return wndId == 0 ? 2 : 2; }
    std::vector<int> subSheets;

    int type;
    bool saveAnswer = true;
    CZNTDoc hmi, fbd;
};

// Gives the shell its programs. The services are empty until the fixture fills in the two hosts,
// so no program should be made before SetUp is through.
class StandInFactory : public ZNTProgramFactory {
public:
    std::unique_ptr<ZNTProgram> mfp_CreateNew(int type) override
    {
        return std::make_unique<StandInProgram>(type, &services);
    }
    std::unique_ptr<ZNTProgram> mfp_Open(const QString& path) override
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return nullptr;
        const QByteArray text = f.readAll();
        if (!text.startsWith("KAL "))
            return nullptr;
        // "KAL 2" gives type 2. Text after the mark that is no number gives type 0, since toInt
        // returns 0 on failure.
        auto program = std::make_unique<StandInProgram>(text.mid(4).toInt(), &services);
        // Only an opened program gets sub-sheet 3 and zoom index 4, so a test can tell that these
        // came through opening and are not defaults of a new program.
        program->subSheets = {3};
        program->fbd.mi_ZoomIndex = 4;
        return program;
    }
    bool mfb_CanOpen(const QString& path) override
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll().startsWith("KAL ");
    }
    // The programs reach the main window and nothing else.
    CZNTServices services;
};

// Starts a shell without splash screen and without a program factory. A test that needs programs
// sets the factory itself, then steers the controller type question through choice and cancel and
// reads back from startTypes how often it was asked.
class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings outlast a single shell, so types remembered by an earlier test would change
        // the start type and the stored values checked here.
        kal::platform::SettingsStore store;
        for (const char* name : {"LastOrlanControllerType", "LastControllerSeriesType", "SecondLastOrlanControllerType"})
            store.Remove(name);
        CZNTAppShell::Options options;
        options.showSplash = false;
        options.showMaximized = false;
        ASSERT_TRUE(shell.InitInstance({}, options));
        // Taken after InitInstance, when both hosts are the main window; the programs made later
        // get them through the factory's services.
        factory.services.mp_DocHost = shell.mfr_Services().mp_DocHost;
        factory.services.mp_EditorHost = shell.mfr_Services().mp_EditorHost;
        // Answers the controller type question without a dialog. The choice is filled in even on a
        // cancel, so the shell has to go by the returned value alone.
        shell.mfn_AskControllerType = [this](int start, ZNTControllerChoice& c) {
            startTypes.push_back(start);
            c = choice;
            return !cancel;
        };
    }
    // The factory is declared after the shell and is therefore destroyed before it; the shell must
    // let go of the pointer first.
    void TearDown() override { shell.mf_SetProgramFactory(nullptr); }

    // Declared before the shell, so it is there from the shell's construction until after its
    // destruction.
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
    StandInFactory factory;
    // The first value is the series, 0 for the first one. There the second value comes out as the
    // controller type: {0, 2, -1, -1} gives type 2 in the Save As test.
    ZNTControllerChoice choice{0, 0, -1, -1};
    bool cancel = false;
    // One entry for each time the question is asked, holding the type the dialog would start with.
    std::vector<int> startTypes;
};

TEST_F(Shell, StartsWithNoProgramAndMakesTheLibraryFolders)
{
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(shell.mfpC_MainFrame()->windowTitle(), QStringLiteral("MORVIK KALDOR - Software"));
    EXPECT_TRUE(shell.mfpC_MainFrame()->mfpC_MdiArea()->subWindowList().isEmpty());
    for (const QString& dir : {kal::platform::userFuncDir(), kal::platform::bitmapDir(), kal::platform::imageDir()})
        EXPECT_TRUE(QDir(dir).exists()) << dir.toStdString();
    EXPECT_EQ(theApp().userFuncDir(), kal::platform::userFuncDir());
    EXPECT_EQ(theApp().mb_StartingUp.load(), 0);
    // Without a program the Save command is hidden, not merely greyed.
    EXPECT_FALSE(shell.mfpC_MainFrame()->mfpC_Action(cmd::FileSave)->isVisible());
    // The model's dialogs are reachable from double clicks.
    EXPECT_NE(shell.mfr_Services().mp_TitleDialogs, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_CommentDialog, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_DialogLauncher, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_FbdDoc, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_UserFuncLib, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_PictureFiles, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_Notices, nullptr);
    // The documents and views reach the main window through their program.
    EXPECT_EQ(shell.mfr_Services().mp_DocHost, static_cast<CZNTDocHost*>(shell.mfpC_MainFrame()));
    EXPECT_EQ(shell.mfr_Services().mp_EditorHost, static_cast<CZNTEditorHost*>(shell.mfpC_MainFrame()));
    // Forcing by a click, the analog value dialog, online changes and the
    // controller operations' windows.
    EXPECT_NE(shell.mfr_Services().mp_Online, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_AnalogValue, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_OnlineLink, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_OnlineUi, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_ParamDialogs, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_WordEdit, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_ItemDialogs, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_RuleEditing, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_SourceReader, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_DecodedWords, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_DecodedMessages, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_DisplayDialogs, nullptr);
    EXPECT_NE(shell.mfr_Services().mp_UserFuncDialog, nullptr);
}

TEST_F(Shell, FileNewStartsTheDialogWithTheSecondSeriesDefault)
{
    // The value 1 is the second series. SetUp removed the last type, so the expected start type 3
    // can only come from the series.
    kal::platform::SettingsStore().WriteInt("LastControllerSeriesType", 1);
    shell.mf_SetProgramFactory(&factory);
    cancel = true;
    shell.OnFileNew();
    ASSERT_EQ(startTypes.size(), 1u);
    EXPECT_EQ(startTypes[0], 3);
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
}

// The controller password entered last serves until a new program is made
// or the program is closed; a File New whose type question is cancelled
// makes none and leaves it.
TEST_F(Shell, TheRememberedControllerPasswordGoesWithANewProgramOrAClose)
{
    shell.mf_SetProgramFactory(&factory);
    // Each case begins with a newly made program and the password 1234, runs its action, and names
    // the password expected afterwards. 0xFFFF is the value found once the password is forgotten.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::uint16_t after;
    };
    const Case cases[] = {
        {"new, type question cancelled", [&] { cancel = true; shell.OnFileNew(); }, 1234},
        {"new", [&] { cancel = false; shell.OnFileNew(); }, 0xFFFF},
        {"close", [&] { shell.OnFileClose(); }, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cancelled case leaves cancel set, which would keep the next round's File New from
        // making its program.
        cancel = false;
        shell.OnFileNew();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        // Set after File New, because making a program resets the password itself.
        CLinkbox::mui_PLCPassword = 1234;
        c.act();
        EXPECT_EQ(CLinkbox::mui_PLCPassword, c.after);
    }
    // The password is static and outlives the shell, so a failed case must not pass 1234 on to
    // later tests.
    CLinkbox::mui_PLCPassword = 0xFFFF;
}

TEST_F(Shell, WithoutTheProgramsDocumentsFileNewSaysTheCommandFailed)
{
    shell.mf_SetProgramFactory(nullptr);
    shell.OnFileNew();
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(messages.ids(), QList<unsigned>{61705});
    int stored = -1;
    kal::platform::SettingsStore().ReadInt("LastOrlanControllerType", stored);
    // The answered type, here 0, is remembered even though no program came of it.
    EXPECT_EQ(stored, 0);
}

TEST_F(Shell, FileNewOpensBothWindowsAndRemembersTheType)
{
    shell.mf_SetProgramFactory(&factory);
    choice = {1, -1, 1, 2}; // second series, 15/9, four outputs
    shell.OnFileNew();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    // The three values of the second-series choice come down to the single type 8, and the program
    // and the main window must agree on it.
    EXPECT_EQ(static_cast<StandInProgram*>(shell.mfpC_Program())->type, 8);
    EXPECT_EQ(shell.mfpC_MainFrame()->mfi_FrontControllerType(), 8);
    EXPECT_EQ(shell.mfpC_MainFrame()->mfi_PaletteSeries(), 1);
    kal::platform::SettingsStore store;
    // The variables start at -1, which is none of the values expected below.
    int last = -1, secondLast = -1, series = -1;
    store.ReadInt("LastOrlanControllerType", last);
    store.ReadInt("SecondLastOrlanControllerType", secondLast);
    store.ReadInt("LastControllerSeriesType", series);
    EXPECT_EQ(last, 8);
    EXPECT_EQ(secondLast, 0); // the series changed: the type in use before
    EXPECT_EQ(series, 1);
    CMainFrame* frame = shell.mfpC_MainFrame();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("MORVIK KALDOR - Software - Неназванный.kal"));
    ASSERT_TRUE(shell.mfpC_SchematicFrame());
    ASSERT_TRUE(shell.mfpC_FbdFrame(0));
    EXPECT_EQ(shell.mfpC_SchematicFrame()->windowTitle(), QStringLiteral("Мониторинг в окне схематического представления"));
    EXPECT_EQ(shell.mfpC_FbdFrame(0)->windowTitle(), QStringLiteral("FBD (функциональная блок-схема)"));
    EXPECT_TRUE(frame->mfpC_Bar(2002)->isVisible());
    EXPECT_EQ(frame->mfC_InputItems().size(), 39u);
    EXPECT_TRUE(frame->mfpC_ZoomBox()->isEnabled());
    // A new program starts at zoom index 2; an opened one brings its own, 4 in the Save As test.
    EXPECT_EQ(frame->mfpC_ZoomBox()->currentIndex(), 2);
    EXPECT_EQ(shell.mfpC_SchematicFrame()->pos(), QPoint(0, 0));
}

TEST_F(Shell, CascadeLeavesTheWindowsTheirUsualSizeStepByStep)
{
    shell.mf_SetProgramFactory(&factory);
    shell.OnFileNew();
    CMainFrame* frame = shell.mfpC_MainFrame();
    // The window gets a fixed size and is really shown before the area is measured, since the
    // expected window size depends on the viewport's size.
    frame->resize(1024, 768);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QWidget* area = frame->mfpC_MdiArea()->viewport();
    frame->mfpC_Action(cmd::WindowCascade)->trigger();
    // Stacking order runs from the bottom window to the top one, so windows[0] is the lower of the
    // two and must lie further left and higher up.
    const QList<QMdiSubWindow*> windows = frame->mfpC_MdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(windows.size(), 2);
    // The size a window at the origin gets in this area. Both windows must have it, although the
    // second one sits a step further in.
    const QSize usual = CChildFrame::mfC_InitialSize(area->size(), QPoint(0, 0));
    for (QMdiSubWindow* w : windows)
        EXPECT_EQ(w->size(), usual) << w->objectName().toStdString();
    EXPECT_LT(windows[0]->pos().x(), windows[1]->pos().x());
    EXPECT_LT(windows[0]->pos().y(), windows[1]->pos().y());
}

TEST_F(Shell, ClosingTheSchematicWindowWhileTheFbdWindowIsShownOnlyHidesIt)
{
    shell.mf_SetProgramFactory(&factory);
    shell.OnFileNew();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    shell.mfpC_SchematicFrame()->close();
    EXPECT_TRUE(shell.mfb_IsProgramOpen());
    // Show state 3 is a hidden window and 2 a shown one; the View command below brings the same
    // window back.
    EXPECT_EQ(shell.mfpC_SchematicFrame()->mfi_ShowState(), 3);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::ViewSchematic);
    EXPECT_EQ(shell.mfpC_SchematicFrame()->mfi_ShowState(), 2);
    // With the FBD window hidden, closing the schematic window closes the program.
    shell.mfpC_FbdFrame(0)->close();
    EXPECT_EQ(shell.mfpC_FbdFrame(0)->mfi_ShowState(), 3);
    shell.mfpC_SchematicFrame()->close();
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
}

TEST_F(Shell, SaveAsWritesTheFileThatOpenReadsBackAndTheRecentListShowsIt)
{
    shell.mf_SetProgramFactory(&factory);
    choice = {0, 2, -1, -1};
    shell.OnFileNew();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pump.kal";
    // The name is given without an ending, yet the file, the title and the recent list must all
    // have pump.kal.
    ASSERT_TRUE(SaveAs(shell, dir.path() + "/pump"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(shell.mfpC_MainFrame()->windowTitle(), QStringLiteral("MORVIK KALDOR - Software - pump.kal"));
    // With the program closed, opening starts from an empty shell, and what is checked below can
    // only come from the file.
    shell.OnFileClose();
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    // Takes the place of the file dialog. The lambda holds the local path by reference, so it may
    // only be called while this test runs.
    shell.mfpC_MainFrame()->mfn_AskOpenPath = [&](const QString&) { return path; };
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::FileOpen);
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    // The first series' choice of 2 was written as "KAL 2" and has to come back as type 2.
    EXPECT_EQ(static_cast<StandInProgram*>(shell.mfpC_Program())->type, 2);
    // The stored zoom and the sub-sheet's window come back.
    EXPECT_EQ(shell.mfpC_MainFrame()->mfpC_ZoomBox()->currentIndex(), 4);
    // Index 4 is 50 percent. The view is asked as well, because the box alone could show the right
    // entry while the sheet is drawn at another size.
    EXPECT_EQ(qobject_cast<CZNTView*>(shell.mfpC_FbdFrame(0)->widget())->mfi_GetZoomPercent(), 50);
    ASSERT_TRUE(shell.mfpC_FbdFrame(3));
    // A sub-sheet window that comes with an opened program follows the program's show state, 2,
    // while one opened by mfpC_OpenSubFbdWnd starts hidden.
    EXPECT_EQ(shell.mfpC_FbdFrame(3)->mfi_ShowState(), 2);
    EXPECT_EQ(shell.mfC_RecentFiles().at(0), QFileInfo(path).absoluteFilePath());
    QAction* recent = shell.mfpC_MainFrame()->mfpC_Action(cmd::FileMru1);
    ASSERT_TRUE(recent);
    EXPECT_TRUE(recent->text().endsWith("pump.kal"));
}

TEST_F(Shell, CancelAtTheSaveQuestionKeepsTheProgram)
{
    shell.mf_SetProgramFactory(&factory);
    shell.OnFileNew();
    // The cast holds because the factory set above makes nothing but StandInProgram objects.
    static_cast<StandInProgram*>(shell.mfpC_Program())->saveAnswer = false;
    shell.OnFileClose();
    EXPECT_TRUE(shell.mfb_IsProgramOpen());
    // The save question comes before the type question: after a refusal the dialog must not even
    // appear, which the count of start types shows.
    shell.OnFileNew();
    EXPECT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(startTypes.size(), 1u); // the second New stopped at the question
}

TEST_F(Shell, AFileThatCannotBeReadLeavesNoProgram)
{
    shell.mf_SetProgramFactory(&factory);
    QTemporaryDir dir;
    QFile bad(dir.path() + "/bad.kal");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The text lacks the "KAL " mark, so the factory refuses it both in mfb_CanOpen and in
    // mfp_Open.
    bad.write("nonsense");
    // Closing writes out Qt's buffer; before that the shell could find an empty file instead of
    // this text.
    bad.close();
    EXPECT_FALSE(shell.OpenDocumentFile(bad.fileName()));
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    EXPECT_FALSE(shell.mfC_RecentFiles().files().contains(QFileInfo(bad.fileName()).absoluteFilePath()));
}

TEST_F(Shell, SubSheetWindowsOpenHiddenWithTheirNumberInTheTitle)
{
    shell.mf_SetProgramFactory(&factory);
    shell.OnFileNew();
    CChildFrame* sub = shell.mfpC_OpenSubFbdWnd(2);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Sub FBD (F02)"));
    EXPECT_EQ(sub->mfi_ShowState(), 3);
    // A second call for the same sheet returns the window already there instead of opening
    // another.
    EXPECT_EQ(shell.mfpC_OpenSubFbdWnd(2), sub);
    // Each sheet is a step of 20 in both directions: 2 * 20 = 40.
    EXPECT_EQ(sub->pos(), QPoint(40, 40)); // the second sheet's place
    // The window opens hidden, so it has to be shown first for the close to have something to
    // hide. Closing it leaves the program open.
    sub->show();
    sub->close();
    EXPECT_EQ(sub->mfi_ShowState(), 3);
    EXPECT_TRUE(shell.mfb_IsProgramOpen());
}

TEST_F(Shell, RunModeTitlesLeaveTheSubSheetWindowsTheirOwn)
{
    shell.mf_SetProgramFactory(&factory);
    shell.OnFileNew();
    CChildFrame* sub = shell.mfpC_OpenSubFbdWnd(2);
    ASSERT_TRUE(sub);
    CChildFrame* main = shell.mfpC_FbdFrame(0);
    const QString running = QStringLiteral("FBD (функциональная блок-схема) - Режим моделирования");
    // The main sheet and the sub-sheet are views of one FBD document. A title set through the
    // document must therefore pick out the main sheet's window and pass over the other.
    shell.mfpC_MainFrame()->mf_SetFrameTitle(main->mfpC_GetDocument(), running);
    EXPECT_EQ(main->windowTitle(), running);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Sub FBD (F02)"));
    shell.mfpC_MainFrame()->mf_SetFrameTitle(main->mfpC_GetDocument(), QStringLiteral("FBD (функциональная блок-схема)"));
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Sub FBD (F02)"));
}

TEST_F(Shell, TheOptionsMenuFollowsTheSheetAndTheToolsMenuTheSeries)
{
    shell.mf_SetProgramFactory(&factory);
    choice = {1, -1, 0, 0};
    shell.OnFileNew();
    CMainFrame* frame = shell.mfpC_MainFrame();
    // The test asks for the update itself, so that the actions are checked against the present
    // sheet and series.
    frame->mf_UpdateCommandStates();
    EXPECT_TRUE(frame->mfpC_Action(cmd::OptControllerType)->isVisible());
    EXPECT_FALSE(frame->mfpC_Action(cmd::OptSubSheetPins)->isVisible());
    // The wizard's toolbar button is greyed in the second series.
    EXPECT_FALSE(frame->mfpC_Action(cmd::FbdWizard)->isEnabled());
    CChildFrame* sub = shell.mfpC_OpenSubFbdWnd(1);
    // Sub-sheet windows open hidden, so this one is shown before it is made the active window that
    // the Options menu follows.
    sub->show();
    frame->mfpC_MdiArea()->setActiveSubWindow(sub);
    frame->mf_UpdateCommandStates();
    EXPECT_EQ(frame->mfpC_Action(cmd::OptSubSheetPins)->text(), QStringLiteral("Изменить выводы входа-выхода..."));
    EXPECT_TRUE(frame->mfpC_Action(cmd::OptSubSheetPins)->isVisible());
    EXPECT_FALSE(frame->mfpC_Action(cmd::OptControllerType)->isVisible());
    frame->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    // The stand-in's documents hold no controller type: the main window
    // answers with the one it holds.
    frame->mf_HoldControllerType(0, 0);
    frame->mf_UpdateCommandStates();
    EXPECT_TRUE(frame->mfpC_Action(cmd::OptControllerType)->isVisible());
    EXPECT_TRUE(frame->mfpC_Action(cmd::FbdWizard)->isVisible());
}

TEST(ChildFrame, NewFramesCascadeBySheetsAndStartAgainAfterNineteen)
{
    // The schematic window stays at the origin whatever sheet number is passed.
    EXPECT_EQ(CChildFrame::mfC_InitialPosition(true, 5), QPoint(0, 0));
    EXPECT_EQ(CChildFrame::mfC_InitialPosition(false, 0), QPoint(20, 20));
    // Sheets 0 and 1 share the first place; from there on the place is the sheet number times 20,
    // so sheet 3 lies at 60.
    EXPECT_EQ(CChildFrame::mfC_InitialPosition(false, 1), QPoint(20, 20));
    EXPECT_EQ(CChildFrame::mfC_InitialPosition(false, 3), QPoint(60, 60));
    // After nineteen places the steps begin again: 20 - 19 = 1, which is the place of sheet 1.
    EXPECT_EQ(CChildFrame::mfC_InitialPosition(false, 20), QPoint(20, 20));
}

} // namespace

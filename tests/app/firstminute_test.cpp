// What a new user meets first, on the real main window: the whole sheet of
// a new program for every controller type, the grid command, command states
// that follow the program, the zoom box of the active window and the
// messages of failed opens and saves.
#include "app/appshell.h"
#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/controllertype.h"
#include "app/controllertypedlg.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "appstate/zntapp.h"
#include "common/savereopen.h"
#include "common/scriptedmessages.h"
#include "editor/fbdview.h"
#include "editor/hmiview.h"
#include "model/hmibaserect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/dispmanager.h"
#include "model/filemessages.h"
#include "model/grid.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/services.h"
#include "platform/compoundfile.h"
#include "platform/strings.h"
#include "shellstart.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QTemporaryDir>

#include <functional>

using namespace kal::app;

namespace {

// Each test gets a shell of its own with a real main window. The question for the controller type
// is answered in advance with type 0, so File New runs without a dialog; a test that needs another
// type calls chooseType first.
class FirstMinute : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mfb_StartTestShell(shell));
        // A fixed size keeps the checks on window widths and scroll ranges from depending on the
        // screen.
        shell.mfpC_MainFrame()->resize(1024, 768);
        chooseType(0);
        // This is a copy. programGrid() refers to the shell's live grid, so TearDown can assign
        // the copy back while the shell still exists.
        savedGrid = programGrid();
    }
    void TearDown() override
    {
        programGrid() = savedGrid; // the settings keep what the closing program leaves
    }
    QAction* action(int id) const { return shell.mfpC_MainFrame()->mfpC_Action(id); }
    // Saves a new program of a controller type under `name` and closes it.
    QString savedProgram(const QTemporaryDir& dir, int type, const QString& name)
    {
        // The type has to be chosen before OnFileNew, which asks for it. The answer stays in force
        // after this method returns, so a later OnFileNew gets the same type until chooseType is
        // called again.
        chooseType(type);
        shell.OnFileNew();
        const QString path = dir.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(SaveAs(shell, path));
        shell.OnFileClose();
        return path;
    }

    void chooseType(int type)
    {
        AnswerControllerType(shell, type);
    }
    // A program has to be open, as the pointer is not checked. The document is looked up at each
    // call, so the result follows a reopened program, while a pointer kept from before the close
    // does not.
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    CFBDView* fbdView() const { return qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(0)->widget()); }

    CZNTGrid& programGrid() { return *shell.mfr_Services().mp_Grid; }

    // The shell is declared last and so destroyed first: a message shown while it shuts down still
    // finds the scripted messages alive.
    CZNTGrid savedGrid;
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};

// Answers the next modal dialog: sets the two spacings of the grid dialog
// and presses OK, or presses Cancel.
void answerGridDialog(int horz, int vert, bool ok)
{
    // This has to be called before the command that opens the dialog, because that command does
    // not return until the dialog closes. The timer fires in the dialog's own event loop. The
    // values are captured by copy, as this function has returned by then.
    QTimer::singleShot(0, [=] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_TRUE(dlg);
        ASSERT_EQ(dlg->objectName(), QStringLiteral("IDD_1382"));
        dlg->findChild<QSpinBox*>("IDC_8427")->setValue(horz);
        dlg->findChild<QSpinBox*>("IDC_8080")->setValue(vert);
        dlg->findChild<QPushButton*>(ok ? "IDOK" : "IDCANCEL")->click();
    });
}

// ---------------------------------------------------------------- File New

struct NewSheetCase {
    int type;
    // The left column holds inputs + expInputs slots and the right one outputs + expOutputs. Type
    // 7, for example, has 15 + 4 = 19 on the left and 9 + 0 = 9 on the right.
    int inputs, outputs, expInputs, expOutputs;
};

TEST_F(FirstMinute, FileNewGivesEveryTypeAFrameAndScrollRangeHoldingEverySlot)
{
    const NewSheetCase cases[] = {{0, 4, 2, 0, 0},  {1, 6, 4, 0, 0},  {2, 12, 8, 0, 0}, {3, 8, 6, 0, 0},
                                  {4, 8, 6, 4, 0},  {5, 8, 6, 0, 4},  {6, 15, 9, 0, 0}, {7, 15, 9, 4, 0},
                                  {8, 15, 9, 0, 4}, {9, 6, 4, 0, 0}};
    for (const NewSheetCase& c : cases) {
        SCOPED_TRACE(c.type);
        chooseType(c.type);
        // From the second case on, the program of the case before is still open but unmodified, so
        // File New can replace it.
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::FileNew);
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        CFBDWnd* sheet = fbd()->mfpC_GetFBDWindow(0);
        ASSERT_TRUE(sheet);
        const QList<CZNTFbdIoRect*> left = sheet->mf_GetColumn(true);
        const QList<CZNTFbdIoRect*> right = sheet->mf_GetColumn(false);
        EXPECT_EQ(left.size(), c.inputs + c.expInputs);
        EXPECT_EQ(right.size(), c.outputs + c.expOutputs);
        int jCount = 0, pCount = 0;
        sheet->mf_GetExpansionCounts(jCount, pCount);
        EXPECT_EQ(jCount, c.expInputs);
        EXPECT_EQ(pCount, c.expOutputs);
        if (c.expInputs > 0) {
            EXPECT_EQ(left.last()->mfui_GetLetter(), unsigned('J'));
            // Expansion inputs have their own letter but carry on the numbers of the built-in
            // ones: with 8 inputs and 4 expansion inputs the last slot is J12.
            EXPECT_EQ(int(left.last()->mfui_GetNumber()), c.inputs + c.expInputs);
        }

        // The frame holds the lowest slot with the usual gap below it.
        const DocRect frame = sheet->mfpC_GetBaseRect()->mfC_GetRect();
        // Both columns are searched because either can be the longer one: type 5 has 8 slots on
        // the left but 6 + 4 = 10 on the right.
        int lowest = 0;
        for (CZNTFbdIoRect* slot : left + right)
            lowest = std::max(lowest, slot->mfC_GetRect().bottom);
        EXPECT_GE(frame.bottom, lowest + 30);

        // Scrolled to the end, the view shows the frame's bottom edge.
        CFBDView* view = fbdView();
        ASSERT_TRUE(view);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        const QSize client = view->viewport()->size();
        // The scroll position and the client height are in pixels, while the frame is in document
        // units, so its bottom is scaled by the zoom before the two are compared. At 50 % a bottom
        // edge of 1000 lies at pixel 500.
        const int visibleBottom = view->mfC_GetScrollPos().y() + client.height();
        EXPECT_GE(visibleBottom, frame.bottom * view->mfi_GetZoomPercent() / 100);
    }
}

TEST_F(FirstMinute, AFileSavedWithACutFrameOpensWithTheFrameGrownToItsSlots)
{
    // Type 7 has one of the longest left columns, so a frame cut at 288 leaves most of its slots
    // outside.
    chooseType(7);
    shell.OnFileNew();
    CFBDWnd* sheet = fbd()->mfpC_GetFBDWindow(0);
    DocRect cut = sheet->mfpC_GetBaseRect()->mfC_GetRect();
    cut.bottom = 288; // ends under the fourth input
    sheet->mfpC_GetBaseRect()->mf_SetRect(cut);
    QTemporaryDir dir;
    const QString path = dir.path() + "/cut.kal";
    ASSERT_TRUE(SaveAs(shell, path));
    shell.OnFileClose();

    ASSERT_TRUE(shell.OpenDocumentFile(path));
    // The sheet of the first program went with its document, so the pointer is fetched again from
    // the reopened one.
    sheet = fbd()->mfpC_GetFBDWindow(0);
    const QList<CZNTFbdIoRect*> left = sheet->mf_GetColumn(true);
    // 15 inputs and 4 expansion inputs: the cut frame must not cost the program any slots.
    ASSERT_EQ(left.size(), 19);
    EXPECT_GE(sheet->mfpC_GetBaseRect()->mfC_GetRect().bottom, left.last()->mfC_GetRect().bottom + 30);
}

// ---------------------------------------------------------------- grid

TEST_F(FirstMinute, TheGridGoesOffAndOnThroughTheMenuWithItsDialogAndTheCheckMarkFollows)
{
    shell.OnFileNew();
    // The flags are set by hand so that the test does not depend on the stored settings. Writing
    // them does not touch the menu, hence the explicit update of the command states before the
    // first check.
    programGrid().mb_GridChecked = 1;
    programGrid().mb_ShowGrid = 1;
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    ASSERT_TRUE(action(cmd::OptGrid)->isChecked());

    // Switching off needs no answer queued, as the grid dialog belongs to switching on.
    action(cmd::OptGrid)->trigger();
    EXPECT_EQ(programGrid().mb_GridChecked, 0);
    EXPECT_FALSE(action(cmd::OptGrid)->isChecked());
    // With the grid off, the command for its dots is greyed and loses its check mark.
    EXPECT_FALSE(action(cmd::OptShowGrid)->isEnabled());
    EXPECT_FALSE(action(cmd::OptShowGrid)->isChecked());

    answerGridDialog(16, 12, true);
    action(cmd::OptGrid)->trigger();
    EXPECT_EQ(programGrid().mb_GridChecked, 1);
    EXPECT_EQ(programGrid().mi_HorzSpace, 16);
    EXPECT_EQ(programGrid().mi_VertSpace, 12);
    EXPECT_TRUE(action(cmd::OptGrid)->isChecked());
    EXPECT_TRUE(action(cmd::OptShowGrid)->isEnabled());
    // The dots come back checked together with the grid, without their own command having been
    // used.
    EXPECT_TRUE(action(cmd::OptShowGrid)->isChecked());

    action(cmd::OptShowGrid)->trigger();
    EXPECT_EQ(programGrid().mb_ShowGrid, 0);
    EXPECT_FALSE(action(cmd::OptShowGrid)->isChecked());

    // Off, and the dialog cancelled: the grid stays off, dots too.
    action(cmd::OptGrid)->trigger();
    // The spacings are typed in before Cancel is pressed, so the 16 checked below shows that a
    // cancelled dialog's values are dropped and not just that none were entered.
    answerGridDialog(8, 8, false);
    action(cmd::OptGrid)->trigger();
    EXPECT_EQ(programGrid().mb_GridChecked, 0);
    EXPECT_FALSE(action(cmd::OptGrid)->isChecked());
    EXPECT_EQ(programGrid().mi_HorzSpace, 16);
}

// ---------------------------------------------------------------- command states

TEST(FirstMinuteStart, CommandsWithNothingBehindThemAreGreyFromTheStart)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
    ASSERT_TRUE(mfb_StartTestShell(shell));
    // The states are read straight after the start, with no command run and no update called for
    // by the test.
    for (int id : {cmd::EditCut, cmd::EditPaste, cmd::FileSave})
        EXPECT_FALSE(shell.mfpC_MainFrame()->mfpC_Action(id)->isEnabled()) << id;
    // A program can be read from a controller with none open.
    for (int id : {cmd::FileNew, cmd::ReadFromController})
        EXPECT_TRUE(shell.mfpC_MainFrame()->mfpC_Action(id)->isEnabled()) << id;
}

TEST_F(FirstMinute, OpeningFromTheRecentListBringsItsCommandsSeriesAndWizardAtOnce)
{
    QTemporaryDir dir;
    // The file saved last goes to the top of the recent list, so the one wanted in second place is
    // saved first.
    const QString second = savedProgram(dir, 6, "second.kal");
    const QString first = savedProgram(dir, 0, "first.kal");
    CMainFrame* frame = shell.mfpC_MainFrame();
    auto* seriesPane = frame->findChild<QLabel*>("IDC_59143");
    ASSERT_TRUE(seriesPane);

    // No program: nothing to save or cut, and the program's bars cannot be
    // switched.
    for (int id : {cmd::FileSave, cmd::EditCut, cmd::EditCopy, cmd::EditPaste, cmd::ViewDrawingBar,
                   cmd::ViewAccessories})
        EXPECT_FALSE(action(id)->isEnabled()) << id;

    // The recent list holds the first series' file first, then the second's.
    QAction* recentSecond = frame->mfpC_Action(cmd::FileMru1 + 1);
    ASSERT_TRUE(recentSecond);
    // Each recent entry keeps its full path in a property. Checking it here makes sure that the
    // trigger opens the intended file.
    ASSERT_EQ(recentSecond->property("path").toString(), second);
    recentSecond->trigger();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_TRUE(action(cmd::FileSave)->isEnabled());
    EXPECT_TRUE(action(cmd::ViewDrawingBar)->isEnabled());
    // The pane follows the program's type: type 6 belongs to the second series, in which the
    // wizard is greyed, and type 0, opened next, to the first.
    EXPECT_EQ(seriesPane->text(), QStringLiteral("Kaldor2 Серии"));
    EXPECT_FALSE(action(cmd::FbdWizard)->isEnabled());

    // Opening over the unchanged program of the other series must switch the pane and the wizard
    // too, not just the first open from an empty window.
    shell.OpenDocumentFile(first);
    EXPECT_EQ(seriesPane->text(), QStringLiteral("Kaldor Серии"));
    EXPECT_TRUE(action(cmd::FbdWizard)->isVisible());
    EXPECT_TRUE(action(cmd::FileSave)->isEnabled());
}

TEST_F(FirstMinute, TheZoomBoxShowsTheActiveWindowsOwnZoom)
{
    shell.OnFileNew();
    CMainFrame* frame = shell.mfpC_MainFrame();
    CChildFrame* schematic = shell.mfpC_SchematicFrame();
    CChildFrame* fbdFrame = shell.mfpC_FbdFrame(0);
    schematic->showNormal();
    fbdFrame->showNormal();
    frame->mfpC_MdiArea()->setActiveSubWindow(schematic);
    // A zoom command acts on the active window, so the window is activated before each trigger.
    // Offset 4 from the 200 % command is the one for 50 %.
    action(cmd::Zoom200)->trigger(); // 200 % for the schematic
    frame->mfpC_MdiArea()->setActiveSubWindow(fbdFrame);
    action(cmd::Zoom200 + 4)->trigger(); // 50 % for the sheet
    EXPECT_EQ(frame->mfpC_ZoomBox()->currentText(), QStringLiteral("50%"));
    EXPECT_TRUE(action(cmd::Zoom200 + 4)->isChecked());
    EXPECT_FALSE(action(cmd::Zoom200)->isChecked());

    frame->mfpC_MdiArea()->setActiveSubWindow(schematic);
    // No zoom command was given since the switch: activating the window alone has to update the
    // box and the check marks.
    EXPECT_EQ(frame->mfpC_ZoomBox()->currentText(), QStringLiteral("200%"));
    EXPECT_TRUE(action(cmd::Zoom200)->isChecked());

    // Saved and opened again, each window comes back at its own zoom.
    QTemporaryDir dir;
    const QString path = dir.path() + "/zoom.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    // The frames are asked for again because the old ones went with the closed program; the main
    // window has stayed the same.
    frame->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_SchematicFrame());
    EXPECT_EQ(frame->mfpC_ZoomBox()->currentText(), QStringLiteral("200%"));
    frame->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    EXPECT_EQ(frame->mfpC_ZoomBox()->currentText(), QStringLiteral("50%"));
}

// ---------------------------------------------------------------- failures

TEST_F(FirstMinute, EachOpenFailureNamesTheFileAndLeavesTheOpenProgramAsItWas)
{
    QTemporaryDir dir;
    const QString good = savedProgram(dir, 0, "good.kal");
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // Returns the full path of the file it wrote. The file is closed when f goes out of scope, so
    // its data is on disk before anything opens it.
    auto write = [&](const QString& name, const QByteArray& data) {
        QFile f(dir.path() + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    };
    // A program file whose contents end half-way.
    const QString damaged = write("damaged.kal", bytes.left(bytes.size() / 2));
    // A folder under a program's name exists but cannot be read as a file, so it must be told
    // apart from both a missing and a damaged file.
    const QString folder = dir.path() + "/folder.kal";
    ASSERT_TRUE(QDir().mkpath(folder));
    // A file of a newer version: its contents start with the version.
    const QString newer = dir.path() + "/newer.kal";
    {
        kal::platform::CompoundFile compound;
        ASSERT_TRUE(compound.Open(good));
        QByteArray contents = compound.stream("Contents");
        // The version is a little-endian 32-bit number: 5e 01 00 00 is 0x5e + 256 = 94 + 256 =
        // 350. Replacing it with 5f gives 351, one above the version just written, while the rest
        // of the contents stays intact.
        ASSERT_EQ(contents.left(4), QByteArray::fromHex("5e010000")); // 350
        contents.replace(0, 4, QByteArray::fromHex("5f010000"));
        ASSERT_TRUE(compound.setStream("Contents", contents));
        ASSERT_TRUE(compound.Save(newer));
    }

    struct Case {
        QString path;
        unsigned id;
    };
    std::vector<Case> cases{{dir.path() + "/missing.kal", kal::model::kFileNotFound},
                            {folder, kal::model::kFileIsFolder},
                            {damaged, kal::model::kFileDamaged}};
    cases.push_back({newer, 13096});
    // Without a program, then over a changed program of another type: the
    // file is tried first, so the open program stays as it was, unasked.
    for (const bool programOpen : {false, true}) {
        if (programOpen) {
            // Type 3 differs from type 0 of the good file, so a program that had been partly
            // replaced would show in the type. The modified mark would bring up a save question if
            // the open asked before trying the file.
            chooseType(3);
            shell.OnFileNew();
            ASSERT_TRUE(shell.mfb_IsProgramOpen());
            fbd()->SetModifiedFlag(true);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path.toStdString() + (programOpen ? " over an open program" : ""));
            messages.clear();
            EXPECT_FALSE(shell.OpenDocumentFile(c.path));
            EXPECT_EQ(shell.mfb_IsProgramOpen(), programOpen);
            // Exactly one message: the failure itself, with neither a save question before it nor
            // a second report after it.
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.last().stringId, c.id);
            EXPECT_TRUE(messages.last().text.contains(QDir::toNativeSeparators(c.path)));
            EXPECT_FALSE(messages.last().text.contains(kal::platform::LoadString(61728)));
            if (programOpen) {
                EXPECT_TRUE(fbd()->IsModified());
                EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 3);
                EXPECT_EQ(fbd()->mfi_Series(), 1);
            }
        }
    }
}

// A program read from a controller keeps the screen table of its read-out
// (what saving it writes) when File New or Open end without closing it: the
// file does not read, or the save question is cancelled.
TEST_F(FirstMinute, AReadOutKeepsItsScreenTableWhileItsProgramStaysOpen)
{
    QTemporaryDir dir;
    // This file reads without trouble, so in the cases that use it the cancelled question is what
    // stops the open. The damaged file fails without any answer being queued.
    const QString good = savedProgram(dir, 3, "good.kal");
    QFile damaged(dir.path() + "/damaged.kal");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a program");
    damaged.close();
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"open of a file that does not read", [&] { EXPECT_FALSE(shell.OpenDocumentFile(damaged.fileName())); }},
        {"open, the save question cancelled",
         [&] {
             // The answer has to be queued before the open, since the question comes up within
             // that call.
             messages.answer(kal::platform::IdCancel);
             EXPECT_FALSE(shell.OpenDocumentFile(good));
         }},
        {"new, the save question cancelled",
         [&] {
             messages.answer(kal::platform::IdCancel);
             shell.mfpC_MainFrame()->mf_OnCommand(cmd::FileNew);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseType(3);
        shell.OnFileNew();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        fbd()->SetModifiedFlag(true);
        // What Controller > Read leaves: the read-out's table, not yet applied.
        CZNTProgramData& data = fbd()->mfr_ProgramData();
        ZNTDispManagerTable& readOut = data.mC_ReadOutTable;
        readOut.mC_Rows[0].mi_Used = 1;
        readOut.mC_Rows[0].mi_CDPNum = 1;
        // The middle value is the display number, read back as 5 after the command.
        readOut.mC_Rows[0].mC_Cells[0] = {1, 5, 1};
        data.mb_ReadOutTableInUse = 1;
        c.act();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        // The address is compared first: the same one shows that the document was not replaced, so
        // the references taken before the command still point at live data.
        EXPECT_EQ(&fbd()->mfr_ProgramData(), &data);
        EXPECT_EQ(data.mb_ReadOutTableInUse, 1);
        EXPECT_EQ(readOut.mC_Rows[0].mi_CDPNum, 1);
        EXPECT_EQ(readOut.mC_Rows[0].mC_Cells[0].mi_DisplayNo, 5);
        // The mark is cleared so that closing does not ask about saving, and the next case starts
        // with a new program.
        fbd()->SetModifiedFlag(false);
        shell.OnFileClose();
    }
}

TEST_F(FirstMinute, AFailedSaveNamesTheFileAndLeavesAnUntouchedProgramUnmodified)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/taken.kal";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Three different obstacles: the parent folder is missing, the name belongs to a folder, and
    // the name does not end like a program file.
    const std::pair<QString, unsigned> cases[] = {{dir.path() + "/gone/new.kal", kal::model::kFolderNotFound},
                                                  {folder, kal::model::kFileIsFolder},
                                                  {dir.path() + "/notes.txt", 61728}};
    shell.OnFileNew();
    // The final check in the loop has a meaning only if the program starts out unmodified.
    ASSERT_FALSE(shell.mfpC_Program()->mfb_IsModified());
    for (const auto& [path, id] : cases) {
        SCOPED_TRACE(path.toStdString());
        messages.clear();
        // The path is copied through an init capture, because a structured binding cannot be
        // captured by name before C++20. The copy also keeps the hook independent of the loop
        // variable.
        shell.mfpC_MainFrame()->mfn_AskSavePath = [p = path](const QString&, const QString&) { return p; };
        EXPECT_FALSE(shell.OnFileSaveAs());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().stringId, id);
        EXPECT_TRUE(messages.last().text.contains(QDir::toNativeSeparators(path)));
        // A save that fails must not mark the program as changed, or closing it would ask about
        // changes nobody made.
        EXPECT_FALSE(shell.mfpC_Program()->mfb_IsModified());
    }
}

// Records whether the main window was on the screen when a message came.
class WindowWatchingMessages : public kal::platform::MessageService {
public:
    // The object makes itself the message service for as long as it lives and leaves none set when
    // it goes, so it has to outlive whatever may still show a message.
    WindowWatchingMessages() { kal::platform::setMessageService(this); }
    ~WindowWatchingMessages() override { kal::platform::setMessageService(nullptr); }
    int show(const kal::platform::Message& message) override
    {
        ids.push_back(message.stringId);
        // Until a shell is set, or while it has no main window, the message is recorded with
        // false. The two lists grow together, so entry i of one belongs to entry i of the other.
        const CMainFrame* frame = shell ? shell->mfpC_MainFrame() : nullptr;
        windowShown.push_back(frame && frame->isVisible());
        return kal::platform::IdOk;
    }
    const CZNTAppShell* shell = nullptr; // whose main window is watched
    std::vector<unsigned> ids;
    std::vector<bool> windowShown;
};

TEST(FirstMinuteStart, AFileOnTheCommandLineThatCannotOpenIsReportedOverTheMainWindow)
{
    // Declared before the shell and therefore destroyed after it, so messages from the shell's
    // shutdown still have a service.
    WindowWatchingMessages messages;
    QTemporaryDir dir;
    CZNTAppShell shell;
    // The pointer has to be set before InitInstance, as the message to be watched comes during
    // that call.
    messages.shell = &shell;
    CZNTAppShell::Options options;
    options.showSplash = false;
    options.showMaximized = false;
    // The start succeeds although the file is missing: the user is left with a running program and
    // a message, not with a failed start.
    ASSERT_TRUE(shell.InitInstance({dir.path() + "/missing.kal"}, options));
    EXPECT_EQ(messages.ids, std::vector<unsigned>{kal::model::kFileNotFound});
    EXPECT_EQ(messages.windowShown, std::vector<bool>{true});
}

TEST_F(FirstMinute, AMissingRecentEntryLeavesTheList)
{
    QTemporaryDir dir;
    const QString path = savedProgram(dir, 0, "gone.kal");
    // Saving has put the file at the top of the list, so the first recent command belongs to it.
    ASSERT_EQ(shell.mfC_RecentFiles().at(0), path);
    ASSERT_TRUE(QFile::remove(path));
    messages.clear();
    shell.mfpC_MainFrame()->mfpC_Action(cmd::FileMru1)->trigger();
    EXPECT_EQ(messages.ids(), QList<unsigned>{kal::model::kFileNotFound});
    EXPECT_FALSE(shell.mfC_RecentFiles().files().contains(path));
    // The menu is checked as well as the list, since an action that kept the old path would still
    // offer the missing file. An entry may have no action, hence the null check.
    for (int i = 0; i < 8; ++i)
        if (QAction* recent = shell.mfpC_MainFrame()->mfpC_Action(cmd::FileMru1 + i)) {
            EXPECT_NE(recent->property("path").toString(), path);
        }
}

// ---------------------------------------------------------------- keys, wheel, language

TEST_F(FirstMinute, KeysAndTheWheelReachTheirCommands)
{
    CMainFrame* frame = shell.mfpC_MainFrame();
    frame->activateWindow();
    // Qt delivers shortcuts to the active window, so without this wait the key below could be
    // lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    CFBDView* view = fbdView();
    // A new program's windows have just appeared, so the view is given the focus before keys are
    // sent to it.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(view->mfi_GetZoomPercent(), 50);
    EXPECT_EQ(frame->mfpC_ZoomBox()->currentText(), QStringLiteral("50%"));
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view->mfi_GetZoomPercent(), 100);

    // Ctrl+wheel steps through the zoom; the plain wheel scrolls three grid
    // steps a notch.
    auto wheel = [view](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(50, 50);
        // The angle delta is in eighths of a degree, so 120 stands for 15 degrees, the usual
        // single notch. The event is sent to the viewport, where a real wheel event over the sheet
        // would arrive.
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    // From 100 % one notch up gives 150; the two notches down lead back to 100 and then on to 75.
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view->mfi_GetZoomPercent(), 150);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(view->mfi_GetZoomPercent(), 75);
    EXPECT_EQ(frame->mfpC_ZoomBox()->currentText(), QStringLiteral("75%"));
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    view->resize(300, 200); // the sheet of 15 inputs is taller than that
    // The scroll step is compared with the current grid and not with a fixed number, because the
    // spacing is a setting that can differ between runs.
    EXPECT_EQ(view->verticalScrollBar()->singleStep(), programGrid().mi_VertSpace);
}

TEST_F(FirstMinute, QtsOwnTextsAreRussianAndTheAboutBoxHasAVersion)
{
    // The context is Qt's own, so this text has to come from a translation of Qt that is in place
    // once the shell has started.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    EXPECT_FALSE(QCoreApplication::applicationVersion().isEmpty());
}

// ---------------------------------------------------------------- windows

TEST_F(FirstMinute, TheSchematicSheetIsResizedByDraggingItsCornerInTheWindow)
{
    shell.OnFileNew();
    CChildFrame* frame = shell.mfpC_SchematicFrame();
    frame->showNormal();
    auto* view = qobject_cast<CHMIView*>(frame->widget());
    ASSERT_TRUE(view);
    CZNTHmiBaseRect* base = view->mfpC_GetHmiDoc()->mfpC_GetBaseRect();
    ASSERT_EQ(base->mfC_GetRect(), DocRect(1, 1, 463, 309));
    // The view has to be large enough to hold the corner both before and after the drag; at 100 %
    // it ends near 523 by 349.
    view->resize(700, 500);
    // Mouse events take viewport pixels, so the document point is converted; this also allows for
    // a scrolled view.
    const QPoint corner = view->mfC_DocToDevice(QPoint(463, 309));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(view->viewport(), corner + QPoint(60, 40));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, corner + QPoint(60, 40));
    // At 100 % a pixel equals a document unit, so a drag by 60 and 40 moves the corner from 463,
    // 309 to 523, 349. The upper left corner stays in place.
    EXPECT_EQ(base->mfC_GetRect(), DocRect(1, 1, 523, 349));
    EXPECT_TRUE(shell.mfpC_Program()->mfb_IsModified());
}

TEST_F(FirstMinute, NewWindowsCarryTheIconAndUseTheRoomAndTheTypeDialogShrinksBack)
{
    shell.OnFileNew();
    const QSize area = shell.mfpC_MainFrame()->mfpC_MdiArea()->viewport()->size();
    for (CChildFrame* frame : {shell.mfpC_SchematicFrame(), shell.mfpC_FbdFrame(0)}) {
        EXPECT_FALSE(frame->windowIcon().isNull());
        // A window takes at least three quarters of the area's width, or the room to the right of
        // its left edge if that is less. In an area 1000 wide, a window at x = 0 needs 750 and one
        // at x = 300 needs 700.
        EXPECT_GE(frame->width(), std::min(area.width() * 3 / 4, area.width() - frame->x()));
        EXPECT_GE(frame->height(), CChildFrame::kHeight);
    }

    CZNTControllerTypeDlg dlg;
    dlg.mf_SetControllerType(0);
    dlg.show();
    // The dialog is shown without being run modally, so its initialisation is called by hand
    // before the first size is taken.
    dlg.OnInitDialog();
    const QSize first = dlg.size();
    dlg.findChild<QRadioButton*>("IDC_1001")->click();
    EXPECT_NE(dlg.size(), first) << dlg.width() << "x" << dlg.height();
    dlg.findChild<QRadioButton*>("IDC_1000")->click();
    // Going back to the first choice has to give exactly the first size, which a dialog that can
    // grow but not shrink would miss.
    EXPECT_EQ(dlg.size(), first);
}

} // namespace

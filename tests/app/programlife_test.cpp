// The application as a program opens: it starts on the controller type
// last used, and an opened program's windows come back where they lay when
// it was saved.
#include "common/scriptedmessages.h"

#include "app/appshell.h"
#include "app/childframe.h"
#include "app/mainframe.h"
#include "editor/zntview.h"
#include "model/fbddoc.h"
#include "platform/settings.h"
#include "platform/settingsnames.h"
#include "shellstart.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

// Checks what the shell brings back from an earlier run: the controller type from the settings,
// and the window place, zoom, scroll position and show state from a program file. Each run starts
// its own shell; the window tests arrange the frames, write the program, close it, open the file
// and compare. Events are processed after windows change, so that pending layout is done before
// anything is saved or read. A run ends by closing its program, if one was opened, and then
// calling ExitInstance.
TEST(ProgramLifeStart, TheApplicationStartsOnTheLastControllerType)
{
    // Written before the shell starts, because start-up reads it. No program is opened afterwards,
    // so the 7 can only come from this setting.
    kal::platform::SettingsStore().WriteInt(kal::platform::settings::LastOrlanControllerType, 7);
    CZNTAppShell shell;
    ASSERT_TRUE(mfb_StartTestShell(shell));
    EXPECT_EQ(shell.mfpC_MainFrame()->mfi_FrontControllerType(), 7);
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    shell.ExitInstance();
}

TEST(ProgramLifeOpen, AnOpenedProgramsWindowsTakeTheirSavedPlaceAndZoom)
{
    kal::testfakes::ScriptedMessages messages;
    QTemporaryDir dir;
    CZNTAppShell shell;
    ASSERT_TRUE(mfb_StartTestShell(shell));
    ASSERT_TRUE(NewTestProgram(shell, 0));
    shell.mfpC_SchematicFrame()->setGeometry(QRect(30, 20, 400, 300));
    shell.mfpC_FbdFrame(0)->setGeometry(QRect(90, 70, 500, 320));
    // Set on the document, not on the view; after reopening, the view itself is asked for the 4,
    // which shows that the value travelled through the file.
    shell.mfpC_Program()->mfpC_FbdDoc()->mi_ZoomIndex = 4;
    QApplication::processEvents();
    // The geometry is read back instead of reusing the rectangles set above, so any adjustment
    // made by the window area is part of what is compared.
    const QRect schematicSaved = shell.mfpC_SchematicFrame()->geometry();
    const QRect fbdSaved = shell.mfpC_FbdFrame(0)->geometry();
    const QString path = dir.filePath("Placed.kal");
    // Writes straight to the path, so no save dialog has to be scripted.
    ASSERT_TRUE(shell.mfpC_Program()->mfb_Write(path));
    CloseTestProgram(shell);

    ASSERT_TRUE(shell.OpenDocumentFile(path));
    QApplication::processEvents();
    EXPECT_EQ(shell.mfpC_SchematicFrame()->geometry(), schematicSaved);
    EXPECT_EQ(shell.mfpC_FbdFrame(0)->geometry(), fbdSaved);
    auto* view = qobject_cast<CZNTView*>(shell.mfpC_FbdFrame(0)->widget());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->mfi_GetZoomIndex(), 4);
    CloseTestProgram(shell);
    shell.ExitInstance();
}

// Saves the new program of `type`, with its windows as `arrange` leaves them,
// and opens it again.
static void mf_SaveAndReopen(CZNTAppShell& shell, const QString& path, const std::function<void(CChildFrame*)>& arrange)
{
    shell.mfpC_MainFrame()->resize(1000, 800);
    CChildFrame* fbd = shell.mfpC_FbdFrame(0);
    fbd->showNormal();
    // A small normal window leaves the sheet larger than its view, which gives the scroll bars the
    // range the scrolling test needs.
    fbd->setGeometry(QRect(60, 40, 300, 250));
    QApplication::processEvents();
    // Runs after the common size is set, so the state it leaves is the one that gets saved.
    arrange(fbd);
    QApplication::processEvents();
    // A failed ASSERT here leaves only this helper, not the test that called it; callers therefore
    // check the frame or view again before using it.
    ASSERT_TRUE(shell.mfpC_Program()->mfb_Write(path));
    CloseTestProgram(shell);
    ASSERT_TRUE(shell.OpenDocumentFile(path));
    QApplication::processEvents();
}

TEST(ProgramLifeOpen, TheDiagramWindowScrollsBackToWhereItWasSaved)
{
    kal::testfakes::ScriptedMessages messages;
    QTemporaryDir dir;
    CZNTAppShell shell;
    ASSERT_TRUE(mfb_StartTestShell(shell));
    ASSERT_TRUE(NewTestProgram(shell, 3));
    mf_SaveAndReopen(shell, dir.filePath("Scrolled.kal"), [](CChildFrame* fbd) {
        auto* view = qobject_cast<CZNTView*>(fbd->widget());
        // A scroll bar clamps values to its maximum, so without this range (40, 30) could not be
        // reached and the later comparison would mean nothing.
        ASSERT_GT(view->horizontalScrollBar()->maximum(), 40);
        ASSERT_GT(view->verticalScrollBar()->maximum(), 30);
        view->mf_SetScrollPos({40, 30});
    });
    // The view from before the save went with the closed program; this is the one made on opening.
    auto* view = qobject_cast<CZNTView*>(shell.mfpC_FbdFrame(0)->widget());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->mfC_GetScrollPos(), QPoint(40, 30));
    CloseTestProgram(shell);
    shell.ExitInstance();
}

// The diagram's window opens maximised when it was saved so, and shown
// normal otherwise, also when it was saved minimised or closed.
TEST(ProgramLifeOpen, TheDiagramWindowOpensMaximisedOrNormal)
{
    struct Case {
        const char* saved;
        std::function<void(CChildFrame*)> arrange;
        int opened; // 0 maximised, 2 normal
    };
    // Only the maximised state survives a save: a minimised or hidden window has to come back as
    // 2, so that the diagram is in view when the program opens.
    const Case cases[] = {{"minimised", [](CChildFrame* f) { f->showMinimized(); }, 2},
                          {"closed", [](CChildFrame* f) { f->hide(); }, 2},
                          {"maximised", [](CChildFrame* f) { f->showMaximized(); }, 0}};
    // Every case gets a new shell and folder, so no window state carries over from the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        kal::testfakes::ScriptedMessages messages;
        QTemporaryDir dir;
        CZNTAppShell shell;
        ASSERT_TRUE(mfb_StartTestShell(shell));
        ASSERT_TRUE(NewTestProgram(shell, 0));
        mf_SaveAndReopen(shell, dir.filePath("Shown.kal"), c.arrange);
        ASSERT_TRUE(shell.mfpC_FbdFrame(0));
        EXPECT_EQ(shell.mfpC_FbdFrame(0)->mfi_ShowState(), c.opened);
        CloseTestProgram(shell);
        shell.ExitInstance();
    }
}

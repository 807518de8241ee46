// The program's windows on the real main window: a maximised window fits
// the views' scroll sizes to their sheets; a closed window's sheet is noted
// hidden and the Window menu no longer lists it.
#include "shellstart.h"

#include "app/appshell.h"
#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "appstate/zntapp.h"
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "editor/zntview.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

class ProgramWindowClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mfb_StartTestShell(shell));
        shell.mfpC_MainFrame()->resize(1200, 900);
        shell.mfpC_MainFrame()->show();
        ASSERT_TRUE(NewTestProgram(shell, 3));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        CloseTestProgram(shell);
        shell.ExitInstance();
    }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    static CZNTView* viewOf(CChildFrame* frame) { return qobject_cast<CZNTView*>(frame->widget()); }
    QMenu* windowMenu() const
    {
        for (QAction* top : shell.mfpC_MainFrame()->menuBar()->actions())
            if (top->menu() && top->text().remove('&') == QStringLiteral("Окно"))
                return top->menu();
        return nullptr;
    }
    // The window titles the Window menu lists when it is opened.
    QStringList listedWindows() const
    {
        QMenu* menu = windowMenu();
        if (!menu)
            return {};
        menu->popup(QPoint(10, 10));
        QApplication::processEvents();
        QStringList titles;
        for (QAction* a : menu->actions())
            titles << a->text();
        menu->hide();
        return titles;
    }
    static bool lists(const QStringList& titles, const QString& title)
    {
        for (const QString& t : titles)
            if (t.contains(title))
                return true;
        return false;
    }

    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};

TEST_F(ProgramWindowClose, AMaximisedWindowFitsBothViewsScrollSizesToTheirSheets)
{
    CChildFrame* main = shell.mfpC_FbdFrame(0);
    CChildFrame* schematic = shell.mfpC_SchematicFrame();
    ASSERT_TRUE(main && schematic && viewOf(main) && viewOf(schematic));
    schematic->show();
    for (CZNTView* v : {viewOf(main), viewOf(schematic)})
        v->mf_SetScrollSizes(QSize(10, 10));
    main->showMaximized();
    QApplication::processEvents();
    for (CZNTView* v : {viewOf(main), viewOf(schematic)}) {
        const QSize fitted = v->mfC_GetScrollSize();
        EXPECT_NE(fitted, QSize(10, 10));
        v->mf_FitScrollToBase();
        EXPECT_EQ(fitted, v->mfC_GetScrollSize());
    }
}

TEST_F(ProgramWindowClose, ClosedWindowsLeaveTheWindowMenu)
{
    auto* uf = kal::testfakes::AddUserFunction(*fbd(), QPoint(300, 200));
    const int n = uf->mfi_GetId() - 9899;
    CChildFrame* sub = shell.mfpC_OpenSubFbdWnd(n);
    ASSERT_TRUE(sub);
    sub->show();
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    const QString subTitle = sub->windowTitle();
    ASSERT_TRUE(lists(listedWindows(), subTitle)) << subTitle.toStdString();

    sub->close();
    QApplication::processEvents();
    EXPECT_EQ(fbd()->mfpC_GetFBDWindow(n)->mfi_GetShowState(), 3);
    EXPECT_FALSE(lists(listedWindows(), subTitle));

    // The main sheet's window: its sheet is noted hidden, and the menu follows.
    shell.mfpC_SchematicFrame()->show();
    CChildFrame* main = shell.mfpC_FbdFrame(0);
    const QString mainTitle = main->windowTitle();
    ASSERT_TRUE(lists(listedWindows(), mainTitle));
    main->close();
    QApplication::processEvents();
    EXPECT_EQ(fbd()->mfpC_GetFBDWindow(0)->mfi_GetShowState(), 3);
    EXPECT_EQ(lists(listedWindows(), mainTitle), main->isVisible());
}

// Closing the schematic window while the diagram's window shows hides it
// and hands over to the diagram's window: maximised when the schematic's
// was, and the active one either way, even with a sub-sheet's window open.
TEST_F(ProgramWindowClose, ClosingTheSchematicWindowHandsOverToTheDiagramsWindow)
{
    auto* uf = kal::testfakes::AddUserFunction(*fbd(), QPoint(300, 200));
    CChildFrame* sub = shell.mfpC_OpenSubFbdWnd(uf->mfi_GetId() - 9899);
    ASSERT_TRUE(sub);
    sub->show();
    CChildFrame* main = shell.mfpC_FbdFrame(0);
    CChildFrame* schematic = shell.mfpC_SchematicFrame();
    QMdiArea* area = shell.mfpC_MainFrame()->mfpC_MdiArea();
    for (bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        for (CChildFrame* f : {main, sub, schematic})
            f->showNormal();
        area->setActiveSubWindow(sub);
        area->setActiveSubWindow(schematic);
        if (maximised)
            schematic->showMaximized();
        QApplication::processEvents();
        schematic->close();
        QApplication::processEvents();
        EXPECT_FALSE(schematic->isVisible());
        EXPECT_TRUE(shell.mfb_IsProgramOpen());
        EXPECT_EQ(area->activeSubWindow(), main);
        EXPECT_EQ(main->isMaximized(), maximised);
    }
}

// View > "Закрыть FBD" and then "Открыть FBD " bring the diagram's window
// back as it was when the command hid it: maximised when it was maximised,
// otherwise shown normal; either way it is the active window.
TEST_F(ProgramWindowClose, TheViewCommandBringsTheDiagramsWindowBackAsItWas)
{
    CChildFrame* main = shell.mfpC_FbdFrame(0);
    CChildFrame* schematic = shell.mfpC_SchematicFrame();
    QMdiArea* area = shell.mfpC_MainFrame()->mfpC_MdiArea();
    for (bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        for (CChildFrame* f : {schematic, main})
            f->showNormal();
        area->setActiveSubWindow(main);
        if (maximised)
            main->showMaximized();
        QApplication::processEvents();
        shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::ViewFbd);
        QApplication::processEvents();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        ASSERT_FALSE(main->isVisible());
        shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::ViewFbd);
        QApplication::processEvents();
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(main->isMaximized(), maximised);
        EXPECT_EQ(area->activeSubWindow(), main);
    }
}

} // namespace


// The program's windows: what focusing them does to the sheets' show states
// and to the first item of the Options menu, and moving them at large zoom.
#include "common/testshell.h"

#include "app/appshell.h"
#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "appstate/zntapp.h"
#include "common/stateguard.h"
#include "common/testhome.h"
#include "editor/fbdview.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

class ChildFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(StartPlainTestShell(shell));
        shell.mfpC_MainFrame()->resize(1400, 1000);
    }
    void TearDown() override
    {
        CloseTestProgram(shell);
        shell.ExitInstance();
    }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    QMdiArea* area() const { return shell.mfpC_MainFrame()->mfpC_MdiArea(); }
    QMenu* optionMenu() const
    {
        for (QAction* a : shell.mfpC_MainFrame()->menuBar()->actions())
            if (a->menu() && a->text().remove(QLatin1Char('&')) == QStringLiteral("Опция"))
                return a->menu();
        return nullptr;
    }
    QAction* firstOption() const
    {
        QMenu* m = optionMenu();
        if (m)
            for (QAction* a : m->actions())
                if (a->isVisible())
                    return a;
        return nullptr;
    }
    // The window area gives the frame the focus, as a click on its title does.
    void focus(CChildFrame* frame)
    {
        area()->setActiveSubWindow(frame);
        QApplication::processEvents();
    }

    StateGuard guard;
    TestHome home;
    CZNTAppShell shell;
};

} // namespace

TEST_F(ChildFrames, FocusingASubSheetTurnsTheFirstOptionIntoItsPinCommandAndBack)
{
    ASSERT_TRUE(NewTestProgram(shell, 3));
    shell.mf_NewSubFbdWnd(1, 1, 0, 1, 0);
    CChildFrame* main = shell.mfpC_FbdFrame(0);
    CChildFrame* sub = shell.mfpC_FbdFrame(1);
    ASSERT_TRUE(main && sub);
    sub->showNormal(); // the user opens the sub-sheet's window

    focus(main);
    ASSERT_TRUE(firstOption());
    EXPECT_EQ(firstOption()->text().remove(QLatin1Char('&')), QStringLiteral("Выбрать тип контроллера"));
    EXPECT_EQ(fbd()->mi_ActiveWndId, 0);

    focus(sub);
    EXPECT_EQ(fbd()->mi_ActiveWndId, 1);
    EXPECT_EQ(fbd()->mfpC_GetFBDWindow(1)->mfi_GetShowState(), 2);
    ASSERT_TRUE(firstOption());
    EXPECT_EQ(firstOption()->text().remove(QLatin1Char('&')), QStringLiteral("Изменить выводы входа-выхода..."));

    focus(main);
    ASSERT_TRUE(firstOption());
    EXPECT_EQ(firstOption()->text().remove(QLatin1Char('&')), QStringLiteral("Выбрать тип контроллера"));

    // While a simulation runs the menu stays as it is.
    RunStateOf(shell).mf_SetSimulating(1);
    focus(sub);
    ASSERT_TRUE(firstOption());
    EXPECT_EQ(firstOption()->text().remove(QLatin1Char('&')), QStringLiteral("Выбрать тип контроллера"));
    RunStateOf(shell).mf_SetSimulating(0);
    focus(main);
    // Nor does a sub-sheet take it while the program is being closed.
    theApp().mb_ClosingProgram = 1;
    focus(sub);
    EXPECT_EQ(firstOption()->text().remove(QLatin1Char('&')), QStringLiteral("Выбрать тип контроллера"));
    theApp().mb_ClosingProgram = 0;
    focus(main);

    // A maximised sheet's frame keeps show state 0.
    sub->showMaximized();
    focus(sub);
    EXPECT_EQ(fbd()->mfpC_GetFBDWindow(1)->mfi_GetShowState(), 0);

    // The schematic's frame: its show state follows too.
    auto* hmi = static_cast<CHMIDoc*>(shell.mfpC_Program()->mfpC_SchematicDoc());
    hmi->mi_FrameState = 3;
    sub->showNormal(); // else the next window activated takes the maximised state
    shell.mfpC_SchematicFrame()->showNormal();
    focus(shell.mfpC_SchematicFrame());
    EXPECT_EQ(hmi->mi_FrameState, 2);
}

// Opening the Options menu shows the first item of the sheet in front, also
// while a simulation runs and focusing left the menu as it was.
TEST_F(ChildFrames, TheOptionsMenuOpensWithTheItemOfTheSheetInFrontAlsoDuringARun)
{
    ASSERT_TRUE(NewTestProgram(shell, 3));
    shell.mf_NewSubFbdWnd(1, 1, 0, 1, 0);
    CChildFrame* main = shell.mfpC_FbdFrame(0);
    CChildFrame* sub = shell.mfpC_FbdFrame(1);
    ASSERT_TRUE(main && sub);
    sub->showNormal();
    focus(main);
    auto opened = [this] {
        QMenu* menu = optionMenu();
        menu->popup(QPoint(0, 0));
        QAction* first = firstOption();
        const QString text = first ? first->text().remove(QLatin1Char('&')) : QString();
        menu->hide();
        return text;
    };
    RunStateOf(shell).mf_SetSimulating(1);
    focus(sub);
    EXPECT_EQ(opened(), QStringLiteral("Изменить выводы входа-выхода..."));
    focus(main);
    EXPECT_EQ(opened(), QStringLiteral("Выбрать тип контроллера"));
    RunStateOf(shell).mf_SetSimulating(0);
}

TEST_F(ChildFrames, MovingAFrameRedrawsItsViewsOnlyAtLargeZoom)
{
    ASSERT_TRUE(NewTestProgram(shell, 3));
    CChildFrame* main = shell.mfpC_FbdFrame(0);
    auto* view = qobject_cast<CFBDView*>(main->widget());
    ASSERT_TRUE(view);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    view->viewport()->installEventFilter(&counter);
    focus(main);
    for (auto [zoom, redrawn] : {std::pair{2, false}, std::pair{1, true}}) {
        view->mf_SetZoom(zoom);
        fbd()->mi_ZoomIndex = zoom;
        QApplication::processEvents();
        counter.paints = 0;
        main->move(main->pos() + QPoint(7, 5));
        QApplication::processEvents();
        EXPECT_EQ(counter.paints > 0, redrawn) << zoom;
    }
    view->mf_SetZoom(2);
    fbd()->mi_ZoomIndex = 2;
    QApplication::processEvents();
}

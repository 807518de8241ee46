// Commands whose menu item and toolbar button show a state: a tool taken up
// is shown pressed, in the menu and on its bar, for as long as the view in
// front says so, and a command the view in front refuses is greyed there.
#include "common/scriptedmessages.h"
#include "programwindowtest.h"

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/mainframe.h"
#include "editor/zntview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace kal::app;

namespace {

enum class Front { MainSheet, Schematic };

class PressedCommands : public ProgramWindowTest {
protected:
    // The first series: the wizard has its button.
    PressedCommands() : ProgramWindowTest(0) {}
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        frame()->resize(1400, 1000);
        QApplication::processEvents();
    }
    QMdiSubWindow* window(Front front) const
    {
        return front == Front::Schematic ? static_cast<QMdiSubWindow*>(shell.mfpC_SchematicFrame())
                                         : static_cast<QMdiSubWindow*>(shell.mfpC_FbdFrame(0));
    }
    CZNTView* view(Front front) const { return qobject_cast<CZNTView*>(window(front)->widget()); }
    void bringToFront(Front front)
    {
        QMdiSubWindow* sub = window(front);
        sub->show();
        frame()->mfpC_MdiArea()->setActiveSubWindow(sub);
        QApplication::processEvents();
        ASSERT_EQ(frame()->mfpC_MdiArea()->activeSubWindow(), sub);
    }
    QToolButton* button(int bar, int id)
    {
        QToolBar* toolBar = frame()->mfpC_ToolBar(bar);
        toolBar->show();
        QApplication::processEvents();
        return qobject_cast<QToolButton*>(toolBar->widgetForAction(frame()->mfpC_Action(id)));
    }
    void clickButton(int bar, int id)
    {
        QToolButton* b = button(bar, id);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << id;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Opens the menu titled `title` as a click on the menu bar does and
    // clicks the command's item in it.
    void clickMenuItem(const QString& title, int id)
    {
        QMenu* menu = nullptr;
        for (QAction* a : frame()->menuBar()->actions())
            if (a->menu() && a->text() == title && a->isVisible())
                menu = a->menu();
        ASSERT_TRUE(menu) << title.toStdString();
        menu->popup(frame()->menuBar()->mapToGlobal(QPoint(0, frame()->menuBar()->height())));
        QApplication::processEvents();
        QAction* item = frame()->mfpC_Action(id);
        ASSERT_TRUE(menu->actions().contains(item) && item->isEnabled()) << id;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QApplication::processEvents();
    }
    // From the select tool, the command's button with its view in front:
    // the tool is shown pressed.
    void takeUp(Front front, int bar, int id)
    {
        CZNTView::mi_EditMode = 0;
        bringToFront(front);
        clickButton(bar, id);
        expectShown(bar, id, true);
    }
    // The menu item and the toolbar button both show the command pressed.
    void expectShown(int bar, int id, bool pressed)
    {
        QAction* action = frame()->mfpC_Action(id);
        EXPECT_TRUE(action->isCheckable()) << id;
        EXPECT_EQ(action->isChecked(), pressed) << id;
        QToolButton* b = button(bar, id);
        ASSERT_TRUE(b) << id;
        EXPECT_EQ(b->isChecked(), pressed) << id;
    }

    // A context menu on the view, closed unused.
    void openAndCloseContextMenu(Front front)
    {
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        QWidget* port = view(front)->viewport();
        const QPoint at(200, 200);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
        QApplication::sendEvent(port, &event);
    }
    void clickPaletteButton(int id)
    {
        auto* b = frame()->findChild<QToolButton*>(QStringLiteral("IDC_%1").arg(id));
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << id;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    Qt::CursorShape cursorOver(Front front) const { return view(front)->viewport()->cursor().shape(); }

    kal::testfakes::ScriptedMessages messages;
};

const QString insertMenu = QStringLiteral("Вст&авить");

struct TakenUp {
    const char* what;
    Front front;
    int bar;
    int id;
    std::vector<int> others; // the same bar's tools, shown released
};

// Taking a tool up through its button shows it pressed and its fellows
// released; the wire tool's second press puts it down again.
TEST_F(PressedCommands, ATakenUpToolIsShownPressedInItsMenuAndOnItsBar)
{
    const TakenUp cases[] = {
        {"wire", Front::MainSheet, 1007, cmd::InsertWire, {}},
        {"rectangle", Front::Schematic, 1006, cmd::DrawRect, {cmd::DrawOval, cmd::DrawLine}},
        {"oval", Front::Schematic, 1006, cmd::DrawOval, {cmd::DrawRect, cmd::DrawLine}},
        {"line", Front::Schematic, 1006, cmd::DrawLine, {cmd::DrawRect, cmd::DrawOval}},
        {"thin pen", Front::Schematic, 1006, cmd::PenThin, {cmd::PenMedium, cmd::PenThick}},
        {"medium pen", Front::Schematic, 1006, cmd::PenMedium, {cmd::PenThin, cmd::PenThick}},
        {"thick pen", Front::Schematic, 1006, cmd::PenThick, {cmd::PenThin, cmd::PenMedium}},
    };
    for (const TakenUp& c : cases) {
        SCOPED_TRACE(c.what);
        takeUp(c.front, c.bar, c.id);
        for (int other : c.others)
            expectShown(c.bar, other, false);
    }
    takeUp(Front::MainSheet, 1007, cmd::InsertWire);
    clickButton(1007, cmd::InsertWire);
    expectShown(1007, cmd::InsertWire, false);
}

TEST_F(PressedCommands, TheWireToolTakenUpFromTheInsertMenuIsShownPressedOnTheWireBar)
{
    bringToFront(Front::MainSheet);
    clickMenuItem(insertMenu, cmd::InsertWire);
    EXPECT_EQ(CZNTView::mi_EditMode, 2);
    expectShown(1007, cmd::InsertWire, true);
    clickMenuItem(insertMenu, cmd::InsertWire);
    EXPECT_EQ(CZNTView::mi_EditMode, 0);
    expectShown(1007, cmd::InsertWire, false);
}

// Escape or the context menu puts the tool down: its button goes up.
TEST_F(PressedCommands, AToolPutDownInTheViewIsShownReleased)
{
    struct PutDown {
        const char* what;
        Front front;
        int bar;
        int id;
        bool byMenu;
    };
    const PutDown cases[] = {
        {"wire, Escape", Front::MainSheet, 1007, cmd::InsertWire, false},
        {"wire, context menu", Front::MainSheet, 1007, cmd::InsertWire, true},
        {"rectangle, Escape", Front::Schematic, 1006, cmd::DrawRect, false},
        {"rectangle, context menu", Front::Schematic, 1006, cmd::DrawRect, true},
    };
    for (const PutDown& c : cases) {
        SCOPED_TRACE(c.what);
        takeUp(c.front, c.bar, c.id);
        if (c.byMenu)
            openAndCloseContextMenu(c.front);
        else
            QTest::keyClick(view(c.front), Qt::Key_Escape);
        EXPECT_EQ(CZNTView::mi_EditMode, 0);
        expectShown(c.bar, c.id, false);
    }
}

// A tool taken up with the pointer resting on the sheet shows its cross at
// once; every way of putting it down brings the arrow back and its button up
// at once, without waiting for the pointer to move or for a timer.
TEST_F(PressedCommands, ATakenUpToolShowsItsCursorAtOnceAndGoingBackShowsTheArrow)
{
    const auto escape = [this](Front front) { QTest::keyClick(view(front), Qt::Key_Escape); };
    const auto contextMenu = [this](Front front) { openAndCloseContextMenu(front); };
    const auto otherPalettePage = [this](Front) { clickPaletteButton(cmd::SelectOut); };
    const auto drawOnce = [this](Front front) {
        QWidget* port = view(front)->viewport();
        QTest::mousePress(port, Qt::LeftButton, {}, QPoint(120, 120));
        QMouseEvent move(QEvent::MouseMove, QPoint(200, 170), port->mapToGlobal(QPoint(200, 170)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(200, 170));
    };
    // Whether the tool's button shows pressed: a toolbar button with its
    // menu item, or the new user function's button.
    const auto barButton = [this](int bar, int id) {
        return [this, bar, id] { return frame()->mfpC_Action(id)->isChecked() && button(bar, id)->isChecked(); };
    };
    const auto newUserFuncButton = [this] {
        return frame()->findChild<QToolButton*>(QStringLiteral("IDC_%1").arg(cmd::NewUserFunc))->isChecked();
    };
    struct Way {
        const char* what;
        Front front;
        std::function<void()> takeUp;
        std::function<void(Front)> putDown;
        std::function<bool()> pressed; // null: the tool has no button
    };
    const auto wireButton = [this] { clickButton(1007, cmd::InsertWire); };
    const auto paletteButton = [this] { clickPaletteButton(20201); };
    const auto comment = [this] { clickMenuItem(insertMenu, 33103); };
    const auto drawing = [this](int id) { return [this, id] { clickButton(1006, id); }; };
    const Way ways[] = {
        {"wire, Escape", Front::MainSheet, wireButton, escape, barButton(1007, cmd::InsertWire)},
        {"wire, context menu", Front::MainSheet, wireButton, contextMenu, barButton(1007, cmd::InsertWire)},
        {"palette button, Escape", Front::MainSheet, paletteButton, escape, nullptr},
        {"palette button, another palette page", Front::MainSheet, paletteButton, otherPalettePage, nullptr},
        {"comment from the Insert menu, Escape", Front::MainSheet, comment, escape, nullptr},
        {"function from the Edit menu, Escape", Front::MainSheet, [this] { frame()->mfpC_Action(13026)->trigger(); },
         escape, nullptr},
        {"new user function, Escape", Front::MainSheet, [this] { clickPaletteButton(cmd::NewUserFunc); }, escape,
         newUserFuncButton},
        {"new user function, context menu", Front::MainSheet, [this] { clickPaletteButton(cmd::NewUserFunc); },
         contextMenu, newUserFuncButton},
        {"rectangle, Escape", Front::Schematic, drawing(cmd::DrawRect), escape, barButton(1006, cmd::DrawRect)},
        {"oval, context menu", Front::Schematic, drawing(cmd::DrawOval), contextMenu, barButton(1006, cmd::DrawOval)},
        {"line, drawn once", Front::Schematic, drawing(cmd::DrawLine), drawOnce, barButton(1006, cmd::DrawLine)},
        {"rectangle, another palette page", Front::Schematic, drawing(cmd::DrawRect), otherPalettePage,
         barButton(1006, cmd::DrawRect)},
        {"comment on the schematic, Escape", Front::Schematic, comment, escape, nullptr},
        {"palette button on the schematic, Escape", Front::Schematic, paletteButton, escape, nullptr},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        CZNTView::mi_EditMode = 0;
        clickPaletteButton(cmd::SelectIn);
        bringToFront(w.front);
        ASSERT_EQ(cursorOver(w.front), Qt::ArrowCursor);
        w.takeUp();
        EXPECT_NE(CZNTView::mi_EditMode, 0);
        EXPECT_EQ(cursorOver(w.front), Qt::CrossCursor);
        if (w.pressed) {
            EXPECT_TRUE(w.pressed());
        }
        w.putDown(w.front);
        EXPECT_EQ(CZNTView::mi_EditMode, 0);
        EXPECT_EQ(cursorOver(w.front), Qt::ArrowCursor);
        if (w.pressed) {
            EXPECT_FALSE(w.pressed());
        }
    }
}

// The wizard belongs to the main sheet: with the schematic in front its
// button is greyed.
TEST_F(PressedCommands, TheWizardIsGreyedWithTheSchematicInFront)
{
    bringToFront(Front::MainSheet);
    EXPECT_TRUE(button(1016, cmd::FbdWizard)->isEnabled());
    bringToFront(Front::Schematic);
    EXPECT_FALSE(button(1016, cmd::FbdWizard)->isEnabled());
    EXPECT_FALSE(frame()->mfpC_Action(cmd::FbdWizard)->isEnabled());
}

} // namespace

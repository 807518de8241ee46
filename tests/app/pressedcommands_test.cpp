// Commands whose menu item and toolbar button show a state: a tool taken up
// is shown pressed, in the menu and on its bar, for as long as the view in
// front says so, and a command the view in front refuses is greyed there.
#include "common/scriptedmessages.h"
#include "programwindowtest.h"

#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "editor/editstate.h"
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
    // The tool the program's views share.
    CZNTEditState& editState() const { return view(Front::MainSheet)->mfr_EditState(); }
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
        editState().mf_SetTool(ZNTEditTool::Select);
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
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Wire);
    expectShown(1007, cmd::InsertWire, true);
    clickMenuItem(insertMenu, cmd::InsertWire);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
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
        QWidget* port = view(c.front)->viewport();
        if (c.byMenu) {
            // The menu is closed unused.
            QTimer::singleShot(0, [] {
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            });
            const QPoint at(200, 200);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
            QApplication::sendEvent(port, &event);
        } else {
            QTest::keyClick(view(c.front), Qt::Key_Escape);
        }
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
        expectShown(c.bar, c.id, false);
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

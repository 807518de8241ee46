// A tool taken up with the pointer resting on the sheet shows its cross at
// once, in either editor; every way of putting it down brings the arrow back
// and its button up at once, without waiting for the pointer to move.
#include "hmishell.h"

#include "appstate/commandids.h"

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMenu>
#include <QAction>
#include <QToolButton>

#include <functional>

namespace {

class ToolCursor : public HmiShell {
protected:
    CZNTView* front(bool schematic) const { return schematic ? static_cast<CZNTView*>(hview()) : view(); }
    void bringToFront(bool schematic)
    {
        QMdiSubWindow* sub = schematic ? static_cast<QMdiSubWindow*>(shell.mfpC_SchematicFrame())
                                       : static_cast<QMdiSubWindow*>(shell.mfpC_FbdFrame(0));
        sub->showNormal();
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(sub);
    }
    Qt::CursorShape cursorOver(bool schematic) const { return front(schematic)->viewport()->cursor().shape(); }
    // A menu item or toolbar button chosen: its action.
    void choose(int id)
    {
        QAction* action = shell.mfpC_MainFrame()->mfpC_Action(id);
        ASSERT_TRUE(action && action->isEnabled()) << id;
        action->trigger();
    }
    bool newUserFuncButtonDown() const
    {
        return shell.mfpC_MainFrame()->findChild<QToolButton*>(QStringLiteral("IDC_%1").arg(kal::app::cmd::NewUserFunc))->isChecked();
    }
    // A context menu on the view, closed unused.
    void openAndCloseContextMenu(bool schematic)
    {
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        QWidget* port = front(schematic)->viewport();
        const QPoint at(200, 200);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
        QApplication::sendEvent(port, &event);
    }
};

TEST_F(ToolCursor, ATakenUpToolShowsItsCrossAtOnceAndGoingBackShowsTheArrow)
{
    using namespace kal::app;
    const auto escape = [this](bool schematic) { QTest::keyClick(front(schematic), Qt::Key_Escape); };
    const auto contextMenu = [this](bool schematic) { openAndCloseContextMenu(schematic); };
    // A palette button or a palette page's button clicked.
    const auto otherPalettePage = [this](bool) { command(cmd::SelectOut); };
    const auto drawOnce = [this](bool) { hdrag({120, 120}, {200, 170}); };
    // Whether the tool's button shows pressed: a toolbar button's action,
    // or the new user function's button.
    const auto action = [this](int id) { return [this, id] { return shell.mfpC_MainFrame()->mfpC_Action(id)->isChecked(); }; };
    const auto newUserFuncButton = [this] { return newUserFuncButtonDown(); };
    const auto take = [this](int id) { return [this, id] { choose(id); }; };
    const auto palette = [this] { command(20201); };
    const auto newUserFunc = [this] { command(cmd::NewUserFunc); };
    // Special output 1 taken up again while the sheet has it: the click
    // that would place it is refused.
    const auto specialOutputAgain = [this] {
        if (!fbd()->mfpC_GetBlockItem('N', 1)) {
            ASSERT_TRUE(placeFromPalette(20113, {300, 300}));
        }
        command(20113);
    };
    // A press the placing refuses with a message; the message box, modal,
    // takes the release.
    const auto refusedPressAt = [this](std::function<QPoint()> at) {
        return [this, at](bool) {
            messages.clear();
            press(at());
            QTest::mouseRelease(shell.mfpC_MainFrame(), Qt::LeftButton);
            EXPECT_EQ(shownIds().size(), 1u);
        };
    };
    const auto onSheet = [] { return QPoint(300, 200); };
    const auto onOutputSlot = [this] { return slotCentre('O', 1); };
    const auto atFrameCorner = [] { return QPoint(50, 50); };
    struct Way {
        const char* what;
        bool schematic;
        std::function<void()> takeUp;
        std::function<void(bool)> putDown;
        std::function<bool()> pressed; // null: the tool has no button
    };
    const Way ways[] = {
        {"wire, Escape", false, take(cmd::InsertWire), escape, action(cmd::InsertWire)},
        {"wire, context menu", false, take(cmd::InsertWire), contextMenu, action(cmd::InsertWire)},
        {"palette button, Escape", false, palette, escape, nullptr},
        {"palette button, another palette page", false, palette, otherPalettePage, nullptr},
        {"second special output, refused", false, specialOutputAgain, refusedPressAt(onSheet), nullptr},
        {"input icon on an output slot, refused", false, palette, refusedPressAt(onOutputSlot), nullptr},
        {"new user function at the frame's corner, refused", false, newUserFunc, refusedPressAt(atFrameCorner),
         newUserFuncButton},
        {"comment from the Insert menu, Escape", false, take(cmd::Comment), escape, nullptr},
        {"function from the Edit menu, Escape", false, [this] { command(13028); }, escape, nullptr},
        {"new user function, Escape", false, newUserFunc, escape, newUserFuncButton},
        {"new user function, context menu", false, newUserFunc, contextMenu, newUserFuncButton},
        {"rectangle, Escape", true, take(cmd::DrawRect), escape, action(cmd::DrawRect)},
        {"oval, context menu", true, take(cmd::DrawOval), contextMenu, action(cmd::DrawOval)},
        {"line, drawn once", true, take(cmd::DrawLine), drawOnce, action(cmd::DrawLine)},
        {"rectangle, another palette page", true, take(cmd::DrawRect), otherPalettePage, action(cmd::DrawRect)},
        {"comment on the schematic, Escape", true, take(cmd::Comment), escape, nullptr},
        {"palette button on the schematic, Escape", true, palette, escape, nullptr},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        command(cmd::SelectIn);
        bringToFront(w.schematic);
        // A context menu closed unused leaves its point for the next insert;
        // a click on the sheet would take that back.
        front(w.schematic)->mb_InsertAtMenuPoint = 0;
        ASSERT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
        ASSERT_EQ(cursorOver(w.schematic), Qt::ArrowCursor);
        w.takeUp();
        EXPECT_NE(editState().mfe_Tool(), ZNTEditTool::Select);
        EXPECT_EQ(cursorOver(w.schematic), Qt::CrossCursor);
        if (w.pressed) {
            EXPECT_TRUE(w.pressed());
        }
        w.putDown(w.schematic);
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
        EXPECT_EQ(cursorOver(w.schematic), Qt::ArrowCursor);
        if (w.pressed) {
            EXPECT_FALSE(w.pressed());
        }
    }
}

} // namespace

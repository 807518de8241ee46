// The wire toolbar in the palette column: its one button spans the column.
#include "common/scriptedmessages.h"

#include "app/appshell.h"
#include "app/mainframe.h"
#include "shellstart.h"

#include <QApplication>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

// The shell and a program must be running before the toolbar exists to be looked up by its number,
// 1007.
TEST(PaletteWireBar, TheWireButtonSpansTheColumn)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
    ASSERT_TRUE(mfb_StartTestShell(shell));
    ASSERT_TRUE(NewTestProgram(shell, 0));
    QToolBar* wire = shell.mfpC_MainFrame()->mfpC_ToolBar(1007);
    ASSERT_TRUE(wire);
    // Showing the bar and running pending events lets the layout settle, so the width measured
    // below is the one on screen.
    wire->show();
    QApplication::processEvents();
    EXPECT_EQ(wire->iconSize(), QSize(43, 29));
    int buttons = 0;
    for (QToolButton* b : wire->findChildren<QToolButton*>())
        if (b->isVisible()) {
            ++buttons;
            // The button must hold the 43-pixel icon and at least 6 pixels more, so 49 is the
            // smallest width that passes.
            EXPECT_GE(b->width(), 43 + 6);
        }
    EXPECT_EQ(buttons, 1);
    CloseTestProgram(shell);
    shell.ExitInstance();
}

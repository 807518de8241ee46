// The FBD wizard's place in the Tools menu follows the controller series: a
// first-series program has it on top under its own text, a second-series
// program has no wizard item, and its toolbar button is greyed there.
#include "shellstart.h"

#include "appstate/commandids.h"
#include "app/controllertype.h"
#include "app/mainframe.h"
#include "common/scriptedmessages.h"
#include "platform/strings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using namespace kal::app;

class ToolsMenu : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mfb_StartTestShell(shell)); }
    void TearDown() override
    {
        shell.OnFileClose();
        shell.ExitInstance();
    }
    void newProgram(int type)
    {
        ASSERT_TRUE(NewTestProgram(shell, type));
    }
    // The Tools menu as the user sees it when opening it.
    QMenu* openTools()
    {
        for (QAction* top : shell.mfpC_MainFrame()->menuBar()->actions())
            if (top->menu() && top->text().remove(QLatin1Char('&')) == kal::platform::LoadString(61733)) {
                Q_EMIT top->menu()->aboutToShow();
                return top->menu();
            }
        return nullptr;
    }
    QAction* wizardItem(QMenu* tools)
    {
        QAction* wizard = shell.mfpC_MainFrame()->mfpC_Action(cmd::FbdWizard);
        return tools->actions().contains(wizard) && wizard->isVisible() ? wizard : nullptr;
    }

    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};

TEST_F(ToolsMenu, TheWizardItemLeavesForTheSecondSeriesAndComesBackWithItsOwnText)
{
    newProgram(0);
    QMenu* tools = openTools();
    ASSERT_NE(tools, nullptr);
    QAction* item = wizardItem(tools);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(tools->actions().indexOf(item), 0);

    newProgram(3);
    tools = openTools();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(wizardItem(tools), nullptr);
    // The toolbar's button stays, greyed.
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    EXPECT_TRUE(shell.mfpC_MainFrame()->mfpC_Action(cmd::FbdWizard)->isVisible());
    EXPECT_FALSE(shell.mfpC_MainFrame()->mfpC_Action(cmd::FbdWizard)->isEnabled());

    newProgram(1);
    tools = openTools();
    item = wizardItem(tools);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(tools->actions().indexOf(item), 0);
    EXPECT_EQ(item->text().remove(QLatin1Char('&')), kal::platform::LoadString(61732));
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    EXPECT_TRUE(item->isEnabled());
}

} // namespace

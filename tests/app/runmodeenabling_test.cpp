// Printing waits while a simulation or monitoring runs.
#include "appstate/commandids.h"
#include "appstate/zntapp.h"
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "shellstart.h"

#include "app/appshell.h"
#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/programdocs.h"
#include "model/doc.h"

#include <QAction>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

// Checks which commands the main window offers in each run mode. No run is started: the fixture
// sets the run-state flags directly and has the command states worked out again, so the checks see
// the effect of the flags alone. Printing is noticed through a hook handed to the shell at
// start-up, which counts the requests and supplies no print commands.
enum class RunMode { Edit, Simulating, Monitoring };

class RunModeEnablingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CZNTAppShell::Options options;
        options.showSplash = false;
        options.showMaximized = false;
        // Printing counts as started once the shell asks for its print commands.
        options.printCommands = [this](CZNTAppShell&, QString& error) -> std::unique_ptr<ZNTPrintCommands> {
            ++printsStarted;
            error = QStringLiteral("no printer here");
            return nullptr;
        };
        ASSERT_TRUE(shell.InitInstance({}, options));
        ASSERT_TRUE(NewTestProgram(shell, 0));
    }
    void TearDown() override
    {
        // Both flags are cleared first, so the program closes in edit mode whichever mode the test
        // ended in.
        RunStateOf(shell).mf_SetSimulating(0);
        RunStateOf(shell).mf_SetMonitoring(0);
        CloseTestProgram(shell);
        shell.ExitInstance();
    }
    // Derives both flags from one value, so at most one is on: Monitoring gives 0 and 1, Edit
    // gives 0 and 0. The refresh comes last because it has to see the new flags.
    void enter(RunMode mode)
    {
        RunStateOf(shell).mf_SetSimulating(mode == RunMode::Simulating);
        RunStateOf(shell).mf_SetMonitoring(mode == RunMode::Monitoring);
        shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    }
    QAction* action(int id) const { return shell.mfpC_MainFrame()->mfpC_Action(id); }

    // Members are destroyed in reverse order, so the guard and the scripted messages outlast the
    // shell.
    StateGuard guard;
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
    int printsStarted = 0;
};

TEST_F(RunModeEnablingTest, PrintWaitsForEditMode)
{
    for (RunMode mode : {RunMode::Simulating, RunMode::Monitoring}) {
        enter(mode);
        ASSERT_TRUE(action(kal::app::cmd::FilePrint));
        EXPECT_FALSE(action(kal::app::cmd::FilePrint)->isEnabled()) << int(mode);
        // Triggered although greyed, to show that no print request gets through this way either.
        action(kal::app::cmd::FilePrint)->trigger();
        EXPECT_EQ(printsStarted, 0) << int(mode);
    }
    enter(RunMode::Edit);
    EXPECT_TRUE(action(kal::app::cmd::FilePrint)->isEnabled());
}

// The GSM and serial settings are always offered on the diagram; on the
// schematic only while the program can be edited.
TEST_F(RunModeEnablingTest, OnTheSchematicGsmSettingsWaitForEditMode)
{
    QMdiArea* area = shell.mfpC_MainFrame()->mfpC_MdiArea();
    shell.mfpC_SchematicFrame()->show();
    for (RunMode mode : {RunMode::Edit, RunMode::Simulating, RunMode::Monitoring}) {
        // The window is activated before enter(), whose refresh then works with that window in
        // front; hence the second call with an unchanged mode.
        area->setActiveSubWindow(shell.mfpC_FbdFrame(0));
        enter(mode);
        EXPECT_TRUE(action(kal::app::cmd::OptGsmSerial)->isEnabled()) << "diagram " << int(mode);
        area->setActiveSubWindow(shell.mfpC_SchematicFrame());
        enter(mode);
        EXPECT_EQ(action(kal::app::cmd::OptGsmSerial)->isEnabled(), mode == RunMode::Edit) << "schematic " << int(mode);
    }
}

} // namespace


// Simulation from the running program's windows: the toolbar toggle starts
// the simulated controller, the windows take their running look, a click
// forces an input and the diagram shows the live values; the stop gives the
// editing look back and leaves no worker or simulator client behind.
#include "controllershell.h"

#include "app/appshell.h"
#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/controllertype.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/onlinechange.h"
#include "common/blockclicks.h"
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "editor/fbdview.h"
#include "sim/simport.h"
#include "model/fbddoc.h"
#include "app/controllercommands.h"
#include "online/monitorthread.h"
#include "online/runstatewnd.h"
#include "shellstart.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <thread>

using namespace kal::app;
using kal::testfakes::AddBlock;
using kal::testfakes::AddWire;

namespace {

// Drives simulation and monitoring through the main window's commands and checks what reaches the
// blocks, the actions and the message list. The simulation tests build a small program, start a
// run and stop it again; the monitoring tests do this against a fake controller whose words they
// change mid-run. Live values arrive in passes, some time after a start or a click, so they are
// polled with waitFor, while a mode change made by a command is checked at once. The pause between
// passes is static, so the simulation fixture shortens it for its tests and sets it to 200 on the
// way out.
class RunModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        CZNTMonitorThread::msi_PassPauseMs = 20;
        ASSERT_TRUE(mfb_StartTestShell(shell));
        shell.mfpC_MainFrame()->resize(1024, 768);
        ASSERT_TRUE(NewTestProgram(shell, 0));
    }
    void TearDown() override
    {
        // Closing also ends a run that a failed check left going. The call has to cope with no
        // open program too, as one test closes its program itself.
        shell.OnFileClose();
        CZNTMonitorThread::msi_PassPauseMs = 200;
    }

    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    CFBDView* fbdView() const { return qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(0)->widget()); }
    QAction* action(int id) const { return shell.mfpC_MainFrame()->mfpC_Action(id); }
    // Menus are addressed by their position in the bar, counted from 0, so inserting or moving a
    // menu shifts the numbers used in the tests.
    bool menuEnabled(int position) const { return shell.mfpC_MainFrame()->menuBar()->actions()[position]->isEnabled(); }

    // I01 wired to O01 on the main sheet.
    void wireInputToOutput()
    {
        // A new program already has both signals, so they are looked up by letter and number
        // instead of being added.
        CZNTBlockItem* in = fbd()->mfpC_GetBlockItem('I', 1);
        CZNTBlockItem* out = fbd()->mfpC_GetBlockItem('O', 1);
        ASSERT_TRUE(in && out);
        AddWire(*fbd(), in, 0, out, 0);
    }
    void clickOn(CZNTBlockItem* block) { kal::testfakes::ClickBlock(fbdView(), block); }

    // Declared before the shell, so it is destroyed after it and is still there while the shell
    // goes down.
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};

} // namespace

TEST_F(RunModes, TheToggleRunsTheProgramInTheSimulatorAndAClickForcesAnInput)
{
    wireInputToOutput();
    CZNTBlockItem* in = fbd()->mfpC_GetBlockItem('I', 1);
    CZNTBlockItem* out = fbd()->mfpC_GetBlockItem('O', 1);
    action(cmd::Simulation)->trigger();
    ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating()) << messages.ids().size();
    EXPECT_TRUE(action(cmd::Simulation)->isChecked()) << "the toggle is shown pressed";
    EXPECT_FALSE(action(cmd::Monitoring)->isEnabled());
    EXPECT_FALSE(action(cmd::SimulationStart)->isEnabled());
    EXPECT_TRUE(action(cmd::SimulationStop)->isEnabled());
    for (int menu : {1, 3, 4})
        EXPECT_FALSE(menuEnabled(menu)) << "Edit, Insert and Tools are greyed: " << menu;
    EXPECT_TRUE(menuEnabled(6)) << "the Controller menu stays";

    // The off state has to be seen before the click. The editing look is 2, so a 0 means that live
    // values have arrived, and the later change to 1 can be put down to the forced input coming
    // through the wire.
    ASSERT_TRUE(waitFor([&] { return out->mfi_GetIconState() == 0; })) << "the output shows off from the first passes";
    clickOn(in);
    ASSERT_TRUE(waitFor([&] { return out->mfi_GetIconState() == 1; })) << "the forced input switched the output on";
    EXPECT_EQ(in->mfi_GetIconState(), 1);

    action(cmd::Simulation)->trigger();
    EXPECT_TRUE(RunStateOf(shell).mfb_IsEditMode());
    EXPECT_FALSE(action(cmd::Simulation)->isChecked());
    for (int menu : {1, 3, 4})
        EXPECT_TRUE(menuEnabled(menu)) << menu;
    EXPECT_EQ(out->mfi_GetIconState(), 2) << "the editing look is back";
    EXPECT_TRUE(messages.ids().isEmpty());
}

TEST_F(RunModes, ATimersMonitorTextCountsWhileItsInputIsOn)
{
    CZNTBlockItem* in = fbd()->mfpC_GetBlockItem('I', 1);
    auto* delay = AddBlock(*fbd(), new CZNTFuncDelay(QPoint(200, 120), 1, fbd()), 1);
    delay->mf_SetParams({{100, 0, 3}, {}}); // 100 s on-delay
    AddWire(*fbd(), in, 0, delay, 0);

    action(cmd::SimulationStart)->trigger();
    ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating());
    clickOn(in);
    // The set keeps distinct texts only, so three entries mean that the shown value really
    // changed; a frozen text would stay at one entry however many passes ran. The 100 s delay
    // leaves ample time to collect them.
    QSet<QByteArray> texts;
    ASSERT_TRUE(waitFor([&] {
        if (delay->mfb_IsMonitorUpdated())
            texts.insert(delay->mfC_GetMonitorText());
        return texts.size() >= 3;
    })) << "the current delay was shown as it ran";
    action(cmd::SimulationStop)->trigger();
    EXPECT_TRUE(RunStateOf(shell).mfb_IsEditMode());
    // The stop has to clear this flag, or the block would still count as having a fresh value from
    // a run that is over.
    EXPECT_FALSE(delay->mfb_IsMonitorUpdated());
}

TEST_F(RunModes, StartsAndStopsLeaveNoWorkerOrSimulatorClientBehind)
{
    wireInputToOutput();
    CZNTBlockItem* out = fbd()->mfpC_GetBlockItem('O', 1);
    // Cycles 0, 5, 10 and 15 wait for a live value before they stop; the other sixteen stop
    // straight after the start, with no wait for a pass. Both kinds of stop must release
    // everything.
    for (int cycle = 0; cycle < 20; ++cycle) {
        action(cmd::Simulation)->trigger();
        ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating()) << cycle;
        if (cycle % 5 == 0) {
            ASSERT_TRUE(waitFor([&] { return out->mfi_GetIconState() == 0; })) << cycle;
        }
        action(cmd::Simulation)->trigger();
        ASSERT_TRUE(RunStateOf(shell).mfb_IsEditMode()) << cycle;
    }
    EXPECT_FALSE(SimIsStarted()) << "the simulator's scan ended with the last stop";
    // Every client slot is free again.
    int slots[kal::sim::kSimSlots];
    // Each successful SimOpen adds 1, so the sum reaches kSimSlots only when all the slots could
    // be taken. A single client left over from the cycles above would make it fall short.
    int opened = 0;
    for (int& slot : slots)
        opened += SimOpen(slot);
    EXPECT_EQ(opened, kal::sim::kSimSlots);
    // The slots are given back before the simulator is destroyed.
    for (int slot : slots)
        SimClose(slot);
    DestroySim();
}

TEST_F(RunModes, ModesRefuseEachOtherAndClosingTheProgramEndsTheRun)
{
    action(cmd::SimulationStart)->trigger();
    ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating());
    // The toolbar's monitoring toggle is greyed; the document's own command still refuses.
    EXPECT_FALSE(action(cmd::MonitoringStart)->isEnabled());
    // Called directly, past the greyed action, so the refusal has to come from the command. It
    // shows one message and leaves the simulation running.
    shell.mfpC_MainFrame()->mfn_StartMonitoring(fbd());
    EXPECT_EQ(messages.ids(), QList<unsigned>{13099});
    EXPECT_TRUE(RunStateOf(shell).mfb_IsSimulating());
    // No stop command is sent first, so the return to edit mode is the work of the close alone.
    shell.OnFileClose();
    EXPECT_TRUE(RunStateOf(shell).mfb_IsEditMode()) << "closing the program ended the simulation";
}

// Two programs open side by side, of either series: while the first one
// simulates, the second one's editing commands are greyed and do nothing;
// once the simulation stops they come back.
TEST_F(RunModes, WhileOneProgramSimulatesAnotherOpenProgramIsNotEdited)
{
    // A second shell in the same process, with its own main window and program. The run is started
    // in the first shell only, yet the second document must leave edit mode as well.
    CZNTAppShell other;
    ASSERT_TRUE(mfb_StartTestShell(other));
    ASSERT_TRUE(NewTestProgram(other, 3));
    CMainFrame* otherFrame = other.mfpC_MainFrame();
    auto* otherFbd = static_cast<CFBDDoc*>(other.mfpC_Program()->mfpC_FbdDoc());
    AddBlock(*otherFbd, new CZNTFuncDelay(QPoint(200, 120), 1, otherFbd), 1);
    // With everything selected the delete has something to act on, so a delete that was carried
    // out would lower the block count taken next.
    otherFrame->mf_OnCommand(cmd::EditSelectAll);
    const int blocks = otherFbd->mfi_GetBlockItemCount(0);
    // The second window's states are refreshed before they are read, since the run is started and
    // stopped from the other window. The results come in the order delete, replace signals,
    // renumber.
    const auto editCommandsEnabled = [&] {
        otherFrame->mf_UpdateCommandStates();
        std::vector<bool> enabled;
        for (int id : {cmd::EditDelete, cmd::ReplaceSignals, cmd::Renumber})
            enabled.push_back(otherFrame->mfpC_Action(id)->isEnabled());
        return enabled;
    };
    // All three are enabled beforehand, so their greying later can be laid to the run.
    ASSERT_EQ(editCommandsEnabled(), std::vector<bool>({true, true, true}));

    action(cmd::SimulationStart)->trigger();
    ASSERT_TRUE(fbd()->mfb_IsSimulating());
    EXPECT_FALSE(otherFbd->mfb_IsEditMode());
    EXPECT_EQ(editCommandsEnabled(), std::vector<bool>({false, false, false}));
    // Goes straight to the command handler instead of the greyed action, so the handler itself has
    // to refuse.
    otherFrame->mf_OnCommand(cmd::EditDelete);
    EXPECT_EQ(otherFbd->mfi_GetBlockItemCount(0), blocks) << "nothing was deleted";

    action(cmd::SimulationStop)->trigger();
    ASSERT_TRUE(fbd()->mfb_IsEditMode());
    EXPECT_EQ(editCommandsEnabled(), std::vector<bool>({true, true, true}));
    // The fixture's TearDown knows only its own shell, so this one is closed and shut down here.
    CloseTestProgram(other);
    other.ExitInstance();
}

// ---------------------------------------------------------------- monitoring

namespace {

// The fake controller on COM1 monitored from the main window.
class MonitoringTheController : public ControllerShell {
protected:
    // Gives null once monitoring has ended, so the tests ask for the window anew each time instead
    // of keeping the pointer.
    CZNTRunStateWnd* runStateWnd() const { return shell.mfpC_ControllerCommands()->mfpC_RunStateWnd(); }
};

} // namespace

TEST_F(MonitoringTheController, TheRunStateWindowFollowsTheControllerAndAKeyChangeStops)
{
    // Set before the start, so that the passes find the controller running: a 2 in word 8 shows as
    // run state 1, and the 0 written later shows as run state 0.
    controller->setWord(8, 2); // running
    action(cmd::Monitoring)->trigger();
    ASSERT_TRUE(RunStateOf(shell).mfb_IsMonitoring()) << messages.ids().size();
    EXPECT_TRUE(action(cmd::Monitoring)->isChecked());
    EXPECT_FALSE(action(cmd::Simulation)->isEnabled());
    ASSERT_TRUE(runStateWnd());
    EXPECT_TRUE(runStateWnd()->isVisible());
    ASSERT_TRUE(waitFor([&] { return runStateWnd()->mfi_GetRunState() == 1; })) << "green while it runs";
    controller->setWord(8, 0);
    ASSERT_TRUE(waitFor([&] { return runStateWnd()->mfi_GetRunState() == 0; })) << "red once stopped";

    // No stop command follows: the monitoring has to notice word 17 by itself, show its message
    // and go back to edit mode.
    controller->setWord(17, 1); // data changed on the controller's keys
    ASSERT_TRUE(waitFor([&] { return RunStateOf(shell).mfb_IsEditMode(); }));
    EXPECT_EQ(messages.ids(), QList<unsigned>{13183});
    EXPECT_FALSE(runStateWnd()) << "the window went with the monitoring";
    EXPECT_FALSE(action(cmd::Monitoring)->isChecked());
}

TEST_F(MonitoringTheController, ALineCutMidRunShowsTheLinkErrorAndStops)
{
    action(cmd::MonitoringStart)->trigger();
    ASSERT_TRUE(RunStateOf(shell).mfb_IsMonitoring());
    // A state other than -1 means that a pass has delivered one, so the cut below falls in a
    // working run and not in the start.
    ASSERT_TRUE(waitFor([&] { return runStateWnd()->mfi_GetRunState() != -1; })) << "passes ran";
    controller->queueFault(FakeController::Fault::Drop, 1000);
    ASSERT_TRUE(waitFor([&] { return RunStateOf(shell).mfb_IsEditMode(); }));
    ASSERT_EQ(messages.ids().size(), 1);
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
    EXPECT_FALSE(runStateWnd());
}

TEST_F(RunModes, AParameterChangedWhileSimulatingReachesTheSimulator)
{
    CZNTBlockItem* in = fbd()->mfpC_GetBlockItem('I', 1);
    CZNTBlockItem* out = fbd()->mfpC_GetBlockItem('O', 1);
    auto* delay = AddBlock(*fbd(), new CZNTFuncDelay(QPoint(200, 120), 1, fbd()), 1);
    delay->mf_SetParams({{100, 0, 3}, {}}); // 100 s: would never end within the test
    AddWire(*fbd(), in, 0, delay, 0);
    // Pins count from 0 and the timer's output is its last one, hence the count less one.
    AddWire(*fbd(), delay, delay->mfi_GetNoOfPins() - 1, out, 0);

    action(cmd::SimulationStart)->trigger();
    ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating());
    // Setting the parameter changes the block; ChangeParamInCntr then hands it to the running
    // simulator, which started with 100 s. Both come before the click, so the timer begins with
    // the new value. The output coming on within the wait shows that the 0.3 s arrived, as the old
    // delay would still be running.
    delay->mf_SetParams({{3, 0, 2}, {}}); // 0.3 s
    ASSERT_TRUE(kal::logic::ChangeParamInCntr(delay)) << messages.ids().size();
    clickOn(in);
    EXPECT_TRUE(waitFor([&] { return out->mfi_GetIconState() == 1; })) << "the short delay ran out";
    action(cmd::SimulationStop)->trigger();
}

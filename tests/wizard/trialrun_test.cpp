// The wizard's trial run: a designed circuit (push switch, on-delay, lamp)
// loaded into the simulated controller by the worker thread, an input
// switched by a click, the delay timed by the simulator's injected clock,
// reloading on a second visit, and repeated runs that leave no worker and
// no simulator behind.
#include "common/scriptedmessages.h"

#include "blocks/logic/logicclasses.h"
#include "app/midreaders.h"
#include "sim/scan.h"
#include "sim/simport.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "wizard/model/blockset.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizservices.h"
#include "wizard/model/specialsig.h"
#include "wizard/model/wizsig.h"
#include "wizard/trial/monitorthread.h"
#include "wizard/trial/monitorworker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>

namespace {

std::atomic<std::uint64_t> g_Clock{5'000'000};

// Runs the event loop until `done` holds or `ms` passed.
bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class TrialRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterLogicClasses();
        kal::wizard::ClearWizardAborted();
        // The scan runs on the injected clock; no scan thread runs yet.
        SimEngine().mf_SetTickSource([] { return g_Clock.load(); });
        // The run's states come at the next poll: a short period keeps the
        // waits for them short.
        CWizMonitorWorker::msi_PollMs = 10;
        program = CZNTProgramFile::mfC_NewProgram();
        set.SetDocument(program.mp_Fbd.get());
        ASSERT_TRUE(set.SetOutputItem(set.FindItem('O', 1)));
        ASSERT_TRUE(set.GetChain()->AddFunction(2004));
        static_cast<CWizDelay*>(set.GetChain()->FindFunction(2004))->SetValues({5, 0});
        ASSERT_TRUE(set.AddDriveSignal(set.FindItem('I', 1), 0));
    }
    void TearDown() override
    {
        set.DeleteAllItems();
        SimEngine().mf_SetTickSource(nullptr);
        CWizMonitorWorker::msi_PollMs = CWizMonitorWorker::kPollMs;
    }
    CWizCircuitMap* circuit() { return set.GetCircuitMap(); }
    int state(unsigned letter, unsigned number) { return circuit()->GetItemState(set.FindItem(letter, number)); }
    void start(CWizMonitorThread& run)
    {
        circuit()->Layout(); // as the page shows it
        run.SetCircuitMap(circuit());
        run.CreateThread();
        run.LoadCircuit();
        run.MonitorStart();
    }

    CZNTProgram program;
    CWizBlockSet set;
};

TEST_F(TrialRun, ClickSwitchesTheInputAndTheDelayTimesTheOutput)
{
    CWizMonitorThread run(program.mp_Fbd->mfi_ControllerType());
    start(run);
    ASSERT_TRUE(WaitFor([&] { return state('I', 1) == 4 && state('O', 1) == 4; })) << "first poll shows both off";

    run.ClickItem(set.FindItem('I', 1));
    ASSERT_TRUE(WaitFor([&] { return state('I', 1) == 3; })) << "the input is on at a following poll";
    EXPECT_EQ(state('O', 1), 4) << "the delay still runs";
    g_Clock += 300;
    QCoreApplication::processEvents();
    EXPECT_EQ(state('O', 1), 4);
    g_Clock += 300;
    ASSERT_TRUE(WaitFor([&] { return state('O', 1) == 3; })) << "O01 after 0.5 s of simulated time";

    // Leaving the page and coming back loads the circuit again: the forced
    // input is off again.
    run.MonitorStop();
    run.LoadCircuit();
    run.MonitorStart();
    EXPECT_TRUE(WaitFor([&] { return state('I', 1) == 4 && state('O', 1) == 4; }));

    run.Quit();
    EXPECT_FALSE(run.IsRunning());
}

TEST_F(TrialRun, SpecialSignalsIgnoreClicks)
{
    set.SetAlwaysActive(0);
    CWizMonitorThread run(program.mp_Fbd->mfi_ControllerType());
    start(run);
    CWizBlockItem* always = set.FindSpecialSig(1);
    ASSERT_NE(always, nullptr);
    ASSERT_TRUE(WaitFor([&] { return circuit()->GetItemState(always) == 3; }));
    run.ClickItem(always);
    // The delay behind the always-on signal ends: a poll after the click
    // shows the lamp on, and the signal still on.
    g_Clock += 600;
    ASSERT_TRUE(WaitFor([&] { return state('O', 1) == 3; }));
    EXPECT_EQ(circuit()->GetItemState(always), 3);
}

// A front key stands for a key pressed on the controller: a click switches
// it like an input, and the delay behind it times as for an input.
TEST_F(TrialRun, AClickSwitchesAFrontKey)
{
    ASSERT_TRUE(set.RemoveDriveSignal(set.FindItem('I', 1), 0));
    auto* key = new CWizSig;
    key->SetIdMap(&set);
    ASSERT_TRUE(key->SetSpecialSig(GetSpecialSigType('K', 1), program.mp_Fbd.get()));
    set.AddItem(key);
    ASSERT_TRUE(set.AddDriveSignal(key, 0));
    CWizMonitorThread run(program.mp_Fbd->mfi_ControllerType());
    start(run);
    ASSERT_TRUE(WaitFor([&] { return state('K', 1) == 4; }));
    run.ClickItem(key);
    ASSERT_TRUE(WaitFor([&] { return state('K', 1) == 3; })) << "K01 is on at a following poll";
    g_Clock += 600;
    EXPECT_TRUE(WaitFor([&] { return state('O', 1) == 3; }));
}

// A circuit the simulated controller cannot take (a time switch of more
// rows than it holds) is reported once and then stands still.
TEST_F(TrialRun, ACircuitTheSimulatorCannotTakeIsReportedAndStandsStill)
{
    auto* clock = static_cast<CWizRTC*>(set.CreateItem(2010));
    ASSERT_NE(clock, nullptr);
    std::vector<qint64> rows;
    for (int i = 0; i < 51; ++i)
        rows.insert(rows.end(), {0, 1, 2054, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 8, i % 60});
    clock->SetValues(rows);
    set.GetCircuitMap()->InsertItem(clock);
    kal::testfakes::ScriptedMessages messages;
    CWizMonitorThread run(program.mp_Fbd->mfi_ControllerType());
    start(run);
    ASSERT_TRUE(WaitFor([&] { return !messages.ids().isEmpty(); }));
    EXPECT_EQ(messages.ids(), QList<unsigned>{24696});
    run.ClickItem(set.FindItem('I', 1));
    EXPECT_FALSE(WaitFor([&] { return state('I', 1) != 0; }, 350)) << "no poll shows anything";
    EXPECT_EQ(messages.ids(), QList<unsigned>{24696});
}

// Cancel while running: the worker is stopped and joined and the simulated
// controller ended, every time.
TEST_F(TrialRun, RepeatedRunsLeaveNothingBehind)
{
    for (int cycle = 0; cycle < 20; ++cycle) {
        auto run = std::make_unique<CWizMonitorThread>(program.mp_Fbd->mfi_ControllerType());
        start(*run);
        if (cycle % 5 == 0) {
            ASSERT_TRUE(WaitFor([&] { return state('O', 1) == 4; })) << cycle;
        }
        run->MonitorStop();
        run.reset();
    }
    // No client is left: all slots can be had again.
    int slot = -1;
    ASSERT_EQ(SimOpen(slot), 1);
    EXPECT_EQ(slot, 0);
    SimClose(slot);
    DestroySim();
}

} // namespace

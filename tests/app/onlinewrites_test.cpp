// Single writes to the running controller: a clicked signal's bit and the
// clock in simulation (no telephone line, no model check).
#include "../linkbox/scriptedsimulator.h"
#include "controllershell.h"

#include "common/fbdwiring.h"
#include "online/onlinelink.h"

namespace {

// Stands in for the running simulation and keeps what it is sent, so a test can compare the exact
// devices and values. It answers 0 to both writes.
class RecordingWriteSimulator : public ScriptedSimulator {
public:
    int SimSetBitDevices(int, const tagPLCDev* devices, const std::uint8_t* values, int count) override
    {
        // Rows are appended in call order as {letter, number, value}, so several writes in one
        // test can be compared as a single list.
        for (int i = 0; i < count; ++i)
            bits.push_back({devices[i].letter, devices[i].number, values[i]});
        return 0;
    }
    int SimSetRTC(int, const std::uint16_t* clock, int dateFormat) override
    {
        // Copies six words, year to second. Unlike the bits, a later clock write replaces the
        // earlier one.
        rtc.assign(clock, clock + 6);
        format = dateFormat;
        return 0;
    }
    std::vector<std::array<int, 3>> bits;
    std::vector<int> rtc;
    // -1 until a clock write arrives, so a missing write cannot be mistaken for a real format.
    int format = -1;
};

class OnlineWrites : public ControllerShell {
protected:
    void SetUp() override
    {
        ControllerShell::SetUp();
        link = dynamic_cast<CZNTOnlineLink*>(shell.mfr_Services().mp_Online);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use `link`
        // without checking it.
        ASSERT_TRUE(link);
        // The line's answer comes from the fixture, so no modem is needed, and each question is
        // counted even when the answer is yes.
        link->mfn_ConnectPhoneLine = [this] {
            ++lineAsks;
            return lineReady;
        };
    }
    void TearDown() override
    {
        // Switched off before the base class closes the shell, so the closing does not run in
        // simulation mode.
        theApp().mb_SimulationRunning = 0;
        ControllerShell::TearDown();
    }

    CZNTOnlineLink* link = nullptr;
    int lineAsks = 0;
    bool lineReady = true;
    RecordingWriteSimulator sim;
};

TEST_F(OnlineWrites, OnlyOneWritesABitOn)
{
    InstalledSimulator installed(sim);
    theApp().mb_SimulationRunning = 1;
    CZNTSig* input = kal::testfakes::PutInputSignal(*fbd(), 1, "SWITCH"); // a bit input
    for (int value : {1, 2, 0})
        link->mfi_WriteOwnDevice(input, value);
    // The values 1, 2, 0 arrive as 1, 0, 0. Only exactly 1 sets the bit; 2 is not taken as "on"
    // merely for being non-zero.
    const std::vector<std::array<int, 3>> expected = {{'I', 1, 1}, {'I', 1, 0}, {'I', 1, 0}};
    EXPECT_EQ(sim.bits, expected);
    EXPECT_TRUE(messages.ids().isEmpty());
}

TEST_F(OnlineWrites, SimulatedClockNeedsNoLineAndNoModelCheck)
{
    InstalledSimulator installed(sim);
    theApp().mb_SimulationRunning = 1;
    fbd()->mf_SetTargetPLC(3); // a real controller of the first series is behind COM1
    // Empties the controller's log so that the later check on its frames covers this write alone.
    controller->clearLog();
    EXPECT_TRUE(link->mfb_WriteClockToCntr(*fbd(), 2030, 7, 8, 9, 10, 11, 2));
    EXPECT_EQ(sim.rtc, (std::vector<int>{2030, 7, 8, 9, 10, 11}));
    EXPECT_EQ(sim.format, 2);
    EXPECT_EQ(lineAsks, 0);
    EXPECT_TRUE(controller->frames().empty());
    EXPECT_TRUE(messages.ids().isEmpty());
}

} // namespace

#include "sim/scan.h"
#include "sim/simlogic.h"
#include "sim/simport.h"
#include "sim/simtimers.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace kal::sim;

namespace {
// An attached link on a fast-paced simulator, ended after each test.
class SimPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimEngine().mi_MinCycleMs = 2;
        SimEngine().mi_IdlePauseMs = 2;
        ASSERT_EQ(SimOpen(slot), 1);
    }
    void TearDown() override
    {
        SimClose(slot);
        DestroySim();
    }

    int load(int type, std::vector<CSimCode*> objects = {})
    {
        CSimCodeHeader header;
        header.mi_ControllerType = type;
        header.mC_Name = "PUMPS";
        header.mC_Stamp = {1, 2, 3, 4, 5, 6};
        CSimCodeMap map;
        for (CSimCode* o : objects)
            map[o->mi_ObjectId] = o;
        const int result = SimLoadProgram(slot, header, map);
        for (CSimCode* o : objects)
            delete o;
        return result;
    }

    int word(unsigned n)
    {
        int value = 0;
        SimWithTurn(slot, [&](CScan& scan) { value = scan.mfs_GetWordImage('R', n); });
        return value;
    }

    int slot = -1;
};

// A class that answers the toggle's type code but is not the toggle.
class LookAlike : public CSimCode {
public:
    unsigned IsA() const override { return 11307; }
    CSimCode* mfC_GenClone() const override { return new LookAlike; }
};

template <class T> T* object(int id, unsigned number)
{
    auto* o = new T;
    o->mi_ObjectId = id;
    o->SetOutputDevice('B', number);
    return o;
}

int u16(const QByteArray& bytes, int at)
{
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}
} // namespace

TEST_F(SimPortTest, LoadSetsTheCountsOfTheControllerType)
{
    const int expected[10][3] = {{4, 4, 2}, {6, 6, 4}, {12, 8, 8}, {8, 8, 6}, {8, 8, 6},
                                 {8, 8, 6}, {15, 8, 9}, {15, 8, 9}, {15, 8, 9}, {6, 6, 4}};
    for (int type = 0; type < 10; ++type) {
        SCOPED_TRACE(type);
        ASSERT_EQ(load(type), 0);
        EXPECT_EQ(word(3), expected[type][0]);
        EXPECT_EQ(word(4), expected[type][1]);
        EXPECT_EQ(word(5), expected[type][2]);
    }
    std::uint8_t stamp[6] = {};
    QByteArray name;
    EXPECT_EQ(SimReadProgramUniq(slot, stamp, name), 0);
    EXPECT_EQ(name, "PUMPS");
    EXPECT_EQ(stamp[5], 6);
}

TEST_F(SimPortTest, RunRequestAndMonitorRunState)
{
    ASSERT_EQ(load(6), 0);
    int state = -1;
    SimGetRunStop(slot, state);
    EXPECT_EQ(state, 0);
    QByteArray reply;
    int running = -1;
    ASSERT_EQ(SimExecuteMonitor(slot, nullptr, 0, reply, running), 0);
    EXPECT_EQ(running, 0);
    ASSERT_EQ(SimSetRunStop(slot, 1), 0);
    SimGetRunStop(slot, state);
    EXPECT_EQ(state, 1);
    // The turn comes after the scan that started the run.
    ASSERT_EQ(SimExecuteMonitor(slot, nullptr, 0, reply, running), 0);
    EXPECT_EQ(running, 1);
    ASSERT_EQ(reply.size(), 4);
    EXPECT_EQ(u16(reply, 0), 0); // R17: no key change
    EXPECT_EQ(u16(reply, 2), 2); // R8 as a controller reports running
    EXPECT_EQ(word(8), 3);       // the engine's own value
    ASSERT_EQ(SimSetRunStop(slot, 0), 0);
    EXPECT_EQ(SimEngine().mb_Running.load(), 0);
}

TEST_F(SimPortTest, MonitorReplyLaysValuesOutAsAController)
{
    auto* delay = object<CSimFuncDelay>(1, 1);
    delay->mi_OnDelay = 7;
    delay->mi_OffDelay = 9;
    delay->mi_TimeUnit = 3; // seconds: real time between scans does not count here
    delay->mC_In = CSimDevice('I', 1);
    ASSERT_EQ(load(6, {delay}), 0);
    const SimPLCDev analog{'I', 3};
    const std::int32_t value = -100;
    ASSERT_EQ(SimSetWordDevices(slot, &analog, &value, 1), 0);
    const std::uint16_t clock[6] = {2026, 5, 17, 8, 30, 0};
    ASSERT_EQ(SimSetRTC(slot, clock, 1), 0);
    ASSERT_EQ(SimSetRunStop(slot, 1), 0);
    const SimPLCDev input{'I', 1};
    const std::uint8_t on = 1;
    ASSERT_EQ(SimSetBitDevices(slot, &input, &on, 1), 0); // the on-delay starts
    ASSERT_EQ(SimChangeCurrentValue(slot, 1, 0, 4), 0);
    ASSERT_EQ(SimGetBitDevices(slot, &input, nullptr, 0), 0); // one more scan

    const SimMonitorRef refs[] = {{1, 6, 'B', 1}, {500, 12, 'I', 3}, {501, 5, 'B', 9}, {502, 0, 'I', 1}};
    QByteArray reply;
    int running = 0;
    SimMonitorValues values[4];
    ASSERT_EQ(SimExecuteMonitor(slot, refs, 4, reply, running, values), 0);
    ASSERT_EQ(reply.size(), 4 + 11 + 2 + 5 + 1);
    EXPECT_EQ(u16(reply, 4 + 3), 7);  // set on-delay
    EXPECT_EQ(u16(reply, 4 + 7), 9);  // set off-delay
    EXPECT_EQ(u16(reply, 4 + 5), 4);  // current on-delay as preset
    EXPECT_EQ(values[0].values[2], 4);
    EXPECT_EQ(u16(reply, 15), -100);  // analog input without an object
    EXPECT_EQ(values[1].values[0], -100);
    // A clock record without an object gets all six clock words.
    EXPECT_EQ((std::vector<int>(values[2].values, values[2].values + 6)), (std::vector<int>{2026, 5, 17, 8, 30, 0}));
    const std::uint32_t packed = (static_cast<std::uint32_t>(static_cast<std::uint8_t>(reply[18])) << 24) |
                                 (static_cast<std::uint32_t>(static_cast<std::uint8_t>(reply[19])) << 16) |
                                 (static_cast<std::uint32_t>(static_cast<std::uint8_t>(reply[20])) << 8) |
                                 static_cast<std::uint8_t>(reply[21]);
    EXPECT_EQ((packed >> 21) & 0x3F, 2026u - 1990u);
    EXPECT_EQ((packed >> 17) & 0xF, 5u);
    EXPECT_EQ((packed >> 1) & 0x3F, 30u);
    EXPECT_EQ(word(18), 1);

    // A clock record of a loaded block gets five clock words and a 0.
    const SimMonitorRef clockOfBlock{1, 5, 'B', 1};
    ASSERT_EQ(SimExecuteMonitor(slot, &clockOfBlock, 1, reply, running, values), 0);
    EXPECT_EQ(values[0].values[0], 2026);
    EXPECT_EQ(values[0].values[4], 30);
    EXPECT_EQ(values[0].values[5], 0);
}

TEST_F(SimPortTest, DeviceListsRefuseWhatTheSimulatorDoesNotHave)
{
    ASSERT_EQ(load(6), 0);
    const SimPLCDev words[] = {{'I', 1}, {'R', 3}, {'J', 2}, {'B', 1}, {'I', 4}};
    const std::int32_t in[] = {0x12345, 11, -7, 5, 99};
    EXPECT_EQ(SimSetWordDevices(slot, words, in, 5), -2);
    std::int32_t out[5] = {};
    EXPECT_EQ(SimGetWordDevices(slot, words, out, 5), -2);
    EXPECT_EQ(out[0], 0x2345); // the low 16 bits
    EXPECT_EQ(out[1], 0);      // not an analog input, the list goes on
    EXPECT_EQ(out[2], -7);
    EXPECT_EQ(out[4], 0);      // after the block entry nothing was written
    EXPECT_EQ(word(3), 15);

    const SimPLCDev bits[] = {{'O', 2}, {'M', 50}, {'O', 3}};
    const std::uint8_t on[] = {5, 1, 1};
    EXPECT_EQ(SimSetBitDevices(slot, bits, on, 3), -2);
    std::uint8_t read[3] = {9, 9, 9};
    EXPECT_EQ(SimGetBitDevices(slot, bits, read, 3), -2);
    EXPECT_EQ(read[0], 1);
    EXPECT_EQ(read[2], 9);
    EXPECT_EQ(SimGetBitDevices(slot, bits, read, 1), 0);
}

TEST_F(SimPortTest, LcdTextLengthFollowsTheSeries)
{
    ASSERT_EQ(load(2), 0);
    QByteArray text;
    ASSERT_EQ(SimReadLCDbuffer(slot, text), 0);
    EXPECT_EQ(text.size(), 70);
    ASSERT_EQ(load(3), 0);
    ASSERT_EQ(SimReadLCDbuffer(slot, text), 0);
    EXPECT_EQ(text.size(), 72);
}

TEST_F(SimPortTest, ParameterChangeNeedsTheSameClass)
{
    ASSERT_EQ(load(6, {object<CSimFuncAlt>(4, 4), object<CSimFuncDelay>(5, 5)}), 0);
    LookAlike other;
    other.mi_ObjectId = 4;
    EXPECT_EQ(SimChangeParameter(slot, other), 2);
    CSimFuncAlt missing;
    missing.mi_ObjectId = 9;
    EXPECT_EQ(SimChangeParameter(slot, missing), 1);
    CSimFuncDelay changed;
    changed.mi_ObjectId = 5;
    changed.SetOutputDevice('B', 5);
    changed.mi_OnDelay = 42;
    EXPECT_EQ(SimChangeParameter(slot, changed), 0);
    int onDelay = 0;
    SimWithTurn(slot, [&](CScan& scan) { onDelay = dynamic_cast<CSimFuncDelay&>(*scan.mfpC_FindObject(5)).mi_OnDelay; });
    EXPECT_EQ(onDelay, 42);
}

TEST_F(SimPortTest, ThirtyThreeLinksDoNotFit)
{
    std::vector<int> slots;
    int s = -1;
    while (SimOpen(s) == 1)
        slots.push_back(s);
    EXPECT_EQ(slots.size(), 31u); // one is the fixture's
    EXPECT_EQ(s, -1);
    for (int taken : slots)
        SimClose(taken);
}

TEST_F(SimPortTest, DestroyEndsTheSimulatorAndItStartsAgain)
{
    ASSERT_EQ(load(6, {object<CSimFuncAND>(1, 1)}), 0);
    ASSERT_EQ(SimSetRunStop(slot, 1), 0);
    DestroySim();
    EXPECT_FALSE(SimIsStarted());
    EXPECT_TRUE(SimEngine().m_SimCode.empty());
    QByteArray text;
    EXPECT_EQ(SimReadLCDbuffer(slot, text), kSimNoTurn);
    DestroySim(); // nothing the second time
    int again = -1;
    ASSERT_EQ(SimOpen(again), 1);
    EXPECT_TRUE(SimIsStarted());
    EXPECT_EQ(SimReadLCDbuffer(slot, text), 0); // the old link's slot was kept
    SimClose(again);
}

TEST_F(SimPortTest, WorkThatThrowsStillEndsItsTurn)
{
    SimSetTurnTimeout(2000);
    EXPECT_THROW(SimWithTurn(slot, [](CScan&) { throw std::runtime_error("broken call"); }), std::runtime_error);
    // The scan went on: the next call gets its turn at once.
    QByteArray text;
    EXPECT_EQ(SimReadLCDbuffer(slot, text), 0);
    SimSetTurnTimeout(5000);
}

TEST(SimPortIdle, AClientIsLetInWhileTheScanIdlesOnceBetweenScans)
{
    // A cycle far longer than the test: the scan thread idles before its
    // first scan all along, so every turn below is decided by the rules of
    // the idle window alone. A refused turn waits out a short limit; a turn
    // that must be given waits as long as a starved scan thread may need.
    // An earlier test may have left the simulator running its program: this
    // one starts it afresh.
    DestroySim();
    SimEngine().mi_MinCycleMs = 600000;
    SimSetTurnTimeout(100);
    int slot = -1, other = -1;
    ASSERT_EQ(SimOpen(slot), 1);
    ASSERT_EQ(SimOpen(other), 1);
    auto scanned = [](int s) {
        int ran = -1;
        if (SimWithTurn(s, [&](CScan& scan) { ran = scan.mfb_M(9); }) != 0)
            return -2; // no turn
        return ran;
    };
    ASSERT_EQ(SimSetRunStop(slot, 1), 0);
    EXPECT_EQ(scanned(slot), -2) << "a pending run start keeps clients for the scan that makes it";
    ASSERT_EQ(SimSetRunStop(slot, 0), 0);
    SimSetTurnTimeout(10000);
    EXPECT_EQ(scanned(slot), 0) << "let in while idling, before any scan ran";
    SimSetTurnTimeout(100);
    EXPECT_EQ(scanned(slot), -2) << "a second turn waits for a scan";
    EXPECT_EQ(scanned(other), -2) << "so does another client's";
    SimClose(other);
    SimClose(slot);
    DestroySim();
    SimSetTurnTimeout(5000);
    SimEngine().mi_MinCycleMs = 40;
}

TEST(SimPortLifetime, ProcessMayEndWhileTheSimulatorRuns)
{
    // No DestroySim: the end of the process must stop the scan thread itself.
    int slot = -1;
    ASSERT_EQ(SimOpen(slot), 1);
    ASSERT_EQ(SimSetRunStop(slot, 1), 0);
    SimClose(slot);
    EXPECT_TRUE(SimIsStarted());
}

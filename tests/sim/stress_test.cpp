// Turn-taking under load: clients on their own threads against a running
// scan, and repeated start and end of the simulator.
#include "sim/scan.h"
#include "sim/simlogic.h"
#include "sim/simport.h"
#include "sim/simtimers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace kal::sim;

namespace {
// Builds ten on-delays at the odd ids and ten OR blocks at the even ids. The returned map holds
// bare pointers into the objects owned by `keep`, so `keep` must outlive every use of the map.
CSimCodeMap smallProgram(std::vector<std::unique_ptr<CSimCode>>& keep)
{
    CSimCodeMap map;
    for (int id = 1; id <= 20; ++id) {
        std::unique_ptr<CSimCode> o;
        if (id % 2) {
            auto d = std::make_unique<CSimFuncDelay>();
            d->mi_OnDelay = 3;
            // The odd ids give I2, I4, I6 and I8 in turn: id 1 reads I2, id 7 reads I8 and id 9
            // reads I2 again.
            d->mC_In = CSimDevice('I', static_cast<unsigned>(id % 8 + 1));
            o = std::move(d);
        } else {
            auto g = std::make_unique<CSimFuncOR>();
            // Each OR block reads the delay just before it, so id 2 reads B1 with object 1 as its
            // source.
            g->mC_In[0] = CSimDevice('B', static_cast<unsigned>(id - 1), id - 1);
            g->mC_In[1] = CSimDevice('I', 2);
            o = std::move(g);
        }
        o->mi_ObjectId = id;
        o->SetOutputDevice('B', static_cast<unsigned>(id));
        // The pointer has to be taken before the move below, which leaves `o` empty.
        map[id] = o.get();
        keep.push_back(std::move(o));
    }
    return map;
}

void fastPacing()
{
    SimEngine().mi_MinCycleMs = 1;
    SimEngine().mi_IdlePauseMs = 1;
}

// Opens a client, loads the program and starts the run.
void openRunning(int& slot, const CSimCodeHeader& header, const CSimCodeMap& program)
{
    // The slot number is filled in here and used by the two calls below. A failed ASSERT leaves
    // just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_EQ(SimOpen(slot), 1);
    ASSERT_EQ(SimLoadProgram(slot, header, program), 0);
    ASSERT_EQ(SimSetRunStop(slot, 1), 0);
}

// The small program running at full pace for the client `loader`.
struct RunningProgram {
    std::vector<std::unique_ptr<CSimCode>> keep;
    CSimCodeHeader header;
    int loader = -1;

    void start()
    {
        fastPacing();
        header.mi_ControllerType = 6;
        openRunning(loader, header, smallProgram(keep));
    }
};
} // namespace

// Eight threads, each with its own slot, mix turns, bit writes, monitor requests and clock reads
// for 40 rounds while the program runs. The threads add up what goes wrong in atomic counters,
// which are checked after the join.
TEST(SimTurns, EightClientsNeverRunInsideAScanOrTogether)
{
    RunningProgram program;
    ASSERT_NO_FATAL_FAILURE(program.start());

    std::atomic<int> inTurn{0}, overlaps{0}, insideScan{0}, failures{0};
    auto client = [&](int index) {
        int slot = -1;
        if (SimOpen(slot) != 1) {
            ++failures;
            return;
        }
        for (int i = 0; i < 40; ++i) {
            const int r = SimWithTurn(slot, [&](CScan& scan) {
                // The counter is raised on entry and lowered on exit, so a value other than 1 here
                // means that two turns are active at once.
                if (++inTurn != 1)
                    ++overlaps;
                if (scan.mb_InScan.load())
                    ++insideScan;
                --inTurn;
            });
            failures += r != 0;
            // Clients 0 to 7 write I1 to I8, one input each, and flip it every round. Some of
            // these inputs feed the delays and OR blocks, so the scan has changing values to work
            // on.
            const SimPLCDev dev{'I', static_cast<std::uint32_t>(index % 8 + 1)};
            const std::uint8_t bit = static_cast<std::uint8_t>(i & 1);
            failures += SimSetBitDevices(slot, &dev, &bit, 1) != 0;
            const SimMonitorRef refs[] = {{1, 6, 'B', 1}, {2, 18, 'B', 2}};
            QByteArray reply;
            int running = 0;
            failures += SimExecuteMonitor(slot, refs, 2, reply, running) != 0;
            std::uint16_t clock[6];
            failures += SimGetRTC(slot, clock) != 0;
            // Client 0 does this in rounds 5, 15, 25 and 35. The other clients' calls must still
            // return 0 while the run is stopped.
            if (index == 0 && i % 10 == 5) {
                // Stop and start again while the others keep asking.
                failures += SimSetRunStop(slot, 0) != 0;
                failures += SimSetRunStop(slot, 1) != 0;
            }
            // Loads a new program once in the middle of the run. `keep` has no lock: client 1 is
            // the one thread that adds to it, and the loader's own use ended before the threads
            // began.
            if (index == 1 && i == 20)
                failures += SimLoadProgram(slot, program.header, smallProgram(program.keep)) != 0;
        }
        SimClose(slot);
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(client, i);
    // The lambda refers to locals of this test, so the threads must end before these go out of
    // scope.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(insideScan.load(), 0);
    EXPECT_EQ(failures.load(), 0);
    SimClose(program.loader);
    DestroySim();
}

// Ends the simulator while eight clients keep calling it. A client leaves its loop only when it is
// refused, so one that is never refused shows up as a hang in the join, not as a failed check.
TEST(SimTurns, DestroyFailsWaitingClientsAndEndsTheScan)
{
    RunningProgram program;
    ASSERT_NO_FATAL_FAILURE(program.start());

    std::atomic<int> opened{0}, done{0}, refused{0}, other{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            int slot = -1;
            SimOpen(slot);
            ++opened;
            // Keep calling until the simulator refuses: after the end every
            // call is refused at once.
            for (;;) {
                QByteArray text;
                const int r = SimReadLCDbuffer(slot, text);
                if (r == kSimNoTurn) {
                    ++refused;
                    break;
                }
                // Until the end, calls must return 0; a result that is neither 0 nor kSimNoTurn is
                // counted here.
                other += r != 0;
            }
            SimClose(slot);
            ++done;
        });
    }
    // Every client must be attached before the end: a late attach would
    // start the simulator again.
    while (opened.load() < 8)
        std::this_thread::yield();
    // Let every client in at least once before the end.
    for (int i = 0; i < 3; ++i)
        SimWithTurn(program.loader, [](CScan&) {});
    DestroySim();
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(done.load(), 8);
    EXPECT_EQ(refused.load(), 8);
    EXPECT_EQ(other.load(), 0);
    // This has to be checked after the join, when no client can attach any more.
    EXPECT_FALSE(SimIsStarted());
    EXPECT_EQ(SimEngine().mb_Running.load(), 0);
    SimClose(program.loader);
}

// Repeats open, load, run, close and destroy with one set of program objects, which is built once
// and loaded in every cycle.
TEST(SimTurns, HundredStartStopCyclesEndCleanly)
{
    fastPacing();
    std::vector<std::unique_ptr<CSimCode>> keep;
    CSimCodeHeader header;
    header.mi_ControllerType = 3;
    const CSimCodeMap program = smallProgram(keep);
    for (int cycle = 0; cycle < 100; ++cycle) {
        int slot = -1;
        ASSERT_NO_FATAL_FAILURE(openRunning(slot, header, program));
        // The run state becomes 1 once the scan has started the run.
        QByteArray reply;
        int running = 0;
        // The start of the run is not immediate, so this asks for the run state up to 1000 times
        // and stops at the first 1. Passing no records keeps the request down to that state.
        for (int turn = 0; turn < 1000 && running != 1; ++turn)
            ASSERT_EQ(SimExecuteMonitor(slot, nullptr, 0, reply, running), 0);
        ASSERT_EQ(running, 1);
        // Odd cycles stop the run first, while even cycles leave it running for DestroySim, so
        // both ways to the end are taken 50 times.
        if (cycle % 2) {
            ASSERT_EQ(SimSetRunStop(slot, 0), 0); // else DestroySim stops it
        }
        // Opening and closing a slot report success as 1, unlike the other calls here, which
        // return 0.
        ASSERT_EQ(SimClose(slot), 1);
        DestroySim();
        ASSERT_FALSE(SimIsStarted());
        ASSERT_EQ(SimEngine().mb_Running.load(), 0);
        ASSERT_TRUE(SimEngine().m_ThreadSimCode.empty());
    }
}

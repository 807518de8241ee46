/*
 * Drives the scan engine on the fixture's fake clock and checks its device images, execution
 * order, default screen and run state. The ordering tests load Probe objects, which append their
 * id to a shared log when they run; runOrder hands back that log after a single scan. The run
 * tests set mb_RunReq, and the next scan carries the request out, so a step has to lie between a
 * request and its check. ScriptedClients checks the same through ScanMain, asking for the end from
 * inside the loop.
 */
#include "sim/simlogic.h"
#include "simfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace simtest;

namespace {
// An object that only depends on given ids and records when it ran.
class Probe : public CSimCode {
public:
    explicit Probe(std::vector<int> deps = {}, unsigned type = 11300) : m_Deps(std::move(deps)), m_Type(type) {}
    unsigned IsA() const override { return m_Type; }
    CSimCode* mfC_GenClone() const override { return new Probe; }
    void Move(const CSimCode& other) override
    {
        CSimCode::Move(other);
        const auto& o = dynamic_cast<const Probe&>(other);
        m_Deps = o.m_Deps;
        m_Type = o.m_Type;
        // The log pointer has to travel with the other fields: a new clone starts with null, and
        // mf_Execute dereferences it unchecked.
        m_Log = o.m_Log;
    }
    void mf_Execute() override { m_Log->push_back(mi_ObjectId); }
    int mfi_InputPins() const override { return static_cast<int>(m_Deps.size()); }
    int mfi_GetDependId(int i) const override { return i >= 0 && i < mfi_InputPins() ? m_Deps[static_cast<std::size_t>(i)] : -1; }

    std::vector<int> m_Deps;
    unsigned m_Type;
    std::vector<int>* m_Log = nullptr;
};

// Takes ownership of the probes, since each raw pointer ends up in a unique_ptr in e.templates. Id
// and log are set before start(), which loads the program and performs one scan, so an object that
// runs once appears once.
std::vector<int> runOrder(std::vector<std::pair<int, Probe*>> probes)
{
    Engine e;
    std::vector<int> log;
    for (auto& [id, p] : probes) {
        p->mi_ObjectId = id;
        p->m_Log = &log;
        e.templates.emplace_back(p);
    }
    e.start();
    return log;
}
} // namespace

TEST(SimImages, LimitsFollowTheSeries)
{
    Engine first(2), second(3);
    first.load();
    second.load();
    EXPECT_EQ(first.scan.SetImage(CSimDevice('B', 66), 1), 0);
    EXPECT_EQ(second.scan.SetImage(CSimDevice('B', 66), 1), 1);
    EXPECT_EQ(second.bit('B', 66), 1);
    EXPECT_EQ(first.scan.SetImage(CSimDevice('I', 18), 1), 0);
    EXPECT_EQ(first.scan.SetImage(CSimDevice('J', 18), 1), 1);
    // bit() starts from -1, so a 0 here was really written by the read.
    EXPECT_EQ(first.bit('I', 17), 0);
    int value = 7;
    EXPECT_EQ(first.scan.GetImage(CSimDevice('I', 18), value, 0), 0);
    EXPECT_EQ(value, 7); // out of range leaves it
    EXPECT_EQ(first.scan.GetImage(CSimDevice('J', 18), value, 0), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(first.scan.GetImage(CSimDevice(0, 0), value, 1), 0);
    EXPECT_EQ(value, 1); // unwired gives the default
    // Unlike the unwired device above, an unknown letter ignores the default of 1 and writes 0.
    EXPECT_EQ(first.scan.GetImage(CSimDevice('Z', 1), value, 1), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(first.scan.GetImage(CSimDevice('M', 1), value, 0), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(first.scan.GetImageInit(CSimDevice('M', 1), value, 0), 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(first.scan.mf16i_GetAnalogX(18), 0);
    second.scan.mf_SetAnalogX(21, -5);
    EXPECT_EQ(second.scan.mfs_GetWordImage('J', 21), -5);
}

TEST(SimImages, WorkingRegistersRunOutAt1024)
{
    Engine e;
    e.load();
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(e.scan.mfi_AllocWorking(), i);
    // Indices 0 to 1023 are used up; one more request answers -1 and raises the flag that
    // mf_ClearAllocOffset takes back below.
    EXPECT_EQ(e.scan.mfi_AllocWorking(), -1);
    EXPECT_TRUE(e.scan.mfb_GetWordWork());
    EXPECT_EQ(e.scan.mfi_GetWorking(-1), -1);
    EXPECT_EQ(e.scan.mfi_GetWorking(1024), -1);
    e.scan.mf_SetWorking(1024, 5); // ignored
    e.scan.mf_ClearAllocOffset();
    EXPECT_FALSE(e.scan.mfb_GetWordWork());
}

TEST(SimImages, AdvancedTickCountStartsAtTheOffset)
{
    Engine e;
    e.load();
    EXPECT_EQ(e.scan.mfui_GetAdvancedTickCount(), 3276700u);
    e.now += 100;
    e.scan.mf_SetAdvance(10);
    // The factor scales the offset too: 3276800 * 10 = 32768000, not 3276700 + 1000.
    EXPECT_EQ(e.scan.mfui_GetAdvancedTickCount(), (3276700u + 100u) * 10u);
}

TEST(SimImages, SpecialRelaysAndRegisters)
{
    Engine e(9);
    e.load();
    EXPECT_EQ(e.bit('M', 8), 1);
    EXPECT_EQ(e.scan.mfs_GetWordImage('R', 1), 1);
    EXPECT_EQ(e.scan.mfs_GetWordImage('R', 2), 100);
    EXPECT_EQ(e.scan.mfs_GetWordImage('R', 25), -1);
    // No run is requested in this test, so the relays change while the engine is stopped. The
    // steps bring the clock to 10, 510, 860 and 890 ms after the load.
    e.step(10);
    EXPECT_EQ(e.bit('M', 8), 0);
    EXPECT_EQ(e.bit('M', 9), 1);
    EXPECT_EQ(e.bit('M', 3), 0);
    e.step(500);
    EXPECT_EQ(e.bit('M', 3), 1); // 1 Hz clock pulse
    e.step(350);
    EXPECT_EQ(e.scan.mfi_GetBasePulse(), 3);
    e.step(30); // 90 ms since the last full 100 ms
    EXPECT_EQ(e.scan.mfi_GetBasePulse(), 0);
}

TEST(SimOrdering, SourcesRunBeforeTheirConsumers)
{
    // 1 <- 3 <- 2, and 4 alone.
    auto order = runOrder({{1, new Probe({3})}, {2, new Probe()}, {3, new Probe({2})}, {4, new Probe()}});
    // An id missing from the log gives order.size(), which could still pass a less-than check, so
    // the size is asserted first.
    auto pos = [&](int id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    ASSERT_EQ(order.size(), 4u);
    EXPECT_LT(pos(2), pos(3));
    EXPECT_LT(pos(3), pos(1));
}

TEST(SimOrdering, CycleGetsBothObjectsAndTheFirstWalkedRunsLast)
{
    // Each object waits for the other, so no order suits both. Both still run once, and 1 runs
    // ahead of its source 2.
    auto order = runOrder({{1, new Probe({2})}, {2, new Probe({1})}});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(SimOrdering, ChainBeyondTheDepthLimitIsPlacedWhole)
{
    // 1 depends on 2 depends on 3 ... on 100.
    std::vector<std::pair<int, Probe*>> probes;
    for (int id = 1; id <= 100; ++id)
        probes.push_back({id, new Probe(id < 100 ? std::vector<int>{id + 1} : std::vector<int>{})});
    auto order = runOrder(probes);
    ASSERT_EQ(order.size(), 100u);
    // Only completeness is checked here, not the order: 100 entries without a duplicate mean that
    // each of the 100 ids ran exactly once.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end());
}

TEST(SimOrdering, DisplayBlocksRunByAscendingId)
{
    // Display 12 feeds display 5, yet 5 runs first.
    auto order = runOrder({{12, new Probe({}, 11315)}, {5, new Probe({12}, 11315)}, {7, new Probe({5})}});
    EXPECT_EQ(order, (std::vector<int>{5, 12, 7}));
}

TEST(SimOrdering, DanglingDependencyIsIgnored)
{
    // No object has the id 99, so 1 runs as if it had no source and still comes before its
    // consumer 2.
    auto order = runOrder({{1, new Probe({99})}, {2, new Probe({1})}});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(SimScreen, DefaultScreenShowsDateAndTimeWhileRunning)
{
    // The offsets count cells through the rows laid end to end. With 12 cells a row, 12 is the
    // start of the second row and 26 = 2 * 12 + 2 the third cell of the third; with 10 cells a row
    // the same places are 10 and 22.
    struct Case {
        int type, format;
        std::size_t dateAt, timeAt;
        const char* date;
    } cases[] = {{6, 2, 12, 26, "06/01/2026"}, {6, 1, 12, 26, "01/06/2026"}, {1, 0, 10, 22, "2026/06/01"},
                 {1, 7, 10, 22, "2026/06/01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Engine e(c.type);
        e.header.mi_DateFormat = c.format;
        e.load();
        e.step();
        const char* text = c.type > 2 ? &e.scan.m_LCDRK1buff[0][0] : &e.scan.m_LCDbuff[0][0];
        const std::size_t size = c.type > 2 ? 72 : 70;
        EXPECT_EQ(std::string(text, size), std::string(size, ' ')); // not while stopped
        e.scan.mb_RunReq = 1;
        e.step();
        const std::string screen(text, size);
        EXPECT_EQ(screen.substr(c.dateAt, 10), c.date);
        EXPECT_EQ(screen.substr(c.timeAt, 5), "12:00");
    }
}

TEST(SimRun, RunStartAndStopSetTheRunState)
{
    Engine e;
    auto& gate = e.add<CSimFuncOR>(1, 1);
    gate.mC_In[0] = in(1);
    e.load();
    EXPECT_EQ(e.scan.mfs_GetWordImage('R', 8), 0);
    e.scan.mb_RunReq = 1;
    e.step();
    EXPECT_EQ(e.scan.mfs_GetWordImage('R', 8), 3);
    EXPECT_EQ(e.scan.mb_Running.load(), 1);
    // No block drives this output, so only the stop itself can bring it back to 0.
    e.set('O', 2, 1);
    e.scan.mb_RunReq = 0;
    e.step();
    EXPECT_EQ(e.scan.mfs_GetWordImage('R', 8), 0);
    EXPECT_EQ(e.scan.mb_Running.load(), 0);
    EXPECT_EQ(e.bit('O', 2), 0); // the output image is cleared at stop
}

TEST(SimRun, ExhaustedWorkingRegistersKeepTheProgramFromRunning)
{
    Engine e;
    std::vector<int> log;
    auto* p = new Probe();
    p->mi_ObjectId = 1;
    p->m_Log = &log;
    e.templates.emplace_back(p);
    e.load();
    // This has to happen between the load and the first scan, so start() cannot be used. The 1024
    // registers are gone before the last call, which fails and raises the flag; R 8 then still
    // reads 3 although the probe does not run.
    for (int i = 0; i < 1025; ++i)
        e.scan.mfi_AllocWorking();
    e.scan.mb_RunReq = 1;
    e.step();
    e.step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.scan.mfs_GetWordImage('R', 8), 3);
}

namespace {
// The port's side of the scan loop, scripted: it sets the end request in
// the window after the first scan.
class ScriptedClients : public CSimClients {
public:
    explicit ScriptedClients(CScan& scan) : m_Scan(scan) {}
    int mfi_ClientCount() override { return 1; }
    void mf_Pause(int) override {}
    void mf_PauseServing(int, int) override {}
    void mf_RunStateChanged() override {}
    bool mfb_ClientWaiting() override { return false; }
    void mf_ServeClients(int startSlot) override
    {
        m_Starts.push_back(startSlot);
        m_R8.push_back(m_Scan.mfs_GetWordImage('R', 8));
        // Only the first call asks for the end. The second one just records, which shows that the
        // loop goes round once more, with the run already stopped, before it returns.
        if (m_Starts.size() == 1)
            m_Scan.mdb_LoopOut = 1;
    }
    CScan& m_Scan;
    std::vector<int> m_Starts;
    std::vector<int> m_R8;
};
} // namespace

TEST(SimRun, EndRequestWhileRunningStopsTheRunThenReturns)
{
    Engine e;
    e.load();
    e.scan.mb_RunReq = 1;
    ScriptedClients clients(e.scan);
    // ScanMain runs on the test's own thread, so the end request has to come from a callback
    // inside it.
    EXPECT_EQ(e.scan.ScanMain(clients), 0);
    EXPECT_EQ(clients.m_R8, (std::vector<int>{3, 0}));   // running, then stopped
    EXPECT_EQ(clients.m_Starts, (std::vector<int>{0, 1})); // the first slot advances
    EXPECT_EQ(e.scan.mdb_LoopOut.load(), 0);
    EXPECT_EQ(e.scan.mb_RunReq.load(), 0);
    EXPECT_EQ(e.scan.mb_Running.load(), 0);
}

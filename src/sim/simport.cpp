// The port of the simulated controller: the 32 client slots, the turn-taking
// between client calls and the scan thread, and the start and end of the
// simulator. One simulated controller per process.
#include "sim/simport.h"

#include "sim/scan.h"

#include <QtGlobal>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace kal::sim;
using namespace std::chrono_literals;

namespace {
constexpr auto kRunStopWait = 10s;  // a stop waits this long for the scan to stop
constexpr auto kClientWork = 10s;   // the scan waits this long for a client's call
constexpr auto kThreadEndWait = 10s; // DestroySim waits this long for the scan thread

class SimPort final : public CSimClients {
public:
    // Serialises start and end of the simulator against each other.
    std::mutex life;
    // Guards everything below.
    std::mutex lock;
    std::condition_variable changed;

    std::array<int, kSimSlots> slotWord{}; // 0 free, -1 taken
    std::array<int, kSimSlots> busy{};     // calls of the slot waiting or working
    std::array<bool, kSimSlots> granted{}; // the scan lets the slot in
    int clientCount = 0;
    // Clients between asking for a turn and getting or giving it up; read by
    // the scan without the lock.
    std::atomic<int> waiting{0};
    bool restart = false;   // the client in its turn has finished
    bool servedSinceScan = false; // a client has had a turn since the last scan
    bool stopped = true;    // no simulator started in this process
    bool destroying = false;
    bool returned = true;   // the scan loop has returned
    int turnTimeoutMs = 5000;
    CScan* engine = nullptr;
    std::thread thread;

    CScan scan; // the process's one engine

    // Ends the simulator: waiting clients fail, the run stops, the scan
    // thread returns, the loaded objects go. Every wait is bounded.
    void destroy()
    {
        std::lock_guard lifeGuard(life);
        std::unique_lock guard(lock);
        if (stopped)
            return;
        stopped = true;
        destroying = true;
        changed.notify_all();

        scan.mb_RunReq = 0;
        changed.wait_for(guard, kRunStopWait, [&] { return scan.mb_Running.load() == 0; });
        scan.mdb_LoopOut = 1;
        changed.notify_all();
        const bool ended = changed.wait_for(guard, kThreadEndWait, [&] { return returned; });
        guard.unlock();
        if (ended) {
            thread.join();
            scan.mf_DeleteObjects();
        } else {
            // The loop is stuck in a client's call; leave the objects to it.
            // The thread stays ours: the engine is not started again before
            // it has returned (see mfb_TakeBackEngine).
            qWarning("simulator: the scan thread did not end");
        }
        guard.lock();
        // A stuck loop must still find the request to leave when it comes back.
        if (ended)
            scan.mdb_LoopOut = 0;
        engine = nullptr;
        destroying = false;
    }

    // A process may end with the simulator running: end the thread first so
    // that it never outlives the engine.
    ~SimPort() override
    {
        destroy();
        if (thread.joinable())
            thread.detach(); // still stuck: let the process end anyway
    }

    // Before a new start: a scan thread that did not end at the last stop
    // still works on the one engine. It is joined once it has returned;
    // until then the engine cannot be started again. Called under `lock`.
    bool mfb_TakeBackEngine()
    {
        if (!thread.joinable())
            return true;
        if (!returned)
            return false;
        thread.join();
        scan.mf_DeleteObjects();
        return true;
    }

    int mfi_ClientCount() override
    {
        std::lock_guard guard(lock);
        return clientCount;
    }

    void mf_Pause(int milliseconds) override
    {
        std::unique_lock guard(lock);
        changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return scan.mdb_LoopOut.load() != 0; });
    }

    void mf_PauseServing(int milliseconds, int startSlot) override
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        std::unique_lock guard(lock);
        for (;;) {
            const bool woken = changed.wait_until(guard, until, [&] {
                return scan.mdb_LoopOut.load() != 0 || (waiting.load() > 0 && mayServeBeforeScan());
            });
            if (!woken || scan.mdb_LoopOut.load() != 0)
                return;
            serveWaiting(startSlot, guard);
        }
    }

    void mf_RunStateChanged() override
    {
        std::lock_guard guard(lock);
        changed.notify_all();
    }

    bool mfb_ClientWaiting() override { return waiting.load(std::memory_order_relaxed) > 0; }

    void mf_ServeClients(int startSlot) override
    {
        std::unique_lock guard(lock);
        servedSinceScan = false;
        serveWaiting(startSlot, guard);
    }

    // One visit of every slot from `startSlot` on: each slot with a waiting
    // call gets one turn, and the scan thread waits for it to end.
    void serveWaiting(int startSlot, std::unique_lock<std::mutex>& guard)
    {
        for (int k = 0; k < kSimSlots; ++k) {
            const auto s = static_cast<std::size_t>((startSlot + k) % kSimSlots);
            if (busy[s] == 0)
                continue;
            granted[s] = true;
            restart = false;
            servedSinceScan = true;
            changed.notify_all();
            if (!changed.wait_for(guard, kClientWork, [&] { return restart; })) {
                qWarning("simulator: client of slot %d did not finish its call", int(s));
                granted[s] = false;
            }
        }
    }

    // Between scans, outside the regular visit: only while nobody has had a
    // turn since the last scan and no run start or stop is pending.
    bool mayServeBeforeScan() const { return !servedSinceScan && !scan.mfb_RunChangePending(); }

    // Client side of a turn. True when the turn was given.
    bool takeTurn(int slot)
    {
        std::unique_lock guard(lock);
        if (slot < 0 || slot >= kSimSlots || slotWord[static_cast<std::size_t>(slot)] == 0 || stopped || destroying)
            return false;
        const auto s = static_cast<std::size_t>(slot);
        ++busy[s];
        ++waiting;
        changed.notify_all(); // an idling scan thread may let it in at once
        changed.wait_for(guard, std::chrono::milliseconds(turnTimeoutMs), [&] { return granted[s] || destroying; });
        --waiting;
        if (granted[s]) {
            granted[s] = false;
            return true;
        }
        --busy[s];
        return false;
    }

    void endTurn(int slot)
    {
        std::lock_guard guard(lock);
        --busy[static_cast<std::size_t>(slot)];
        restart = true;
        changed.notify_all();
    }

    void start()
    {
        engine = &scan;
        // Links that stayed attached across an end of the simulator still count.
        clientCount = 0;
        for (int word : slotWord)
            clientCount += word != 0 ? 1 : 0;
        busy.fill(0);
        granted.fill(false);
        restart = false;
        servedSinceScan = false;
        destroying = false;
        scan.mdb_LoopOut = 0;
        scan.mf_InitializeImage();
        returned = false;
        thread = std::thread([this] {
            scan.ScanMain(*this);
            std::lock_guard guard(lock);
            returned = true;
            changed.notify_all();
        });
    }
};

SimPort& port()
{
    static SimPort instance;
    return instance;
}

// Stops a program from a client's turn; the scan thread waits meanwhile.
void stopAndClear(CScan& scan)
{
    scan.mf_StopInTurn();
    scan.mf_DeleteObjects();
}
} // namespace

CScan& SimEngine() { return port().scan; }

void SimSetTurnTimeout(int milliseconds)
{
    std::lock_guard guard(port().lock);
    port().turnTimeoutMs = milliseconds < 1 ? 1 : milliseconds;
}

bool SimIsStarted()
{
    std::lock_guard guard(port().lock);
    return !port().stopped;
}

int SimWithTurn(int slot, const std::function<void(CScan&)>& work)
{
    SimPort& p = port();
    if (!p.takeTurn(slot))
        return kSimNoTurn;
    // The scan waits for the turn to end, also when the work throws.
    struct TurnEnd {
        SimPort& port;
        int slot;
        ~TurnEnd() { port.endTurn(slot); }
    } end{p, slot};
    work(p.scan);
    return 0;
}

int SimOpen(int& slot)
{
    SimPort& p = port();
    std::lock_guard life(p.life);
    std::lock_guard guard(p.lock);
    if (p.stopped) {
        if (!p.mfb_TakeBackEngine()) {
            slot = -1;
            return 0;
        }
        p.stopped = false;
        p.start();
    }
    for (int s = 0; s < kSimSlots; ++s) {
        if (p.slotWord[static_cast<std::size_t>(s)] == 0) {
            p.slotWord[static_cast<std::size_t>(s)] = -1;
            ++p.clientCount;
            slot = s;
            return 1;
        }
    }
    slot = -1;
    return 0;
}

int SimClose(int slot)
{
    SimPort& p = port();
    std::lock_guard guard(p.lock);
    if (slot < 0 || slot >= kSimSlots || p.slotWord[static_cast<std::size_t>(slot)] == 0)
        return 0;
    --p.clientCount;
    p.slotWord[static_cast<std::size_t>(slot)] = 0;
    return 1;
}

int SimSetRunStop(int slot, int run)
{
    SimPort& p = port();
    std::unique_lock guard(p.lock);
    if (p.stopped || p.destroying)
        return kSimNoTurn;
    const int previous = p.scan.mb_RunReq.exchange(run ? 1 : 0);
    p.changed.notify_all(); // an idling scan may now let a waiting client in
    if (previous && !run)
        p.changed.wait_for(guard, kRunStopWait, [&] { return p.scan.mb_Running.load() == 0; });
    return 0;
}

int SimGetRunStop(int slot, int& state)
{
    state = port().scan.mb_RunReq.load();
    return 0;
}

void DestroySim() { port().destroy(); }

int SimInitiatePLC(int slot)
{
    return SimWithTurn(slot, [](CScan& scan) {
        stopAndClear(scan);
        scan.mC_Header.mf_ClearHeader();
    });
}

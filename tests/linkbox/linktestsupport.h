#pragma once
// Shared set-up of the link tests: a fake controller on COM1 and short time
// limits, restored afterwards.
#include "fakecontroller.h"

#include "linkbox/portmap.h"
#include "linkbox/seriallink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// Time limits short enough that a test of a lost or broken answer ends
// quickly, long enough for the fake controller on a loaded machine; no
// pauses, which the fake controller does not need.
inline kal::link::LinkTimings shortLinkTimings()
{
    kal::link::LinkTimings t;
    t.ackTimeout = 300;
    t.modemAckTimeout = 600;
    t.bodyTimeout = 600;
    t.breakOffTimeout = 150;
    t.sendTimeout = 500;
    t.repeatWindow = 400;
    t.purgeQuiet = 100;
    t.attemptPause = 20;
    t.gap = 0;
    t.startPause = 0;
    t.requestPause = 0;
    t.endPause = 0;
    return t;
}

// Port COM1 opens `devicePath` (the fake controller's pseudo-terminal).
inline void routeCom1To(const QString& devicePath)
{
    kal::link::SetPortSettingLookup([devicePath](const QString& key) {
        return key == QLatin1String("Ports/COM1") ? devicePath : QString();
    });
}

// The link's traffic, told to the controller on its line.
inline kal::link::LinkTrafficHook trafficTo(FakeController& controller)
{
    return [&controller](kal::link::LinkTraffic what, int count) { controller.lineTraffic(what, count); };
}

// The link times its limits on the controller's line clock, which passes at
// once while nothing can come. Set it while no link is open.
inline void timeLinkOnLineOf(FakeController& controller)
{
    kal::link::LinkSetTickSource([&controller] { return controller.lineClock(); },
                                 [&controller](int fd, std::int64_t ms) { controller.waitOnLine(fd, ms); },
                                 trafficTo(controller));
}

// A controller on COM1 that never answers, for a command that only has to
// meet silence: the link's time limits run out at once on its line clock
// instead of in real time. The link and the port are given back when it goes.
class SilentControllerOnCom1 {
public:
    SilentControllerOnCom1()
    {
        m_controller.failFramesWhere([](const QByteArray&) { return true; }, FakeController::Fault::Drop);
        routeCom1To(m_controller.devicePath());
        timeLinkOnLineOf(m_controller);
    }
    ~SilentControllerOnCom1()
    {
        kal::link::LinkDetach();
        kal::link::LinkSetTickSource({});
        kal::link::SetPortSettingLookup({});
    }
    SilentControllerOnCom1(const SilentControllerOnCom1&) = delete;
    SilentControllerOnCom1& operator=(const SilentControllerOnCom1&) = delete;

private:
    FakeController m_controller;
};

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = std::make_unique<FakeController>();
        routeCom1To(controller->devicePath());
        kal::link::LinkSetTimings(shortLinkTimings());
        // The controller's line clock plus what the test skipped: a limit
        // ends on its own while the controller is silent (at once, as nothing
        // can come then), never while it is starved with a request in hand
        // or a held answer, and a test passes one by moving
        // the clock on.
        kal::link::LinkSetTickSource(
            [this] {
                const std::uint64_t tick = controller->lineClock() + skipped.load();
                {
                    std::lock_guard lock(m_readsLock);
                    ++m_clockReads;
                }
                m_clockRead.notify_all();
                return tick;
            },
            [this](int fd, std::int64_t ms) { controller->waitOnLine(fd, ms); }, trafficTo(*controller));
    }

    void TearDown() override
    {
        kal::link::LinkDetach();
        kal::link::LinkSetTickSource({});
        kal::link::LinkSetTimings(kal::link::LinkDefaultTimings());
        kal::link::SetPortSettingLookup({});
        controller.reset();
    }

    // Payloads the controller received, by command byte.
    std::vector<QByteArray> framesOf(char command) const
    {
        std::vector<QByteArray> found;
        for (const QByteArray& f : controller->frames())
            if (f[0] == command)
                found.push_back(f);
        return found;
    }

    // Moves the link's clock on by `ms` milliseconds.
    void skipLinkClock(std::uint64_t ms) { skipped += ms; }

    // How often the link has read its clock; only its I/O thread reads it.
    int clockReads()
    {
        std::lock_guard lock(m_readsLock);
        return m_clockReads;
    }
    // Waits until the link has read its clock `count` times (or 10 s passed).
    bool waitForClockReads(int count)
    {
        std::unique_lock lock(m_readsLock);
        return m_clockRead.wait_for(lock, std::chrono::seconds(10), [&] { return m_clockReads >= count; });
    }

    std::unique_ptr<FakeController> controller;
    std::atomic<std::uint64_t> skipped{0};

private:
    std::mutex m_readsLock;
    std::condition_variable m_clockRead;
    int m_clockReads = 0;
};

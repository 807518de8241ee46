#pragma once
// Whether the program runs: a simulation or online monitoring. One of them
// at a time for the whole application, and while either runs no open
// program may be edited. The application owns the one run state and hands
// it to every program with the program's services; the controller
// operations start and stop the runs through it. The monitoring thread
// reads the flags while the user interface writes them, without a lock.
#include <atomic>

class CZNTRunState {
public:
    bool mfb_IsSimulating() const { return mb_SimulationRunning.load() != 0; }
    bool mfb_IsMonitoring() const { return mb_MonitoringRunning.load() != 0; }
    // Editing is allowed only while neither a simulation nor monitoring runs.
    bool mfb_IsEditMode() const { return !mfb_IsSimulating() && !mfb_IsMonitoring(); }

    void mf_SetSimulating(bool running) { mb_SimulationRunning = running ? 1 : 0; }
    void mf_SetMonitoring(bool running) { mb_MonitoringRunning = running ? 1 : 0; }

private:
    std::atomic<int> mb_SimulationRunning{0};
    std::atomic<int> mb_MonitoringRunning{0};
};

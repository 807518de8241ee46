#pragma once
// A run state of the test's own: the documents it names reach it through a
// copy of their services while it lives, and get their own set back after.
#include "appstate/runstate.h"
#include "common/testservices.h"

#include <initializer_list>

class TestRunState : public CZNTRunState {
public:
    explicit TestRunState(std::initializer_list<CZNTDoc*> docs) : m_Services(docs)
    {
        m_Services.services.mp_RunState = this;
    }

private:
    TestServices m_Services;
};

// A simulation or monitoring that runs while it lives; the program is
// edited again after.
class ScopedRun {
public:
    ScopedRun(CZNTRunState& state, bool simulating, bool monitoring) : mr_State(state)
    {
        state.mf_SetSimulating(simulating);
        state.mf_SetMonitoring(monitoring);
    }
    ~ScopedRun()
    {
        mr_State.mf_SetSimulating(false);
        mr_State.mf_SetMonitoring(false);
    }
    ScopedRun(const ScopedRun&) = delete;
    ScopedRun& operator=(const ScopedRun&) = delete;

private:
    CZNTRunState& mr_State;
};

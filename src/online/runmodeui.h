#pragma once
// What the monitoring worker asks of the windows. The worker calls these
// from its own thread; the implementation queues every call to the
// user-interface thread and never blocks the worker on a dialog.
class CZNTRunModeUi {
public:
    virtual ~CZNTRunModeUi() = default;
    // The worker asks for the running mode to end.
    virtual void mf_RequestStop() = 0;
    // A pass ended: new records wait in the worker (mfC_TakeRecords).
    virtual void mf_ValuesChanged() = 0;
    // The controller's run state (1 running) for the run-state window.
    virtual void mf_ShowRunState(int state) = 0;
    // A message of the worker (string id) or the link error of a code.
    virtual void mf_ShowMessage(unsigned id) = 0;
    virtual void mf_ShowLinkError(int code) = 0;
};

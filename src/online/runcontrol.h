#pragma once
// Simulation and online monitoring: starting and stopping the two run modes,
// the greyed editing look while one runs, and the monitoring worker that
// brings the live values. Everything here runs on the user-interface thread;
// the worker's requests arrive through queued calls.
#include "online/runmodeui.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class CFBDDoc;
class CZNTDoc;
class CZNTDrawObj;
class CZNTMonitorThread;

class CZNTRunControl : public CZNTRunModeUi {
public:
    CZNTRunControl();
    ~CZNTRunControl() override;
    CZNTRunControl(const CZNTRunControl&) = delete;
    CZNTRunControl& operator=(const CZNTRunControl&) = delete;

    // What the windows do for the run modes (installed by the application).
    std::function<void(bool)> mfn_EnablePalettes;
    // Clears the selection in every view of the document.
    std::function<void(CZNTDoc*)> mfn_ClearSelection;
    // Makes the object the only one selected in every view of the document.
    std::function<void(CZNTDoc*, CZNTDrawObj*)> mfn_SelectObject;
    // Brings forward the window of the document's first view, when shown.
    std::function<void(CZNTDoc*)> mfn_ActivateFrame;
    // The run-state window: -2 destroy, -1 create (blank), 0 stopped, 1 running.
    std::function<void(int)> mfn_RunStateWindow;
    // The commands' states changed (toolbar toggles, greyed menus).
    std::function<void()> mfn_CommandStatesChanged;
    // The telephone line of a modem connection; FALSE when it cannot be made ready.
    std::function<bool()> mfn_ConnectPhoneLine;
    // Reads the controller's program back and compares it with the diagram.
    std::function<bool(CFBDDoc*)> mfn_VerifyForMonitor;

    // `doc` is either document of the program.
    void OnSimulationStart(CZNTDoc* doc);
    void OnSimulationStop(CZNTDoc* doc);
    void mf_StartMonitoring(CZNTDoc* doc, int verify);
    void mf_StopMonitoring(CZNTDoc* doc);
    // Ends whichever mode runs; nothing when none runs.
    void mf_StopRunningMode(CZNTDoc* doc);

    CZNTMonitorThread* mfpC_GetMonitorThread() const { return mp_Thread.get(); }

    // ---- CZNTRunModeUi: called by the worker, carried out on this thread
    void mf_RequestStop() override;
    void mf_ValuesChanged() override;
    void mf_ShowRunState(int state) override;
    void mf_ShowMessage(unsigned id) override;
    void mf_ShowLinkError(int code) override;

private:
    void mf_Post(std::function<void()> work);
    // The values of the last pass into the blocks; the next watched set.
    void mf_OnValues();
    // Palettes, menus, titles and the worker of a started mode.
    void mf_EnterRunMode(CFBDDoc* fbd, CZNTDoc* doc);
    void mf_StartMonitorThread(CZNTDoc* doc);
    // Waits for the worker, then gives the documents their editing look.
    void mf_EndMonitorThread(CFBDDoc* fbd);
    void mf_SetMenusForRunMode(CFBDDoc* fbd, int mode);
    void mf_CutMainCaption(CZNTDoc* doc);
    static void mf_ResetSimLCD();

    QObject m_Context; // queued calls from the worker land here
    std::unique_ptr<CZNTMonitorThread> mp_Thread;
    CFBDDoc* mp_Fbd = nullptr;
    std::atomic<int> mi_ShownRunState{-1};
};

#pragma once
// The trial run as the simulate page drives it: a worker thread owning the
// link to the simulated controller, fed with queued commands that name
// devices, never the design's items. The states the worker polls come back
// to this (the user-interface) thread, which writes them into the circuit
// map and repaints the page. Destroying it stops and joins the worker and
// ends the simulated controller, before the design may go.
#include "linkbox/linkbox.h"
#include "wizard/trial/monitorworker.h"

#include <QObject>
#include <QThread>

class CWizBlockItem;
class CWizCircuitMap;
class CWizCircuitView;

class CWizMonitorThread : public QObject {
    Q_OBJECT
public:
    // `controllerType` is the wizard's program's: the simulated controller
    // runs the trial for it.
    explicit CWizMonitorThread(int controllerType);
    ~CWizMonitorThread() override;

    // Each is stored once and only when given.
    bool SetCircuitMap(CWizCircuitMap* map);
    bool SetNotifyWindow(CWizCircuitView* view);
    // Starts the worker; it opens its link at once.
    void CreateThread();

    // Commands to the worker, handled in the order given.
    void LoadCircuit();
    void MonitorStart();
    void MonitorStop();
    // A click on an item: on when it shows off, else off. The fixed 'M'
    // signals cannot be switched; a front key can, as if pressed.
    void ClickItem(CWizBlockItem* item);
    // Ends the worker and waits for it.
    void Quit();
    bool IsRunning() const { return mp_Thread.isRunning(); }

Q_SIGNALS:
    // After the circuit map took a poll's states.
    void statesShown();

private:
    void ShowStates(const QVector<WizMonitorState>& states);
    void ShowLoadFailure();

    CWizCircuitMap* mp_Map = nullptr;
    CWizCircuitView* mp_View = nullptr;
    QThread mp_Thread;
    int mi_ControllerType;
    CWizMonitorWorker* mp_Worker = nullptr;
    // Records of the same kinds as the worker's, to hand the polled values
    // to the items on this thread.
    CLinkbox mC_Mirror;
    CMonInfoMap* mp_MirrorRecords = nullptr;
};

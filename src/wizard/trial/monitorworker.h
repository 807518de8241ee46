#pragma once
// The trial run's worker: it owns the link to the simulated controller and
// lives on its own thread. It takes queued commands (load a circuit, run,
// stop, force an input), polls the controller every 100 ms while running
// and reports each item's state and values back; it never touches the
// wizard's design, only the copies of its items it was given to load.
#include "linkbox/monitorrecords.h"

#include <QObject>
#include <QVector>

#include <atomic>
#include <memory>

class CLinkbox;
class CWizBlockItemMap;
class QTimer;

// One item's state after a poll: 3 on, 4 off, with its record's values.
struct WizMonitorState {
    unsigned letter = 0;
    unsigned number = 0;
    int state = 0;
    QVector<int> values;
};
Q_DECLARE_METATYPE(WizMonitorState)

using WizItemCopies = std::shared_ptr<CWizBlockItemMap>;
Q_DECLARE_METATYPE(WizItemCopies)

class CWizMonitorWorker : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;
    // The poll period of a worker opened from now on (tests shorten it).
    static inline std::atomic<int> msi_PollMs{kPollMs};

    explicit CWizMonitorWorker(int controllerType);
    ~CWizMonitorWorker() override;

    bool IsLoaded() const { return mb_Loaded; }
    bool IsRunning() const { return mb_Running; }

public Q_SLOTS:
    // Opens the link on the simulated controller (the thread has started).
    void Open();
    // Encodes the items, loads them and sets up one monitor record each.
    void LoadCircuit(WizItemCopies items);
    void MonitorStart();
    void MonitorStop();
    void ChangeItemStatus(unsigned letter, unsigned number, int state);
    // One poll of the controller; the timer runs it while running.
    void CheckMonitorStatus();
    // Stops, closes the link and ends the simulated controller.
    void Close();

Q_SIGNALS:
    void statesPolled(const QVector<WizMonitorState>& states);
    void loadFailed();

private:
    int mi_ControllerType;
    std::unique_ptr<CLinkbox> mp_Link;
    CMonInfoMap* mp_Records = nullptr;
    WizItemCopies mp_Items;
    QTimer* mp_Poll = nullptr;
    bool mb_Loaded = false;
    bool mb_Running = false;
};

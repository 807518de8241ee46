#pragma once
// The monitoring worker: while simulation or online monitoring runs it
// registers the blocks the windows show with a link of its own, reads their
// values about every 200 ms and hands copies of the records to the
// user-interface thread, which writes them into the blocks and repaints.
// The worker touches no block value and shows no message: it reaches the
// windows only through CZNTRunModeUi, whose calls are queued. It never ends
// the mode itself: on a link failure or a change made on the controller's
// keys it asks for the stop and ends. Every link wait is bounded, so joining
// it never hangs.
#include "linkbox/linkbox.h"
#include "linkbox/monitorrecords.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CFBDDoc;
class CZNTRunModeUi;
class CZNTSpecLCDImg;

using ZNTMonitorRecords = std::vector<std::unique_ptr<CMonSignal>>;

class CZNTMonitorThread {
public:
    CZNTMonitorThread(CFBDDoc& doc, const QString& portName, bool online, CZNTRunModeUi* ui);
    ~CZNTMonitorThread();
    CZNTMonitorThread(const CZNTMonitorThread&) = delete;
    CZNTMonitorThread& operator=(const CZNTMonitorThread&) = delete;

    void mf_Start();
    // Waits for the worker; the mode flag must already be cleared.
    void mf_Join();

    // User-interface thread: the blocks (object ids) to watch from the next
    // pass on. The same set again changes nothing.
    void mf_SetWatched(std::vector<int> ids);
    // User-interface thread: copies of the records of the last pass, once.
    ZNTMonitorRecords mfC_TakeRecords();
    // User-interface thread: holds the worker between two passes (it is then
    // on no exchange with the controller) until mf_Resume. Returns once it
    // holds or has ended. A plain flag, not a thread suspension: a worker
    // frozen mid-exchange would leave the line half-spoken.
    void mf_Suspend();
    void mf_Resume();

    // Pause after each pass (tests shorten it).
    static inline std::atomic<int> msi_PassPauseMs{200};
    // Passes completed, for tests and benchmarks.
    int mfi_Passes() const { return mi_Passes.load(); }

    // One pass without the thread: registration, monitor read, copies of the
    // records. 0 done, -1 link failure, -2 nothing registered, 1 keys changed.
    int mfi_Pass();
    bool mfb_Open();
    void mf_Close();

private:
    void Run();
    int mfi_UpdateMonitorBlocks();
    void mf_KeepRecords();
    void mf_ReportLinkError();
    void mf_Sleep() const;
    void mf_WaitWhileHeld();
    // The controller's LCD text into the schematic's LCD picture.
    void mfi_ReadLCDBuffer();

    CFBDDoc& mr_Doc;
    QString mC_PortName;
    bool mb_Online;
    CZNTRunModeUi* mp_Ui;
    CZNTSpecLCDImg* mpC_LCDImg = nullptr; // taken on the user-interface thread
    int mi_Series = 0;                    // of the program watched, taken with the picture
    CLinkbox mC_Link;
    std::vector<int> mC_Registered;
    CMonInfoMap* mpC_MonitorRecords = nullptr;
    std::thread m_Thread;
    std::atomic<int> mi_Passes{0};

    // Handed between the threads under the lock.
    std::mutex m_Lock;
    std::vector<int> mC_Wanted;
    bool mb_WantedChanged = false;
    ZNTMonitorRecords mC_Records;

    // The hold of mf_Suspend, under its own lock.
    std::mutex m_HoldLock;
    std::condition_variable m_HoldChanged;
    bool mb_HoldWanted = false;
    bool mb_Holding = false;
    bool mb_Ended = false;
};

#pragma once
// The thread that listens to the modem while a call is placed: it hands
// every result line to `onLine` and, once the modem has said "CONNECT",
// stops reading (the controller link owns the data from then on) and only
// watches the carrier, calling `onCarrierLost` once when it drops or the
// device goes away. The callbacks run on this thread; the line manager turns
// them into queued calls to the UI thread.
#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CZNTModemReader {
public:
    using CarrierProbe = std::function<int(int fd)>; // 1 up, 0 down, -1 unknown

    CZNTModemReader() = default;
    ~CZNTModemReader() { mf_Stop(); }
    CZNTModemReader(const CZNTModemReader&) = delete;
    CZNTModemReader& operator=(const CZNTModemReader&) = delete;

    void mf_Start(int fd, CarrierProbe probe, std::function<void(QByteArray)> onLine,
                  std::function<void()> onCarrierLost);
    void mf_Stop();

private:
    void run();
    bool readLines(); // FALSE once the device is gone or the call connected
    void watchCarrier();
    bool waitStop(int ms);

    int mi_Fd = -1;
    CarrierProbe mfn_Probe;
    std::function<void(QByteArray)> mfn_OnLine;
    std::function<void()> mfn_OnCarrierLost;
    std::thread mC_Thread;
    std::mutex mC_Lock;
    std::condition_variable mC_Wake;
    bool mb_Stop = false;
    bool mb_Connected = false;
    QByteArray mC_Line;
};

/*
 * Runs one thread over a modem's file descriptor in two phases. run() first gathers bytes into
 * lines through readLines() until a line starts with CONNECT, then enters watchCarrier(), which
 * polls without reading. mf_Start replaces any earlier run; mf_Stop sets the flag, wakes a waiting
 * thread and joins it. The descriptor is used here but never closed.
 */
#include "online/modemreader.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace {
constexpr int kPollMs = 50;
}

void CZNTModemReader::mf_Start(int fd, CarrierProbe probe, std::function<void(QByteArray)> onLine,
                               std::function<void()> onCarrierLost)
{
    // The old thread must be joined first: it reads the fields set below without a lock, and
    // assigning to a joinable std::thread terminates the process.
    mf_Stop();
    mi_Fd = fd;
    mfn_Probe = std::move(probe);
    mfn_OnLine = std::move(onLine);
    mfn_OnCarrierLost = std::move(onCarrierLost);
    mb_Stop = false;
    mb_Connected = false;
    mC_Line.clear();
    mC_Thread = std::thread([this] { run(); });
}

// Not to be called from a callback, since those run on the very thread that is joined here.
void CZNTModemReader::mf_Stop()
{
    {
        std::lock_guard lock(mC_Lock);
        mb_Stop = true;
    }
    mC_Wake.notify_all();
    if (mC_Thread.joinable())
        mC_Thread.join();
}

bool CZNTModemReader::waitStop(int ms)
{
    std::unique_lock lock(mC_Lock);
    return mC_Wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return mb_Stop; });
}

void CZNTModemReader::run()
{
    while (!waitStop(0)) {
        if (!mb_Connected) {
            if (!readLines()) {
                if (!mb_Connected) { // the device went away before the call connected
                    mfn_OnCarrierLost();
                    return;
                }
            }
            continue;
        }
        watchCarrier();
        return;
    }
}

bool CZNTModemReader::readLines()
{
    pollfd p{mi_Fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, kPollMs);
    if (ready == 0)
        return true;
    if (ready < 0)
        return errno == EINTR;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
        return false;
    // One byte at a time: what follows "CONNECT" belongs to the link.
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(mi_Fd, &c, 1);
        // An unfinished line stays in mC_Line for the next call, so "CONN" now and "ECT\r" later
        // still give one line.
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return true;
        if (n <= 0)
            return false;
        if (c != '\r' && c != '\n') {
            mC_Line.append(c);
            continue;
        }
        const QByteArray line = mC_Line.trimmed();
        mC_Line.clear();
        if (line.isEmpty())
            continue;
        if (line.startsWith("CONNECT"))
            mb_Connected = true;
        mfn_OnLine(line);
        if (mb_Connected)
            return true;
    }
}

void CZNTModemReader::watchCarrier()
{
    while (!waitStop(kPollMs)) {
        // With no events asked for, poll still reports hang-up and error, so no data is touched.
        pollfd p{mi_Fd, 0, 0};
        const bool gone = ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
        if (gone || (mfn_Probe && mfn_Probe(mi_Fd) == 0)) {
            mfn_OnCarrierLost();
            return;
        }
    }
}

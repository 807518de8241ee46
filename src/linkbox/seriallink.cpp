#include "linkbox/seriallink.h"

#include "linkbox/linkerrors.h"
#include "linkbox/portmap.h"

#include <QFile>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <semaphore>
#include <thread>

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace kal::link {
namespace {

using Tick = std::int64_t;

std::mutex g_clockLock;
kal::sim::TickSource g_clock = kal::sim::SteadyMilliseconds;
LinkWait g_wait; // empty: real time
LinkTrafficHook g_traffic;

Tick now()
{
    std::lock_guard lock(g_clockLock);
    return Tick(g_clock());
}

// Waits at most `ms` for bytes on `fd`, or pauses `ms` where `fd` is -1.
void waitOnClock(int fd, Tick ms)
{
    LinkWait wait;
    {
        std::lock_guard lock(g_clockLock);
        wait = g_wait;
    }
    if (wait) {
        wait(fd, ms);
    } else if (fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else {
        pollfd pfd{fd, POLLIN, 0};
        ::poll(&pfd, 1, int(ms));
    }
}

void tellTraffic(LinkTraffic what, int count)
{
    LinkTrafficHook traffic;
    {
        std::lock_guard lock(g_clockLock);
        traffic = g_traffic;
    }
    if (traffic)
        traffic(what, count);
}

void sleepMs(Tick ms)
{
    if (ms > 0)
        waitOnClock(-1, ms);
}

struct LinkPort {
    int clients = -1;
    int fd = -1;
    bool handedIn = false;
    int currentHandle = -1;
    std::thread thread;
    int frameLength = 0;
    int expectedTotal = 0;
    unsigned baud = 9600;
    int attempts = 3;
    int result = 0;
    Tick quietUntil = 0;
    // After a frame went unanswered, its reply may still come: bytes are
    // read and dropped until then, so the next frame never takes them.
    Tick drainUntil = 0;
    Tick lastExchange = 0;
    bool sent = false;
    std::array<std::uint8_t, LINK_BUFFER_SIZE> tx{};
    std::array<std::uint8_t, LINK_BUFFER_SIZE> rx{};
    std::array<std::uint8_t, LINK_BUFFER_SIZE> lastFrame{};
    const LinkPiece* pieces = nullptr;
    int pieceCount = 0;
    std::atomic<int> running{0};
    std::binary_semaphore request{0};
    std::binary_semaphore reply{0};
    std::deque<std::uint64_t> queue; // tickets of waiting transactions, under g_queueLock
    serial_icounter_struct lineCounts{};
    bool haveLineCounts = false;
    int handedInFlags = 0; // file status flags of a handed-in line, given back at close
};

struct LinkSlot {
    int busy = 0;
    int port = -1;
    pid_t owner = 0;
    int attempts = 3;
    // Set while the handle closes: closing may wait for the port's thread,
    // and no transaction may start on the handle meanwhile.
    bool closing = false;
};

std::mutex g_openLock;  // opening and closing of handles and ports
std::mutex g_queueLock; // request queues and slot states
std::condition_variable g_queueTurn;
std::array<LinkPort, LINK_PORTS> g_ports;
std::array<LinkSlot, LINK_SLOTS> g_slots;
std::uint64_t g_nextTicket = 1;
std::once_flag g_attached;

std::mutex g_timingsLock;
LinkTimings g_timings;

// Handles still open when the process ends are closed, so no I/O thread
// outlives the tables it works on.
struct DetachAtExit {
    ~DetachAtExit();
} g_detachAtExit;

LinkTimings timings()
{
    std::lock_guard lock(g_timingsLock);
    return g_timings;
}

speed_t speedOf(unsigned baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

// ---- line helpers ---------------------------------------------------------

int inputQueued(int fd)
{
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

int outputQueued(int fd)
{
    int n = 0;
    return ::ioctl(fd, TIOCOUTQ, &n) == 0 ? n : 0;
}

// Maps new receive errors the driver counted since the last look to a link
// code: overrun 771, parity 770, framing 772. Drivers without counters
// (pseudo-terminals, many USB adapters) report nothing. A receive-buffer
// overflow counts as an overrun and a break as a framing error, so every
// line error fails the attempt with a code of its own.
int LinkMapLineErrors(LinkPort& port)
{
    if (!port.haveLineCounts)
        return 0;
    serial_icounter_struct counts{};
    if (::ioctl(port.fd, TIOCGICOUNT, &counts) != 0)
        return 0;
    const serial_icounter_struct before = port.lineCounts;
    port.lineCounts = counts;
    if (counts.overrun != before.overrun || counts.buf_overrun != before.buf_overrun)
        return LinkOverrunError;
    if (counts.parity != before.parity)
        return LinkParityError;
    if (counts.frame != before.frame || counts.brk != before.brk)
        return LinkFramingError;
    return 0;
}

// Reads what has arrived, at most `max` bytes: the count, 0 when nothing is
// there, -1 when the line failed.
int readSome(int fd, std::uint8_t* buffer, int max)
{
    if (max <= 0)
        return 0;
    const ssize_t n = ::read(fd, buffer, size_t(max));
    if (n > 0) {
        tellTraffic(LinkTraffic::Read, int(n));
        return int(n);
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return 0;
    return n == 0 ? 0 : -1;
}

void waitReadable(int fd, Tick ms)
{
    waitOnClock(fd, std::max<Tick>(0, ms));
}

bool writeAll(int fd, const std::uint8_t* bytes, int count, Tick deadline)
{
    int done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, size_t(count - done));
        if (n > 0) {
            tellTraffic(LinkTraffic::Written, int(n));
            done += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        const Tick left = deadline - now();
        if (left <= 0)
            return false;
        pollfd pfd{fd, POLLOUT, 0};
        ::poll(&pfd, 1, int(std::min<Tick>(left, 50)));
    }
    return true;
}

// True when the line holds its output: hardware flow control waiting for
// CTS, or a modem line waiting for carrier. Our own ports run without flow
// control and ignore carrier, so only a handed-in line can be held.
bool LinkCheckLine(const LinkPort& port)
{
    termios tio{};
    int signals = 0;
    if (::tcgetattr(port.fd, &tio) != 0 || ::ioctl(port.fd, TIOCMGET, &signals) != 0)
        return false;
    if ((tio.c_cflag & CRTSCTS) && !(signals & TIOCM_CTS))
        return true;
    return !(tio.c_cflag & CLOCAL) && !(signals & TIOCM_CD);
}

// ---- the exchange ---------------------------------------------------------

// Drops the late reply of an unanswered frame: reads until the controller's
// longest reply time has passed, or until the line has been quiet for the
// purge time after the late bytes.
void LinkDrainLateReply(LinkPort& port, const LinkTimings& t)
{
    std::array<std::uint8_t, 64> dropped{};
    Tick lastByte = 0;
    for (Tick left = port.drainUntil - now(); left > 0; left = port.drainUntil - now()) {
        if (lastByte != 0 && now() - lastByte >= t.purgeQuiet)
            break;
        waitReadable(port.fd, std::min<Tick>(left, 20));
        if (readSome(port.fd, dropped.data(), int(dropped.size())) > 0)
            lastByte = now();
    }
    port.drainUntil = 0;
}

bool LinkSendFrame(LinkPort& port, const LinkTimings& t)
{
    LinkDrainLateReply(port, t);
    // Bytes left over from an earlier exchange would be taken for this
    // frame's reply: purge them and let the line calm down. A line that keeps
    // talking fails the attempt instead of holding the port for ever.
    for (int purges = 0;; ++purges) {
        sleepMs(port.quietUntil - now());
        if (LinkCheckLine(port)) {
            port.result = LinkSendFailed;
            return false;
        }
        if (inputQueued(port.fd) == 0 && outputQueued(port.fd) == 0)
            break;
        if (purges >= 5) {
            port.result = LinkSendFailed;
            return false;
        }
        ::tcflush(port.fd, TCIOFLUSH);
        tellTraffic(LinkTraffic::Purged, 0);
        port.quietUntil = now() + t.purgeQuiet;
    }
    port.rx.fill(0);
    const bool repeat = now() - port.lastExchange < t.repeatWindow && port.frameLength > 0 &&
                        port.tx == port.lastFrame;
    port.lastFrame.fill(0); // a retry after a failed attempt sends the whole frame
    const std::uint8_t repeatByte = REPEAT_BYTE;
    const bool written = repeat ? writeAll(port.fd, &repeatByte, 1, now() + t.sendTimeout)
                                : writeAll(port.fd, port.tx.data(), port.frameLength, now() + t.sendTimeout);
    if (!written) {
        port.result = LinkSendFailed;
        return false;
    }
    port.lastExchange = now();
    port.sent = false;
    return true;
}

// Receives the acknowledge byte and every piece's reply. True when the
// receive completed; false when the attempt failed (port.result says why).
bool LinkReceiveReply(LinkPort& port, const LinkTimings& t)
{
    int receivedTotal = 0;
    auto fail = [&](int code) {
        port.result = code;
        const int missing = std::max(0, port.expectedTotal - receivedTotal);
        port.quietUntil = now() + Tick(missing) * 22000 / Tick(std::max(1u, port.baud)) + 100;
        return false;
    };

    while (!port.sent) {
        if (const int lineError = LinkMapLineErrors(port))
            return fail(lineError);
        if (outputQueued(port.fd) == 0) {
            port.sent = true;
            port.lastExchange = now();
        } else if (now() - port.lastExchange > t.sendTimeout) {
            return fail(LinkSendFailed);
        } else {
            sleepMs(1);
        }
    }

    const Tick ackLimit = port.handedIn ? t.modemAckTimeout : t.ackTimeout;
    for (;;) {
        std::uint8_t byte = 0;
        const int n = readSome(port.fd, &byte, 1);
        if (n < 0)
            return fail(LinkNoResponse);
        if (const int lineError = LinkMapLineErrors(port))
            return fail(lineError);
        if (n == 1) {
            if (byte == ACKNOWLEDGE_BYTE) {
                port.lastExchange = now();
                break;
            }
            return fail(byte == NAK ? LinkRefused : LinkBadReply);
        }
        const Tick waited = now() - port.lastExchange;
        if (waited > ackLimit) {
            // A controller answers within twice the acknowledge limit or not at all.
            port.drainUntil = port.lastExchange + 2 * ackLimit;
            return fail(LinkNoResponse);
        }
        waitReadable(port.fd, std::min<Tick>(ackLimit - waited + 1, 20));
    }

    port.result = 0;
    bool refusedBody = false;
    for (int i = 0; i < port.pieceCount; ++i) {
        const LinkPiece& piece = port.pieces[i];
        int received = 0;
        int wanted = std::clamp(piece.expectedLength, 1, LINK_BUFFER_SIZE);
        Tick lastByte = now();
        for (;;) {
            const int n = readSome(port.fd, port.rx.data() + received, wanted - received);
            if (n < 0)
                return fail(LinkNoResponse);
            if (const int lineError = LinkMapLineErrors(port))
                return fail(lineError);
            if (n > 0) {
                received += n;
                receivedTotal += n;
                port.lastExchange = lastByte = now();
                const int progress =
                    piece.progress ? piece.progress(piece.payload, port.rx.data(), received, &wanted) : 0;
                wanted = std::clamp(wanted, 1, LINK_BUFFER_SIZE);
                if (progress == LinkRefused) {
                    // The controller refused the frame: no further attempt.
                    port.quietUntil = now() + t.gap;
                    port.result = LinkRefused;
                    refusedBody = true;
                    break;
                }
                if (progress != 0)
                    return fail(progress);
                if (received > wanted)
                    return fail(LinkBadReply); // longer than its own length byte says
                if (received == wanted) {
                    const int completion = piece.completion
                        ? piece.completion(port.rx.data(), received, piece.destination, piece.destinationSize)
                        : 0;
                    if (completion != 0)
                        return fail(completion);
                    break;
                }
                waitReadable(port.fd, 10);
                continue;
            }
            if (received == 0 && now() - port.lastExchange > t.bodyTimeout) {
                port.drainUntil = now() + 2 * ackLimit;
                return fail(LinkNoResponse);
            }
            if (received > 0 && now() - lastByte >= t.breakOffTimeout)
                return fail(LinkReplyBroken);
            waitReadable(port.fd, 10);
        }
    }
    port.currentHandle = -1;
    port.quietUntil = now() + t.gap;
    // A refusal is not an answer to the frame: the next frame must go out
    // whole, never as the repeat byte.
    if (!refusedBody)
        port.lastFrame = port.tx;
    if (refusedBody)
        port.result = LinkRefused;
    return true;
}

void LinkIoThread(int index)
{
    LinkPort& port = g_ports[size_t(index)];
    // Below normal priority, like every other background exchange.
    ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 5);
    for (;;) {
        port.request.acquire();
        if (port.running.load() == 0) {
            sleepMs(timings().endPause);
            port.reply.release();
            return;
        }
        const LinkTimings t = timings();
        for (int attempt = 0; attempt < port.attempts; ++attempt) {
            if (LinkSendFrame(port, t)) {
                if (LinkReceiveReply(port, t))
                    break;
                if (port.result == LinkNoResponse)
                    break;
            }
            if (attempt + 1 < port.attempts)
                sleepMs(t.attemptPause);
        }
        port.reply.release();
    }
}

// ---- opening and closing --------------------------------------------------

int LinkOpenPort(LinkPort& port, int index, int lineHandle)
{
    port.lastFrame.fill(0);
    port.drainUntil = 0;
    port.haveLineCounts = false;
    if (lineHandle != NO_LINE_HANDLE) {
        if (lineHandle < 0 || ::fcntl(lineHandle, F_GETFD) < 0)
            return LinkCannotOpen;
        port.fd = lineHandle;
        port.handedIn = true;
        port.handedInFlags = ::fcntl(port.fd, F_GETFL);
        ::fcntl(port.fd, F_SETFL, port.handedInFlags | O_NONBLOCK);
        return 0;
    }
    port.handedIn = false;
    const QString path = index < 10 ? PortDevicePath(index, CurrentPortSettingLookup()) : QString();
    if (path.isEmpty())
        return LinkCannotOpen;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return LinkCannotOpen;
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) { // not a serial line
        ::close(fd);
        return LinkCannotSetup;
    }
    // Exclusive: no other open of the terminal, no other process's lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return LinkCannotOpen;
    }
    port.fd = fd;
    port.haveLineCounts = ::ioctl(fd, TIOCGICOUNT, &port.lineCounts) == 0;
    return 0;
}

void closeDevice(LinkPort& port)
{
    if (!port.handedIn && port.fd >= 0) {
        ::ioctl(port.fd, TIOCNXCL);
        ::close(port.fd);
    } else if (port.handedIn && port.fd >= 0) {
        ::fcntl(port.fd, F_SETFL, port.handedInFlags); // the line goes back to its owner as it came
    }
    port.fd = -1;
}

int LinkSetupPort(LinkPort& port, int index, unsigned baud)
{
    if (!port.handedIn) {
        const speed_t speed = speedOf(baud);
        termios tio{};
        if (speed == B0 || ::tcgetattr(port.fd, &tio) != 0) {
            closeDevice(port);
            return LinkCannotSetup;
        }
        const tcflag_t hangup = tio.c_cflag & HUPCL; // DTR handling stays as it was
        ::cfmakeraw(&tio);
        tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
        tio.c_cflag |= CS8 | CREAD | CLOCAL | hangup;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNBRK | IGNPAR | PARMRK);
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
        if (::tcsetattr(port.fd, TCSANOW, &tio) != 0) {
            closeDevice(port);
            return LinkCannotSetup;
        }
        int rts = TIOCM_RTS;
        ::ioctl(port.fd, TIOCMBIS, &rts); // not every line has the signal
    }
    port.running.store(0);
    port.running.fetch_add(1);
    try {
        port.thread = std::thread(LinkIoThread, index);
    } catch (const std::system_error&) {
        port.running.store(0);
        closeDevice(port);
        return LinkNoThread;
    }
    sleepMs(timings().startPause);
    return 0;
}

void resetTables()
{
    for (auto& slot : g_slots)
        slot = LinkSlot{};
    for (auto& port : g_ports) {
        port.clients = -1;
        port.fd = -1;
        port.currentHandle = -1;
        port.quietUntil = 0;
        port.result = 0;
        port.attempts = 3;
    }
}

} // namespace

DetachAtExit::~DetachAtExit()
{
    LinkDetach();
    for (auto& port : g_ports)
        if (port.thread.joinable())
            port.thread.detach(); // stuck in a transaction: let the process end anyway
}

LinkTimings LinkDefaultTimings() { return LinkTimings{}; }
LinkTimings LinkCurrentTimings() { return timings(); }

void LinkSetTickSource(kal::sim::TickSource source, LinkWait wait, LinkTrafficHook traffic)
{
    std::lock_guard open(g_openLock);
    {
        std::lock_guard lock(g_clockLock);
        g_wait = source ? std::move(wait) : LinkWait();
        g_traffic = source ? std::move(traffic) : LinkTrafficHook();
        g_clock = source ? std::move(source) : kal::sim::TickSource(kal::sim::SteadyMilliseconds);
    }
    // Times taken on the other clock mean nothing on this one: a closed port
    // starts again without a quiet time, a late reply to drain or a frame to
    // repeat.
    for (LinkPort& port : g_ports)
        if (port.clients < 0) {
            port.quietUntil = 0;
            port.drainUntil = 0;
            port.lastExchange = 0;
        }
}

void LinkSetTimings(const LinkTimings& t)
{
    std::lock_guard lock(g_timingsLock);
    g_timings = t;
}

void LinkAttach()
{
    std::call_once(g_attached, [] {
        std::lock_guard lock(g_openLock);
        resetTables();
    });
}

void LinkDetach()
{
    for (int slot = 0; slot < LINK_SLOTS; ++slot) {
        bool mine = false;
        {
            std::lock_guard lock(g_queueLock);
            mine = g_slots[size_t(slot)].port >= 0 && g_slots[size_t(slot)].owner == ::getpid();
        }
        if (mine)
            LinkClose(slot);
    }
}

int LinkPortIndex(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("modem"))
        return MODEM_PORT;
    for (int i = 0; i < 10; ++i)
        if (lower == QStringLiteral("com%1").arg(i + 1))
            return i;
    return -1;
}

int LinkOpen(const QString& name, int lineHandle, unsigned baud)
{
    LinkAttach();
    const int index = LinkPortIndex(name);
    if (index < 0)
        return LinkUnknownPort;
    std::lock_guard open(g_openLock);
    int slot = -1;
    {
        std::lock_guard lock(g_queueLock);
        for (int i = 0; i < LINK_SLOTS && slot < 0; ++i)
            if (g_slots[size_t(i)].port < 0)
                slot = i;
    }
    if (slot < 0)
        return LinkNoSlot;
    LinkPort& port = g_ports[size_t(index)];
    if (port.clients < 0) {
        if (const int error = LinkOpenPort(port, index, lineHandle))
            return error;
        if (const int error = LinkSetupPort(port, index, baud))
            return error;
        port.clients = 1;
        port.baud = baud;
    } else {
        ++port.clients; // the port keeps its first line and baud rate
    }
    std::lock_guard lock(g_queueLock);
    g_slots[size_t(slot)] = LinkSlot{0, index, ::getpid(), 3};
    return slot;
}

int LinkClose(int slot)
{
    if (slot < 0 || slot >= LINK_SLOTS)
        return LinkNotOpen;
    std::lock_guard open(g_openLock);
    int index = -1;
    {
        std::lock_guard lock(g_queueLock);
        LinkSlot& s = g_slots[size_t(slot)];
        if (s.port < 0)
            return LinkNotOpen;
        if (s.owner != ::getpid())
            return LinkOtherProcess;
        if (s.busy)
            return LinkCloseBusy;
        s.closing = true;
        index = s.port;
    }
    LinkPort& port = g_ports[size_t(index)];
    if (port.clients == 1) {
        port.running.fetch_sub(1);
        port.request.release();
        if (port.thread.joinable())
            port.thread.join();
        port.reply.try_acquire(); // the thread's farewell
        closeDevice(port);
        port.clients = -1;
    } else {
        --port.clients;
    }
    std::lock_guard lock(g_queueLock);
    g_slots[size_t(slot)] = LinkSlot{};
    return 0;
}

int LinkTransact(int slot, int pieceCount, const LinkPiece* pieces)
{
    if (slot < 0 || slot >= LINK_SLOTS)
        return LinkHandleInvalid;
    int total = 0;
    int expected = 0;
    for (int i = 0; i < pieceCount; ++i) {
        total += std::max(0, pieces[i].payloadLength);
        expected += std::max(0, pieces[i].expectedLength);
    }
    std::uint64_t ticket = 0;
    int index = -1;
    {
        std::unique_lock lock(g_queueLock);
        LinkSlot& s = g_slots[size_t(slot)];
        if (s.port < 0 || s.owner != ::getpid() || s.closing)
            return LinkHandleInvalid;
        // One transaction per handle; the refused caller queues nothing, so
        // the transaction in progress is left alone.
        if (s.busy)
            return LinkHandleBusy;
        if (pieceCount <= 0)
            return LinkOk; // nothing to send
        if (total < 1 || total > MAX_PAYLOAD)
            return LinkPayloadTooLong;
        s.busy = 1;
        index = s.port;
        ticket = g_nextTicket++;
        LinkPort& port = g_ports[size_t(index)];
        port.queue.push_back(ticket);
        while (port.queue.front() != ticket)
            g_queueTurn.wait_for(lock, std::chrono::milliseconds(10));
    }

    LinkPort& port = g_ports[size_t(index)];
    port.currentHandle = slot;
    port.pieces = pieces;
    port.pieceCount = pieceCount;
    port.attempts = g_slots[size_t(slot)].attempts;
    port.rx.fill(0);
    port.tx.fill(0);
    int length = 0;
    if (pieceCount > 0) {
        port.tx[0] = STX;
        port.tx[1] = std::uint8_t(total);
        length = 2;
        for (int i = 0; i < pieceCount; ++i) {
            if (pieces[i].payloadLength > 0)
                std::memcpy(port.tx.data() + length, pieces[i].payload, size_t(pieces[i].payloadLength));
            length += std::max(0, pieces[i].payloadLength);
        }
        const std::uint16_t sum = LinkSum(port.tx.data() + 2, total);
        port.tx[size_t(length++)] = ETX;
        port.tx[size_t(length++)] = std::uint8_t(sum & 0xFF);
        port.tx[size_t(length++)] = std::uint8_t(sum >> 8);
    }
    port.frameLength = length;
    port.expectedTotal = expected;
    port.request.release();
    sleepMs(timings().requestPause);
    port.reply.acquire();
    const int result = port.result;
    port.currentHandle = -1;

    std::lock_guard lock(g_queueLock);
    g_slots[size_t(slot)].busy = 0;
    port.queue.pop_front();
    g_queueTurn.notify_all();
    return result;
}

} // namespace kal::link

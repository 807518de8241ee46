/*
 * Drives a modem on a serial line: takes the device exclusively, exchanges AT commands and result
 * lines, and hangs up. The descriptor is non-blocking, so reading and writing try first and wait
 * with poll() only when the line is not ready. mfe_Command() joins sending and reading under a
 * single deadline. Time for the answers comes from the CZNTLineClock passed in, and the system
 * clock here is one implementation of it.
 */
#include "online/modemport.h"

#include "online/lineclock.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

speed_t speedOf(unsigned baud)
{
    switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // Any other rate is set as 9600 without an error: 14400, for example, gives B9600.
    default: return B9600;
    }
}

class SystemClock : public CZNTLineClock {
public:
    qint64 mfi_NowMs() const override
    {
        using namespace std::chrono;
        // The steady clock does not jump when the system time is changed, so a running deadline
        // keeps its length.
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    bool mfb_WaitReadable(int fd, int ms) override
    {
        pollfd p{fd, POLLIN, 0};
        // A hang-up or line error also makes poll() return above 0, so true means that a read will
        // not block, not that data is there.
        return ::poll(&p, 1, ms) > 0;
    }
    void mf_Pause(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

} // namespace

CZNTLineClock& CZNTLineClock::mfr_System()
{
    static SystemClock clock;
    return clock;
}

CZNTModemPort::OpenResult CZNTModemPort::mfe_Open(const QString& devicePath, unsigned baud)
{
    // A port that is still open is released first, so that opening the same device again does not
    // meet its own lock.
    mf_Close();
    if (devicePath.isEmpty())
        return OpenResult::Unavailable;
    // O_NONBLOCK keeps the open from waiting for carrier, O_NOCTTY keeps the line from becoming
    // the controlling terminal, and O_CLOEXEC keeps child processes from inheriting it.
    const int fd = ::open(QFile::encodeName(devicePath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY ? OpenResult::Busy : OpenResult::Unavailable;
    termios tio{};
    // This also refuses paths that are not terminals.
    if (::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return OpenResult::Unavailable;
    }
    // flock() turns away programs that take the same lock, even a second open in this process;
    // TIOCEXCL makes later opens fail with EBUSY, the case tested above.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return OpenResult::Busy;
    }
    ::cfmakeraw(&tio);
    // Together with CS8 this gives 8 data bits, no parity, one stop bit and no hardware flow
    // control. CLOCAL lets the line be used while there is no carrier.
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // Closing the device drops DTR too, so a call never outlives the program.
    tio.c_cflag |= CS8 | CREAD | CLOCAL | HUPCL;
    ::cfsetispeed(&tio, speedOf(baud));
    ::cfsetospeed(&tio, speedOf(baud));
    ::tcsetattr(fd, TCSANOW, &tio);
    ::tcflush(fd, TCIOFLUSH);
    // Set last, so after any failure the port still counts as closed.
    mi_Fd = fd;
    return OpenResult::Opened;
}

void CZNTModemPort::mf_Close()
{
    if (mi_Fd < 0)
        return;
    ::ioctl(mi_Fd, TIOCNXCL);
    ::close(mi_Fd);
    mi_Fd = -1;
}

bool CZNTModemPort::mfb_SendCommand(const QByteArray& command)
{
    if (mi_Fd < 0)
        return false;
    const QByteArray line = command + '\r';
    qsizetype sent = 0;
    int stalls = 0;
    while (sent < line.size()) {
        const ssize_t n = ::write(mi_Fd, line.constData() + sent, size_t(line.size() - sent));
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // The line is full or a signal came: wait up to a second for room. The fourth wait without
        // success gives up, and progress in between does not reset the count.
        pollfd p{mi_Fd, POLLOUT, 0};
        if (::poll(&p, 1, 1000) <= 0 && ++stalls > 3)
            return false;
    }
    return true;
}

// The deadline is checked after every byte as well as on every wait: a
// device that never stops sending (an instrument printing status lines, a
// modem repeating "RING") must not hold the caller past it.
QByteArray CZNTModemPort::mfC_ReadResult(CZNTLineClock& clock, qint64 deadline, const QByteArray& echo)
{
    QByteArray line;
    while (mi_Fd >= 0 && clock.mfi_NowMs() < deadline) {
        char c = 0;
        const ssize_t n = ::read(mi_Fd, &c, 1); // one byte: nothing after the answer is taken
        if (n == 1) {
            if (c != '\r' && c != '\n') {
                line.append(c);
                continue;
            }
            // CR and LF each end a line. For CR LF "OK" CR LF the first two give empty texts and
            // are skipped, "OK" is returned at its CR, and the last LF waits for the next call.
            const QByteArray text = line.trimmed();
            line.clear();
            if (!text.isEmpty() && text != echo)
                return text;
            continue;
        }
        // A real read error ends the wait early. No data yet, or a read of 0 bytes, goes on to
        // wait.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return {};
        // Measured again because reading took time. A negative timeout must not reach poll(),
        // which would then wait without limit.
        const qint64 left = deadline - clock.mfi_NowMs();
        if (left > 0)
            clock.mfb_WaitReadable(mi_Fd, int(left));
    }
    return {};
}

CZNTModemPort::Answer CZNTModemPort::mfe_Command(CZNTLineClock& clock, const QByteArray& command, int ms)
{
    // A command that could not be sent counts as Silent, like one without an answer.
    if (!mfb_SendCommand(command))
        return Answer::Silent;
    // One deadline for the whole answer, however many other lines come first.
    const qint64 deadline = clock.mfi_NowMs() + ms;
    bool heard = false;
    for (;;) {
        const QByteArray answer = mfC_ReadResult(clock, deadline, command);
        if (answer == "OK")
            return Answer::Ok;
        if (answer == "ERROR")
            return Answer::Refused;
        if (answer.isEmpty())
            return heard ? Answer::Refused : Answer::Silent;
        // Any other line is passed over but remembered: "RING" followed by "OK" gives Ok, while
        // "RING" followed by nothing gives Refused.
        heard = true;
    }
}

bool CZNTModemPort::mfb_DropDtr()
{
    if (mi_Fd < 0)
        return false;
    int dtr = TIOCM_DTR;
    // TIOCMBIC clears only the bits given, so RTS keeps its state.
    if (::ioctl(mi_Fd, TIOCMBIC, &dtr) == 0)
        return true;
    // A line without modem-status lines: speed 0 is the portable hang-up.
    termios tio{};
    if (::tcgetattr(mi_Fd, &tio) != 0)
        return false;
    ::cfsetospeed(&tio, B0);
    return ::tcsetattr(mi_Fd, TCSANOW, &tio) == 0;
}

int ModemCarrierState(int fd)
{
    int status = 0;
    if (fd < 0 || ::ioctl(fd, TIOCMGET, &status) != 0)
        return -1;
    // A failed status query has already returned -1, so 0 means that the device itself reported no
    // carrier.
    return (status & TIOCM_CD) ? 1 : 0;
}

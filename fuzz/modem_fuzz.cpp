// What a modem answers on its line: the bytes arrive on a pseudo-terminal
// and are read as the dialer reads them, as command results (skipping the
// echo, waiting for "OK") and by the thread that listens while a call is
// placed, up to "CONNECT".
#include "fuzzsupport.h"
#include "online/lineclock.h"
#include "online/modemport.h"
#include "online/modemreader.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Time moves one millisecond a look, so every wait ends without sleeping.
class SteppingClock : public CZNTLineClock {
public:
    qint64 mfi_NowMs() const override { return ++mi_Now; }
    bool mfb_WaitReadable(int fd, int) override
    {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    void mf_Pause(int ms) override { mi_Now += ms; }

private:
    mutable qint64 mi_Now = 0;
};

struct Line {
    int master = -1;
    CZNTModemPort port;

    Line()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            std::abort();
        if (port.mfe_Open(QString::fromLocal8Bit(::ptsname(master)), 115200) != CZNTModemPort::OpenResult::Opened)
            std::abort();
    }

    // The modem's bytes, ready to be read on the port.
    void answer(const std::uint8_t* data, std::size_t size)
    {
        ::tcflush(port.mfi_Handle(), TCIOFLUSH);
        ::tcflush(master, TCIOFLUSH);
        std::size_t sent = 0;
        while (sent < size) {
            const ssize_t n = ::write(master, data + sent, size - sent);
            if (n <= 0)
                break;
            sent += std::size_t(n);
        }
        ::tcdrain(master);
    }

    int pending() const
    {
        int n = 0;
        ::ioctl(port.mfi_Handle(), FIONREAD, &n);
        return n;
    }
};

void listenForTheCall(Line& line)
{
    std::atomic<bool> connected = false, lost = false;
    CZNTModemReader reader;
    reader.mf_Start(
        line.port.mfi_Handle(), [](int) { return -1; },
        [&connected](QByteArray answer) {
            if (answer.startsWith("CONNECT"))
                connected = true;
        },
        [&lost] { lost = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!connected && !lost && line.pending() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    reader.mf_Stop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    static Line line;
    size = std::min<std::size_t>(size, 3000); // what the line holds at once
    SteppingClock clock;
    line.answer(data, size);
    for (int n = 0; n < 4096 && !line.port.mfC_ReadResult(clock, 5, "AT").isEmpty(); ++n) {
    }
    line.answer(data, size);
    (void)line.port.mfb_Command(clock, "ATZ", 5);
    line.answer(data, size);
    listenForTheCall(line);
    return 0;
}

/*
 * Plays a dial-up modem on the master end of a pseudo-terminal, driven by one background thread.
 * The thread gathers bytes into a command up to the carriage return, logs it and sends the answer
 * the test has set. A "CONNECT" answer raises the carrier; once a bridge device is open too, the
 * thread stops reading commands and copies raw data both ways. The test side changes answers,
 * chatter and the bridge path under m_lock, and the thread takes copies before it writes.
 */
#include "fakemodem.h"

#include "../linkbox/rawpty.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

FakeModem::FakeModem()
{
    m_master = OpenRawPty(m_slavePath, O_NONBLOCK);
    // Started last: run() needs the open master end and the members that are declared after
    // m_thread.
    m_thread = std::thread([this] { run(); });
}

FakeModem::~FakeModem()
{
    m_stop = true;
    // The thread must be gone before the descriptors it polls are closed.
    m_thread.join();
    if (m_bridge >= 0)
        ::close(m_bridge);
    ::close(m_master);
}

void FakeModem::setDialAnswer(const QByteArray& answer)
{
    std::lock_guard lock(m_lock);
    m_dialAnswer = answer;
}

void FakeModem::setCommandAnswer(const QByteArray& answer)
{
    std::lock_guard lock(m_lock);
    m_commandAnswer = answer;
}

void FakeModem::setBridge(const QString& devicePath)
{
    std::lock_guard lock(m_lock);
    m_bridgePath = devicePath;
}

void FakeModem::setChatter(const QByteArray& chatter)
{
    std::lock_guard lock(m_lock);
    m_chatter = chatter;
}

std::vector<QByteArray> FakeModem::commands() const
{
    std::lock_guard lock(m_lock);
    return m_commands;
}

void FakeModem::send(const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size() && !m_stop) {
        const ssize_t n = ::write(m_master, bytes.constData() + sent, size_t(bytes.size() - sent));
        // The master end does not block, so a full buffer makes write() fail; the rest is tried
        // again after 1 ms until it is out or the modem stops.
        if (n > 0)
            sent += n;
        else
            ::usleep(1000);
    }
}

void FakeModem::run()
{
    while (!m_stop) {
        QByteArray pending, chatter;
        {
            std::lock_guard lock(m_lock);
            // Swapping takes a pending answer exactly once; chatter is copied and goes out again
            // on the next round.
            pending.swap(m_pendingAnswer);
            chatter = m_chatter;
        }
        if (!chatter.isEmpty()) { // one try: a line nobody reads must not stall the modem
            [[maybe_unused]] const ssize_t n = ::write(m_master, chatter.constData(), size_t(chatter.size()));
        }
        if (!pending.isEmpty())
            sendDialAnswer(pending);
        if (m_carrier && m_bridge >= 0) {
            relay();
            continue;
        }
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        // poll() returns at once while the other end is closed, so the pause keeps the loop from
        // spinning.
        if (p.revents & POLLHUP) { // nobody holds the line's other end
            ::usleep(5000);
            continue;
        }
        char buffer[256];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\r') {
                handleCommand(m_input.trimmed());
                m_input.clear();
            } else if (buffer[i] != '\n') {
                m_input.append(buffer[i]);
            }
        }
    }
}

void FakeModem::handleCommand(const QByteArray& command)
{
    QByteArray dialAnswer, commandAnswer;
    {
        std::lock_guard lock(m_lock);
        // Logged before the silence check, so a test also sees commands that got no answer; a bare
        // carriage return logs an empty one.
        m_commands.push_back(command);
        dialAnswer = m_dialAnswer;
        commandAnswer = m_commandAnswer;
    }
    if (m_silent || command.isEmpty())
        return;
    if (!command.startsWith("ATD")) {
        send("\r\n" + commandAnswer + "\r\n");
        return;
    }
    if (!dialAnswer.isEmpty())
        sendDialAnswer(dialAnswer);
}

void FakeModem::answerDial(const QByteArray& answer)
{
    std::lock_guard lock(m_lock);
    // Left for run() to send, so the thread stays the sole writer of the line; a second call
    // before that replaces the first.
    m_pendingAnswer = answer;
}

void FakeModem::sendDialAnswer(const QByteArray& answer)
{
    if (answer.startsWith("CONNECT")) {
        QString bridgePath;
        {
            std::lock_guard lock(m_lock);
            bridgePath = m_bridgePath;
        }
        if (!bridgePath.isEmpty())
            m_bridge = ::open(QFile::encodeName(bridgePath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // The carrier goes up before "CONNECT" is sent, so a dialer that reads the answer finds it
        // raised.
        m_carrier = 1;
    }
    send("\r\n" + answer + "\r\n");
}

// Data both ways until the carrier drops or the dialer closes its end.
void FakeModem::relay()
{
    pollfd p[2] = {{m_master, POLLIN, 0}, {m_bridge, POLLIN, 0}};
    if (::poll(p, 2, 20) <= 0)
        return;
    char buffer[512];
    if (p[0].revents & POLLHUP) {
        // Clearing the carrier and the bridge returns run() to command mode for the next dial.
        m_carrier = 0;
        ::close(m_bridge);
        m_bridge = -1;
        return;
    }
    if (p[0].revents & POLLIN) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0)
            for (ssize_t sent = 0; sent < n;) {
                const ssize_t w = ::write(m_bridge, buffer + sent, size_t(n - sent));
                if (w > 0)
                    sent += w;
                else
                    ::usleep(1000);
            }
    }
    if (p[1].revents & POLLIN) {
        const ssize_t n = ::read(m_bridge, buffer, sizeof buffer);
        if (n > 0)
            send(QByteArray(buffer, int(n)));
    }
}

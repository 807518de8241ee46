/*
 * Plays the controller on the master end of a pseudo-terminal. Bytes come in through
 * readAndAnswer, handleBytes cuts them into frames, handleFrame logs them, and answer runs
 * execute, bends the result to the fault drawn and hands it to send. This path runs in the
 * controller's own thread (run) or in the link's thread (lineTraffic), and m_lineLock lets in one
 * at a time. m_lock guards devices, memory, faults and logs, m_clockLock the line clock,
 * m_holdLock a held answer. Where locks nest, m_lineLock is the outer one.
 */
#include "fakecontroller.h"
#include "rawpty.h"

#include "linkbox/linkencoder.h"
#include "sim/ticksource.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::uint16_t sum16(const QByteArray& bytes)
{
    // The cast to an unsigned byte keeps values from 0x80 up from counting as negative, and the
    // sum wraps at 65536. For example, FF 02 gives 0x0101.
    std::uint16_t sum = 0;
    for (char c : bytes)
        sum = std::uint16_t(sum + std::uint8_t(c));
    return sum;
}

QByteArray dataBody(const QByteArray& data)
{
    // The layout is 0x02, length, data, 0x03, then the sum of the data alone, low byte first: 32
    // 41 becomes 02 02 32 41 03 73 00. The length is one byte, so the data may not exceed 255
    // bytes.
    QByteArray body;
    body.append(char(0x02));
    body.append(char(data.size()));
    body.append(data);
    body.append(char(0x03));
    const std::uint16_t sum = sum16(data);
    body.append(char(sum & 0xFF));
    body.append(char(sum >> 8));
    return body;
}

// A frame whose bytes stop for this long is broken: the controller waits
// for the next STX.
constexpr std::int64_t kFrameGapMs = 30;

// Words are the R devices and the block parameters (codes below 0x40);
// everything else is one byte on the line.
bool isWord(int code) { return code == 0x60 || code == 0x61 || code < 0x40; }

} // namespace

FakeController::FakeController()
    : m_memory(1 << 16, 0)
    , m_lcd(48, 'A')
    , m_lineClock(kal::sim::SteadyMilliseconds())
    , m_lastSteady(m_lineClock)
{
    m_master = OpenRawPty(m_slavePath);
    m_thread = std::thread([this] { run(); });
}

FakeController::~FakeController()
{
    // The stop flag goes first, then the release wakes a thread that waits on a held answer, so
    // that it sees the flag. The descriptor is closed only after the join, since the thread uses
    // it until then.
    m_stop = true;
    releaseAnswers();
    m_thread.join();
    ::close(m_master);
}

void FakeController::holdAnswers()
{
    std::lock_guard hold(m_holdLock);
    m_hold = true;
}

void FakeController::releaseAnswers()
{
    {
        std::lock_guard hold(m_holdLock);
        m_hold = false;
    }
    m_holdChanged.notify_all();
}

bool FakeController::waitForHeldAnswer() const
{
    std::unique_lock hold(m_holdLock);
    return m_holdChanged.wait_for(hold, std::chrono::seconds(10), [this] { return m_holding; });
}

void FakeController::queueFault(Fault fault, int times)
{
    std::lock_guard lock(m_lock);
    for (int i = 0; i < times; ++i)
        m_faults.push_back(fault);
}

void FakeController::failFramesWhere(std::function<bool(const QByteArray& payload)> match, Fault fault)
{
    std::lock_guard lock(m_lock);
    // The predicate is later called in answer with m_lock held, so it must not call back into
    // methods that take this lock, such as frames or device.
    m_frameMatch = std::move(match);
    m_frameFault = fault;
}

void FakeController::clearFrameFaults()
{
    std::lock_guard lock(m_lock);
    m_frameMatch = nullptr;
}

void FakeController::setByteErrorRate(double rate, unsigned seed)
{
    std::lock_guard lock(m_lock);
    m_errorRate = rate;
    m_random.seed(seed);
}

void FakeController::setDevice(int code, int number, int value)
{
    std::lock_guard lock(m_lock);
    m_devices[{code, number}] = value;
}

int FakeController::device(int code, int number) const
{
    std::lock_guard lock(m_lock);
    const auto found = m_devices.find({code, number});
    return found == m_devices.end() ? 0 : found->second;
}

void FakeController::setLcd(const QByteArray& text)
{
    std::lock_guard lock(m_lock);
    m_lcd = text;
}

void FakeController::setMemory(int address, const QByteArray& bytes)
{
    std::lock_guard lock(m_lock);
    for (int i = 0; i < bytes.size(); ++i)
        m_memory[size_t((address + i) & 0xFFFF)] = std::uint8_t(bytes[i]);
}

QByteArray FakeController::memory(int address, int count) const
{
    std::lock_guard lock(m_lock);
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(m_memory[size_t((address + i) & 0xFFFF)]));
    return bytes;
}

// The type indexes the table unchecked, so it must be 0 to 9. The five columns go to R1, R3, R5,
// R28 and R29: type 4 sets them to 3, 8, 6, 4 and 0.
void FakeController::setType(int type)
{
    static const int words[10][5] = {{1, 4, 2, 0, 0},  {1, 6, 4, 0, 0},  {1, 12, 8, 0, 0}, {3, 8, 6, 0, 0},
                                     {3, 8, 6, 4, 0},  {3, 8, 6, 0, 4},  {3, 15, 9, 0, 0}, {3, 15, 9, 4, 0},
                                     {3, 15, 9, 0, 4}, {3, 6, 4, 0, 0}};
    const int numbers[5] = {1, 3, 5, 28, 29};
    for (int i = 0; i < 5; ++i)
        setWord(numbers[i], words[type][i]);
}

void FakeController::setStoppedFirstSeries()
{
    setWord(1, 2);
    setWord(2, 0x0087);
    setWord(3, 4); // type 0
    setWord(5, 2);
    setWord(8, 0);
    setMemory(kal::link::HEADER_PASSWORD, QByteArray("\xFF\xFF", 2));
}

void FakeController::setMonitorBytes(int code, int number, const QByteArray& bytes)
{
    std::lock_guard lock(m_lock);
    m_monitorBytes[{code, number}] = bytes;
}

std::vector<QByteArray> FakeController::frames() const
{
    std::lock_guard lock(m_lock);
    return m_frames;
}

int FakeController::repeatCount() const
{
    std::lock_guard lock(m_lock);
    return m_repeats;
}

int FakeController::lineFrameCount() const
{
    std::lock_guard lock(m_lock);
    return m_lineFrames;
}

void FakeController::clearLog()
{
    std::lock_guard lock(m_lock);
    // The last payload is kept, so a lone "?" after this still repeats the frame before it.
    // m_lineIn and m_lineOut stay too, because they are compared with the link's own running
    // counts.
    m_frames.clear();
    m_bytesReceived = 0;
    m_bytesSent = 0;
    m_repeats = 0;
    m_lineFrames = 0;
}

bool FakeController::waitForFrames(int count) const
{
    std::unique_lock lock(m_lock);
    return m_answered.wait_for(lock, std::chrono::seconds(10), [&] { return m_lineFrames >= count; });
}

std::uint64_t FakeController::lineClock()
{
    std::lock_guard lock(m_clockLock);
    const std::uint64_t steady = kal::sim::SteadyMilliseconds();
    int unread = 0;
    if (::ioctl(m_master, FIONREAD, &unread) != 0)
        unread = 0;
    // Elapsed time is added only when no byte from the link is unread, on its way or in work.
    // m_lastSteady moves on either way, so busy time is dropped for good: with readings at 100 and
    // 130 and a request in hand at the second, those 30 ms never reach the clock.
    if (unread == 0 && m_lineIn.load() >= m_linkWritten.load() && !m_working.load())
        m_lineClock += steady - m_lastSteady;
    m_lastSteady = steady;
    return m_lineClock;
}

bool FakeController::quiet() const
{
    // Stricter than the test in lineClock: the link must also have read everything sent to it, and
    // a failed ioctl counts as not quiet. m_lineIn may run ahead of m_linkWritten, since the link
    // reports a write after making it, hence >=.
    int unread = 0;
    return !m_working.load() && m_lineIn.load() >= m_linkWritten.load() && m_linkRead.load() >= m_lineOut.load() &&
           ::ioctl(m_master, FIONREAD, &unread) == 0 && unread == 0;
}

bool FakeController::passOverBrokenFrame(std::int64_t ms)
{
    std::lock_guard line(m_lineLock);
    if (!m_partFrame.load() || !quiet())
        return false;
    std::lock_guard clock(m_clockLock);
    m_lineClock += std::uint64_t(ms);
    // With waits of 10 ms after the last byte, the third one brings the gap to 30 and drops the
    // partial frame.
    if (m_lineClock - m_lastByteClock >= std::uint64_t(kFrameGapMs)) {
        m_input.clear(); // a broken frame: wait for the next STX
        m_partFrame = false;
    }
    return true;
}

void FakeController::waitOnLine(int fd, std::int64_t ms)
{
    {
        std::lock_guard lock(m_linkWaitLock);
        // Set even for a wait of 0 ms: it tells run that the link has the line open, which ends
        // the pause after a hang-up.
        m_linkWaits = true;
    }
    m_linkWaited.notify_one();
    if (ms <= 0)
        return;
    if (quiet() && !m_partFrame.load()) {
        std::lock_guard lock(m_clockLock);
        m_lineClock += std::uint64_t(ms);
        return;
    }
    if (passOverBrokenFrame(ms))
        return;
    if (fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, int(ms));
    }
}

void FakeController::lineTraffic(kal::link::LinkTraffic what, int count)
{
    using kal::link::LinkTraffic;
    m_counted = true;
    if (what == LinkTraffic::Read) {
        m_linkRead += std::uint64_t(count);
        return;
    }
    std::lock_guard line(m_lineLock);
    if (what == LinkTraffic::Purged) {
        // The link's end is emptied both ways; what already reached this
        // end stays to be read.
        int unread = 0;
        if (::ioctl(m_master, FIONREAD, &unread) != 0)
            unread = 0;
        // Bytes purged before they got here will never arrive, so they are taken out of the
        // written count. Unread answers are gone as well, so the read count is raised to all that
        // was sent. Left alone, either count could keep quiet() false.
        m_linkWritten = m_lineIn.load() + std::uint64_t(unread);
        m_linkRead = m_lineOut.load();
        return;
    }
    m_linkWritten += std::uint64_t(count);
    // The bytes reach this end of the pseudo-terminal a moment after the
    // write (the controller's thread may have read them first); a held
    // answer, or bytes that are slow to come, are left to that thread.
    while (m_lineIn.load() < m_linkWritten.load() && !replyHeld()) {
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0 || !(p.revents & POLLIN) || !readAndAnswer())
            return;
    }
}

bool FakeController::noisy() const
{
    std::lock_guard lock(m_lock);
    return m_errorRate > 0;
}

QByteArray FakeController::damage(const QByteArray& bytes)
{
    std::lock_guard lock(m_lock);
    if (m_errorRate <= 0)
        return bytes;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    QByteArray out;
    for (char c : bytes) {
        // Of the bytes hit, about half are dropped and half get one bit flipped, so a rate of 0.02
        // loses about 1 in 100 and changes about 1 in 100.
        if (chance(m_random) < m_errorRate) {
            if (chance(m_random) < 0.5)
                continue; // dropped
            c = char(c ^ (1 << (m_random() % 8)));
        }
        out.append(c);
    }
    return out;
}

void FakeController::send(QByteArray bytes)
{
    bytes = damage(bytes);
    m_bytesSent += bytes.size();
    // Counted before the write, so the link never reads a byte not yet sent.
    m_lineOut += std::uint64_t(bytes.size());
    int done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) {
            // Takes back what was counted but not written: of 10 bytes with 4 written, 4 stay
            // counted. Otherwise quiet() would stay false, waiting for the link to read bytes that
            // never left.
            m_lineOut -= std::uint64_t(bytes.size() - done);
            return;
        }
        done += int(n);
    }
}

void FakeController::run()
{
    while (!m_stop) {
        if (sendHeldReply())
            continue;
        // A link that reports its traffic has its frames answered in its own
        // thread: this one only looks for what was left over.
        pollfd pfd{m_master, short(m_counted.load() ? 0 : POLLIN), 0};
        const int ready = ::poll(&pfd, 1, 10);
        std::unique_lock line(m_lineLock);
        if (readAndAnswer()) {
            continue;
        } else if (!m_input.isEmpty() &&
                   std::chrono::steady_clock::now() - m_lastByte > std::chrono::milliseconds(kFrameGapMs)) {
            m_input.clear(); // a broken frame: wait for the next STX
            m_partFrame = false;
        } else if (ready > 0 && (pfd.revents & POLLHUP)) {
            // Nobody has the line open: what was sent is lost with it.
            pollfd again{m_master, POLLIN, 0};
            // The first poll was made before the lock was taken and may be out of date, so the
            // hang-up is confirmed. Answers still unread are lost by then, and counting them as
            // read lets the line become quiet again.
            if (::poll(&again, 1, 0) > 0 && (again.revents & POLLHUP) && !(again.revents & POLLIN))
                m_linkRead = m_lineOut.load();
            line.unlock();
            // The hang-up is reported at once on every poll: wait as a poll
            // would, instead of spinning, but no longer than until the link
            // waits on the line it opened.
            std::unique_lock lock(m_linkWaitLock);
            m_linkWaited.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_linkWaits; });
            m_linkWaits = false;
        }
    }
}

bool FakeController::readAndAnswer()
{
    int unread = 0;
    // While an answer is held, new bytes stay unread in the pseudo-terminal; sendHeldReply
    // collects them afterwards.
    if (replyHeld() || ::ioctl(m_master, FIONREAD, &unread) != 0 || unread <= 0)
        return false;
    // Set before the read, so the bytes are in hand from the line to the
    // answer without a gap.
    m_working = true;
    char buffer[512];
    const ssize_t n = ::read(m_master, buffer, size_t(std::min<int>(unread, int(sizeof buffer))));
    if (n <= 0) {
        m_working = false;
        return false;
    }
    m_lastByte = std::chrono::steady_clock::now();
    // m_working is already set, so this call adds no time and yields the clock as it stood at its
    // last reading.
    m_lastByteClock = lineClock();
    m_bytesReceived += n;
    // Counted before the damage, because m_linkWritten knows nothing of bytes dropped on this
    // side.
    m_lineIn += std::uint64_t(n);
    QByteArray bytes = damage(QByteArray(buffer, int(n)));
    bool repeat = false;
    if (m_input.isEmpty() && bytes == QByteArray(1, '?')) {
        // A lone "?" is a repeat request, a "?" followed by more bytes is
        // line noise. Only noise makes a "?" out of a frame's bytes: a clean
        // line answers at once, a noisy one looks whether more is coming.
        pollfd more{m_master, POLLIN, 0};
        repeat = !noisy() ||
                 (m_counted ? m_lineIn.load() >= m_linkWritten.load() : ::poll(&more, 1, 20) == 0);
    }
    if (repeat) {
        QByteArray last;
        {
            std::lock_guard lock(m_lock);
            last = m_lastPayload;
            ++m_repeats;
        }
        if (!last.isEmpty())
            answer(last, true);
    } else {
        handleBytes(bytes);
        m_partFrame = !m_input.isEmpty();
    }
    // Stays set while an answer is held, which keeps the line clock standing until the answer has
    // been sent.
    m_working = replyHeld();
    return true;
}

bool FakeController::replyHeld() const
{
    std::lock_guard hold(m_holdLock);
    return m_holding;
}

bool FakeController::sendHeldReply()
{
    QByteArray reply;
    {
        std::unique_lock hold(m_holdLock);
        if (!m_holding)
            return false;
        m_holdChanged.wait_for(hold, std::chrono::seconds(10), [this] { return !m_hold || m_stop.load(); });
        m_holding = false;
        reply = std::exchange(m_heldReply, QByteArray());
    }
    // m_holdLock was let go before this lock is taken: answer takes it with m_lineLock held, and
    // the opposite order could deadlock.
    std::lock_guard line(m_lineLock);
    if (!reply.isEmpty())
        send(reply);
    m_answered.notify_all();
    // Then the frames that came while the answer was held, in order.
    handleBytes(QByteArray());
    m_partFrame = !m_input.isEmpty();
    m_working = replyHeld();
    // Collects the bytes that readAndAnswer refused to read during the hold, until the line is
    // empty or another answer is held.
    while (readAndAnswer()) {
    }
    return true;
}

void FakeController::handleBytes(const QByteArray& bytes)
{
    m_input.append(bytes);
    // Frames after a held answer wait for it, as they would on the line.
    while (!replyHeld()) {
        const qsizetype start = m_input.indexOf(char(0x02));
        if (start < 0) {
            m_input.clear();
            return;
        }
        m_input.remove(0, start);
        if (m_input.size() < 2)
            return;
        const int n = std::uint8_t(m_input[1]);
        // A frame is n data bytes plus 5: 0x02, length, 0x03 and two bytes of sum. With n = 5 it
        // is 10 bytes long, with 0x03 at index 7 and the sum at 8 and 9. An incomplete frame stays
        // in m_input for the next bytes.
        if (m_input.size() < n + 5)
            return;
        const QByteArray frame = m_input.left(n + 5);
        // The whole frame leaves the buffer before it is checked, so after a refusal the search
        // goes on behind it, not inside it.
        m_input.remove(0, n + 5);
        const QByteArray payload = frame.mid(2, n);
        const std::uint16_t sum = std::uint16_t(std::uint8_t(frame[n + 3]) | (std::uint8_t(frame[n + 4]) << 8));
        {
            std::lock_guard lock(m_lock);
            ++m_lineFrames;
        }
        m_answered.notify_all();
        if (n == 0 || frame[n + 2] != char(0x03) || sum != sum16(payload)) {
            send(QByteArray(1, char(0x15))); // refuse a damaged frame
            m_answered.notify_all();
            continue;
        }
        handleFrame(payload);
    }
}

void FakeController::handleFrame(const QByteArray& payload)
{
    {
        std::lock_guard lock(m_lock);
        m_frames.push_back(payload);
        m_lastPayload = payload;
    }
    answer(payload, false);
}

void FakeController::answer(const QByteArray& payload, bool repeated)
{
    std::optional<Fault> fault;
    {
        std::lock_guard lock(m_lock);
        if (m_frameMatch && m_frameMatch(payload))
            fault = m_frameFault;
        else if (!m_faults.empty()) {
            fault = m_faults.front();
            m_faults.pop_front();
        }
    }
    bool data = false;
    // The request is carried out whatever the fault, so a dropped or refused write has still
    // changed memory or devices, and a repeat carries it out a second time.
    QByteArray body = execute(payload, data);
    QByteArray reply;
    switch (fault.value_or(Fault::Held)) {
    case Fault::Drop:
        break;
    case Fault::NakAck:
        reply = QByteArray(1, char(0x15));
        break;
    case Fault::NakBody:
        reply = QByteArray("!\x15", 2);
        break;
    case Fault::CorruptReply:
        // In a data body, index 3 is the second data byte, behind 0x02, the length and the first;
        // the sum is left as it was. An acknowledge body has a single byte, which is replaced.
        if (body.size() > 3)
            body[3] = char(body[3] ^ 0x01);
        else
            body[0] = char(0x07);
        reply = "!" + body;
        break;
    case Fault::BreakReply:
        reply = "!" + body.left(3);
        break;
    case Fault::LongReply:
    case Fault::ShortReply:
        // dataBody writes a new length and sum, so the reply is well formed and only its size is
        // wrong. An acknowledge has no data and goes out unchanged.
        if (data) {
            QByteArray inner = body.mid(2, std::uint8_t(body[1]));
            if (fault == Fault::LongReply)
                inner.append(char(0x55));
            else
                inner.chop(1);
            body = dataBody(inner);
        }
        reply = "!" + body;
        break;
    case Fault::Held:
        reply = "!" + body;
        break;
    }
    {
        std::lock_guard lock(m_lock);
        if (!repeated)
            ++m_answers;
    }
    if (fault == Fault::Held) {
        // The controller's thread sends it once released, never the link's.
        std::lock_guard hold(m_holdLock);
        // Without holdAnswers in force, the Held fault gives an ordinary answer.
        if (m_hold) {
            m_holding = true;
            m_heldReply = reply;
            m_holdChanged.notify_all();
            return;
        }
    }
    if (!reply.isEmpty())
        send(reply);
    m_answered.notify_all();
}

QByteArray FakeController::execute(const QByteArray& p, bool& data)
{
    // Bytes past the end of the payload read as 0, so a short request never indexes outside it.
    auto byte = [&](int i) { return i < p.size() ? int(std::uint8_t(p[i])) : 0; };
    const QByteArray ack(1, char(0x06));
    std::lock_guard lock(m_lock);
    data = false;
    switch (byte(0)) {
    case 0x00: { // raw memory read
        const int address = byte(1) | byte(2) << 8 | byte(3) << 16;
        const int count = byte(4);
        QByteArray d = p.left(5);
        for (int i = 0; i < count; ++i)
            d.append(char(m_memory[size_t((address + i) & 0xFFFF)]));
        data = true;
        return dataBody(d);
    }
    case 0x01: {
        const int address = byte(1) | byte(2) << 8 | byte(3) << 16;
        for (int i = 0; i < byte(4); ++i)
            m_memory[size_t((address + i) & 0xFFFF)] = std::uint8_t(byte(5 + i));
        return ack;
    }
    case 0x11:
        if (byte(1) == 1)
            std::fill(m_memory.begin(), m_memory.end(), 0);
        return ack;
    case 0x14:
        m_devices[{0x60, 8}] = byte(1) ? 2 : 0;
        return ack;
    case 0x15:
        for (int i = 0; i < 6; ++i)
            m_devices[{0x60, 11 + i}] = byte(1 + i);
        return ack;
    case 0x02: case 0x10: case 0x12: case 0x16: case 0x17: case 0x22:
        return ack;
    case 0x13: { // sum check of the program written since the last one
        const int top = std::max(m_programTop, m_devices[{0x60, 19}]);
        if (top == 0)
            return ack;
        std::uint16_t sum = 0;
        // Bytes 0 and 1 hold the expected sum, low byte first, so adding starts at 2. A new
        // program written as 100 bytes at 0 and 50 at 100 gives top = 150 and a sum over bytes 2
        // to 149; R19 then keeps 150 for a check without new writes.
        for (int i = 2; i < top; ++i)
            sum = std::uint16_t(sum + m_memory[size_t(i)]);
        const bool good = sum == std::uint16_t(m_memory[0] | (m_memory[1] << 8));
        m_devices[{0x60, 19}] = top;
        m_programTop = 0;
        return good ? ack : QByteArray(1, char(0x15));
    }
    case 0x21: { // program memory write
        const int address = byte(1) | byte(2) << 8;
        if (address == 0 && byte(3) > 2) { // a new program replaces the stored one
            std::fill(m_memory.begin(), m_memory.begin() + 0x4000, 0);
            m_devices[{0x60, 19}] = 0;
        }
        for (int i = 0; i < byte(3); ++i)
            m_memory[size_t((address + i) & 0xFFFF)] = std::uint8_t(byte(4 + i));
        m_programTop = std::max(m_programTop, address + byte(3));
        return ack;
    }
    case 0x20: {
        const int address = byte(1) | byte(2) << 8;
        QByteArray d = p.left(4);
        for (int i = 0; i < byte(3); ++i)
            d.append(char(m_memory[size_t((address + i) & 0xFFFF)]));
        data = true;
        return dataBody(d);
    }
    case 0x30: {
        QByteArray d = p.left(2);
        // Each reference is three bytes, the code and then the number with its low byte first. 30
        // 01 60 14 00 with R20 = 120 is answered with the data 30 01 78 00.
        for (int i = 0; i < byte(1); ++i) {
            const int code = byte(2 + 3 * i);
            const int number = byte(3 + 3 * i) | byte(4 + 3 * i) << 8;
            if (code <= 0x02) { // a block's or clock's monitor bytes
                const auto bytes = m_monitorBytes.find({code, number});
                if (bytes != m_monitorBytes.end())
                    d.append(bytes->second);
                continue;
            }
            const auto found = m_devices.find({code, number});
            const int value = found == m_devices.end() ? 0 : found->second;
            d.append(char(value & 0xFF));
            if (isWord(code))
                d.append(char((value >> 8) & 0xFF));
        }
        data = true;
        return dataBody(d);
    }
    case 0x31: {
        int at = 2;
        for (int i = 0; i < byte(1); ++i) {
            const int code = byte(at);
            const int number = byte(at + 1) | byte(at + 2) << 8;
            at += 3;
            int value = byte(at++);
            // Words are kept signed: FF FF is stored as -1, and a later read sends FF FF again.
            if (isWord(code))
                value = std::int16_t(value | byte(at++) << 8);
            m_devices[{code, number}] = value;
        }
        return ack;
    }
    case 0x32:
        data = true;
        return dataBody(QByteArray(1, char(0x32)) + m_lcd);
    default:
        return QByteArray(1, char(0x15));
    }
}

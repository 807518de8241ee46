#pragma once
// A controller on the far side of a pseudo-terminal. It answers request
// frames with the acknowledge byte and the reply bodies of the protocol,
// keeps program memory, word devices (R) and bit devices (M, I, O ...), and
// can be told to drop, hold, corrupt, break off or refuse its answers. A lone
// "?" runs its last frame again. Its line clock gives the link's time limits
// a clock that stands still while the controller has a request in hand, so a
// controller thread starved on a loaded machine never looks like silence.
// Told of the link's traffic, it answers a frame in the link's own thread
// the moment it is written, and knows every byte still on its way.
#include "linkbox/seriallink.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

class FakeController {
public:
    enum class Fault {
        Drop,         // no answer at all
        NakAck,       // 0x15 in place of "!"
        NakBody,      // "!" then 0x15 as the body
        CorruptReply, // one data byte of the body changed (sum no longer matches)
        BreakReply,   // "!" and the first bytes of the body, then silence
        LongReply,    // one data byte too many, with a matching sum
        ShortReply,   // one data byte too few, with a matching sum
        Held,         // answered once answers are released (see holdAnswers)
    };

    FakeController();
    ~FakeController();

    QString devicePath() const { return m_slavePath; }

    // Faults for the next frames, in order; each is used up by one frame.
    void queueFault(Fault fault, int times = 1);
    // From now on every frame whose payload `match` accepts (and every
    // repeat of it) draws `fault` ahead of the queued faults, until
    // clearFrameFaults(): one chosen request fails for good while the frames
    // before and around it are answered.
    void failFramesWhere(std::function<bool(const QByteArray& payload)> match, Fault fault = Fault::NakAck);
    void clearFrameFaults();
    // While held, a frame that draws the Held fault is answered only once
    // released (or after 10 s), so a test can act while a transaction is
    // surely still open.
    void holdAnswers();
    void releaseAnswers();
    // Waits until a frame that drew the Held fault is being held (or 10 s
    // passed). The fault goes to the next frame answered, which may be one
    // already on the line when the fault was queued: a test whose link talks
    // on its own thread waits for this, not for a count of frames.
    bool waitForHeldAnswer() const;
    // Each byte on the line, both ways, is corrupted or dropped with this chance.
    void setByteErrorRate(double rate, unsigned seed = 1);

    // Devices by reference code and number (0x60 R words, 0x40 M, 0x41 I, 0x42 O ...).
    void setWord(int number, int value) { setDevice(0x60, number, value); }
    int word(int number) const { return device(0x60, number); }
    void setDevice(int code, int number, int value);
    int device(int code, int number) const;
    void setLcd(const QByteArray& text);
    void setMemory(int address, const QByteArray& bytes);
    QByteArray memory(int address, int count) const;
    // The words by which the controller tells its type (0..9).
    void setType(int type);
    // A stopped controller of the first series without a password.
    void setStoppedFirstSeries();
    // Reply bytes of one monitored block or clock reference (codes 0x00,
    // 0x01, 0x02 of a read); unset references answer with zero bytes.
    void setMonitorBytes(int code, int number, const QByteArray& bytes);

    // Payloads of the valid frames received, in order; repeats counted apart.
    std::vector<QByteArray> frames() const;
    int repeatCount() const;
    int lineFrameCount() const; // every frame seen, valid or not
    // Bytes on the line since the last clearLog: received from the link, sent to it.
    long bytesReceived() const { return m_bytesReceived.load(); }
    long bytesSent() const { return m_bytesSent.load(); }
    void clearLog();
    // Waits until `count` frames have been seen on the line (or 10 s passed).
    bool waitForFrames(int count) const;

    // Milliseconds of the steady clock, left out while the controller has
    // bytes from the link it has not read or a request it has not answered
    // (also a held one): a time limit of the link runs only while the
    // controller is silent with nothing in hand. Counted between two reads.
    std::uint64_t lineClock();
    // The link's wait on the line clock (`fd` the link's end of the line, or
    // -1 for a pause). While the controller is silent with nothing in hand,
    // no byte on its way to it and nothing sent that the link has not read,
    // no byte can come before the link sends one: the time passes on the
    // line clock at once, and so does the controller's wait for the rest of
    // a broken frame. Otherwise the link waits in real time. A controller
    // that found the line closed looks at it again at once. Needs the link's
    // traffic (lineTraffic) beside it.
    void waitOnLine(int fd, std::int64_t ms);
    // The link's report of its traffic: bytes it wrote are answered at once,
    // in its own thread, unless an answer is held.
    void lineTraffic(kal::link::LinkTraffic what, int count);

private:
    // Nothing in hand and no byte on its way, either way.
    bool quiet() const;
    // The link's wait while a broken frame is in hand: it passes on the line
    // clock, which ends the frame once its gap is long enough.
    bool passOverBrokenFrame(std::int64_t ms);
    void run();
    // Reads what the line holds and answers it; under m_lineLock.
    bool readAndAnswer();
    bool sendHeldReply();
    bool replyHeld() const;
    void handleBytes(const QByteArray& bytes);
    void handleFrame(const QByteArray& payload);
    void answer(const QByteArray& payload, bool repeated);
    QByteArray execute(const QByteArray& payload, bool& dataBody);
    void send(QByteArray bytes);
    bool noisy() const;
    QByteArray damage(const QByteArray& bytes);

    int m_master = -1;
    QString m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_bytesReceived{0};
    std::atomic<long> m_bytesSent{0};

    mutable std::mutex m_lock;
    mutable std::condition_variable m_answered;
    std::map<std::pair<int, int>, int> m_devices;
    std::vector<std::uint8_t> m_memory;
    int m_programTop = 0; // end of the program written since the last sum check
    std::map<std::pair<int, int>, QByteArray> m_monitorBytes;
    QByteArray m_lcd;
    std::deque<Fault> m_faults;
    std::function<bool(const QByteArray&)> m_frameMatch;
    Fault m_frameFault = Fault::NakAck;
    // The controller's end of the line: reading it and answering, by its
    // own thread or in the link's, one at a time.
    std::mutex m_lineLock;
    std::chrono::steady_clock::time_point m_lastByte;
    std::uint64_t m_lastByteClock = 0; // on the line clock
    std::atomic<bool> m_working{false}; // bytes read and not yet answered
    std::atomic<bool> m_partFrame{false}; // the start of a frame, waiting for the rest
    // Byte counts of the line, from the start: the link's (as it reports
    // them) and the controller's own. Bytes written and not read are on their way.
    std::atomic<bool> m_counted{false}; // the link reports its traffic
    std::atomic<std::uint64_t> m_linkWritten{0};
    std::atomic<std::uint64_t> m_linkRead{0};
    std::atomic<std::uint64_t> m_lineIn{0};
    std::atomic<std::uint64_t> m_lineOut{0};
    std::mutex m_clockLock;
    std::uint64_t m_lineClock = 0;
    std::uint64_t m_lastSteady = 0;
    // The link has waited on the line since the controller last looked: it
    // has the line open, so a hang-up seen before is over.
    std::mutex m_linkWaitLock;
    std::condition_variable m_linkWaited;
    bool m_linkWaits = false;
    mutable std::mutex m_holdLock;
    mutable std::condition_variable m_holdChanged;
    bool m_hold = false;
    bool m_holding = false; // an answer waits for the release
    QByteArray m_heldReply; // sent by the controller's thread once released
    double m_errorRate = 0;
    std::mt19937 m_random;
    std::vector<QByteArray> m_frames;
    int m_repeats = 0;
    int m_lineFrames = 0;
    int m_answers = 0;
    QByteArray m_lastPayload;
    QByteArray m_input;
};

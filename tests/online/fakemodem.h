#pragma once
// A modem on the far side of a pseudo-terminal. It answers AT commands as
// the test tells it (OK to everything by default, the dial's answer set
// apart, or silence), keeps a carrier the test raises and drops, and after
// "CONNECT" relays the line to a device (the fake controller) until the
// dialer lets go of its end.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class FakeModem {
public:
    FakeModem();
    ~FakeModem();

    QString devicePath() const { return m_slavePath; }

    // The answer to "ATD..." ("CONNECT 9600", "BUSY", ...); empty: none.
    void setDialAnswer(const QByteArray& answer);
    // The answer to every other command ("OK" by default, "ERROR", ...).
    void setCommandAnswer(const QByteArray& answer);
    // Answers a dial left without an answer now.
    void answerDial(const QByteArray& answer);
    // No answer to any command.
    void setSilent(bool silent) { m_silent = silent; }
    // Sent again and again, about every 20 ms, for as long as it is set
    // (a modem repeating "RING", an instrument printing status lines).
    void setChatter(const QByteArray& chatter);
    // After "CONNECT" the line is relayed to this device.
    void setBridge(const QString& devicePath);
    int carrier() const { return m_carrier.load(); }
    void dropCarrier() { m_carrier = 0; }

    std::vector<QByteArray> commands() const;

private:
    void run();
    void handleCommand(const QByteArray& command);
    void sendDialAnswer(const QByteArray& answer);
    void relay();
    void send(const QByteArray& bytes);

    int m_master = -1;
    int m_bridge = -1;
    QString m_slavePath;
    QString m_bridgePath;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::atomic<int> m_carrier{0};
    mutable std::mutex m_lock;
    QByteArray m_dialAnswer = "CONNECT 9600";
    QByteArray m_commandAnswer = "OK";
    QByteArray m_pendingAnswer;
    QByteArray m_chatter;
    QByteArray m_input;
    std::vector<QByteArray> m_commands;
};

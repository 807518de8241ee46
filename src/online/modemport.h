#pragma once
// The modem's serial device while the dialer holds it: an exclusive open,
// the line at the dialling speed, AT commands out and result lines in, and
// the hang-up by dropping DTR.
#include <QByteArray>
#include <QString>

class CZNTLineClock;

class CZNTModemPort {
public:
    enum class OpenResult { Opened, Busy, Unavailable };

    CZNTModemPort() = default;
    ~CZNTModemPort() { mf_Close(); }
    CZNTModemPort(const CZNTModemPort&) = delete;
    CZNTModemPort& operator=(const CZNTModemPort&) = delete;

    // Busy: another process (or another open of ours) holds the device.
    OpenResult mfe_Open(const QString& devicePath, unsigned baud);
    void mf_Close();
    bool mfb_IsOpen() const { return mi_Fd >= 0; }
    int mfi_Handle() const { return mi_Fd; }

    // Sends a command line ("AT" gets its CR here).
    bool mfb_SendCommand(const QByteArray& command);
    // The next non-empty line the modem sends before `deadline` (the
    // clock's milliseconds), skipping the echo of `echo`; empty when none came.
    QByteArray mfC_ReadResult(CZNTLineClock& clock, qint64 deadline, const QByteArray& echo);
    // How a command was answered within its time: "OK"; "ERROR" or only
    // lines that are not a modem's result; or nothing at all.
    enum class Answer { Ok, Refused, Silent };
    Answer mfe_Command(CZNTLineClock& clock, const QByteArray& command, int ms);
    // "AT"-style command answered with "OK" within `ms`.
    bool mfb_Command(CZNTLineClock& clock, const QByteArray& command, int ms)
    {
        return mfe_Command(clock, command, ms) == Answer::Ok;
    }
    // DTR low (the line's speed set to 0), which makes a modem hang up.
    bool mfb_DropDtr();

private:
    int mi_Fd = -1;
};

// Carrier state of an open modem device: 1 up, 0 down, -1 unknown (a line
// without modem-status lines, such as a pseudo-terminal).
int ModemCarrierState(int fd);

#pragma once
// Time as the modem dialer sees it: the time now and bounded waits on the
// modem's device. The dialer's time-outs (answer to "AT", the dial, the
// hang-up pause) all go through it, so tests run them on a clock of their own.
#include <QtGlobal>

class CZNTLineClock {
public:
    virtual ~CZNTLineClock() = default;
    virtual qint64 mfi_NowMs() const = 0;
    // Waits at most `ms` for bytes to read on `fd`; TRUE when there are some.
    virtual bool mfb_WaitReadable(int fd, int ms) = 0;
    virtual void mf_Pause(int ms) = 0;

    // The steady system clock.
    static CZNTLineClock& mfr_System();
};

#pragma once
#include "online/lineclock.h"

#include <poll.h>

// Time passes only when the dialer waits and nothing arrives (a short real
// wait lets the fake modem answer first).
class TestLineClock : public CZNTLineClock {
public:
    qint64 now = 1000;
    qint64 mfi_NowMs() const override { return now; }
    bool mfb_WaitReadable(int fd, int ms) override
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 300) > 0)
            return true;
        now += ms;
        return false;
    }
    void mf_Pause(int ms) override { now += ms; }
};

#pragma once
// The serial link layer: link handles on serial ports, one I/O thread per open
// port, request queues, the frame exchange with acknowledge, repeat byte,
// time-outs and retries. Tables and locks are per process; the exclusive open
// of the device keeps other processes off a port that is in use.
#include "linkbox/linkframe.h"
#include "sim/ticksource.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace kal::link {

inline constexpr int LINK_SLOTS = 32;
inline constexpr int LINK_PORTS = 11; // COM1..COM10 and the modem port
inline constexpr int MODEM_PORT = 10;
inline constexpr int NO_LINE_HANDLE = -1;

// Time limits and pauses of the exchange, in milliseconds. The defaults are
// the protocol's; tests shorten them to keep fault runs quick and the
// pauses, which only give the other side time, out of every exchange.
struct LinkTimings {
    int ackTimeout = 2500;        // frame sent, no acknowledge byte
    int modemAckTimeout = 10000;  // the same through a handed-in modem line
    int bodyTimeout = 60000;      // acknowledged, but no reply byte
    int breakOffTimeout = 1000;   // a reply that stops after it began
    int sendTimeout = 4000;       // the frame does not leave the port
    int repeatWindow = 5000;      // a repeated frame within this goes out as "?"
    int purgeQuiet = 1000;        // quiet time after purging stale bytes
    int attemptPause = 100;       // pause between attempts
    int gap = 5;                  // pause after a completed exchange
    int startPause = 50;          // after a port's I/O thread started
    int requestPause = 10;        // after a request went to the I/O thread
    int endPause = 10;            // the I/O thread's last, before it ends
};
LinkTimings LinkDefaultTimings();
LinkTimings LinkCurrentTimings();
void LinkSetTimings(const LinkTimings& timings);

// How the exchange waits on its clock: at most `ms` for bytes to read on
// `fd`, or a pause of `ms` where `fd` is -1. It may return early; the
// exchange looks at its clock again after every wait.
using LinkWait = std::function<void(int fd, std::int64_t ms)>;

// What the exchange did on its line: `count` bytes written to it or read
// from it, or its buffers purged (count 0). A clock that lets time pass
// where nothing can come has to know which bytes are still on their way.
enum class LinkTraffic { Written, Read, Purged };
using LinkTrafficHook = std::function<void(LinkTraffic what, int count)>;

// The clock every time limit of the exchange is measured on: the steady
// clock, or the one a test injects (an empty source gives the steady clock
// back). The waits themselves are short slices, so a limit ends when the
// clock has passed it, however it got there. They are made in real time,
// or by `wait`, which a test's clock gives to let its own time pass where
// nothing can come; `traffic` is told of every byte the exchange moves.
// Set it while no port is open.
void LinkSetTickSource(kal::sim::TickSource source, LinkWait wait = {}, LinkTrafficHook traffic = {});

// Sets up the process's tables; LinkOpen does it on first use.
void LinkAttach();
// Closes every handle the process still holds.
void LinkDetach();

// Port index of a name: "com1".."com10" -> 0..9, "modem" -> 10 (any case); -1 else.
int LinkPortIndex(const QString& name);

// Opens a link handle on the named port. `lineHandle` is a file descriptor
// already open on the line (a connected modem), or NO_LINE_HANDLE to open the
// port's own device. Returns the handle 0..31, or an error code above 255.
int LinkOpen(const QString& name, int lineHandle, unsigned baud);

// Closes a link handle: 0, or 512, 513, 515.
int LinkClose(int slot);

// Sends one frame made of the pieces' payloads and receives their replies.
// Blocks until the result is ready: 0, a link error code, or -1 for a payload
// over 250 bytes (nothing is sent).
int LinkTransact(int slot, int pieceCount, const LinkPiece* pieces);

} // namespace kal::link

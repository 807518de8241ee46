#pragma once
// The millisecond clock the simulator and the serial link time themselves by.
// Injectable, so that tests drive timers and time limits without waiting.
#include <chrono>
#include <cstdint>
#include <functional>

namespace kal::sim {
// Milliseconds from an arbitrary origin.
using TickSource = std::function<std::uint64_t()>;

// The computer's steady clock: what runs when nothing else is injected.
inline std::uint64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace kal::sim

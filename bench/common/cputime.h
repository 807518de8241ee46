#pragma once
// What the benchmarks that time many runs one by one share: the processor
// time of the running thread, and a percentile of the times taken.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

// The processor time this thread has taken, in seconds: on a shared
// machine the time on the clock also counts the other programs' turns.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The value of the sorted `values` at `fraction` of the way up (the
// nearest rank).
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(fraction * double(values.size())));
    return values[std::clamp(rank, size_t(1), values.size()) - 1];
}

#pragma once
// The seeds a random drawing test runs: a few in the suite, or for a long
// run by hand KAL_DRAWING_SEEDS of them from KAL_DRAWING_FIRST_SEED (0), so
// that several processes can share a long run.
#include <QtGlobal>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace kal::testfakes {

struct DrawingSeedRange {
    int first = 0;
    int end = 0;
};

inline DrawingSeedRange DrawingSeeds(int inSuite)
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("KAL_DRAWING_SEEDS", &ok);
    const int first = std::max(0, qEnvironmentVariableIntValue("KAL_DRAWING_FIRST_SEED"));
    return {first, first + (ok && count > 0 ? count : inSuite)};
}

// The seeds of the suite's run and those that once found a fault, or the
// long run's range alone.
inline std::vector<int> DrawingSeedList(int inSuite, std::initializer_list<int> onceFailing)
{
    const DrawingSeedRange range = DrawingSeeds(inSuite);
    std::vector<int> seeds;
    for (int seed = range.first; seed < range.end; ++seed)
        seeds.push_back(seed);
    if (!qEnvironmentVariableIsSet("KAL_DRAWING_SEEDS"))
        seeds.insert(seeds.end(), onceFailing);
    return seeds;
}

} // namespace kal::testfakes

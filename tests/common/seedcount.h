#pragma once
// How many seeds a random drawing test runs: a few in the suite, or
// KAL_DRAWING_SEEDS for a long run by hand.
#include <QtGlobal>

namespace kal::testfakes {

inline int DrawingSeeds(int inSuite)
{
    bool ok = false;
    const int seeds = qEnvironmentVariableIntValue("KAL_DRAWING_SEEDS", &ok);
    return ok && seeds > 0 ? seeds : inSuite;
}

} // namespace kal::testfakes

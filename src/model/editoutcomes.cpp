/*
 * Keeps a program's latest outcomes, oldest first, beside a running total that neither dropping
 * the oldest nor mfC_Take lowers.
 */
#include "model/editoutcomes.h"

#include <algorithm>
#include <utility>

void ZNTEditOutcomes::mf_Add(const ZNTEditOutcome& outcome)
{
    if (mC_Last.size() == kKept)
        mC_Last.erase(mC_Last.begin());
    mC_Last.push_back(outcome);
    ++mu_Count;
}

std::vector<ZNTEditOutcome> ZNTEditOutcomes::mfC_Take()
{
    return std::exchange(mC_Last, {});
}

bool ZNTEditOutcomes::mfb_EmptiedSince(unsigned count) const
{
    // With 300 added since `count` and 256 kept, only those 256 can be looked at.
    const size_t newer = std::min<size_t>(mu_Count - count, mC_Last.size());
    return std::any_of(mC_Last.end() - std::ptrdiff_t(newer), mC_Last.end(),
                       [](const ZNTEditOutcome& o) { return o.decision == ZNTEditDecision::Emptied; });
}

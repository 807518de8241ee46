/*
 * Lays the wires through the caller's callbacks and, while the verdict is not clean, works through
 * the steps in order, changing the layout and laying again. The best verdict is remembered with
 * its effort and a way back to its layout, so a worse last attempt can be undone. Crowded points
 * can also be reduced to the x values of separate channels.
 */
#include "routing/wiringpolicy.h"

#include "routing/openstates.h"

#include <algorithm>

namespace {

// TRUE when `verdict` is better than `best`: clean, or fewer crowded points.
bool better(const RoutingResult& verdict, const RoutingResult& best)
{
    return !best.clean && (verdict.clean || verdict.crowded.size() < best.crowded.size());
}

} // namespace

RoutingResult LayWithRoom(const LayWires& lay, const QList<MoreRoom>& steps, const KeepLayout& keep)
{
    const kal::routing::SearchSlotsKept kept;
    RouteEffort effort = steps.isEmpty() ? RouteEffort::Rounds : steps.front().effort;
    RoutingResult verdict = lay(effort);
    // The best laying so far, how hard it was laid, and how to go back to
    // its layout once room was made past it.
    RoutingResult best = verdict;
    RouteEffort bestEffort = effort;
    bool layoutOfBest = true;
    std::function<void()> backToBest;
    const auto layAgain = [&] {
        verdict = lay(effort);
        if (better(verdict, best)) {
            best = verdict;
            bestEffort = effort;
            layoutOfBest = true;
        }
    };
    for (const MoreRoom& step : steps) {
        if (!verdict.clean && step.effort > effort) {
            effort = step.effort;
            layAgain();
        }
        while (!verdict.clean) {
            // The layout has to be kept before make changes it, and only while it is still the
            // best one.
            std::function<void()> back = layoutOfBest && keep ? keep() : nullptr;
            if (!step.make || !step.make(verdict.crowded))
                break;
            if (layoutOfBest)
                backToBest = std::move(back);
            layoutOfBest = false;
            layAgain();
        }
    }
    if (better(best, verdict) && (layoutOfBest || backToBest)) {
        if (!layoutOfBest)
            backToBest();
        verdict = lay(bestEffort);
    }
    return verdict;
}

std::vector<int> CrowdedChannels(const QList<QPoint>& crowded, int apart)
{
    std::vector<int> xs;
    for (QPoint p : crowded)
        xs.push_back(p.x());
    std::sort(xs.begin(), xs.end());
    std::vector<int> channels;
    // The gap is measured from the channel's first x, not from the previous point: with apart 10,
    // x values 0, 6, 12 give channels 0 and 12.
    for (int x : xs)
        if (channels.empty() || x - channels.back() > apart)
            channels.push_back(x);
    return channels;
}

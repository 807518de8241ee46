#include "routing/wiringpolicy.h"

#include "routing/netrouting.h"
#include "routing/openstates.h"

#include <algorithm>

RoutingResult LayWithRoom(const LayWires& lay, const QList<MoreRoom>& steps)
{
    const kal::routing::SearchSlotsKept kept;
    RouteEffort effort = steps.isEmpty() ? RouteEffort::Rounds : steps.front().effort;
    RoutingResult verdict = lay(effort);
    for (const MoreRoom& step : steps) {
        if (!verdict.clean && step.effort > effort)
            verdict = lay(effort = step.effort);
        while (!verdict.clean && step.make(verdict.crowded))
            verdict = lay(effort);
    }
    return verdict;
}

RoutingResult LayWiresWithRoom(CFBDDoc& doc, const QList<MoreRoom>& steps)
{
    CZNTNetRouting routing(doc);
    return LayWithRoom([&routing](RouteEffort effort) { return routing.mf_RouteWires(effort); }, steps);
}

std::vector<int> CrowdedChannels(const QList<QPoint>& crowded, int apart)
{
    std::vector<int> xs;
    for (QPoint p : crowded)
        xs.push_back(p.x());
    std::sort(xs.begin(), xs.end());
    std::vector<int> channels;
    for (int x : xs)
        if (channels.empty() || x - channels.back() > apart)
            channels.push_back(x);
    return channels;
}

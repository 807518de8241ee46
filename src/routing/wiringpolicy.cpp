#include "routing/wiringpolicy.h"

#include "routing/netrouting.h"

#include <algorithm>

RoutingResult LayWithRoom(const std::function<RoutingResult()>& lay, const QList<MakeRoom>& steps)
{
    RoutingResult verdict = lay();
    for (const MakeRoom& step : steps)
        while (!verdict.clean && step(verdict.crowded))
            verdict = lay();
    return verdict;
}

RoutingResult LayWiresWithRoom(CFBDDoc& doc, const QList<MakeRoom>& steps)
{
    CZNTNetRouting routing(doc);
    return LayWithRoom([&routing] { return routing.mf_RouteWires(); }, steps);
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

#pragma once
// The values of an object map in its iteration order, for loops that change
// the map while they run.
#include <vector>

template <class Map>
auto valuesOf(const Map& map)
{
    std::vector<decltype(map.begin()->value)> out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.push_back(it->value);
    return out;
}

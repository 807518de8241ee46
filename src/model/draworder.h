#pragma once
// The order in which the objects of one of a document's maps lie on their
// sheet, bottom first: by object id. A map iterates in its hash order, and a
// program read back refills each chain of it the other way round, so an
// order taken from the map would change when a program is saved and opened
// again. The ids are stored with the objects, and those of shapes, comments
// and wires count up as the objects are made: the one made last lies on top,
// while editing, after opening and on paper alike.
#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace kal::model {

// The values of an object map keyed by object id, bottom first.
template <class Map>
auto DrawingOrder(const Map& map)
{
    using Object = std::remove_pointer_t<std::remove_cvref_t<decltype(map.begin()->value)>>;
    std::vector<std::pair<unsigned, Object*>> entries;
    entries.reserve(size_t(map.GetCount()));
    for (const auto& e : map)
        if (e.value)
            entries.emplace_back(unsigned(e.key), e.value);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Object*> out;
    out.reserve(entries.size());
    for (const auto& e : entries)
        out.push_back(e.second);
    return out;
}

// Objects that carry their own ids (the wires of a program), bottom first.
template <class Object>
std::vector<Object*> DrawingOrder(std::vector<Object*> objects)
{
    std::erase(objects, nullptr);
    std::sort(objects.begin(), objects.end(), [](const Object* a, const Object* b) { return a->mfi_GetId() < b->mfi_GetId(); });
    return objects;
}

} // namespace kal::model

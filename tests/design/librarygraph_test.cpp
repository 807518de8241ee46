// The libraries stand in layers: no library reaches, through include lines or
// declared dependencies, back to itself; nor does a top folder through its
// include lines.
#include "design/librarygraph.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kal::design;

namespace {

std::string Describe(const std::vector<Arrow>& cycle)
{
    std::string text;
    for (const Arrow& a : cycle)
        text += "  " + a.from + " -> " + a.to + " (" + a.reason + ")\n";
    return text;
}

bool HasArrow(const std::vector<Arrow>& arrows, const std::string& from, const std::string& to)
{
    return std::any_of(arrows.begin(), arrows.end(),
                       [&](const Arrow& a) { return a.from == from && a.to == to; });
}

} // namespace

TEST(LibraryGraph, FindsEveryKindOfCycleInASmallGraph)
{
    struct Case {
        const char* name;
        std::vector<Arrow> arrows;
        size_t cycles;
    };
    const std::vector<Case> cases = {
        {"layers", {{"a", "b", ""}, {"b", "c", ""}, {"a", "c", ""}}, 0},
        {"two", {{"a", "b", ""}, {"b", "a", ""}}, 1},
        {"three", {{"forge", "wizard", ""}, {"wizard", "link", ""}, {"link", "forge", ""}}, 1},
        {"two apart", {{"a", "b", ""}, {"b", "a", ""}, {"c", "d", ""}, {"d", "c", ""}}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCycles(c.arrows).size(), c.cycles) << c.name;
    const auto three = FindCycles(cases[2].arrows);
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0].size(), 3u);
}

TEST(LibraryGraph, TheProjectsLibrariesHaveNoCycle)
{
    const std::vector<Library> libraries = ReadLibraries(KAL_SOURCE_DIR "/src");
    const std::vector<Arrow> arrows = ReadArrows(KAL_SOURCE_DIR "/src", libraries);
    // The reading found the libraries and the arrows everyone knows are there.
    ASSERT_GT(libraries.size(), 20u);
    ASSERT_TRUE(HasArrow(arrows, "core_forge", "core_model"));
    ASSERT_TRUE(HasArrow(arrows, "ui_app", "core_online"));
    for (const auto& cycle : FindCycles(arrows))
        ADD_FAILURE() << "a cycle between libraries:\n" << Describe(cycle);
}

TEST(LibraryGraph, EveryFoldersIncludesRunDownward)
{
    const std::vector<Arrow> arrows = ReadFolderArrows(KAL_SOURCE_DIR "/src");
    ASSERT_TRUE(HasArrow(arrows, "forge", "sim"));
    ASSERT_TRUE(HasArrow(arrows, "blocks", "synthesis"));
    ASSERT_TRUE(HasArrow(arrows, "wizard", "linkbox"));
    for (const auto& cycle : FindCycles(arrows))
        ADD_FAILURE() << "a cycle between folders:\n" << Describe(cycle);
}

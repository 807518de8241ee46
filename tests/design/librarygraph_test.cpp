// The libraries stand in layers: no library reaches, through include lines or
// declared dependencies, back to itself; nor does a top folder through its
// include lines.
#include "design/librarygraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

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

TEST(LibraryGraph, FindsTheNodesOnCyclesButNotThoseThatOnlyLeadIntoOne)
{
    const std::vector<Arrow> arrows = {{"a", "b", ""}, {"b", "c", ""}, {"c", "b", ""}, {"c", "d", ""}, {"e", "e", ""}};
    EXPECT_EQ(NodesOnCycles(arrows), (std::set<std::string>{"b", "c", "e"}));
    EXPECT_TRUE(NodesOnCycles({{"a", "b", ""}, {"b", "c", ""}, {"a", "c", ""}}).empty());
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

// The model's files stand in floors, a file including only those below it,
// but for these, which still include each other round in circles (the
// document base knows the documents that derive from it, items know their
// documents and the sheets they lie on). A file may leave the tangle, and
// then leaves this list; none joins it. What sorts or looks up the objects
// of a document (the drawing order) stays below them.
TEST(LibraryGraph, TheModelsTangleOfIncludesDoesNotGrow)
{
    const std::set<std::string> tangled = {
        "archivedoc", "blockitem", "comment", "connect", "doc", "drawobj", "fbdbaserect", "fbddoc",
        "fbdtitlerect", "fbdwnd", "hmibaserect", "hmidoc", "imagegroup", "iorect", "pin", "savepath", "shape",
        "sheetreader", "sheetstorage", "sig", "speclcdimg", "statepicture",
        "userfunc", "userfuncstate", "viewforget", "virtualdevice"};
    const std::vector<Arrow> arrows = ReadFileArrows(KAL_SOURCE_DIR "/src", "model");
    ASSERT_TRUE(HasArrow(arrows, "fbddoc", "doc"));
    const std::set<std::string> found = NodesOnCycles(arrows);
    for (const std::string& file : found)
        if (!tangled.count(file))
            ADD_FAILURE() << "model/" << file << " includes files that include it back";
    for (const std::string& file : tangled)
        if (!found.count(file))
            ADD_FAILURE() << "model/" << file << " has left the tangle: take it off the list";
    EXPECT_FALSE(found.count("draworder"));
}

/*
 * Reads CMake declarations and C++ include lines with regular expressions, turns them into a
 * directed graph and searches it for cycles. The libraries found by ReadLibraries are the input of
 * ReadArrows, while the folder and file readers need only a path. The arrow readers gather their
 * finds in a map keyed by both ends, so a pair gives one arrow, with the first reason found, in
 * sorted order. The two searches take nothing but arrows, so they work equally on graphs written
 * by hand.
 */
#include "design/librarygraph.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace kal::design {
namespace {

// A file that cannot be opened gives an empty string, not an error, so ReadLibraries simply finds
// no declaration in it.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Cuts each line at its first '#'; without one, find gives npos and substr keeps the whole line.
// This must happen before the declarations are matched, or a commented-out library would count and
// a ')' in a comment would end a declaration early. The line break is put back so that words on
// neighbouring lines stay apart.
std::string StripComments(const std::string& cmake)
{
    std::string out;
    std::istringstream lines(cmake);
    for (std::string line; std::getline(lines, line);)
        out += line.substr(0, line.find('#')) + '\n';
    return out;
}

// Splits at any white space, line breaks included, so a declaration may spread over several lines;
// empty text gives no words.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The name is taken by value because its slashes are replaced in place: kind "core" and name "a/b"
// give "core_a_b".
std::string TargetName(const std::string& kind, std::string name)
{
    for (char& c : name)
        if (c == '/')
            c = '_';
    return kind + "_" + name;
}

// One declaration's words after the library name: SOURCES ... DEPS ...
void ReadDeclaration(const std::vector<std::string>& words, const std::string& folder, Library& lib)
{
    // Stays null until the first keyword, so words between the library name and SOURCES or DEPS
    // are dropped.
    std::vector<std::string>* list = nullptr;
    for (size_t i = 1; i < words.size(); ++i) {
        // A keyword switches the list that the following words go to. Sources get the folder put
        // in front and are normalized, so "../model/x.cpp" declared in "forge" becomes
        // "model/x.cpp", the form ReadArrows uses as key; dependencies are kept as written.
        if (words[i] == "SOURCES")
            list = &lib.sources;
        else if (words[i] == "DEPS")
            list = &lib.deps;
        else if (list == &lib.sources)
            lib.sources.push_back((fs::path(folder) / words[i]).lexically_normal().generic_string());
        else if (list)
            list->push_back(words[i]);
    }
}

// Swaps the last extension for .h, so "model/doc.cpp" gives "model/doc.h". Whether that header
// exists is for the caller to check.
std::string HeaderOf(const std::string& source)
{
    const fs::path p(source);
    return (p.parent_path() / p.stem()).generic_string() + ".h";
}

} // namespace

std::vector<Library> ReadLibraries(const std::string& srcDir)
{
    // Group 1 is the kind and group 2 the arguments. The arguments may run over several lines but
    // end at the first closing parenthesis, so they cannot hold parentheses themselves.
    static const std::regex declaration(R"(kal_(core|ui)_library\s*\(([^)]*)\))");
    std::vector<Library> libraries;
    for (const auto& entry : fs::recursive_directory_iterator(srcDir)) {
        if (entry.path().filename() != "CMakeLists.txt")
            continue;
        // For a CMakeLists.txt directly in srcDir this is ".", which the normalizing in
        // ReadDeclaration removes again.
        const std::string folder = fs::relative(entry.path().parent_path(), srcDir).generic_string();
        const std::string text = StripComments(ReadFile(entry.path()));
        for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m) {
            const std::vector<std::string> words = Words((*m)[2]);
            // Without this check an empty declaration would make words[0] below read past the end.
            if (words.empty())
                continue;
            Library lib;
            lib.name = TargetName((*m)[1], words[0]);
            ReadDeclaration(words, folder, lib);
            libraries.push_back(std::move(lib));
        }
    }
    return libraries;
}

std::vector<Arrow> ReadArrows(const std::string& srcDir, const std::vector<Library>& libraries)
{
    std::map<std::string, std::string> owner; // file below src/ -> library
    std::set<std::string> known;
    for (const Library& lib : libraries) {
        known.insert(lib.name);
        for (const std::string& source : lib.sources) {
            // A source listed by two libraries belongs to the later one. The header beside it is
            // added with emplace, which leaves an owner already recorded in place.
            owner[source] = lib.name;
            if (fs::exists(fs::path(srcDir) / HeaderOf(source)))
                owner.emplace(HeaderOf(source), lib.name);
        }
    }
    std::map<std::pair<std::string, std::string>, std::string> seen;
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    for (const auto& [file, lib] : owner) {
        std::ifstream in(fs::path(srcDir) / file);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            // The include is looked up exactly as written, so it matches only when it gives the
            // path from srcDir, as "model/doc.h" does. Headers that no library owns draw no arrow,
            // and neither do includes within one library.
            const auto target = owner.find(m[1]);
            if (target != owner.end() && target->second != lib)
                seen.emplace(std::make_pair(lib, target->second), file + " includes " + m[1].str());
        }
    }
    // Runs after the include lines, so where both draw the same arrow the include line stays as
    // its reason. Dependencies that are not among the given libraries are skipped.
    for (const Library& lib : libraries)
        for (const std::string& dep : lib.deps)
            if (known.count(dep) && dep != lib.name)
                seen.emplace(std::make_pair(lib.name, dep), "declared dependency");
    std::vector<Arrow> arrows;
    for (const auto& [ends, reason] : seen)
        arrows.push_back({ends.first, ends.second, reason});
    return arrows;
}

std::vector<Arrow> ReadFolderArrows(const std::string& srcDir)
{
    const fs::path root(srcDir);
    std::map<std::pair<std::string, std::string>, std::string> seen;
    // Captures the first part of the included path; an include without a slash does not match.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]+")");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        const fs::path relative = fs::relative(entry.path(), root);
        if (std::distance(relative.begin(), relative.end()) < 2)
            continue; // main.cpp stands above every folder
        const std::string folder = relative.begin()->string();
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            // The directory check keeps out includes whose first part is not a top folder of this
            // tree, such as those of an outside library.
            if (std::regex_search(line, m, include) && m[1] != folder && fs::is_directory(root / m[1].str()))
                seen.emplace(std::make_pair(folder, m[1].str()), relative.string() + " includes " + m[0].str());
        }
    }
    std::vector<Arrow> arrows;
    for (const auto& [ends, reason] : seen)
        arrows.push_back({ends.first, ends.second, reason});
    return arrows;
}

std::vector<Arrow> ReadFileArrows(const std::string& srcDir, const std::string& folder)
{
    const fs::path dir = fs::path(srcDir) / folder;
    std::map<std::pair<std::string, std::string>, std::string> seen;
    // The folder name becomes part of the pattern unescaped, so it must be free of regex special
    // characters. Only headers directly in the folder match, just as the directory loop below does
    // not descend.
    const std::regex include(R"(^\s*#\s*include\s*")" + folder + R"(/([^"/]+)\.h")");
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        const std::string stem = entry.path().stem().string();
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            // Comparing stems keeps a source that includes its own header from pointing at itself.
            if (std::regex_search(line, m, include) && m[1] != stem)
                seen.emplace(std::make_pair(stem, m[1].str()), entry.path().filename().string() + " includes " + m[0].str());
        }
    }
    std::vector<Arrow> arrows;
    for (const auto& [ends, reason] : seen)
        arrows.push_back({ends.first, ends.second, reason});
    return arrows;
}

std::set<std::string> NodesOnCycles(const std::vector<Arrow>& arrows)
{
    std::map<std::string, std::vector<std::string>> out;
    for (const Arrow& a : arrows)
        out[a.from].push_back(a.to);
    std::set<std::string> onCycles;
    // Walks from the successors of start, not from start itself, so start is reached only if some
    // path returns to it. With b->c, c->b and c->d, b is found through c, while d has no arrows
    // out and is never tried as a start.
    for (const auto& [start, next] : out) {
        std::set<std::string> reached;
        std::vector<std::string> todo(next.begin(), next.end());
        while (!todo.empty() && !reached.count(start)) {
            const std::string node = todo.back();
            todo.pop_back();
            // A node seen before is not expanded again, which ends the walk on cycles that do not
            // pass through start.
            if (!reached.insert(node).second)
                continue;
            const auto it = out.find(node);
            if (it != out.end())
                todo.insert(todo.end(), it->second.begin(), it->second.end());
        }
        if (reached.count(start))
            onCycles.insert(start);
    }
    return onCycles;
}

std::vector<std::vector<Arrow>> FindCycles(const std::vector<Arrow>& arrows)
{
    // The pointers refer to the caller's arrows, which outlive this call; the cycles returned hold
    // copies.
    std::map<std::string, std::vector<const Arrow*>> out;
    for (const Arrow& a : arrows)
        out[a.from].push_back(&a);
    // Depth-first search; an arrow back into the current path closes a cycle.
    std::map<std::string, int> state; // 0 new, 1 on the path, 2 done
    std::vector<const Arrow*> path;
    std::vector<std::vector<Arrow>> cycles;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        // Indexing adds an empty entry for a node without arrows out. That is harmless during the
        // loops over the map, since inserting into a std::map keeps its iterators and references
        // valid.
        for (const Arrow* a : out[node]) {
            if (state[a->to] == 1) {
                // Starts with the closing arrow and puts path arrows in front until the first one
                // leaves the node it returns to. For a->b, b->c, c->a the list grows from c->a to
                // b->c, c->a and then to all three; an arrow from a node to itself is complete at
                // once.
                std::vector<Arrow> cycle{*a};
                for (auto it = path.rbegin(); it != path.rend() && cycle.front().from != a->to; ++it)
                    cycle.insert(cycle.begin(), **it);
                cycles.push_back(cycle);
            } else if (state[a->to] == 0) {
                path.push_back(a);
                visit(a->to);
                path.pop_back();
            }
        }
        // A finished node is not entered again, so each arrow is followed once and each arrow back
        // into the path gives one cycle. The result is empty exactly when the graph has no cycle.
        state[node] = 2;
    };
    // Starting from each node still new also covers parts of the graph that are not connected.
    for (const auto& [node, arrowsOut] : out)
        if (state[node] == 0)
            visit(node);
    return cycles;
}

} // namespace kal::design

#pragma once
// The project's libraries as the build declares them, and the arrows between
// them that the sources' include lines and the declared dependencies draw.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kal::design {

struct Library {
    std::string name;                 // target name, e.g. core_forge
    std::vector<std::string> sources; // paths below src/
    std::vector<std::string> deps;    // declared dependencies
};

// Why one library points at another: the first include line or declaration found.
struct Arrow {
    std::string from, to, reason;
};

// Reads every CMakeLists.txt below srcDir for kal_core_library and
// kal_ui_library declarations.
std::vector<Library> ReadLibraries(const std::string& srcDir);

// Arrows from the include lines of every file a library owns (its sources and
// the headers beside them with the same stem) to the owner of the included
// file, and from declared dependencies between known libraries.
std::vector<Arrow> ReadArrows(const std::string& srcDir, const std::vector<Library>& libraries);

// Arrows between the top folders below srcDir (platform, model, blocks, sim,
// ...): from the folder of every source and header to the folder of each file
// it includes. Folders stand in layers too, so a reader finds a layer in one place.
std::vector<Arrow> ReadFolderArrows(const std::string& srcDir);

// Arrows between the files of one top folder below srcDir, a header and the
// source of the same stem counted as one file (named by the stem): from each
// to the files of the folder it includes.
std::vector<Arrow> ReadFileArrows(const std::string& srcDir, const std::string& folder);

// The nodes that reach themselves through the arrows: those on some cycle.
std::set<std::string> NodesOnCycles(const std::vector<Arrow>& arrows);

// Every cycle, each as the list of arrows that close it (empty: none).
std::vector<std::vector<Arrow>> FindCycles(const std::vector<Arrow>& arrows);

} // namespace kal::design

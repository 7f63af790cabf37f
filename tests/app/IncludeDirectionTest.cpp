// The include direction of the game's layers (cmake/Layers.txt): platform, core, battle, the
// units (heroes, enemies, bosses), the menus and modes (frontend, party, items, modes), and the
// flows on top. A source file may include its own layer and the layers below it, except the
// folders its layer keeps apart from it (heroes and enemies meet only through the battle, and
// nothing but a boss includes the bosses). A reach against that is allowed only where the
// list names it, with the folders it reaches. The build compiles each folder against a view of
// the folders it may include, so an unlisted reach fails there first; this test also fails on a
// listed reach that the file no longer makes, so the list only shrinks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/BuildInfo.hpp"

namespace {

std::filesystem::path SourceRoot() { return std::filesystem::path(BuiltInContentDir()).parent_path(); }

struct Reach {
    int line = 0;
    std::set<std::string> folders;
};

struct Layers {
    std::map<std::string, int> layer;                   // folder -> layer number, lowest 0
    std::map<std::string, std::set<std::string>> apart;  // folder -> same-layer folders it may not include
    std::map<std::string, Reach> reaches;               // file -> its allowed reach
    std::vector<std::string> faults;                    // lines the reader could not take
};

Layers ReadLayers() {
    Layers out;
    std::ifstream in(SourceRoot() / "cmake/Layers.txt");
    if (!in) out.faults.push_back("cmake/Layers.txt: cannot be read");
    int number = 0, layers = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        std::vector<std::string> rest;
        for (std::string w; words >> w;) rest.push_back(w);
        const std::string where = "cmake/Layers.txt:" + std::to_string(number) + ": ";
        if (kind == "layer" && rest.size() >= 2) {
            for (size_t i = 1; i < rest.size(); ++i) out.layer[rest[i]] = layers;
            ++layers;
        } else if (kind == "apart" && rest.size() >= 2) {
            out.apart[rest[0]].insert(rest.begin() + 1, rest.end());
        } else if (kind == "reach" && rest.size() >= 2) {
            if (out.reaches.count(rest[0])) out.faults.push_back(where + rest[0] + " is listed twice");
            out.reaches[rest[0]] = {number, {rest.begin() + 1, rest.end()}};
        } else {
            out.faults.push_back(where + "expected layer, apart or reach with its words, found '" + line + "'");
        }
    }
    return out;
}

// Every reach of the tree against the layers: file -> the folders it includes against them.
std::map<std::string, std::set<std::string>> ReachesAgainstTheLayers(const Layers& layers) {
    const std::regex include(R"re(^\s*#\s*include\s+"([^"/]+)/[^"]+")re");
    std::map<std::string, std::set<std::string>> out;
    const std::filesystem::path root = SourceRoot();
    for (const auto& [folder, layer] : layers.layer) {
        if (!std::filesystem::is_directory(root / folder)) continue;
        const auto apart = layers.apart.find(folder);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".def")) continue;
            const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string to = m[1].str();
                auto target = layers.layer.find(to);
                if (target == layers.layer.end()) continue;
                const bool above = target->second > layer;
                const bool keptApart = apart != layers.apart.end() && apart->second.count(to);
                if (above || keptApart) out[file].insert(to);
            }
        }
    }
    return out;
}

}  // namespace

TEST(IncludeDirection, TheListOfLayersReadsWhole) {
    const Layers layers = ReadLayers();
    for (const std::string& fault : layers.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(layers.layer.count("core"), 1u);
    EXPECT_EQ(layers.layer.count("flow"), 1u);
    for (const auto& [folder, others] : layers.apart)
        for (const std::string& other : others)
            EXPECT_TRUE(layers.layer.count(folder) && layers.layer.count(other) &&
                        layers.layer.at(folder) == layers.layer.at(other))
                << folder << " is kept apart from " << other << ", which is not a folder of its layer";
}

TEST(IncludeDirection, NoFileIncludesALayerAboveItsOwnUnlessListed) {
    const Layers layers = ReadLayers();
    const auto reaches = ReachesAgainstTheLayers(layers);
    ASSERT_FALSE(layers.layer.empty()) << "no layers in cmake/Layers.txt under " << SourceRoot();
    for (const auto& [file, folders] : reaches) {
        const auto listed = layers.reaches.find(file);
        for (const std::string& folder : folders)
            EXPECT_TRUE(listed != layers.reaches.end() && listed->second.folders.count(folder))
                << file << " includes from " << folder << "/, a layer above its own or a folder kept apart from it";
    }
}

TEST(IncludeDirection, EveryListedReachIsStillMade) {
    const Layers layers = ReadLayers();
    const auto reaches = ReachesAgainstTheLayers(layers);
    for (const auto& [file, reach] : layers.reaches) {
        const auto found = reaches.find(file);
        for (const std::string& folder : reach.folders)
            EXPECT_TRUE(found != reaches.end() && found->second.count(folder))
                << "cmake/Layers.txt:" << reach.line << ": " << file << " no longer reaches " << folder
                << "/: take it off the line (the line goes when it names no folder)";
    }
}

TEST(IncludeDirection, EveryLayerFolderExists) {
    for (const auto& [folder, layer] : ReadLayers().layer)
        EXPECT_TRUE(std::filesystem::is_directory(SourceRoot() / folder)) << folder << " (layer " << layer << ")";
}

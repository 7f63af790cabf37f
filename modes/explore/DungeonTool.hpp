#pragma once
// The maintainer's dungeon tool: one generation with the explore scene's own generator settings
// (and, if asked, the floors and tower plug-ins), written out as a content scene
// (game --generate-dungeon SEED --write FILE).
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class Content;
class DungeonGenerator;
class World;

namespace dungeontool {

struct Options {
    uint64_t seed = 1;
    int floors = 1;      // more than 1 stacks floors with holes between them
    bool tower = false;  // fills the space around the dungeon with blocks
    bool walkMouse = false;
    int buildIndex = 90;  // of the scene written
};

struct Result {
    nlohmann::json scene;
    std::vector<std::string> log;  // the generator's log lines
    int tiles = 0;
    std::string error;  // empty when the generation ran
};

// The explore scene's generator object, built alone in the world (nullptr when the scene has none).
DungeonGenerator* BuildGenerator(World& world);

Result Generate(const std::shared_ptr<const Content>& content, const Options& options);
// Writes the scene to the file; "" or what went wrong.
std::string Write(const Result& result, const std::string& file);

}  // namespace dungeontool

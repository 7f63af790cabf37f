/*
 * Runs one dungeon generation in a world of its own and turns the resulting object tree into JSON
 * laid out as a content scene. Generate seeds the World from the options, has BuildGenerator place
 * the explore scene's generator in it, runs the single-floor or stacked generation, then the
 * optional tower fill and mouse walk, and finally lets Describe walk the tree. A missing
 * generator, a configuration error or an absent dungeon comes back as text in Result::error, while
 * Write returns its own error text.
 */
#include "modes/explore/DungeonTool.hpp"

#include <fstream>

#include "core/SceneIndex.hpp"
#include "modes/explore/DungeonGenerator.hpp"
#include "modes/explore/GeneratorPlugins.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

namespace dungeontool {

namespace {

const std::string kClone = "(Clone)";

// Strictly longer than the suffix: an object named just "(Clone)" does not count, so the template
// name Describe cuts out is never empty.
bool IsClone(const GameObject& g) {
    return g.name.size() > kClone.size() && g.name.compare(g.name.size() - kClone.size(), kClone.size(), kClone) == 0;
}

nlohmann::json Vec(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// A placed template as an instance of that template; what the generation added under it (walls,
// doors, corners) as children of the instance.
nlohmann::json Describe(const GameObject& g) {
    // "Wall(Clone)" becomes template "Wall" with name "Wall" and no tag entry. Values at their
    // default (untagged, no rotation, scale one) are left out.
    nlohmann::json j;
    if (IsClone(g)) j["template"] = g.name.substr(0, g.name.size() - kClone.size());
    j["name"] = IsClone(g) ? j["template"].get<std::string>() : g.name;
    if (!(g.tag == "Untagged") && !IsClone(g)) j["tag"] = g.tag.str();
    j["position"] = Vec(g.transform.localPosition);
    const Vector3 e = g.transform.localRotation.eulerAngles();
    if (!(e == Vector3{})) j["rotation"] = Vec(e);
    if (!(g.transform.localScale == Vector3::one())) j["scale"] = Vec(g.transform.localScale);
    nlohmann::json children = nlohmann::json::array();
    // Below an instance only further clones are written, as its other children are not additions
    // made by cloning. Below a plain object each child is written, unless it is already marked for
    // destruction.
    for (const GameObject* c : g.children())
        if (!c->destroyPending() && (IsClone(*c) || !IsClone(g))) children.push_back(Describe(*c));
    if (!children.empty()) j["children"] = children;
    return j;
}

// Depth first, an object's own components before its children, and the first match wins. The
// pointer leads into the given vector, so it is valid only as long as that content.
const ObjectSpec* GeneratorSpec(const std::vector<ObjectSpec>& objects) {
    for (const ObjectSpec& o : objects) {
        for (const ComponentSpec& c : o.components)
            if (c.type == "DungeonGenerator") return &o;
        if (const ObjectSpec* inner = GeneratorSpec(o.children)) return inner;
    }
    return nullptr;
}

}  // namespace

DungeonGenerator* BuildGenerator(World& world) {
    const SceneSpec* explore = world.content().FindScene(scenes::kExploreMode);
    const ObjectSpec* spec = explore ? GeneratorSpec(explore->objects) : nullptr;
    if (!spec) return nullptr;
    World::Scope scope(world);
    return world.Build(*spec, nullptr, false)->GetComponent<DungeonGenerator>();
}

Result Generate(const std::shared_ptr<const Content>& content, const Options& options) {
    Result result;
    WorldOptions wo;
    wo.content = content;
    wo.seed = options.seed;
    // Local to this call: gen, host and root die with it, so only JSON and copies leave through
    // the result.
    World world(wo);
    World::Scope scope(world);
    DungeonGenerator* gen = BuildGenerator(world);
    if (!gen) {
        result.error = "the explore scene holds no dungeon generator";
        return result;
    }
    GameObject* host = gen->gameObject();
    if (const std::string why = gen->ConfigurationError(); !why.empty()) {
        result.error = why;
        result.log = world.services().logLines;
        return result;
    }
    if (options.floors > 1) {
        auto* floors = host->AddComponent<MultiStoryPlugin>();
        floors->totalFloors = options.floors;
        floors->maxHolesPerFloor = 2;
        floors->holeTilePrefab = content->FindTemplate("DungeonHoleTile");
        floors->MultiStoryGen();
    } else {
        gen->GenDungeon();
    }
    if (options.tower) {
        auto* tower = host->AddComponent<TowerModePlugin>();
        tower->fillerPrefab = content->FindTemplate("DungeonFiller");
        tower->FillAsTower();
    }
    if (options.walkMouse) {
        gen->MouseMazeCheckIfCompletable();
        // 60 for each mouse step plus 60 more: a limit of 100 steps runs the world for 6060.
        world.Run(gen->mouseMaxSteps * 60 + 60);
    }
    result.log = world.services().logLines;
    GameObject* root = gen->dungeonParent.get();
    if (!root) {
        result.error = "the generation made no dungeon";
        return result;
    }
    while (root->parent()) root = root->parent();
    result.tiles = static_cast<int>(gen->spawnedTiles.size());
    result.scene = {{"name", "GeneratedDungeon"}, {"buildIndex", options.buildIndex},
                    {"objects", nlohmann::json::array({Describe(*root)})}};
    return result;
}

std::string Write(const Result& result, const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    out << result.scene.dump(1) << "\n";
    // Buffered output may fail only when flushed, and a file that did not open also leaves the
    // stream failed, so this one test covers both.
    if (!out.flush()) return "cannot write " + file;
    return "";
}

}  // namespace dungeontool

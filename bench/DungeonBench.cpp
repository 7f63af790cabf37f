// One generation of the explore scene's dungeon with its own settings: the walk with its ray
// casts, rooms, foes, keys and the boss, then walls, doors, chests and corners. The goal is at
// most 20 ms in the release build. The old dungeon goes first, as a new generation removes it.
#include <benchmark/benchmark.h>

#include <memory>

#include "modes/explore/DungeonGenerator.hpp"
#include "modes/explore/DungeonTool.hpp"
#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/Collision.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/World.hpp"

namespace {

void BM_DungeonGeneration(benchmark::State& state) {
    static std::shared_ptr<const Content> content = Content::LoadDirectory(BuiltInContentDir());
    WorldOptions options;
    options.content = content;
    options.seed = 7;
    World world(options);
    World::Scope scope(world);
    DungeonGenerator* gen = dungeontool::BuildGenerator(world);
    uint64_t seed = 0;
    size_t tiles = 0, colliders = 0;
    for (auto _ : state) {
        world.dungeonRandom().Seed(++seed);
        gen->GenDungeon();
        tiles += gen->spawnedTiles.size();
        colliders += physics::ColliderCount(world);
    }
    state.counters["tiles"] = benchmark::Counter(static_cast<double>(tiles), benchmark::Counter::kAvgIterations);
    state.counters["colliders"] = benchmark::Counter(static_cast<double>(colliders), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DungeonGeneration)->Unit(benchmark::kMillisecond);

}  // namespace

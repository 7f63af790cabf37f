// The player record through the game's own save and load: a full roster of ten heroes with a
// full bag, written by PartyManager::Save (with and without the flushes of the file and its
// folder) and read back by PartyManager::Load. BM_CorruptedSaves runs the full ten thousand
// corrupted variants of that save once, the same check the test suite runs a few hundred of.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "flow/RosterFlow.hpp"
#include "tests/support/CorruptSaves.hpp"

namespace {

namespace fs = std::filesystem;

struct RecordWorld {
    fs::path dir;
    std::unique_ptr<World> world;
    PartyManager* pm = nullptr;

    explicit RecordWorld(const std::string& name) {
        dir = fs::temp_directory_path() / ("pb-bench-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        WorldOptions o;
        o.content = corrupt_saves::ThreeEmptyScenes();
        o.dataDir = dir;
        world = std::make_unique<World>(o);
        world->timeScale = 0;
        world->LoadSceneNow(0);
        GameObject* controller = world->CreateObject("GameController");
        pm = controller->AddComponent<PartyManager>();
        controller->AddComponent<GameController>()->SetEnabled(false);
        controller->AddComponent<MoneyManager>();
        controller->AddComponent<TutorialManager>();
        controller->AddComponent<StoryManager>();
        controller->AddComponent<DatabaseHandler>();
        world->Step(1.0f / 60.0f);
        flow::PullData(*pm, corrupt_saves::FullRecord());
        pm->Save();
    }
    ~RecordWorld() {
        world.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_SaveRecord(benchmark::State& state) {
    RecordWorld w("save");
    World::Scope scope(*w.world);
    w.world->services().durableWrites = state.range(0) != 0;
    for (auto _ : state) w.pm->Save();
    state.SetLabel(state.range(0) ? "fsync" : "no fsync");
}
BENCHMARK(BM_SaveRecord)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_LoadRecord(benchmark::State& state) {
    RecordWorld w("load");
    World::Scope scope(*w.world);
    for (auto _ : state) w.pm->Load();
    if (w.pm->char10Name != "Hero 10") state.SkipWithError("the record did not come back");
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMicrosecond);

void BM_CorruptedSaves(benchmark::State& state) {
    const std::vector<uint8_t> good = PlayerDataToBytes(corrupt_saves::FullRecord());
    const fs::path dir = fs::temp_directory_path() / ("pb-bench-corrupt-" + std::to_string(::getpid()));
    const int variants = static_cast<int>(state.range(0));
    int violations = 0, applied = 0;
    for (auto _ : state) {
        for (int i = 0; i < variants; ++i) {
            const std::vector<uint8_t> variant = corrupt_saves::Variant(good, 2026, i);
            const corrupt_saves::Outcome outcome = corrupt_saves::RunOnce(dir, variant);
            if (!corrupt_saves::Violation(outcome, variant, good).empty()) ++violations;
            applied += outcome.applied;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    state.counters["variants"] = variants;
    state.counters["applied"] = applied;
    state.counters["violations"] = violations;
    if (violations != 0) state.SkipWithError("a corrupted save broke a rule; run the CorruptedSaves test");
}
BENCHMARK(BM_CorruptedSaves)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

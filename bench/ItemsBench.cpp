// Save and load of a full player record: ten heroes each wearing four items, a bag of 18 items
// with stacks and levels, on the real content in the main menu. The goal is at most 1 ms for
// each: Save is the one save of equipment, bag, roster and record file; Load reads the file
// back, applies it and places the bag.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "items/Inventory.hpp"
#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/World.hpp"
#include "tests/battle/StageRun.hpp"

namespace {

std::shared_ptr<const Content> Content() {
    static std::shared_ptr<const ::Content> content = Content::LoadDirectory(BuiltInContentDir());
    return content;
}

struct FullRecord {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pb-items-bench-" + std::to_string(::getpid()));
    std::unique_ptr<World> world;

    FullRecord() {
        std::filesystem::create_directories(dir);
        WorldOptions o;
        o.content = Content();
        o.seed = 5;
        o.dataDir = dir;
        world = std::make_unique<World>(o);
        World* w = world.get();
        stage_run::EnterTitle(*w, [w] { w->Step(stage_run::kFrame); });
        if (GameController* gc = GameController::gameController.get()) gc->offlineMode = true;
        stage_run::SetRoster({{"Knight", 20}, {"Priest", 20}, {"Berserker", 20}, {"Mage", 20}, {"Archer", 20},
                              {"Monk", 20}, {"Frost Mage", 20}, {"Paladin", 20}, {"Knight", 20}, {"Mage", 20}});
        PartyManager* pm = PartyManager::pm.get();
        const int32_t gear[10][4] = {{1, 3, 4, 5},    {14, 17, 18, 6}, {2, 9, 8, 7},    {25, 28, 29, 13},
                                     {26, 20, 22, 33}, {27, 20, 22, 34}, {32, 28, 29, 30}, {23, 11, 12, 13},
                                     {10, 9, 8, 6},   {14, 17, 18, 7}};
        pm->currentlyEquippedStacks.clear();
        for (int n = 1; n <= 10; ++n) {
            for (int s = 0; s < 4; ++s) {
                pm->slotID(4 * n - 3 + s) = gear[n - 1][s];
                pm->slotUpgrades(4 * n - 3 + s) = s < 3 ? n % 11 : 0;
            }
            pm->currentlyEquippedStacks.push_back(std::vector<int32_t>(18, 1));
        }
        pm->bagStacks.clear();
        for (int k = 1; k <= 18; ++k) {
            pm->bagID(k) = 1 + (k * 7) % 29;
            pm->bagUpgrades(k) = k % 11;
            pm->bagStacks.push_back({1, 0, 1, 0, 1});
        }
        pm->Save();
        world->LoadSceneNow(1);
        for (int i = 0; i < 3; ++i) world->Step(stage_run::kFrame);
        if (GameController* gc = GameController::gameController.get()) gc->SpawnGhosts();
    }
    ~FullRecord() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Inventory& Bag() { return *world->FindWithTag("Inventory")->GetComponent<Inventory>(); }
};

void BM_SaveFullRecord(benchmark::State& state) {
    FullRecord r;
    World::Scope scope(*r.world);
    for (auto _ : state) Inventory::SaveAll(*r.world);
}
BENCHMARK(BM_SaveFullRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadFullRecord(benchmark::State& state) {
    FullRecord r;
    World::Scope scope(*r.world);
    Inventory::SaveAll(*r.world);
    for (auto _ : state) {
        PartyManager::pm.get()->Load();
        r.Bag().LoadInventoryItems();
        state.PauseTiming();
        // The bag's old objects go between measurements.
        r.world->Step(stage_run::kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

// Battle benchmarks on the real content, headless: the cost of one battle frame of a five-hero
// party against three enemies and of a ten-hero raid frame, and a whole stage-4 battle from its start to the result at 60
// frames per simulated second, and the whole campaign fought stage after stage.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <memory>

#include "platform/engine/BuildInfo.hpp"
#include "battle/BattleManager.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/World.hpp"
#include "tests/battle/StageRun.hpp"

namespace {

std::shared_ptr<const Content> RealContent() {
    static std::shared_ptr<const Content> content = Content::LoadDirectory(BuiltInContentDir());
    return content;
}

const std::vector<stage_run::Hero> kFiveHeroes = {
    {"Knight", 1}, {"Priest", 1}, {"Berserker", 1}, {"Mage", 1}, {"Archer", 1}};

// A world at the title screen with five level-1 heroes in the formation; no files, no network.
std::unique_ptr<World> PartyWorld(uint64_t seed) {
    WorldOptions o;
    o.content = RealContent();
    o.seed = seed;
    auto world = std::make_unique<World>(o);
    World* w = world.get();
    stage_run::EnterTitle(*w, [w] { w->Step(stage_run::kFrame); });
    stage_run::SetRoster(kFiveHeroes);
    return world;
}

// Frames of one battle scene after its opening freeze, with the fight running; each batch of
// frames starts from a fresh battle so the party never runs out of enemies. The reported time per
// iteration is the cost of one frame, in microseconds.
void TimeBattleFrames(benchmark::State& state, int scene, const std::vector<stage_run::Hero>* roster) {
    constexpr int kFramesPerBattle = 600;
    std::unique_ptr<World> world;
    int framesLeft = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        if (framesLeft == 0) {
            state.PauseTiming();
            world.reset();
            world = PartyWorld(seed++);
            if (roster) stage_run::SetRoster(*roster);
            world->LoadSceneNow(scene);
            for (int i = 0; i < 6 * 60; ++i) world->Step(stage_run::kFrame);
            framesLeft = kFramesPerBattle;
            state.ResumeTiming();
        }
        world->Step(stage_run::kFrame);
        --framesLeft;
    }
}

// One frame of stage 4's first wave: five heroes against three wolves.
void BM_BattleFrame(benchmark::State& state) { TimeBattleFrames(state, 8, nullptr); }
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

const std::vector<stage_run::Hero> kTenHeroes = {{"Knight", 30}, {"Priest", 30}, {"Berserker", 30}, {"Mage", 30},
                                                  {"Archer", 30}, {"Monk", 30}, {"Frost Mage", 30}, {"Knight", 30},
                                                  {"Priest", 30}, {"Mage", 30}};

// One frame of the raid (scene 61) with ten heroes on the field, beside the five-hero frame
// above: a frame should cost about twice as much with twice the units, not four times.
void BM_RaidBattleFrame(benchmark::State& state) { TimeBattleFrames(state, 61, &kTenHeroes); }
BENCHMARK(BM_RaidBattleFrame)->Unit(benchmark::kMicrosecond);

// The same 600 frames of one seeded battle every run, for counting instructions, which the load
// of the machine does not change: `valgrind --tool=callgrind --instr-atstart=no
// --collect-atstart=no build/release/bench --benchmark_filter=BM_BattleFrameCounted` collects
// only the frames, not the scene load and the warm-up before them. The instruments are switched
// on only for the frames too: callgrind tallies the calls it sees while not collecting, so with
// them on from the start a profile showed each per-frame update called 960 times (the 360
// warm-up frames and the 600), against the 600 frames its instructions come from.
void BM_BattleFrameCounted(benchmark::State& state) {
    std::unique_ptr<World> world = PartyWorld(1);
    world->LoadSceneNow(8);
    for (int i = 0; i < 6 * 60; ++i) world->Step(stage_run::kFrame);
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    for (auto _ : state) world->Step(stage_run::kFrame);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
}
BENCHMARK(BM_BattleFrameCounted)->Unit(benchmark::kMicrosecond)->Iterations(600);

// A whole stage-4 battle, from the scene load to the result.
void BM_WholeStage4Battle(benchmark::State& state) {
    double simulated = 0;
    double wall = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<World> world = PartyWorld(seed++);
        World* w = world.get();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        stage_run::Result r = stage_run::RunStage(*w, 4, [w] { w->Step(stage_run::kFrame); });
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += r.frames * static_cast<double>(stage_run::kFrame);
        if (!r.won) state.SkipWithError("the party did not win stage 4");
        benchmark::DoNotOptimize(r);
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    state.counters["sim_s_per_battle"] = state.iterations() ? simulated / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_WholeStage4Battle)->Unit(benchmark::kMillisecond);

// Every campaign stage in turn, each in a fresh world with the campaign party at the stage's
// level and the seed the all-stages test gives it, on one thread. The figures are the wall
// seconds of the whole campaign and the simulated seconds per wall second.
void BM_Campaign(benchmark::State& state) {
    double simulated = 0;
    double wall = 0;
    int campaigns = 0;
    for (auto _ : state) {
        for (int stage = 1; stage <= stage_run::kCampaignStages; ++stage) {
            state.PauseTiming();
            WorldOptions o;
            o.content = RealContent();
            o.seed = 100 + static_cast<uint64_t>(stage);
            auto world = std::make_unique<World>(o);
            World* w = world.get();
            auto step = [w] { w->Step(stage_run::kFrame); };
            const int32_t level = stage_run::StageLevel(*w, stage);
            state.ResumeTiming();
            auto start = std::chrono::steady_clock::now();
            stage_run::EnterTitle(*w, step);
            stage_run::SetRoster(stage_run::CampaignParty(level));
            stage_run::Result r = stage_run::RunStage(*w, stage, step);
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            simulated += r.frames * static_cast<double>(stage_run::kFrame);
            if (!r.won && !r.lost) state.SkipWithError("a stage ended with no result");
            state.PauseTiming();
            world.reset();
            state.ResumeTiming();
        }
        ++campaigns;
    }
    state.counters["wall_s"] = campaigns ? wall / campaigns : 0;
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_Campaign)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

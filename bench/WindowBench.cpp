// The window's frame: one fixed logic step of a five-hero battle plus drawing it with SDL's
// software renderer into a 1280x720 window. Run under a display (xvfb-run); without one the
// benchmark reports an error. 60 frames per second leave 16.7 ms per frame.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/World.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "tests/battle/StageRun.hpp"

namespace {
std::shared_ptr<const Content> WindowContent() {
    static std::shared_ptr<const Content> content = Content::LoadDirectory(BuiltInContentDir());
    return content;
}

std::unique_ptr<World> FiveHeroBattle(uint64_t seed, int stage) {
    WorldOptions o;
    o.content = WindowContent();
    o.seed = seed;
    auto world = std::make_unique<World>(o);
    World* w = world.get();
    stage_run::EnterTitle(*w, [w] { w->Step(stage_run::kFrame); });
    stage_run::SetRoster({{"Knight", 1}, {"Priest", 1}, {"Berserker", 1}, {"Mage", 1}, {"Archer", 1}});
    w->LoadSceneNow(stage + 4);
    return world;
}

// args: the stage (4 has three wolves a wave).
void BM_WindowBattleFrame(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SdlRenderer window(1280, 720);
    if (!window.ok()) {
        state.SkipWithError(("no window (run under xvfb-run): " + window.error()).c_str());
        return;
    }
    constexpr int kFramesPerBattle = 900;
    std::unique_ptr<World> world;
    int framesLeft = 0;
    uint64_t seed = 1;
    double worst = 0;
    for (auto _ : state) {
        if (framesLeft == 0) {
            state.PauseTiming();
            world.reset();
            world = FiveHeroBattle(seed++, static_cast<int>(state.range(0)));
            // Past the wave's opening freeze, with the fight running.
            for (int i = 0; i < 6 * 60; ++i) world->Step(stage_run::kFrame);
            framesLeft = kFramesPerBattle;
            state.ResumeTiming();
        }
        auto start = std::chrono::steady_clock::now();
        window.PumpEvents(*world);
        world->Step(stage_run::kFrame);
        window.Render(*world);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        --framesLeft;
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_WindowBattleFrame)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// Drawing alone: the same battle frame drawn again without stepping.
void BM_WindowDrawOnly(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SdlRenderer window(1280, 720);
    if (!window.ok()) {
        state.SkipWithError(("no window (run under xvfb-run): " + window.error()).c_str());
        return;
    }
    std::unique_ptr<World> world = FiveHeroBattle(1, 4);
    for (int i = 0; i < 8 * 60; ++i) world->Step(stage_run::kFrame);
    for (auto _ : state) window.Render(*world);
}
BENCHMARK(BM_WindowDrawOnly)->Unit(benchmark::kMillisecond);
}  // namespace

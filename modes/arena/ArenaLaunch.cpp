/*
 * Starts an arena battle from a menu control. The launcher writes its arena level into the shared
 * game controller, checks that the formation for its mode has an entry, and only then loads the
 * scene. The level button does just the first of these steps, so pvpLevel holds whatever the last
 * control pressed has written.
 */
#include "modes/arena/ArenaLaunch.hpp"

#include <numeric>

#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

REGISTER_COMPONENT(LoadVersusAIBattle) {
    using L = LoadVersusAIBattle;
    t.Field("useLoadingScreen", &L::useLoadingScreen)
        .Doc("Show the loading screen while the arena loads.")
        .Field("loadingScreen", &L::loadingScreen)
        .Doc("The loading screen shown while the arena loads.")
        .Field("enemyDifficulty", &L::enemyDifficulty, {1, 1000})
        .Doc("The arena level this control starts, which sets the opponents' level.")
        .Field("tenMan", &L::tenMan)
        .Doc("Start the ten-hero arena with the ten-hero formation; otherwise the five-hero one.")
        .Method("LoadScene", &L::LoadScene);
}

REGISTER_COMPONENT(PvpStageButton) {
    t.Method("SetPvpLevel", &PvpStageButton::SetPvpLevel);
}

void LoadVersusAIBattle::LoadScene() {
    GameController* gc = GameController::gameController.get();
    if (!gc) {
        world().services().Log("LoadVersusAIBattle: no game controller");
        return;
    }
    // Stored first, also when the launch is refused below.
    gc->pvpLevel = enemyDifficulty;
    const std::vector<int32_t>& formation = tenMan ? gc->formation10Man : gc->formation5Man;
    // The sum runs in 64 bits so that large entries cannot overflow it. A formation of {0, 0, 0,
    // 0, 0} sums to 0 and is refused like an empty one; {0, 7, 0, 0, 0} passes.
    if (formation.empty() || std::accumulate(formation.begin(), formation.end(), int64_t{0}) == 0) {
        gc->CreateSimpleMessage(tenMan ? "No 10 man formation set" : "No party formation set");
        return;
    }
    // Reached only by an accepted launch: a refused one leaves the time scale and the loading
    // screen as they were.
    world().timeScale = 1.0f;
    if (useLoadingScreen)
        if (GameObject* screen = loadingScreen.get()) screen->SetActive(true);
    world().LoadScene(tenMan ? scenes::kTenHeroArena : scenes::kFiveHeroArena);
}

void PvpStageButton::SetPvpLevel(int32_t level) {
    if (GameController* gc = GameController::gameController.get()) gc->pvpLevel = level;
}

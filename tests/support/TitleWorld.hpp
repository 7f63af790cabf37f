#pragma once
// A world on the title screen: the scene has made the persistent managers (controller, roster,
// tutorial) and the controller's start-up check is stopped, so nothing runs but what the test
// starts. No frame has run yet.
#include <cstdint>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "tests/support/GameWorld.hpp"

namespace test_support {

struct TitleWorld {
    GameWorld w;
    GameController* gc = nullptr;
    PartyManager* pm = nullptr;
    TutorialManager* tm = nullptr;

    explicit TitleWorld(uint64_t seed = 1) : w(seed) {
        w->LoadSceneNow("TitleScreen");
        gc = GameController::gameController.get();
        gc->StopAllRoutines();
        pm = PartyManager::pm.get();
        tm = TutorialManager::tm.get();
    }
};

}  // namespace test_support

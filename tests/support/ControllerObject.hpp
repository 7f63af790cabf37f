#pragma once
// The persistent controller object most test worlds start from: the roster manager and a game
// controller whose version check is off.
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "platform/engine/World.hpp"

namespace test_support {

// The controller object a fixture adds its other persistent managers to. The roster manager
// comes first, as on the title scene; the game controller is disabled because these tests never
// reach the network for its version check.
struct ControllerObject {
    GameObject* controller = nullptr;
    PartyManager* pm = nullptr;
    GameController* gc = nullptr;

    void AddController(World& world) {
        controller = world.CreateObject("GameController");
        pm = controller->AddComponent<PartyManager>();
        gc = controller->AddComponent<GameController>();
        gc->SetEnabled(false);
    }
};

}  // namespace test_support

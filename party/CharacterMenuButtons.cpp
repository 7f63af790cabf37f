/*
 * Sets up the menu's heroes once, on Start: it collects the markers, sees to the free Knight,
 * spawns the heroes and then gives each what it needs to turn and show its stats.
 */
#include "party/CharacterMenuButtons.hpp"

#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/PartyManager.hpp"
#include "party/SpinWithMouse.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(MenuLineup) { t.Field("statsReadout", &MenuLineup::statsReadout); }

void MenuLineup::Start() {
    GameController* gc = GameController::gameController.get();
    if (!gc) return;
    gc->menuSlotPositions.clear();
    for (GameObject* marker : gameObject()->children()) gc->menuSlotPositions.push_back(marker);
    if (PartyManager* pm = PartyManager::pm.get()) pm->GiveFreeKnight();
    gc->SpawnMenuCharacters();
    // Every lineup hero turns under the player's drag and shows its readout when the camera
    // comes to it.
    for (int n = 1; n <= 10; ++n) {
        GameObject* hero = gc->partySlot(n).get();
        if (!hero || hero->GetComponent<SpinWithMouse>()) continue;
        hero->AddComponent<SpinWithMouse>()->statsReadout = statsReadout;
    }
    // The callback captures nothing and looks the component up on the hero it is given, so it does
    // not depend on this object staying alive.
    if (MainCamera* cam = world().FindObjectOfType<MainCamera>(true))
        cam->onShowStats = [](GameObject& hero) {
            if (auto* spin = hero.GetComponent<SpinWithMouse>()) spin->ShowStats();
        };
}

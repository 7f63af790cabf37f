/*
 * Shows the end of a lost fight in two steps: Start hides what the battle left on screen, and
 * Back, bound by name, settles the GameController's state before it loads the next scene.
 */
#include "battle/GameOverPanel.hpp"

#include "battle/BattleManager.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(GameOverPanel) {
    t.Method("Back", &GameOverPanel::Back);
}

void GameOverPanel::Start() {
    // A missing manager, or a list entry whose object is gone, is passed over.
    if (BattleManager* battle = BattleManager::bm.get())
        for (const Ref<GameObject>& g : battle->stuffToHideAtTheEnd)
            if (GameObject* o = g.get()) o->SetActive(false);
    if (SpellAnnouncer* announcer = SpellAnnouncer::Find(world())) announcer->Hide();
}

void GameOverPanel::Back() {
    // Nothing was won: no clear is recorded.
    const int scene = world().activeSceneIndex();
    // Stays false without a GameController, so a return scene is still chosen.
    bool exploreMode = false;
    if (GameController* gc = GameController::gameController.get()) {
        gc->CopyBackRoster();
        gc->inCombat = false;
        exploreMode = gc->useExploreMode;
    }
    world().timeScale = 1.0f;
    world().LoadScene(scenes::ReturnAfterBattle(scene, exploreMode));
}

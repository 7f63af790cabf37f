// The party-defeat test and the game over of the game controller.
#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "flow/BattleFlow.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/services/Services.hpp"

namespace {

// A formation slot stands when it holds a hero whose health is not down.
bool AnySlotStands(const BattleManager& bm, size_t slots) {
    for (size_t i = 0; i < slots && i < bm.party.size(); ++i)
        if (GameObject* hero = bm.party[i].get())
            if (auto* health = hero->GetComponent<PlayerCharHealth>(); health && !health->dead) return true;
    return false;
}

bool BattleWon(const BattleManager& bm) { return bm.waveNumber >= bm.waves && bm.enemyCount <= 0 && bm.waveInPlace(); }

bool EveryEnemyDown(World& world) {
    for (GameObject* o : world.FindGameObjectsWithTag("Enemy"))
        if (auto* health = o->GetComponent<EnemyHealth>(); !health || !health->dead) return false;
    return true;
}
}  // namespace

namespace flow {

void PlayerDeath(GameController& gc) {
    BattleManager* battle = BattleManager::bm.get();
    if (!battle) return;
    // Once the last wave is down the battle is won: a hero that falls in its closing
    // cut-scene (a boss's parting blow) starts no game over. A versus battle has no waves: its
    // count of enemies is 0 from the start.
    if (!battle->pvpBattle && BattleWon(*battle)) return;
    if (!gc.tenManBossFight) {
        if (AnySlotStands(*battle, 5)) return;
        if (battle->pvpBattle) {
            // The receiver decides who won.
            if (auto* view = battle->GetComponent<NetworkView>()) view->Rpc("PvpBattleCompleteRPC");
            return;
        }
        gc.StartRoutine(GameOver(gc));
        return;
    }
    if (AnySlotStands(*battle, 10)) return;
    // The last hero and the last enemy fell together: the completion owns that moment.
    if (EveryEnemyDown(gc.world())) return;
    gc.StartRoutine(GameOver(gc));
}

void LoseABattleWithNoHero(GameController& gc) {
    BattleManager* battle = gc.bm.get();
    if (!battle || battle->pvpBattle || battle->coopBattle) return;
    if (AnySlotStands(*battle, battle->party.size())) return;
    gc.world().services().Log("BattleStart: no hero on the field; the battle is lost");
    gc.StartRoutine(GameOver(gc));
}

Routine GameOver(GameController& gc) {
    BattleLock::Freeze();
    gc.inCombat = false;
    co_await Wait(4.0);
    BattleLock::Freeze();
    if (gc.world().activeSceneIndex() == scenes::kMainMenu) co_return;
    if (gc.gameOverScreen) gc.world().Instantiate(gc.gameOverScreen);
    BattleManager* battle = BattleManager::bm.get();
    if (!gc.firstGameOver && !(battle && battle->tenManBoss)) {
        // The tutorial's advice after the first lost battle of a run.
        if (TutorialManager* tm = TutorialManager::tm.get()) tm->GameOverAdvice();
        gc.firstGameOver = true;
    }
}

}  // namespace flow

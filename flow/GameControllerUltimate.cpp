// The party's ultimate attack.
#include <vector>

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellRolls.hpp"
#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "flow/BattleFlow.hpp"
#include "flow/UltimateSpells.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/World.hpp"

namespace {

// The backdrop of the ultimate is the battle camera's first child.
TEMPLATE_CHILD_CONTRACT("BattleField", "Main Camera/0", "");

// Null without a main camera, so both callers test the result before switching it.
GameObject* CameraBackdrop(World& w) {
    MainCamera* cam = MainCamera::Find(w);
    return cam ? cam->gameObject()->GetChild(0) : nullptr;
}

void SetCameraMode(World& w, CameraModes mode) {
    if (MainCamera* cam = MainCamera::Find(w)) cam->cameraMode = mode;
}

// A slot's hero that stands: present, with a health that is not dead.
GameObject* StandingHero(const std::vector<Ref<GameObject>>& party, size_t slot) {
    if (slot >= party.size()) return nullptr;
    GameObject* hero = party[slot].get();
    if (!hero) return nullptr;
    // A unit without PlayerCharHealth counts as not standing and gets no turn in the ultimate.
    auto* health = hero->GetComponent<PlayerCharHealth>();
    if (!health || health->dead) return nullptr;
    return hero;
}

}  // namespace

namespace flow {

void StartUltimate(GameController& gc) { gc.StartRoutine(Ultimate(gc)); }

// Runs as a coroutine: sets the stage, starts one hero's spell after another without awaiting
// them, then lets EndUlt undo the staging. With five standing heroes the waits add up to 0.5 + 5 *
// 0.2 + 4.0 = 5.5.
Routine Ultimate(GameController& gc) {
    World& w = gc.world();
    gc.ulting = true;
    BattleLock::Freeze();
    if (GameObject* light = gc.mainLight.get()) light->SetActive(false);
    if (GameObject* backdrop = CameraBackdrop(w)) backdrop->SetActive(true);
    // Kept in the controller because EndUlt switches the same object back on through it.
    gc.terrain = Ref<GameObject>(w.Find("Terrain"));
    if (GameObject* t = gc.terrain.get()) t->SetActive(false);
    SetCameraMode(w, CameraModes::Manual);
    co_await Wait(0.5f);

    // Each slot is tested when its turn comes, so a hero who falls during the sequence is
    // skipped without a wait.
    for (int half = 0; half < 2; ++half) {
        // Half 0 covers slots 0 to 4; half 1 covers 5 to 9 and runs only in a ten-hero fight.
        if (half == 1 && !gc.tenManBossFight) break;
        for (size_t slot = half * 5; slot < static_cast<size_t>(half * 5 + 5); ++slot) {
            // Looked up again for each slot, since the manager may have gone during the wait
            // before.
            BattleManager* manager = BattleManager::bm.get();
            GameObject* hero = manager ? StandingHero(manager->party, slot) : nullptr;
            if (!hero) continue;
            if (BuffManager* buffs = hero->GetComponentInChildren<BuffManager>(true)) buffs->RemoveStun();
            FindSpell(gc, hero);
            co_await Wait(0.2f);
        }
    }
    co_await Wait(4.0f);
    EndUlt(gc);
}

// Rolls the crits once per hero and hands the same rolls to each matching row; the loop does not
// stop at the first match.
void FindSpell(GameController& gc, GameObject* partyMember) {
    if (!partyMember) return;
    std::vector<bool> crits = spellrolls::RollCrits(partyMember);
    for (const UltimateSpell& row : UltimateSpells())
        if (Component* hero = row.find(*partyMember)) gc.StartRoutine(row.start(*hero, crits));
}

void EndUlt(GameController& gc) {
    World& w = gc.world();
    gc.ulting = false;
    if (GameObject* light = gc.mainLight.get()) light->SetActive(true);
    // If combat ended during the sequence, the camera mode and the battle lock are left alone,
    // while light, backdrop and terrain are restored either way.
    if (gc.inCombat) {
        // A camera already in Revolve mode keeps it.
        if (MainCamera* cam = MainCamera::Find(w))
            if (cam->cameraMode != CameraModes::Revolve) cam->cameraMode = CameraModes::Manual;
        BattleLock::Unfreeze();
    }
    if (GameObject* backdrop = CameraBackdrop(w)) backdrop->SetActive(false);
    if (GameObject* t = gc.terrain.get()) t->SetActive(true);
}

}  // namespace flow

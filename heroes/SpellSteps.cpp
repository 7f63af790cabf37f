/*
 * Supplies the shared building blocks of a spell cast: spawning effects, opening with lock, banner
 * and ring, steering the camera, the combo follow-up and the release. OpenCast and Unlock form the
 * two ends of a cast and must be given the same lock. Both ask whether the ultimate runs, because
 * it then owns the camera and the final release. Whirlwind is a complete ultimate built from these
 * steps, and it finishes through EndUltimate instead of Unlock.
 */
#include "heroes/SpellSteps.hpp"

#include "battle/CastingRing.hpp"
#include "battle/Simulator.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "battle/SpellRolls.hpp"
#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/World.hpp"

namespace spellsteps {

GameObject* Spawn(World& world, const Prefab& prefab, Vector3 at) {
    // An unset template yields null instead of an object, so a caller that uses the result must
    // test it.
    if (!prefab) return nullptr;
    return world.Instantiate(prefab, at);
}

GameObject* Spawn(World& world, const Prefab& prefab, Vector3 at, Quaternion rotation) {
    if (!prefab) return nullptr;
    return world.Instantiate(prefab, at, rotation);
}

void Announce(BaseCharacterClass& hero, const std::string& bannerText) {
    if (SpellAnnouncer* banner = hero.spellAnnouncer.get()) hero.StartRoutine(banner->AnnounceSpell(bannerText));
}

void CastingRing(BaseCharacterClass& hero, const Prefab& ring, bool attached) {
    PlaceCastingRing(hero.world(), ring, hero.gameObject()->transform.position(), attached ? hero.gameObject() : nullptr);
}

void ComboText(BaseCharacterClass& hero, const Prefab& comboText) {
    Spawn(hero.world(), comboText, hero.gameObject()->transform.position(), hero.gameObject()->transform.rotation());
}

void OpenCast(BaseCharacterClass& hero, BattleLock& lock, const std::string& bannerText, const Prefab& ring,
              const Prefab& comboText) {
    lock.Take();
    Announce(hero, bannerText);
    // The ring and banner still show during an ultimate; only the camera move is held back.
    if (hero.InComboWindow() && !BattleLock::UltimateRuns()) Camera(hero.world(), CameraModes::Focus, hero.gameObject());
    CastingRing(hero, ring);
    if (hero.InComboWindow()) ComboText(hero, comboText);
}

void Camera(World& world, CameraModes mode, GameObject* target) {
    MainCamera* camera = MainCamera::Find(world);
    if (!camera) return;
    if (target) camera->camTarget = target;
    camera->cameraMode = mode;
}

void Unlock(World& world, BattleLock& lock) {
    // Returning here also leaves the camera as it is, since switching it to Manual would break the
    // running ultimate's framing.
    if (BattleLock::UltimateRuns()) {
        lock.HandOver();  // the ultimate releases lock and camera itself
        return;
    }
    lock.Release();
    Camera(world, CameraModes::Manual);
}

void EndUltimate(World& world) {
    if (GameController* gc = GameController::gameController.get()) {
        gc->EndUlt();
        return;
    }
    BattleLock::Unfreeze();
    Camera(world, CameraModes::Manual);
}

// The hero and the rolls are held by reference across the waits, so the caller must await this
// routine and keep both alive until it ends.
Routine ComboFollowUp(BaseCharacterClass& hero, const std::vector<float>& multipliers, size_t rollIndex, bool online,
                      std::function<void(int32_t comboDamage)> strike) {
    hero.swingTimer = 0.0f;
    co_await Wait(0.2);
    if (Animator* a = hero.anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.3);
    int32_t combo = hero.ComboDamage();
    // A combo of 40 with a roll of 1.5 strikes for 60. Offline the rolls are not read.
    if (online) combo = RoundToInt(spellrolls::At(multipliers, rollIndex) * static_cast<float>(combo));
    strike(combo);
    co_await Wait(0.3);
}

Routine Whirlwind(Ref<BaseCharacterClass> hero, int32_t tick, Prefab cyclone, Prefab castingRing) {
    // The hero is used before the tie exists, so it must be present when the routine starts.
    World& world = hero->world();
    co_await TieTo(hero->gameObject());  // ends with its hero
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    if (hero->target) {
        Announce(*hero, "Cyclone");
        Camera(world, CameraModes::Focus, hero->gameObject());
        CastingRing(*hero, castingRing);
        co_await Wait(1.0);
        if (hero->target) {
            // Held as references that are looked up at each tick: a unit gone by then is skipped,
            // and one that appears later is not hit.
            std::vector<Ref<GameObject>> foes;
            for (GameObject* enemy : world.FindGameObjectsWithTag("Enemy")) foes.push_back(enemy);
            if (Animator* a = hero->anim.get()) a->SetTrigger("Attack");
            Camera(world, CameraModes::Manual);
            if (cyclone) world.Instantiate(cyclone);
            co_await Wait(3.0);
            // A tick of 20 makes 100 in total on an enemy that stays throughout; the last hit
            // comes 5 s after the cyclone shows.
            for (int n = 0; n < 5; ++n) {
                for (const Ref<GameObject>& foe : foes)
                    if (GameObject* unit = foe.get())
                        if (auto* health = unit->GetComponent<EnemyHealth>()) {
                            health->TakeDamage(tick, DamageType::Magic, false);
                            SimulatorManager::AddSkillDamage(world, tick);
                        }
                co_await Wait(0.5);
            }
        }
    }
    co_await Wait(0.1);
    if (hero->target)
        co_await Wait(4.0);
    // Also reached without a target, so the ultimate still ends, after 0.1 s. With a target
    // present throughout, the whole takes 1 + 3 + 2.5 + 0.1 + 4 = 10.6 s.
    lock.HandOver();  // the ultimate's end releases it
    EndUltimate(world);
}

}  // namespace spellsteps

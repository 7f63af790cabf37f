/*
 * Keeps one reachable manager per world and runs the delayed lightning strike, which shows its
 * effect first and then deals magic damage through whichever health component fits the target.
 */
#include "battle/CommonSpellsManager.hpp"

#include "battle/PlayerCharHealth.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"

WorldLocal<Ref<CommonSpellsManager>> CommonSpellsManager::CSmanager;
PB_STATIC_RESET([] { CommonSpellsManager::CSmanager.reset(); });

REGISTER_COMPONENT(CommonSpellsManager) {
    t.Field("lightningOnHitPrefab", &CommonSpellsManager::lightningOnHitPrefab)
            .Doc("Lightning effect template shown over a unit the lightning passive strikes.");
}

// The manager that wakes last replaces an earlier one.
void CommonSpellsManager::Awake() { CSmanager = this; }

Routine CommonSpellsManager::LightningOnHit(Ref<GameObject> target, int32_t baseAttackPower, int32_t) {
    // Fixed before the wait, so later changes to attack power do not count. An attack power of 100
    // gives 5, and 9 gives 0.
    const int32_t damage = RoundToInt(0.05f * static_cast<float>(baseAttackPower));
    GameObject* at = target.get();
    if (!at) co_return;
    if (lightningOnHitPrefab) {
        world().Instantiate(lightningOnHitPrefab, at->transform.position() + Vector3::up() * 0.5f);
    }
    // From here on only the target is touched: the routine runs on the attacker.
    co_await Wait(0.3);
    // The target may have gone during the wait, so the reference is resolved again instead of
    // reusing the earlier pointer.
    GameObject* struck = target.get();
    if (!struck) co_return;
    if (struck->tag == "Enemy") {
        if (auto* health = struck->GetComponent<EnemyHealth>())
            health->TakeDamage(damage, EnemyHealth::DamageType::Magic, false);
    } else if (auto* health = struck->GetComponent<PlayerCharHealth>()) {
        health->TakeDamage(damage, PlayerCharHealth::DamageType::Magic);
    }
}

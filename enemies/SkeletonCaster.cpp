/*
 * Hands both spell timers to the shared caster helpers and supplies the two spells they start.
 * Eruption is a blast played here step by step under the lock, with the main light switched off;
 * Shadow Bolt only passes its settings to the shared volley.
 */
#include "enemies/SkeletonCaster.hpp"

#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(EnemySkeleton) {
    DescribeEnemyTurn(t);
    t.Field("spellCooldown", &EnemySkeleton::spellCooldown)
        .Doc("Period of the first spell timer; the first frame sets it from the spells carried.")
        .Field("spell2Cooldown", &EnemySkeleton::spell2Cooldown)
        .Doc("Period of the second spell timer; the first frame sets it from the spells carried.")
        .Field("eruptionSpell", &EnemySkeleton::eruptionSpell)
        .Doc("Effect of Eruption; without it the skeleton never casts Eruption.")
        .Field("shadowBolt", &EnemySkeleton::shadowBolt)
        .Doc("Homing bolt of Shadow Bolt; without it Shadow Bolt never comes.");
}

void EnemySkeleton::StartAbilityTimers() {
    StartSpellTimers(static_cast<bool>(eruptionSpell), static_cast<bool>(shadowBolt));
}

void EnemySkeleton::AdvanceAbilityTimers(float step) {
    AdvanceSpellTimers(step, static_cast<bool>(eruptionSpell), static_cast<bool>(shadowBolt));
}

void EnemySkeleton::TryAbilities() {
    CastDueSpells(static_cast<bool>(eruptionSpell), static_cast<bool>(shadowBolt),
                  [this] { StartRoutine(Eruption()); },
                  [this] { StartRoutine(ShadowBolt()); });
}

void EnemySkeleton::FindBoltTargets() { EnemyCaster::FindBoltTargets(enemy_abilities::kBoltsBehindFront); }

Routine EnemySkeleton::Eruption() {
    // Three quarters of the damage, fixed as the cast begins: 40 gives 30.
    const int32_t eruptionDamage = RoundToInt(0.75f * static_cast<float>(damage));
    BattleLock lock;
    BeginAbility(lock, "Eruption");
    // Comes before the light goes out, so this early exit has only the lock to give back.
    if (!target || !eruptionSpell) {
        ReleaseUnlessUlting(lock);
        co_return;
    }
    enemy_abilities::SetMainLight(false);
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.5f);
    // The effect appears at the position stored in its own template, not at a hero.
    if (eruptionSpell)
        world().Instantiate(eruptionSpell, eruptionSpell.spec()->position);
    co_await Wait(2.0f);
    enemy_abilities::Blast(world(), enemy_abilities::kPartyBlast, eruptionDamage, DamageType::Magic);
    co_await Wait(3.0f);
    // Pairs with the switch-off above; any new exit between the two must turn the light on again.
    enemy_abilities::SetMainLight(true);
    ReleaseUnlessUlting(lock);
}

Routine EnemySkeleton::ShadowBolt() {
    // Passes the plain damage, with no level ratio, as it stands at the moment of the call.
    return ShadowBoltVolley(shadowBolt, damage, CasterBolts(enemy_abilities::kBoltsBehindFront, true));
}

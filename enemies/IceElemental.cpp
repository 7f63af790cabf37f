/*
 * Supplies the ice spells to the shared enemy turn, which walks, swings and calls the three timer
 * hooks here. The hooks hand the work to the common two-timer code and tell it which spell effects
 * the template carries. Each spell is a coroutine that takes the lock in its wind-up, acts after
 * timed waits and gives the lock up at its end.
 */
#include "enemies/IceElemental.hpp"

#include "battle/BuffManager.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"
#include "battle/effects/IcicleParticleController.hpp"

REGISTER_COMPONENT(IceElemental) {
    DescribeEnemyTurn(t);
    t.Field("spellCooldown", &IceElemental::spellCooldown)
        .Doc("Period of the first spell timer; the first frame sets it from the spells carried.")
        .Field("spell2Cooldown", &IceElemental::spell2Cooldown)
        .Doc("Period of the second spell timer; the first frame sets it from the spells carried.")
        .Field("iceHeal", &IceElemental::iceHeal)
        .Doc("Effect of Ice Heal on the most wounded ally; without it the elemental never heals.")
        .Field("iceCleave", &IceElemental::iceCleave)
        .Doc("Effect of Ice Cleave; without it Ice Cleave never comes.")
        .Field("icicles", &IceElemental::icicles)
        .Doc("Icicle spray of Ice Lance.");
}

// The three hooks must pass the same two flags in the same order, since periods, advance and casts
// all depend on them.
void IceElemental::StartAbilityTimers() {
    StartSpellTimers(static_cast<bool>(iceHeal), static_cast<bool>(iceCleave));
}

void IceElemental::AdvanceAbilityTimers(float step) {
    AdvanceSpellTimers(step, static_cast<bool>(iceHeal), static_cast<bool>(iceCleave));
}

void IceElemental::TryAbilities() {
    CastDueSpells(static_cast<bool>(iceHeal), static_cast<bool>(iceCleave),
                  [this] { StartRoutine(IceHeal()); },
                  [this] { StartRoutine(Icicles()); });
}

GameObject* IceElemental::GetLowestHealth() {
    return enemy_abilities::MostWoundedEnemy(world(), gameObject(), kBombName);
}

// Hides the base method of the same name to fix the targeting rule; the result is left in
// boltTargets.
void IceElemental::FindBoltTargets() { EnemyCaster::FindBoltTargets(enemy_abilities::kFormationBolts); }

Routine IceElemental::IceHeal() {
    BattleLock lock;
    co_await CastWindUp(lock, "Ice Heal");
    // Read after the wind-up, so damage gained during it counts: 12 damage heals 30.
    const int32_t healing = RoundToInt(static_cast<float>(damage) * 2.5f);
    if (Animator* a = anim.get()) a->SetTrigger("Cast Spell");
    if (iceHeal) {
        GameObject* ally = GetLowestHealth();
        GameObject* effect = world().Instantiate(iceHeal, ally->transform.position() + Vector3::up() * 0.5f);
        // Looked up again for the parent, as for the place.
        effect->SetParent(GetLowestHealth(), true);
    }
    co_await Wait(0.8f);
    // The heal comes 1.1 s after the effect, and also when the template has no effect.
    co_await Wait(0.3f);
    // Looked up afresh: the heal goes to whoever is most wounded now.
    if (auto* health = GetLowestHealth()->GetComponent<EnemyHealth>())
        health->TakeDamage(-healing, DamageType::Healing, false);
    co_await Wait(1.0f);
    ReleaseUnlessUlting(lock);
}

Routine IceElemental::Icicles() {
    // Multiplying before the integer division keeps more of the value: 13 gives 26 / 5 = 5, while
    // 13 / 5 * 2 would give 4. It is fixed before the wind-up, unlike the heal.
    const int32_t icicleDamage = (2 * damage) / 5;
    BattleLock lock;
    co_await CastWindUp(lock, "Ice Lance");
    if (target) {
        if (Animator* a = anim.get()) a->SetTrigger("Slice Attack");
        co_await Wait(0.5f);
        SprayIcicles(icicles, icicleDamage, 5.0f);
        co_await Wait(3.0f);
    }
    ReleaseUnlessUlting(lock);
}

Routine IceElemental::IceCleave() {
    // Integer division drops the remainder: 15 damage gives 3 per hero, and less than 4 gives 0.
    const int32_t boltDamage = damage / 4;
    BattleLock lock;
    co_await CastWindUp(lock, "Ice Cleave");
    if (target) {
        if (Animator* a = anim.get()) a->SetTrigger("Slice Attack");
        co_await Wait(0.5f);
        FindBoltTargets();
        if (boltTargets.empty()) {
            co_await Wait(1.0f);
        } else {
            // A copy, because boltTargets is a shared member that could be refilled during the
            // wait; damage goes to the same heroes the shards were aimed at. The references are
            // tested again at each use, since a hero may be gone by then.
            const std::vector<Ref<GameObject>> struck = boltTargets;
            Transform& self = gameObject()->transform;
            // The shards are only the visible part; without the effect the damage below still
            // falls.
            if (iceCleave)
                for (const Ref<GameObject>& hero : struck)
                    if (GameObject* h = hero.get()) {
                        const Vector3 from = self.position() + Vector3::up() * 0.05f + self.forward() * 0.5f;
                        GameObject* shard = world().Instantiate(iceCleave, from, self.rotation());
                        shard->transform.LookAt(h->transform.position());
                    }
            co_await Wait(0.8f);
            for (const Ref<GameObject>& hero : struck) {
                GameObject* h = hero.get();
                if (!h) continue;
                if (auto* health = h->GetComponent<PlayerCharHealth>()) health->TakeDamage(boltDamage, DamageType::Magic);
                // Rolled separately for each hero: 76 to 99 succeed, 24 of 99 values, so roughly
                // one hit in four stuns. The stun runs as its own routine and does not delay the
                // next hero.
                if (world().random().RangeInclusive(1, 99) > 75)
                    if (BuffManager* buffs = BuffManager::Of(*h)) StartRoutine(buffs->Stun(1, h));
            }
            co_await Wait(1.0f);
        }
    }
    ReleaseUnlessUlting(lock);
}

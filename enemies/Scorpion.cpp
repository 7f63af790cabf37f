/*
 * Adds one timed spell to the shared enemy turn. The timer starts at a random point, advances with
 * the step it is handed and starts PoisonSting when due; the sting holds the lock from its wind-up
 * until the scorpion has been sent home.
 */
#include "enemies/Scorpion.hpp"

#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(Scorpion) {
    DescribeEnemyTurn(t);
    t.Field("spellCooldown", &Scorpion::spellCooldown)
        .Doc("Battle seconds between Poison Stings.")
        .Field("physicalHit", &Scorpion::physicalHit)
        .Doc("Hit effect of the Poison Sting; without it the scorpion never stings.");
}

void Scorpion::StartAbilityTimers() { spellTimer = world().random().Range(0.0f, spellCooldown); }

void Scorpion::AdvanceAbilityTimers(float step) {
    // Without the hit effect the timer never moves, and TryAbilities makes the same test.
    if (physicalHit) spellTimer += step;
}

void Scorpion::TryAbilities() {
    if (physicalHit) CastWhenDue(spellTimer, spellCooldown, [this] { return PoisonSting(); });
}

Routine Scorpion::PoisonSting() {
    BattleLock lock;
    co_await CastWindUp(lock, "Poison Sting");
    // The sting chooses again after its wind-up.
    Ref<GameObject> victim = ChooseVictim();
    // With nobody left to sting, the ability still has to be ended here to give back the lock.
    if (!victim) {
        EndAbility(lock);
        co_return;
    }
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.1);
    if (GameObject* v = victim.get()) targetPos = v->transform.position() + Vector3::forward() * attackingDistance;
    co_await Wait(0.4);
    // Looked up again after the wait: a hero gone by now takes neither hit nor poison, but the way
    // home still runs.
    if (GameObject* v = victim.get()) {
        if (physicalHit)
            world().Instantiate(physicalHit, v->transform.position() + Vector3::up() * 0.5f);
        if (auto* health = v->GetComponent<PlayerCharHealth>())
            health->TakeDamage(damage / 2, PlayerCharHealth::DamageType::Physical);
        // The poison runs as a routine of its own beside the sting. With damage 25 the hit is 12,
        // by integer division, and the poison 50.
        if (BuffManager* buffs = BuffManager::Of(*v)) StartRoutine(buffs->DamageOverTime(4, victim, damage * 2));
    }
    PlayEffect(UnitClip::attackSound1);
    co_await Wait(0.5);
    targetPos = startPosition;
    co_await Wait(0.2);
    EndAbility(lock);
}

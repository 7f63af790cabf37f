/*
 * Plays the archer's attacks as timed routines that keep show and effect apart. Shoot sends an
 * arrow off, and after fixed waits the routine itself hurts the hero it remembered when shooting,
 * if that hero still stands. The waits must therefore stay in step with the arrows' flight.
 */
#include "modes/arena/PVPArcher.hpp"

#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "enemies/EnemyArcher.hpp"
#include "battle/Character1Stats.hpp"
#include "modes/arena/PVPEnemyStats.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(PVPArcher) {
    using A = PVPArcher;
    DescribeOpponent(t);
    t.Field("aimedShotCooldown", &A::aimedShotCooldown, {0.1, 1000})
        .Doc("Seconds between two Aimed Shots.")
        .Field("autoShot", &A::autoShot)
        .Doc("The arrow template shown for an auto attack.")
        .Field("aimedShot", &A::aimedShot)
        .Doc("The arrow template shown for an Aimed Shot.");
}

namespace {
// A hero that can still be hurt: there, and not down.
PlayerCharHealth* Standing(GameObject* hero) {
    auto* health = hero ? hero->GetComponent<PlayerCharHealth>() : nullptr;
    return health && !health->dead ? health : nullptr;
}
}  // namespace

void PVPArcher::StartSpellTimers() { aimedShotCooldownTimer = aimedShotCooldown; }

std::vector<PvpOpponent::SpellSlot> PVPArcher::Spells() {
    // The slot points at the member timer, so the base class sees its live value. The empty third
    // entry means no extra condition, unlike the berserker's health check.
    return {{&aimedShotCooldownTimer, aimedShotCooldown, {}, [this] { return AimedShot(); }}};
}

void PVPArcher::Shoot(const Prefab& arrow, GameObject* at, int32_t amount, int32_t stun) {
    // Without a template or a hero no arrow appears, but the callers still deal their damage,
    // since none of it depends on the arrow.
    if (!arrow || !at) return;
    const Vector3 from = Position() + Vector3::up() * 0.5f + Vector3::forward() * 0.6f;
    GameObject* shot = world().Instantiate(arrow, from);
    if (!shot) return;
    // The template may carry a second arrow as its first child; both get the same target and
    // values.
    std::vector<GameObject*> flights = {shot};
    if (GameObject* child = shot->GetChild(0)) flights.push_back(child);
    for (GameObject* f : flights)
        if (auto* flight = f->GetComponent<EnemyArrowController>()) {
            flight->target = at;
            flight->damage = amount;
            flight->level = Level();
            flight->stunDuration = stun;
        }
}

GameObject* PVPArcher::HighestDamageHero() const {
    GameObject* best = nullptr;
    int32_t bestDamage = 0;
    for (GameObject* hero : world().FindGameObjectsWithTag("Player")) {
        if (!Standing(hero)) continue;
        const auto* s = hero->GetComponent<Character1Stats>();
        const int32_t d = s ? s->damage : 0;
        // Damages of 40, 55 and 55 pick the third hero. The test for an empty best lets the first
        // standing hero in whatever its damage, even one without stats, which counts as 0.
        if (!best || d >= bestDamage) {
            best = hero;
            bestDamage = d;
        }
    }
    return best;
}

Routine PVPArcher::AutoAttack() {
    BattleLock lock;
    lock.Take();
    Fire("Attack");
    co_await Wait(0.6);
    // The hero shot at takes the hit, whoever the archer's target is by then.
    Ref<GameObject> shotAt = target;
    Shoot(autoShot, shotAt.get(), stats ? stats->damage : 0, 0);
    co_await Wait(0.5);
    if (PlayerCharHealth* health = Standing(shotAt.get())) health->TakeDamage(stats ? stats->damage : 0, DamageType::Physical);
    lock.Release();
}

// All amounts are fixed before the wind-up, so later stat changes do not alter this shot. With
// damage 100 and a multiplier of 1.25, a is 250, the stun is round(1.5625) = 2 and the combo
// arrow's c is 150.
Routine PVPArcher::AimedShot() {
    aimedShotMultiplier = Multiplier(0.025f);
    const float m = aimedShotMultiplier;
    const int32_t damage = stats ? stats->damage : 0;
    const int32_t a = RoundToInt(m * static_cast<float>(2 * damage));
    const int32_t stun = RoundToInt(m * m);
    const int32_t c = damage + damage / 2;

    BattleLock lock;
    BeginSpell(lock, "Aimed Shot");
    if (Combo()) ShowComboLabel();
    co_await Wait(1.0);
    // A target lost during the wind-up means no shot, yet the path still has to go through
    // EndSpell to finish with the lock.
    if (!target) {
        co_await Wait(1.0);
        EndSpell(lock);
        co_return;
    }
    spellTarget = HighestDamageHero();
    if (!spellTarget) spellTarget = target;
    Ref<GameObject> aimedAt = spellTarget;
    Shoot(aimedShot, aimedAt.get(), a, stun);
    bool second = false;
    // The combo arrow adds 0.8 s before the hits, which then land together: 3.6 s after the first
    // arrow instead of 2.8 s.
    if (target && Combo()) {
        swingTimer = 0;
        co_await Wait(0.5);
        Shoot(aimedShot, aimedAt.get(), c, 0);
        second = true;
        co_await Wait(0.3);
    }
    co_await Wait(0.2);
    co_await Wait(1.6);
    Fire("Attack");
    co_await Wait(1.0);
    if (PlayerCharHealth* health = Standing(aimedAt.get())) {
        health->TakeDamage(a, DamageType::Physical);
        if (BuffManager* buffs = BuffManager::Of(*aimedAt.get())) StartRoutine(buffs->Stun(stun, aimedAt.get()));
        if (second) health->TakeDamage(c, DamageType::Physical);
    }
    EndSpell(lock);
}

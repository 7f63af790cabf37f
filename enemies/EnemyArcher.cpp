/*
 * Runs the archer's two attacks as routines and moves the arrows they create. Each attack picks a
 * victim, creates an arrow aimed at it and hits the hero itself after fixed waits, so the hit does
 * not depend on the arrow arriving. Changing an arrow's speed or particle lifetime therefore means
 * retiming the waits if the impact is to look right. The base class's frame update fills the
 * timers and calls the hooks here that start the routines, which hold the battle lock until their
 * last step.
 */
#include "enemies/EnemyArcher.hpp"

#include <algorithm>

#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(EnemyArcher) {
    DescribeEnemyTurn(t);
    t.Field("spellCooldown", &EnemyArcher::spellCooldown)
        .Doc("Battle seconds between Aimed Shots.")
        .Field("autoShot", &EnemyArcher::autoShot)
        .Doc("Arrow shot by the auto attack.")
        .Field("aimedShot", &EnemyArcher::aimedShot)
        .Doc("Arrow of the Aimed Shot; without it the archer never casts Aimed Shot.")
        .Field("canStun", &EnemyArcher::canStun)
        .Doc("The Aimed Shot stuns the hero it hits.");
}

REGISTER_COMPONENT(EnemyArrowController) {
    using A = EnemyArrowController;
    t.Field("target", &A::target)
        .Doc("Hero the arrow flies at.")
        .Field("speed", &A::speed)
        .Doc("Flight speed of the arrow in units per scaled second.")
        .Field("launchingSound", &A::launchingSound)
        .Doc("Sound played once as the arrow leaves; empty plays none.")
        .Field("damage", &A::damage)
        .Doc("Damage of the shooter, kept on the arrow for the record.")
        .Field("level", &A::level)
        .Doc("Level of the shooter, kept on the arrow for the record.")
        .Field("stunDuration", &A::stunDuration)
        .Doc("Length of the stun the arrow carries, kept on the arrow for the record.");
}

// The random start spreads the first casts: with a cooldown of 10 and a draw of 4, the first Aimed
// Shot is due after 6 battle seconds.
void EnemyArcher::StartAbilityTimers() { spellTimer = world().random().Range(0.0f, spellCooldown); }

void EnemyArcher::AdvanceAbilityTimers(float step) {
    if (aimedShot) spellTimer += step;
}

void EnemyArcher::TryAbilities() {
    if (aimedShot) CastWhenDue(spellTimer, spellCooldown, [this] { return AimedShot(); });
}

void EnemyArcher::StartAutoAttack() { StartRoutine(AutoAttack()); }

namespace {
// The point a shot leaves from: above the archer, behind its bow hand (world axes).
Vector3 ShotOrigin(const Transform& archer, float back) {
    return archer.position() + Vector3::up() * 0.8f - Vector3::forward() * back - Vector3::right() * 0.2f;
}
}  // namespace

Routine EnemyArcher::AutoAttack() {
    Ref<GameObject> victim = ChooseVictim();
    // Leaving before the lock is taken means no release is owed when there is nobody to shoot.
    if (!victim) co_return;
    // Fixed before the waits, so a change of level or damage during the swing does not alter this
    // shot.
    const int32_t amount = AutoAttackDamageOn(*victim);
    BattleLock lock;
    lock.Take();
    Transform& self = gameObject()->transform;
    const Quaternion restAt = self.rotation();
    Face(victim->transform.position());
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.7);
    if (autoShot) {
        GameObject* arrow =
            world().Instantiate(autoShot, ShotOrigin(self, 0.3f));
        if (auto* flight = arrow->GetComponent<EnemyArrowController>()) {
            flight->damage = amount;
            flight->level = level;
            flight->target = victim;
        }
    }
    co_await Wait(0.3);
    // The hit falls one second after the trigger (0.7 + 0.3), with or without an arrow. The Ref is
    // read again because the hero may have gone during the waits.
    if (GameObject* v = victim.get())
        if (auto* health = v->GetComponent<PlayerCharHealth>())
            health->TakeDamage(amount, PlayerCharHealth::DamageType::Physical);
    co_await Wait(1.0);
    self.SetRotation(restAt);
    lock.Release();
}

// Refills targets with every tagged hero, the dead included, but draws only from the living. The
// draw relies on the integer Range leaving out its upper bound: three living heroes give index 1
// or 2.
GameObject* EnemyArcher::ChooseAimedShotVictim() {
    targets.clear();
    std::vector<GameObject*> living;
    for (GameObject* h : world().FindGameObjectsWithTag("Player")) {
        targets.push_back(h);
        const auto* health = h->GetComponent<PlayerCharHealth>();
        if (health && !health->dead) living.push_back(h);
    }
    // The first hero of the search is never the victim while another one stands.
    if (living.size() > 1)
        return living[static_cast<size_t>(world().random().Range(1, static_cast<int32_t>(living.size())))];
    return PickTarget();
}

Routine EnemyArcher::AimedShot() {
    const int32_t shotDamage = RoundToInt(2.0f * static_cast<float>(damage));
    constexpr int32_t kStun = 2;
    BattleLock lock;
    co_await CastWindUp(lock, "Aimed Shot");
    if (Animator* a = anim.get()) a->SetTrigger("Aim");
    co_await Wait(1.0);
    Ref<GameObject> victim;
    // An archer without a target skips the shot but still passes the closing wait and gives the
    // lock back.
    if (target) victim = ChooseAimedShotVictim();
    if (victim) {
        if (aimedShot) {
            GameObject* arrow = world().Instantiate(aimedShot, ShotOrigin(gameObject()->transform, 0.6f));
            if (auto* flight = arrow->GetComponent<EnemyArrowController>()) {
                flight->damage = shotDamage;
                flight->level = level;
                flight->target = victim;
                if (canStun) flight->stunDuration = kStun;
            }
            // The first child steers itself with its own controller, so it needs the same target;
            // otherwise it would take the targetless branch of Update.
            if (GameObject* trail = arrow->GetChild(0))
                if (auto* flight = trail->GetComponent<EnemyArrowController>()) flight->target = victim;
        }
        co_await Wait(1.6);
        if (Animator* a = anim.get()) a->SetTrigger("Fire");
        co_await Wait(0.3);
        if (GameObject* v = victim.get()) {
            if (auto* health = v->GetComponent<PlayerCharHealth>())
                health->TakeDamage(shotDamage, PlayerCharHealth::DamageType::Physical);
            // This call applies the stun; the stunDuration set on the arrow plays no part in it.
            if (canStun)
                if (BuffManager* buffs = BuffManager::Of(*v)) StartRoutine(buffs->Stun(kStun, victim));
        }
    }
    co_await Wait(1.0);
    // Also while the heroes' ultimate runs.
    EndAbilityAlways(lock);
}

// ---------------------------------------------------------------- arrow flight

void EnemyArrowController::Start() { system = GetComponent<ParticleSystem>(); }

void EnemyArrowController::Launch() {
    // The flag matters because Update calls this in every frame of the flight; without it each
    // frame would add another AudioSource.
    if (launchingSound.empty() || hasLaunched) return;
    hasLaunched = true;
    auto* source = gameObject()->AddComponent<AudioSource>();
    source->volume = 0.5f;
    source->PlayOneShot(launchingSound);
}

void EnemyArrowController::Update() {
    ParticleSystem* ps = system.get();
    if (!ps || ps->particleCount() == 0) return;
    std::vector<Particle>& live = ps->particles();
    Particle& arrow = live[0];
    const float dt = world().deltaTime();
    if (GameObject* t = target.get()) {
        const Vector3 aim = t->transform.position() + Vector3::up() * 0.5f;
        const float distance = Vector3::Distance(arrow.position, aim);
        // The particle is held until its remaining lifetime drops below 4.25; one that starts at 5
        // waits for 0.75 of it. The distance was measured before this step, so between 0.4 and 0.6
        // the arrow makes a last move and ends in the same frame.
        if (distance > 0.4f && arrow.remainingLifetime < 4.25f) {
            Launch();
            arrow.position = Vector3::MoveTowards(arrow.position, aim, speed * dt);
        }
        if (distance < 0.6f) {
            arrow.startLifetime = 0;
            arrow.remainingLifetime = 0;  // ended on arrival
            doesDamage = false;
        }
    } else if (arrow.remainingLifetime < 4.0f && !launchingSound.empty()) {
        Launch();
        // Without a target the arrow follows its own downward axis, and only if it has a launching
        // sound; a silent one is not moved here.
        const Vector3 down = gameObject()->transform.rotation() * Vector3{0, -1, 0};
        arrow.position = arrow.position + down * (speed * dt);
    }
}

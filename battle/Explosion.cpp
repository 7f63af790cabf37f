/*
 * Flies a projectile at a moving target and applies its hit once on arrival. Start looks up the
 * target's health component, Update moves the projectile and calls Explode when it reaches the aim
 * point, and Explode deals the damage before starting the riders and the caster's passives. Both a
 * hit and a lost target end in RemoveSoon.
 */
#include "battle/Explosion.hpp"

#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

REGISTER_COMPONENT(Explosion) {
    using E = Explosion;
    t.Field("damage", &E::damage).Doc("Magic damage of the hit; the caster sets it when it creates the projectile.")
        .Field("crit", &E::crit).Doc("The hit is a critical one, passed on to an enemy's health.")
        .Field("dot", &E::dot).Doc("Total damage of a damage-over-time rider over dotDuration; 0 or less for none.")
        .Field("dotDuration", &E::dotDuration).Doc("Battle seconds the damage-over-time rider lasts.")
        .Field("stunDuration", &E::stunDuration).Doc("Seconds of a stun rider; 0 or less for none.")
        .Field("level", &E::level).Doc("The caster's level; 100 means the caster did not set it.")
        .Field("speed", &E::speed).Doc("Flight speed in units per second.");
}

// Reads the health components from target a single time, so target must be set before this runs; a
// later change of target would steer the flight but leave the damage with the first unit.
void Explosion::Start() {
    if (GameObject* t = target.get()) {
        enemyHealth = t->GetComponent<EnemyHealth>();
        playerHealth = t->GetComponent<PlayerCharHealth>();
    }
    particles = GetComponent<ParticleSystem>();
    audio = GetComponent<AudioSource>();
    hasExploded = false;
}

void Explosion::Update() {
    GameObject* t = target.get();
    if (!t) {
        // The target fell and was removed before the hit.
        RemoveSoon();
        return;
    }
    Transform& self = gameObject()->transform;
    // Worked out anew every frame, so the flight follows a moving target.
    Vector3 aim = t->transform.position() + Vector3::up() * 0.25f;
    self.SetPosition(Vector3::MoveTowards(self.position(), aim, speed * world().deltaTime()));
    // The exact comparison relies on the last step landing on aim itself. At speed 10 and a 0.02 s
    // frame a step is at most 0.2 units. hasExploded stops a second hit during the second before
    // removal.
    if (self.position() == aim && !hasExploded) Explode(*t);
}

void Explosion::Explode(GameObject& unit) {
    if (ParticleSystem* p = particles.get(); p && !p->playOnAwake) p->Play();
    bool hit = false;
    if (EnemyHealth* enemy = enemyHealth.get()) {
        enemy->TakeDamage(damage, EnemyHealth::DamageType::Magic, crit);
        if (level == 100) world().services().Log("Spell Explosion has no level to calculate damage");
        hit = true;
    } else if (PlayerCharHealth* hero = playerHealth.get()) {
        hero->TakeDamage(damage, PlayerCharHealth::DamageType::Magic);
        hit = true;
    }
    if (hit) {
        // The riders run on the struck unit's status effects, which outlive the projectile.
        if (auto* buffs = BuffManager::Of(unit)) {
            if (dot > 0) buffs->StartRoutine(buffs->DamageOverTime(dotDuration, &unit, dot));
            if (stunDuration > 0) buffs->StartRoutine(buffs->Stun(stunDuration, &unit));
        }
    }
    // Runs after the damage and the riders, and also when the unit had neither health component.
    if (BaseCharacterClass* caster = baseChar.get()) caster->OnHitEffects(&unit);
    hasExploded = true;
    if (AudioSource* a = audio.get(); a && !a->playOnAwake) a->Play();
    RemoveSoon();
}

void Explosion::RemoveSoon() {
    // Update keeps running until the object is destroyed and comes here every frame once the
    // target is gone; the flag keeps it to one Destroy call.
    if (removing_) return;
    removing_ = true;
    world().Destroy(gameObject(), 1.0f);
}

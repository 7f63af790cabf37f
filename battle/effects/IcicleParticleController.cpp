/*
 * Steers the particles of a volley by hand and turns their arrivals into hits. Start fixes the
 * target list, then each Update copies the live particles into a shared buffer, steers or lands
 * them one by one and writes them back. Whether an icicle has already hit is kept in the particle
 * itself, as a zero start size, so the write-back is what stops a second hit.
 */
#include "battle/effects/IcicleParticleController.hpp"

#include <memory>

#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/EnemyController.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(IcicleParticleController) {
    using I = IcicleParticleController;
    t.Field("damage", &I::damage)
            .Doc("Magic damage of one icicle before bonuses; the caster sets it when it spawns the volley.")
        .Field("level", &I::level).Doc("The caster's level, kept for its records; the hits do not read it.")
        .Field("speed", &I::speed).Doc("How fast each icicle homes in on its unit, in units per second.")
        .Field("hitPrefab", &I::hitPrefab).Doc("Hit effect template spawned at a unit when an icicle reaches it.")
        .Field("friendly", &I::friendly)
            .Doc("On: the volley was cast by a hero and hits the enemies; off: it hits the heroes.");
}

namespace {

constexpr float kReach = 0.4f;
constexpr float kAimLift = 0.5f;
constexpr float kSwingPushBack = 0.1f;

}  // namespace

// The contents belong to one volley only between its GetParticles and SetParticles, so nothing
// called in between, Hit included, may fill the buffer again.
Particle* IcicleParticleController::Buffer() {
    // One buffer for every volley, made once: the frame step allocates nothing.
    static const std::unique_ptr<Particle[]> buffer(new Particle[kMaxParticles]);
    return buffer.get();
}

IcicleParticleController* IcicleParticleController::Of(GameObject& volley) {
    if (auto* own = volley.GetComponent<IcicleParticleController>()) return own;
    return volley.GetComponentInChildren<IcicleParticleController>(true);
}

// Two straight pieces with a step at 1.2: a multiplier of 1.0 gives 2.0 and 1.2 gives 2.1, while
// 1.3 gives 3.5 and 1.5 gives 5.5.
float IcicleParticleController::IceLanceRate(float m) {
    if (m > 1.2f) return (m - 1.0f) * 10.0f + 0.5f;
    return 2.0f + (m - 1.0f) * 0.5f;
}

void IcicleParticleController::Start() {
    targets.clear();
    if (BaseCharacterClass* hero = caster.get(); friendly && hero && hero->VersusBattle()) {
        for (GameObject* foe : hero->PvpEnemies()) targets.push_back(foe);
        return;
    }
    for (GameObject* unit : world().FindGameObjectsWithTag(friendly ? "Enemy" : "Player")) {
        // Starts as true so that a tagged unit without the matching health component is left out.
        bool dead = true;
        if (friendly) {
            if (auto* health = unit->GetComponent<EnemyHealth>()) dead = health->dead;
        } else if (auto* health = unit->GetComponent<PlayerCharHealth>()) {
            dead = health->dead;
        }
        if (!dead) targets.push_back(unit);
    }
}

void IcicleParticleController::Hit(GameObject& unit) {
    if (friendly) {
        int32_t amount = damage;
        // Only friendly volleys gain from a stun: 40 damage becomes 60.
        if (BuffManager* buffs = BuffManager::Of(unit); buffs && buffs->HasBuff("Stun"))
            amount = RoundToInt(static_cast<float>(damage) * 1.5f);
        if (auto* health = unit.GetComponent<EnemyHealth>()) {
            health->TakeDamage(amount, DamageType::Magic, false);
        } else if (auto* hero = unit.GetComponent<PlayerCharHealth>()) {
            // A versus volley's foes are heroes.
            hero->TakeDamage(amount, DamageType::Magic);
        }
    } else if (auto* health = unit.GetComponent<PlayerCharHealth>()) {
        health->TakeDamage(damage, DamageType::Magic);
    }
    // The hit may have removed the unit's parts; its object stays until the end of the frame.
    if (hitPrefab)
        world().Instantiate(hitPrefab, unit.transform.position() + Vector3::up() * kAimLift);
    // The enemy component is looked up after the damage, because the hit may have removed it. Each
    // icicle takes its own 0.1, so five hits take 0.5.
    if (friendly)
        if (auto* enemy = unit.GetComponent<EnemyController>()) enemy->swingTimer -= kSwingPushBack;
    if (auto* audio = GetComponent<AudioSource>()) audio->Play();
}

void IcicleParticleController::Update() {
    if (!system) system = GetComponent<ParticleSystem>();
    ParticleSystem* ps = system.get();
    if (!ps) return;

    Particle* buffer = Buffer();
    const int n = ps->GetParticles(buffer, kMaxParticles);
    particleCount = n;
    // With no targets the particles are not written back, so they move as the system alone moves
    // them.
    if (targets.empty()) return;

    const size_t count = targets.size();
    // With three targets, particles 0, 3 and 6 share the first one.
    for (int i = 0; i < n; ++i) {
        Particle& p = buffer[i];
        // A unit removed from the field since the volley began is not aimed at any more: its
        // icicles fly on as the system moves them and hit nobody; the others keep their units.
        GameObject* unit = targets[static_cast<size_t>(i) % count].get();
        if (!unit) continue;
        const Vector3 aim = unit->transform.position() + Vector3::up() * kAimLift;
        const Vector3 toAim = aim - p.position;
        const float d = toAim.magnitude();
        if (d > kReach) {
            // Full speed until within one unit of the aim point, slower in proportion inside it.
            Vector3 heading = d > 1.0f ? toAim / d : toAim;
            // At speed 8, an icicle 3 units away moves at 8 and one 0.5 units away at 4.
            p.velocity = heading * speed;
            continue;
        }
        // Read before the size is cleared below, so only the first arrival hits. A spent icicle
        // whose unit moves beyond reach takes up the chase again without harm.
        const bool spent = p.startSize3D == Vector3::zero();
        if (!spent) Hit(*unit);
        p.startSize3D = Vector3::zero();
        p.velocity = Vector3::zero();
    }
    ps->SetParticles(buffer, n);
}

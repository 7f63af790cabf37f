/*
 * Flies the arrows of one effect by rewriting its particles every frame. Start finds the battle
 * and, for a volley, fixes the list of units on the other side. Update copies the live particles
 * into a shared buffer, moves them towards their units and hands those close enough to Arrive,
 * which applies damage, on-hit effects, sound and stun. The changed copy goes back to the particle
 * system last, and until then no move or spent mark counts.
 */
#include "heroes/ArrowParticleController.hpp"

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(ArrowParticleController) {
    using A = ArrowParticleController;
    t.Field("doesDamage", &A::doesDamage)
        .Doc("Whether arriving arrows deal damage; a single-target shot clears it after its first arrival.")
        .Field("singleTarget", &A::singleTarget)
        .Doc("Whether every arrow flies to one unit and hits once, rather than the arrows spreading over the "
             "other side, each hitting.")
        .Field("stunDuration", &A::stunDuration)
        .Doc("Seconds of stun each arriving arrow puts on its target; 0 for none.")
        .Field("damage", &A::damage)
        .Doc("Damage each arriving arrow deals (once for a single-target shot).")
        .Field("speed", &A::speed)
        .Doc("How fast the arrows home in on their targets, in units per second.")
        .Field("sound", &A::sound)
        .Doc("The sound clip played at each arrival that deals damage.")
        .Field("launchingSound", &A::launchingSound)
        .Doc("The sound clip played when the first arrow starts flying to its target.");
}

std::vector<Particle>& ArrowParticleController::Buffer() {
    // One buffer for every arrow effect: the per-frame read and write allocate nothing.
    static std::vector<Particle> buffer = [] {
        std::vector<Particle> b;
        // Update copies no more than this many particles, so the buffer never has to grow.
        b.reserve(kMaxParticles);
        return b;
    }();
    return buffer;
}

void ArrowParticleController::Start() {
    if (GameObject* holder = world().FindWithTag("BattleManager")) bm = holder->GetComponent<BattleManager>();
    if (singleTarget) return;
    targets.clear();
    BattleManager* battle = bm.get();
    if (battle && battle->pvpBattle) {
        BaseCharacterClass* shooter = baseChar.get();
        // An effect without a shooter counts as fired from the own side, so its targets are the
        // living heroes that are not IsMine.
        bool shooterMine = !shooter || shooter->IsMine();
        for (GameObject* hero : world().FindGameObjectsWithTag("Player")) {
            auto* unit = hero->GetComponent<BaseCharacterClass>();
            auto* health = hero->GetComponent<PlayerCharHealth>();
            if (!unit || !health || health->dead) continue;
            if (unit->IsMine() != shooterMine) targets.push_back(hero);
        }
    } else {
        for (GameObject* enemy : world().FindGameObjectsWithTag("Enemy")) targets.push_back(enemy);
    }
    hasLaunched = false;
}

void ArrowParticleController::PlayLaunchSound() {
    // Update calls this for each moving arrow; the flag cuts that down to one sound per effect.
    if (launchingSound.empty() || hasLaunched) return;
    hasLaunched = true;
    auto* source = gameObject()->AddComponent<AudioSource>();
    source->volume = 0.5f;
    source->clip = launchingSound;
    source->Play();
}

void ArrowParticleController::Arrive(GameObject& unit) {
    if (doesDamage) {
        BattleManager* battle = bm.get();
        if (battle && battle->pvpBattle) {
            if (auto* hero = unit.GetComponent<PlayerCharHealth>())
                hero->TakeDamage(damage, PlayerCharHealth::DamageType::Physical);
        } else if (auto* enemy = unit.GetComponent<EnemyHealth>()) {
            enemy->TakeDamage(damage, EnemyHealth::DamageType::Physical, false);
        }
        if (BaseCharacterClass* shooter = baseChar.get()) shooter->OnHitEffects(&unit);
        auto* source = gameObject()->AddComponent<AudioSource>();
        source->volume = 0.5f;
        if (!sound.empty()) {
            source->clip = sound;
            source->Play();
        }
    }
    // The stun stands outside the damage test. With three arrows on one unit, damage 40 and a stun
    // of 2, the unit is dealt 40 once, but a 2 s stun is started at each arrival.
    if (stunDuration > 0)
        if (auto* buffs = BuffManager::Of(unit))
            buffs->StartRoutine(buffs->Stun(stunDuration, &unit));
    if (singleTarget) doesDamage = false;
}

void ArrowParticleController::Update() {
    if (!target)
        if (BattleManager* battle = bm.get()) target = battle->target;
    if (!system) system = GetComponent<ParticleSystem>();
    ParticleSystem* ps = system.get();
    if (!ps) return;

    std::vector<Particle>& buffer = Buffer();
    const std::vector<Particle>& live = ps->particles();
    buffer.assign(live.begin(), live.begin() + static_cast<std::ptrdiff_t>(std::min(live.size(), kMaxParticles)));

    // At speed 10 and a frame of 0.02 s an arrow covers up to 0.2 units.
    const float step = speed * world().deltaTime();
    const Vector3 sink = -gameObject()->transform.up();
    for (size_t i = 0; i < buffer.size(); ++i) {
        Particle& p = buffer[i];
        // A spent particle has already arrived.
        if (p.startLifetime <= 0.0f) continue;
        GameObject* unit = nullptr;
        if (singleTarget) {
            unit = target.get();
        } else if (!targets.empty()) {
            // With two units, particles 0, 2 and 4 go to the first, 1 and 3 to the second. The
            // index is the place in this frame's buffer; no arrow remembers its unit.
            unit = targets[i % targets.size()].get();
        }
        if (!unit) {
            // Without a unit the arrow drifts along the effect's own down axis and does not
            // arrive.
            if (p.remainingLifetime < 4.0f) {
                PlayLaunchSound();
                p.position = Vector3::MoveTowards(p.position, p.position + sink, step);
            }
            continue;
        }
        Vector3 aim = unit->transform.position() + Vector3::up() * 0.5f;
        float d = Vector3::Distance(aim, p.position);
        if (d > 0.3f && p.remainingLifetime < 4.0f) {
            PlayLaunchSound();
            p.position = Vector3::MoveTowards(p.position, aim, step);
        }
        // The distance was measured before the move, so an arrow at 0.6 that moves 0.2 hits in the
        // next frame. Remaining lifetime is not asked here: a young arrow within 0.5 of the aim
        // point hits too.
        if (d < 0.5f) {
            Arrive(*unit);
            // Spent: the particle system lets it go.
            p.startLifetime = 0.0f;
            p.remainingLifetime = 0.0f;
        }
    }
    ps->SetParticles(buffer);
}

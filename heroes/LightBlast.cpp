/*
 * Moves a thrown blast towards its target frame by frame and lands its hit once. Start keeps the
 * target's health components, and Update flies to whatever target holds at the time but hurts
 * through those kept components. The thrower therefore has to set target before Start runs. The
 * object is removed one second after the hit, or one second after no target could be found.
 */
#include "heroes/LightBlast.hpp"

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(LightBlast) {
    using L = LightBlast;
    t.Field("target", &L::target)
        .Doc("The unit the blast flies to; when it is gone the battle's current target is taken, or the "
             "blast fades out.")
        .Field("explosion", &L::explosion)
        .Doc("The burst shown where the blast arrives.")
        .Field("hasExploded", &L::hasExploded)
        .Doc("Whether the blast has arrived and dealt its damage.")
        .Field("damage", &L::damage)
        .Doc("Magic damage the blast deals to the unit it reaches.")
        .Field("level", &L::level)
        .Doc("The casting Priest's level, set at the throw; the blast does not use it.")
        .Field("speed", &L::speed)
        .Doc("Flight speed in units per second; it becomes 15 after 2 seconds of flight.");
}

REGISTER_COMPONENT(LightSpell) {}

void LightBlast::Start() {
    TakeTargetHealth();
    particles = GetComponent<ParticleSystem>();
    timer = 0.0f;
}

void LightBlast::TakeTargetHealth() {
    GameObject* t = target.get();
    // Either reference may end up empty: a unit without that component, or no target at all,
    // leaves nothing to damage on arrival.
    enemyHealth = t ? t->GetComponent<EnemyHealth>() : nullptr;
    playerHealth = t ? t->GetComponent<PlayerCharHealth>() : nullptr;
}

void LightBlast::Update() {
    const float dt = world().deltaTime();
    timer += dt;
    if (timer > 2.0f) speed = 15.0f;
    if (!target) {
        // The removal is already scheduled, so later frames must not schedule it again.
        if (fading_) return;
        BattleManager* battle = BattleManager::bm.get();
        if (battle && battle->target) {
            target = battle->target;
        } else {
            fading_ = true;
            world().Destroy(gameObject(), 1.0f);
            return;
        }
    }
    GameObject* t = target.get();
    Vector3 goal = t->transform.position() + Vector3::up() * 0.4f;
    // The step is speed times frame time: at 8 and 0.02 s it is 0.16 units, and 0.3 once the speed
    // is 15.
    Vector3 here = Vector3::MoveTowards(gameObject()->transform.position(), goal, speed * dt);
    gameObject()->transform.SetPosition(here);
    // hasExploded keeps the hit to one, because Update goes on running during the second before
    // the object is removed.
    if (!(here == goal) || hasExploded) return;
    if (explosion) world().Instantiate(explosion, here, gameObject()->transform.rotation());
    // The hit goes to the unit the blast was first sent at (its health was taken in the first
    // frame), also when the blast has turned to another target since.
    if (EnemyHealth* e = enemyHealth.get())
        e->TakeDamage(damage, DamageType::Magic, false);
    else if (PlayerCharHealth* p = playerHealth.get())
        p->TakeDamage(damage, DamageType::Magic);
    hasExploded = true;
    if (auto* audio = GetComponent<AudioSource>()) audio->Play();
    // The delay leaves the object alive for a second, so the sound started on it has time to play.
    world().Destroy(gameObject(), 1.0f);
}

void LightSpell::Start() { world().Destroy(gameObject(), 2.0f); }

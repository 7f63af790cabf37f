/*
 * Replaces the shared Start and Update with a single fuse. Update lowers the bomb by the fuse's
 * progress, burns the fuse while the bomb is neither stunned nor frozen and starts SelfDestruct
 * when it is full. The blast gathers its targets, hits them and then turns on the bomb itself.
 */
#include "enemies/ShadowBomb.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "core/GameController.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(ShadowBomb) {
    DescribeEnemyTurn(t);
    t.Field("shadowExplosion", &ShadowBomb::shadowExplosion)
        .Doc("Explosion effect of the bomb's Self Destruct.");
}

void ShadowBomb::Start() {
    LinkToBattle(gameObject()->transform.position());
    fuseTimer = 0;
    // Has to precede the damage line, which reads the level: a bomb of level 6 deals 30.
    GainLevels();
    damage = 5 * level;
}

void ShadowBomb::Stunned(float) { stunned = true; }

void ShadowBomb::Update() {
    // The height follows fuseTimer, which drops to 0 at the blast; without this test the bomb
    // would jump back up to startPosition.
    if (!hasExploded) {
        // Sinks at a steady rate to the ground over the first 4 battle seconds of the fuse.
        const float t = std::min(1.0f, 0.25f * std::max(fuseTimer, 0.0f));
        // Only the height changes: at 2 battle seconds the bomb is halfway between its start and y
        // = 0, and from 4 on it rests there.
        const Vector3 ground{startPosition.x, 0.0f, startPosition.z};
        gameObject()->transform.SetPosition(startPosition + (ground - startPosition) * t);
    }
    if (!stunned && !Frozen()) {
        fuseTimer += BattleStep();
        if (fuseTimer >= swingTime) {
            fuseTimer = 0;
            StartRoutine(SelfDestruct());
            hasExploded = true;
        }
    }
    if (Slider* bar = timerSlider.get()) bar->value = fuseTimer;
}

void ShadowBomb::FindBoltTargets() { EnemyCaster::FindBoltTargets(enemy_abilities::kWholeRoster); }

Routine ShadowBomb::SelfDestruct() {
    BattleLock lock;
    BeginAbility(lock, "Self Destruct");
    FocusCamera();
    if (castingRing) {
        const Vector3 at = gameObject()->transform.position() - Vector3::up() * 0.45f;
        world().Instantiate(castingRing, at);
    }
    co_await Wait(1.0f);
    SetCameraMode(CameraModes::SpellView);
    // Gathered after the one-second wind-up, so the blast goes by the heroes as they stand then,
    // not when the fuse filled.
    FindBoltTargets();
    if (shadowExplosion)
        world().Instantiate(shadowExplosion, gameObject()->transform.position(), gameObject()->transform.rotation());
    if (!boltTargets.empty()) {
        enemy_abilities::HitHeroes(boltTargets, damage, DamageType::Magic);
        co_await Wait(0.5f);
    }
    // Its own blast hits the bomb for twice its health as magic: its resistance can let it
    // survive, and then it blasts again when its fuse fills once more.
    if (auto* health = GetComponent<EnemyHealth>(); health && !health->dead)
        health->TakeDamage(ClampToInt32(int64_t{2} * health->currentHealth), DamageType::Magic, false);
    EndAbility(lock);
}

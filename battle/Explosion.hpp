#pragma once
// The homing magic projectile of heroes and enemies. Its caster creates it from a template and,
// in the same frame, sets the target, the damage and the riders; the projectile flies to the
// point 0.25 above the target and on arrival deals its damage as magic once, starts its
// damage-over-time and stun riders, hands the hit to its caster's on-hit passives and removes
// itself 1 s later. A projectile whose target is gone removes itself 1 s later without a hit.
#include <cstdint>

#include "platform/engine/GameObject.hpp"

class AudioSource;
class BaseCharacterClass;
class EnemyHealth;
class ParticleSystem;
class PlayerCharHealth;

class Explosion : public Component {
public:
    Ref<GameObject> target;
    bool hasExploded = false;
    int32_t damage = 0;
    // Passed on to an enemy's health with the hit.
    bool crit = false;
    // Total of a damage-over-time rider over dotDuration (battle seconds); 0 or less: none.
    int32_t dot = 0;
    int32_t dotDuration = 0;
    // Seconds of a stun rider; 0 or less: none.
    int32_t stunDuration = 0;
    // The caster's level; 100 means the caster did not set it.
    int32_t level = 100;
    // Units per second of engine time.
    float speed = 10.0f;
    // The casting hero, whose on-hit passives the hit triggers; empty for enemy casters.
    Ref<BaseCharacterClass> baseChar;
    Ref<EnemyHealth> enemyHealth;
    Ref<PlayerCharHealth> playerHealth;
    Ref<ParticleSystem> particles;
    Ref<AudioSource> audio;

    void Start() override;
    void Update() override;

private:
    void Explode(GameObject& unit);
    void RemoveSoon();
    bool removing_ = false;
};

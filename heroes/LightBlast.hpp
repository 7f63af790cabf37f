#pragma once
// The Priest's Photon Blast projectile: flies to its target (0.4 above it), speeds up to 15 after
// 2 s of flight, and on arrival spawns its explosion and deals its Magic damage. A projectile that
// loses its target takes the battle's current one, or fades out when there is none.
//
// The health that takes the hit is the one of the unit it reaches: a projectile retargeted in
// flight damages its new target, never the unit it was first sent at.
#include <cstdint>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class EnemyHealth;
class PlayerCharHealth;
class ParticleSystem;

class LightBlast : public Component {
public:
    Ref<GameObject> target;
    Prefab explosion;
    bool hasExploded = false;
    int32_t damage = 0;
    int32_t level = 100;
    float speed = 8.0f;
    // The health components of the unit the projectile is flying to.
    Ref<EnemyHealth> enemyHealth;
    Ref<PlayerCharHealth> playerHealth;
    Ref<ParticleSystem> particles;
    float timer = 0.0f;

    void Start() override;
    void Update() override;

private:
    bool fading_ = false;
    // Points enemyHealth / playerHealth at the health of the current target.
    void TakeTargetHealth();
};

// The light of Holy Light and of the resurrection: removes its object 2 s after its first frame.
class LightSpell : public Component {
public:
    void Start() override;
};

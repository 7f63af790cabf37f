#pragma once
// The Priest's Photon Blast projectile: flies to its target (0.4 above it), speeds up to 15 after
// 2 s of flight, and on arrival spawns its explosion and deals its Magic damage. A projectile that
// loses its target takes the battle's current one, or fades out when there is none.
//
// The health that takes the hit is taken in the first frame, from the unit the projectile was
// sent at: one that turns to another target in flight still damages its first, and one sent at
// nobody damages nobody.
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
    // The health components of the unit the projectile was sent at, taken in its first frame.
    Ref<EnemyHealth> enemyHealth;
    Ref<PlayerCharHealth> playerHealth;
    Ref<ParticleSystem> particles;
    float timer = 0.0f;

    void Start() override;
    void Update() override;

private:
    bool fading_ = false;
    // Points enemyHealth / playerHealth at the health of the target.
    void TakeTargetHealth();
};

// The light of Holy Light and of the resurrection: removes its object 2 s after its first frame.
class LightSpell : public Component {
public:
    void Start() override;
};

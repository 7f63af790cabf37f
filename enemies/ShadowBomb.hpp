#pragma once
// The shadow bomb the final boss summons onto the enemy side. It never attacks: it sinks to
// the ground while its fuse burns and, once the fuse is full, casts "Self Destruct": a magic
// blast on every living hero, after which it dies. Brought down first, it never blasts.
// The fuse is the bomb's own timer beside the unit's common swing timer: a stun or the lock
// holds it, but a hero's push of an enemy's swing (an icicle) never delays the blast.
#include "enemies/EnemyAbilities.hpp"

class ShadowBomb : public EnemyCaster {
public:
    Prefab shadowExplosion;
    // The blast has started; the bomb stops sinking.
    bool hasExploded = false;
    // Battle seconds of the fuse burnt, toward swingTime (run time).
    float fuseTimer = 0;

    void Start() override;
    void Update() override;

    Routine SelfDestruct();
    void FindBoltTargets();
    // The stun hook: sets stunned and keeps no duration.
    void Stunned(float duration) override;
};

#pragma once
// The shadow bomb the final boss summons onto the enemy side. It never attacks: it sinks to
// the ground while its fuse burns and, once the fuse is full, casts "Self Destruct": a magic
// blast on every living hero, after which it dies. Brought down first, it never blasts.
// The fuse is the unit's common swing timer, so everything that holds or pushes an enemy's
// swing (stuns, icicle pushes) holds or pushes the fuse too.
#include "enemies/EnemyAbilities.hpp"

class ShadowBomb : public EnemyCaster {
public:
    Prefab shadowExplosion;
    // The blast has started; the bomb stops sinking.
    bool hasExploded = false;

    void Start() override;
    void Update() override;

    Routine SelfDestruct();
    void FindBoltTargets();
    // The stun hook: sets stunned and keeps no duration.
    void Stunned(float duration) override;


protected:
};

#pragma once
// The lava golem of the waves, an older caster golem: it always attacks the living hero of the
// lowest roster entry with a melee blow whose damage follows the ratio of its level to that
// hero's, raises its armour with "Golem Shield" and throws homing bolts with "Shadow Bolt" at
// the heroes of roster entries 2 to 10.
//   defendSpell only: Golem Shield every 9;  shadowBolt only: Shadow Bolt every 6;
//   both: Golem Shield every 7 and Shadow Bolt every 4 on a second timer.
// It uses the unit's common damage, stun flag, swing timer and positions, so status stuns,
// icicle pushes, enrages and tank swaps reach it like any other enemy; its own stun hook
// (Stunned) adds a timed stun of its own on top.
#include "enemies/EnemyAbilities.hpp"

class LavaGolem : public EnemyCaster {
public:
    Prefab defendSpell;
    Prefab shadowBolt;
    // The timed stun of the stun hook, in battle seconds (0: none running).
    float stunDuration = 0;
    float stunTimer = 0;

    void Update() override;

    Routine AutoAttack();
    Routine Defend();
    Routine Buff();
    Routine ShadowBolt();
    void FindBoltTargets();
    void Stunned(float duration) override;

    // The living hero of the lowest roster entry, or nullptr.
    GameObject* FirstRosterHero() const;


protected:
    void StartAbilityTimers() override;
    void TryAbilities() override;
};

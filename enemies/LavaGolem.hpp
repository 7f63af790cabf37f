#pragma once
// The lava golem of the waves, an older caster golem: it always attacks the living hero of the
// lowest roster entry with a melee blow whose damage follows the ratio of its level to that
// hero's, raises its armour with "Golem Shield" and throws homing bolts with "Shadow Bolt" at
// the heroes of roster entries 2 to 10.
//   defendSpell only: Golem Shield every 9;  shadowBolt only: Shadow Bolt every 6;
//   both: Golem Shield every 7 and Shadow Bolt every 4 on a second timer.
// It keeps its own damage, stun flag and swing timer beside the unit's common ones and reads
// only its own: a status stun (it sets the common flag), a hero's icicle push (on the common
// swing timer) and an enrage (on the common damage) leave it alone, and the common fields keep
// their template values. Only its stun hook (Stunned) stuns it. Tank swaps move it through the
// common home and walk goal like any other enemy.
#include "enemies/EnemyAbilities.hpp"

class LavaGolem : public EnemyCaster {
public:
    Prefab defendSpell;
    Prefab shadowBolt;
    // ---- its own copies (run time)
    // Damage after the level scaling: baseDamage + level.
    int32_t ownDamage = 0;
    // Stunned by its stun hook, for stunDuration battle seconds counted by stunTimer.
    bool ownStunned = false;
    float stunDuration = 0;
    float stunTimer = 0;
    // Battle seconds toward the next auto attack.
    float ownSwingTimer = 0;

    void Start() override;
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

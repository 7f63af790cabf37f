#pragma once
// The skeleton caster of the waves: a melee auto attack and up to two spells, chosen by the
// effect templates it carries: "Eruption" (a dark magic blast on the whole party) and
// "Shadow Bolt" (homing bolts at the heroes behind the front hero).
//   eruptionSpell only: Eruption every 9;  shadowBolt only: Shadow Bolt every 6;
//   both: Eruption every 7 and Shadow Bolt every 4 on a second timer;  neither: no spell.
#include "enemies/EnemyAbilities.hpp"

class EnemySkeleton : public EnemyCaster {
public:
    Prefab eruptionSpell;
    Prefab shadowBolt;

    Routine Eruption();
    Routine ShadowBolt();
    void FindBoltTargets();


protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
};

#pragma once
// The ice elemental of the waves: a melee auto attack whose damage follows the ratio of its
// level to the hero's, "Ice Heal" on the most wounded enemy, and "Ice Lance", a volley of
// homing icicles at the heroes.
//   iceHeal only: Ice Heal every 9;  iceCleave only: Ice Lance every 6;
//   both: Ice Heal every 7 and Ice Lance every 4 on a second timer.
// IceCleave ("Ice Cleave") is kept for the templates that may want it; no timer starts it.
#include <string>

#include "enemies/EnemyAbilities.hpp"

class IceElemental : public EnemyCaster {
public:
    Prefab iceHeal;
    Prefab iceCleave;
    Prefab icicles;

    Routine IceHeal();
    Routine Icicles();
    Routine IceCleave();
    void FindBoltTargets();
    GameObject* GetLowestHealth();

    // The bomb's instances are never healed. They carry the one name the bomb template gives its
    // copies, the name the final boss's summons and clean-up look for too.
    static inline const std::string kBombName = "ShadowBomb(Clone)";


protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
};

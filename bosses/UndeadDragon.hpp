#pragma once
// The Bone Dragon, fought with five heroes (template "Undead_Dragon") and as the ten-hero raid
// ("10 Man Undead_Dragon"): the common enemy turn with three spells, "Eruption" (a blast on
// the whole party), "Flame Assault" (two volleys of homing bolts at the heroes behind the
// front slot) and "Enrage" (+5 damage for good and a damage status that stacks with every
// cast; in the ten-hero raid at low health it also heals the dragon). In flight mode it hovers
// 3 units below where it was placed and never steps forward.
#include <cstdint>

#include "enemies/EnemyAbilities.hpp"

class UndeadDragon : public EnemyCaster {
public:
    static constexpr int32_t kEnrageSeconds = 500;
    static constexpr int32_t kEnrageStep = 5;
    static constexpr float kFlightDrop = 3.0f;

    // ---- template values
    float flameBuffCooldown = 0;
    bool flightMode = false;
    Prefab eruptionSpell;
    Prefab shadowBolt;
    Prefab buffSpell;

    // ---- run time
    float flameBuffTimer = 0;

    void Start() override;
    void Update() override;

    Routine Eruption();
    // Announced "Flame Assault".
    Routine ShadowBolt();
    // Announced "Enrage".
    Routine FlameBuff();
    void Buff();

    int32_t EruptionDamage() const;
    // Each Flame Assault bolt: half of half the damage.
    int32_t BoltDamage() const;
    // The Enrage's self heal: 2.5 x the damage in a ten-hero fight, else 3.5 x.
    int32_t EnrageHeal() const;

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
};

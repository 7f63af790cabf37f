#pragma once
// The record of an arena opponent: a computer-controlled hero that fights on the enemy side.
// It is an enemy for the battle (level, damage, armour, targeting slot from EnemyController)
// and turns its level and its equipment into its attack power, damage, healing, armour, health
// and experience value once, in its first frame.
//
// The record keeps its own armour beside the enemy base's: both get the computed value, the
// status effects change only the base's (the one the damage reduction reads), so the record's
// armour stays the opponent's unbuffed armour.
#include <cstdint>
#include <vector>

#include "battle/EnemyController.hpp"

class EnemyHealth;

class PVPEnemyStats : public EnemyController {
public:
    // ---- computed, or template values, in the order the record declares them
    int32_t attackPower = 0;
    // Seconds between auto attacks at full swing timer.
    float swingTime = 2.5f;
    int32_t healing = 7;
    // The record's own armour (see the header's first lines); the base's baseArmor is the
    // armour before equipment and level (1 when the template leaves it).
    int32_t armor = 0;
    float attackPowerOnLevelUp = 0;
    int32_t baseHealth = 100;
    int32_t healthOnLevelUp = 0;
    float armorOnLevelUp = 0;
    Ref<EnemyHealth> playerCharHealth;
    // The opponent's items by Item ID, weapon, head, chest, accessory (0: none); put into its
    // equipment when it is created.
    std::vector<int32_t> items;

    PVPEnemyStats() { baseArmor = 1; }

    void Awake() override;
    void Start() override;

    // The opponent's values from its level and equipment.
    void SetStats();

    // The parts of SetStats, each from the outside values it names.
    static int32_t UpgradeLevelFor(int32_t level) { return level / 8; }
    static int32_t AttackPowerFor(float perLevel, int32_t level, int32_t equipmentDamage);
    static int32_t DamageFor(float swingTime, int32_t attackPower);
    static int32_t HealingFor(int32_t attackPower);
    static int32_t ArmorFor(int32_t baseArmor, int32_t equipmentArmor, float perLevel, int32_t level);
    static int32_t HealthFor(float multiplier, int32_t equipmentHealth, int32_t baseHealth, int32_t perLevel,
                             int32_t level);
    // rounded(L^e x B) - rounded((L - 1)^e x B), powers in single precision.
    static int32_t ExperienceFor(int32_t level, int32_t base, float exponent);

    int32_t* RecordArmor() override { return &armor; }
};

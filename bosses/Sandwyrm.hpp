#pragma once
// The sand wyrms of the ten-hero raid. Several fight in one battle, each with the common enemy
// turn and five actions of its own: "Weakness" (a homing shadow bolt and an armour debuff),
// "Earthquake" (only the wyrm in targeting slot 2: four ticks on the whole roster), "Acid
// Spray" (every other wyrm: three rows of heroes, heavier in front, with a damage over time),
// "Summon Minions" (at low health, eight creepers join) and, once another wyrm has died,
// "Enrage".
#include <cstdint>
#include <vector>

#include "enemies/EnemyAbilities.hpp"

class Sandwyrm : public EnemyCaster {
public:
    // Enrage: the damage bonus is half the damage, the swing period becomes 1 battle second.
    static constexpr int32_t kEnrageSeconds = 500;
    static constexpr int32_t kSummons = 8;
    static constexpr int32_t kWeakenSeconds = 5;
    static constexpr int32_t kWeakenArmor = 30;

    // ---- template values
    float minionCooldown = 0;
    Prefab earthQuake;
    Prefab slimeSpray;
    Prefab shadowBolt;
    Prefab buffSpell;
    Prefab creeper;
    Prefab evilSpawn;

    // ---- run time
    // The living heroes of roster entries 1-2, 3-6 and 7-10 (rebuilt by FindRowTargets).
    std::vector<Ref<GameObject>> rowOneTargets, rowTwoTargets, rowThreeTargets;
    // Another wyrm has died; never cleared.
    bool friendHasDied = false;
    // The enrage has started; it never starts twice.
    bool enraged = false;
    float minionTimer = 0;

    void Update() override;

    Routine Weakness();
    Routine EarthQuake();
    // Announced "Acid Spray".
    Routine SlimeSpray();
    Routine SummonMinions();
    Routine Enrage();
    void Buff();
    void FindRowTargets();
    // Every other wyrm still fighting learns that one of them has fallen.
    void SandWyrmDeath();
    void Downed() override;

    // The hit on each row: row one holds entries 1-2, two 3-6, three 7-10; an empty front row
    // moves the heavier hits back.
    static std::vector<int32_t> SprayAmounts(int32_t damage, bool rowOneFilled, bool rowTwoFilled);
    // The total of the damage over time each sprayed hero takes: half the damage.
    static int32_t SprayDotTotal(int32_t damage);
    // The Weakness bolt against a hero of that level: half the ratio damage.
    int32_t WeaknessBoltDamage(int32_t heroLevel) const;

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
};

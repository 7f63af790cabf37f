#pragma once
// A hero's equipment: its four equipped items in slot order (weapon, head, chest, accessory;
// an entry may be empty), the upgrade level of each and the hero's 18 bonus-stack counters
// (three groups of six: weapon, head, chest). GetEquipmentStats sums them into six totals that
// the hero statistics add to the hero's base values. The items' on-equip effects run around
// each statistics calculation.
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.hpp"

class CharacterEquipment : public Component {
public:
    // Weapon, head, chest, accessory.
    static constexpr size_t kSlots = 4;
    // Counters per stack group, and the groups a list holds at most.
    static constexpr size_t kStacksPerGroup = 6;
    static constexpr size_t kStackGroups = 3;

    // ---- totals from items and stacks, rebuilt as a whole by GetEquipmentStats
    int32_t armor = 0;
    int32_t resist = 0;
    int32_t damage = 0;  // attack power
    int32_t health = 0;
    int32_t speed = 0;
    int32_t critPoints = 0;

    // The four equipment slots, slot 1 first; each item object carries an Equipment record.
    std::vector<Ref<GameObject>> Equipment;
    // Upgrade level (0..10) per slot, in the order of Equipment.
    std::vector<int32_t> upgrades;
    // Bonus stacks: per group damage, health, armour, resistance, speed, crit.
    std::vector<int32_t> stacks;
    // Template values compared by the equip rules: the weapon class this hero may wield and
    // the armour class it may wear (1 light, 2 heavy, 0 any).
    int32_t weaponClass = 0;
    int32_t armorClass = 0;

    // A fresh hero has 18 empty stack counters and four slots.
    void Awake() override;

    // Recomputes the six totals from the items, their upgrade levels and the stacks, then
    // checks the "Well Equipped" achievement (run by the items: core/EquipmentHooks.hpp).
    void GetEquipmentStats();
    // Runs every equipped item's on-equip effect for this hero, slots in order: with false
    // before the statistics are computed, with true after.
    void StartEquipmentEffects(bool postStatsCalculation);

    // What an upgradable item's maximum value v gives at upgrade level u:
    // round(v x 0.3 + (v x 0.07) x u), so +0 gives 30 % and +10 the full value.
    static int32_t UpgradedValue(int32_t maxValue, int32_t upgradeLevel);
};

#pragma once
// The item record on every item object: here the values the bag and equipment saves read
// (Item ID, upgrade level, bonus stacks). Statistics, tooltips and crafting come with the
// items themselves.
#include <cstdint>

#include "platform/engine/GameObject.hpp"

class Equipment : public Component {
public:
    int32_t itemID = 0;  // index of the item's template in the shop's item registry
    int32_t upgrades = 0;  // the +N upgrade level, 0..10
    int32_t stacksOfDamage = 0;
    int32_t stacksOfHealth = 0;
    int32_t stacksOfArmor = 0;
    int32_t stacksOfResist = 0;
    int32_t stacksOfSpeed = 0;
    // The item's statistics at upgrade level +10; an upgradable item gives 30 % of them at +0.
    bool canNotUpgrade = false;  // the item never scales: it always gives its full values
    int32_t maxHealthValue = 0;
    int32_t maxArmorValue = 0;
    int32_t maxResistValue = 0;
    int32_t maxdamageValue = 0;
    int32_t maxCritValue = 0;
    int32_t speedValue = 0;  // never scaled by the upgrade level
};

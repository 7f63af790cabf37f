#pragma once
// The item record on every item template and item object: which slot it fits, its weapon
// family and armour class, its statistics and how they grow with the +N upgrade level, its
// five bonus stacks, its value in gold, the fragment settings, and its tooltip. An item of a
// better rarity (an icon colour other than white) gets one random bonus stack when it is first
// created at +0.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/Pointer.hpp"

class CharacterEquipment;
class Inventory;
class Shop;

class Equipment : public Component, public PointerHandler {
public:
    // The rarity colour of a common item.
    static constexpr const char* kCommonRarity = "FFFFFFFF";

    int32_t slotID = 0;       // 1 weapon, 2 head, 3 chest, 4 accessory
    int32_t itemID = 0;       // index of the item's template in the item registry
    int32_t weaponClass = 0;  // weapon family; 0 for anything that is not a weapon
    int32_t armorClass = 0;   // 0 none, 1 light, 2 heavy
    // Current statistics at the item's upgrade level, computed by SetStats.
    int32_t healthValue = 0;
    int32_t armorValue = 0;
    int32_t resistValue = 0;
    int32_t damageValue = 0;
    int32_t speedValue = 0;  // never scaled by the upgrade level
    int32_t critValue = 0;
    int32_t goldValue = 0;  // the shop's price and the base of the sell price
    bool craftingMaterial = false;  // a weapon fragment
    int32_t craftPiecesRequired = 0;
    int32_t craftedItemId = 0;
    int32_t upgrades = 0;  // the +N upgrade level, 0..10
    int32_t stacksOfDamage = 0;
    int32_t stacksOfHealth = 0;
    int32_t stacksOfArmor = 0;
    int32_t stacksOfResist = 0;
    int32_t stacksOfSpeed = 0;
    int32_t stacksOfCrit = 0;  // a template value only: copied to the wearer, never kept in the bag
    bool canNotUpgrade = false;  // the item never scales: it always gives its full values
    Prefab toolTip;              // the tooltip a press on the item copies
    Ref<GameObject> info;        // the tooltip shown for this item now
    std::string specialDescription;  // shown in place of the statistic lines
    // The item's statistics at +10; an upgradable item gives 30 % of them at +0.
    int32_t maxHealthValue = 0;
    int32_t maxArmorValue = 0;
    int32_t maxResistValue = 0;
    int32_t maxdamageValue = 0;
    int32_t maxCritValue = 0;
    Ref<GameObject> CharMenu;  // the menu canvas (tagged "Menu")
    Ref<Inventory> inventory;
    Ref<Shop> shop;

    static constexpr int32_t kMaxUpgrades = 10;
    // Worth of one stack of attack, health, defence, resistance, speed.
    static constexpr std::array<int32_t, 5> kStackWorth = {2, 5, 2, 1, 2};

    // Finds the menu, the bag and the shop, then computes the statistics. Runs when the item
    // object is created in an active place (bag slot, equipment slot, shop, loot display);
    // copies kept out of sight as a hero's worn templates keep their template values.
    void Awake() override;

    // The random-stack rule, then the five current statistics from the maxima and upgrades.
    void SetStats();
    // The five current statistics from the maxima at the current level (no stack rule).
    void ComputeValues();
    // Raises the upgrade level by materialLevel + 1 (at most 10) and adds a material's stacks.
    void Upgrade(int32_t materialLevel, const std::array<int32_t, 5>& stacks);
    // A common or non-upgradable item holds no stacks; an untouched better one gets one.
    void GiveRandomStack();

    // Fills the tooltip shown in info.
    void UpdateToolTip();
    // Creates the tooltip under the menu and fills it.
    void ShowToolTip();
    PB_POINTER_EVENTS(Equipment)
    void OnPointerDown(const PointerEventData& e) override;

    // The five bonus stacks: attack, health, defence, resistance, speed.
    std::array<int32_t, 5> BonusStacks() const;
    void SetBonusStacks(const std::array<int32_t, 5>& s);

    // The icon colour as eight upper-case hex digits (red, green, blue, alpha).
    std::string RarityHex() const;
    // The item's display name: the registry template's name for its Item ID, else its own.
    std::string ItemName() const;

    std::string CraftMatName() const;
    static std::string GetSlotName(int32_t id);
    static std::string GetArmorClassString(int32_t id);
    std::string GetStatsText() const;
    std::string CritText() const { return ""; }
    std::string StatsStacksText() const;
    std::string GoldValueText() const;
    // The quality line: "+10" for a non-upgradable item whatever its level field says.
    std::string QualityText() const;

    // An upgradable item's value at a level: round(max x 0.3 + (max x 0.07) x level) in single
    // precision, written order, halves to even.
    static int32_t ValueAtLevel(int32_t maxValue, int32_t level);
    // The colour of an icon as the rarity text.
    static std::string HexOf(const Color& c);

private:
    std::optional<Vector2> pressedAt_;  // where the last press on the item was
};

// The hero's equipment record takes an item worn in the slot slotID (1 to 4): the slot's entry,
// its upgrade level and, for the weapon, head and chest slots, its six bonus stacks.
void RecordWorn(CharacterEquipment& hero, int32_t slotID, GameObject* item, const Equipment& record);

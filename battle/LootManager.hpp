#pragma once
// The loot display, on the object tagged "LootDisplay": the item templates the enemies dropped in
// this battle (in the order they fell; the death sequences append while it holds at most 3, so a
// battle gathers at most 4), and at the battle's end the list of what it brought (gold, rubies,
// the experience share, the items), after which the rubies go to the wallet, the items to the
// bag and the record is saved.
//
// The display's first child is the experience line; the object two levels above it carries the
// panel's canvas, which the display enables when it starts; the display carries a content-size
// fitter for its rows.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Inventory;

class LootManager : public Component {
public:
    static constexpr size_t kMaxLoot = 4;

    std::vector<Prefab> loot;
    // Currency rows to show, in order: "gold", then "rubies".
    std::vector<std::string> currencies;
    // Row templates: first child an image, a text among the children.
    Prefab lootListItem;
    Prefab lootListCurrency;
    // Sprite 0 for gold, 1 for rubies.
    std::vector<std::string> currencyIcons;
    int32_t goldEarned = 0;
    int32_t rubiesEarned = 0;
    // The bag of the scene (object tagged "Inventory"), when the scene has one; battle scenes
    // keep the bag in the roster manager's record fields only.
    Ref<Inventory> inventory;
    // Dropped items the last hand-over could not put in a full bag.
    int32_t itemsLeftOver = 0;

    void Start() override;

    bool HasRoom() const { return loot.size() < kMaxLoot; }
    // The loot record of the object tagged "LootDisplay", or nullptr.
    static LootManager* Find(World& world);

    // The results list, row by row; ends with the hand-over. Started by the battle's completion.
    Routine ShowBattleLootDisplay();
    // Rubies to the wallet, items to the bag (as many as fit; the player is told how many did
    // not), then the bag and the record are saved.
    void AddLootToInventory();

    // Bag places in use and free (the roster's bag fields, or the scene's bag object).
    static int32_t BagCount(World& world, const Inventory* bag);
};

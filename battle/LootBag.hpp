#pragma once
// The bag, as the battle's loot display and its controls use it: the items layer fills in the
// hooks at start-up (items/BattleLoot.cpp). Without them (a build without the items) no row is
// filled, no item is taken or saved, and no bag is ever full.
#include <cstdint>

class Image;
class Inventory;
class LootManager;
class Prefab;
class Text;
class World;

namespace loot_bag {

struct Hooks {
    void (*findBag)(LootManager& loot) = nullptr;
    void (*fillRow)(Image* icon, Text* label, const Prefab& item) = nullptr;
    int32_t (*takeLoot)(LootManager& loot) = nullptr;
    void (*showAndSave)(LootManager& loot) = nullptr;
    int32_t (*bagCount)(World& world, const Inventory* bag) = nullptr;
    void (*saveAll)(World& world) = nullptr;
    bool (*bagFull)(World& world) = nullptr;
};
// Returns true so that a static registration can hold it.
bool SetHooks(const Hooks& hooks);

// The scene's bag (the object tagged "Inventory") into the display's inventory field.
void FindBag(LootManager& loot);
// A results row: the item's icon on the first, its name on the second.
void FillRow(Image* icon, Text* label, const Prefab& item);
// Every dropped item into the shop's loot, the scene's bag or the record's bag; one that finds
// no room waits for the next bag refresh with room. Returns how many wait.
int32_t TakeLoot(LootManager& loot);
// The scene's bag shown again (its refresh's first step places the loot at once, so the save
// sees it as shown), then equipment, bag, roster and record saved together.
void ShowAndSave(LootManager& loot);
// Bag places in use (the scene's bag object, else the roster's bag fields).
int32_t BagCount(World& world, const Inventory* bag);
// Equipment, bag, roster and record saved together.
void SaveAll(World& world);
// The scene's bag is full.
bool BagFull(World& world);

}  // namespace loot_bag

/*
 * Passes each bag call on to a function pointer in one shared table, so battle code needs no link
 * to the items layer. Each call tests its own pointer first, so a partly filled table works too.
 */
#include "battle/LootBag.hpp"

namespace loot_bag {
namespace {
Hooks g_hooks;
}  // namespace

bool SetHooks(const Hooks& hooks) {
    // Replaces the whole table: a hook left null here is off even if it was set before.
    g_hooks = hooks;
    return true;
}

void FindBag(LootManager& loot) {
    if (g_hooks.findBag) g_hooks.findBag(loot);
}

void FillRow(Image* icon, Text* label, const Prefab& item) {
    if (g_hooks.fillRow) g_hooks.fillRow(icon, label, item);
}

int32_t TakeLoot(LootManager& loot) { return g_hooks.takeLoot ? g_hooks.takeLoot(loot) : 0; }

void ShowAndSave(LootManager& loot) {
    if (g_hooks.showAndSave) g_hooks.showAndSave(loot);
}

int32_t BagCount(World& world, const Inventory* bag) { return g_hooks.bagCount ? g_hooks.bagCount(world, bag) : 0; }

void SaveAll(World& world) {
    if (g_hooks.saveAll) g_hooks.saveAll(world);
}

bool BagFull(World& world) { return g_hooks.bagFull && g_hooks.bagFull(world); }

}  // namespace loot_bag

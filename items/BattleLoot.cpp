// The battle's loot into the bag: the items layer's side of the loot display and of the battle's
// controls (battle/LootBag.hpp).
#include "battle/LootBag.hpp"
#include "battle/LootManager.hpp"
#include "core/PartyManager.hpp"
#include "items/Inventory.hpp"
#include "items/ItemRegistry.hpp"
#include "items/Shop.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

namespace {

// The Item ID an item template's record names, else its place in the registry.
int32_t TemplateItemID(World& world, const Prefab& item) {
    int32_t id = 0;
    if (const ObjectSpec* spec = item.spec())
        for (const ComponentSpec& c : spec->components)
            if (c.type == "Equipment")
                for (const ComponentSpec::FieldSet& set : c.fieldSets)
                    if (set.fields().contains("itemID") && set.fields()["itemID"].is_number_integer())
                        id = set.fields()["itemID"].get<int32_t>();
    return id != 0 ? id : itemregistry::IdOf(world, item);
}

Inventory* SceneBag(World& world) {
    GameObject* bag = world.FindWithTag("Inventory");
    return bag ? bag->GetComponent<Inventory>() : nullptr;
}

// One item into the bag; false when the bag is full.
bool AddToBag(LootManager& loot, const Prefab& item) {
    World& world = loot.world();
    if (!item) return false;
    const int32_t id = TemplateItemID(world, item);
    if (id == 0) {
        world.services().Log("AddLootToInventory: " + item.name() + " is not in the item registry and was left out");
        return true;
    }
    if (GameObject* shopObject = world.FindWithTag("Shop"))
        if (Shop* shop = shopObject->GetComponent<Shop>()) return shop->AddBattleLoot(id);
    if (Inventory* bag = loot.inventory.get()) {
        if (bag->count() >= Inventory::kBagSize) return false;
        bag->AddTemplate(item);
        return true;
    }
    // No bag in this scene: the record's bag takes it.
    return Inventory::AddToRecord(world, item, id);
}

int32_t TakeLoot(LootManager& loot) {
    int32_t waiting = 0;
    for (const Prefab& item : loot.loot)
        if (!AddToBag(loot, item)) {
            // Kept for the run: the next bag refresh with room places it.
            if (const int32_t id = TemplateItemID(loot.world(), item)) Inventory::KeepWaiting(loot.world(), id);
            ++waiting;
        }
    return waiting;
}

void ShowAndSave(LootManager& loot) {
    if (Inventory* bag = loot.inventory.get()) loot.StartRoutine(bag->UpdateItems());
    Inventory::SaveAll(loot.world());
}

int32_t BagCount(World& world, const Inventory* bag) {
    (void)world;
    if (bag) return static_cast<int32_t>(bag->count());
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return 0;
    int32_t count = 0;
    for (int k = 1; k <= static_cast<int>(Inventory::kBagSize); ++k)
        if (pm->bagID(k) != 0) ++count;
    return count;
}

[[maybe_unused]] const bool kHooksSet = loot_bag::SetHooks({
    .findBag = [](LootManager& loot) {
        if (GameObject* bag = loot.world().FindWithTag("Inventory")) loot.inventory = bag->GetComponent<Inventory>();
    },
    .fillRow = [](Image* icon, Text* label, const Prefab& item) { itemregistry::FillRow(icon, label, item, item.name()); },
    .takeLoot = TakeLoot,
    .showAndSave = ShowAndSave,
    .bagCount = BagCount,
    .saveAll = Inventory::SaveAll,
    .bagFull = [](World& world) {
        Inventory* bag = SceneBag(world);
        return bag && bag->InventoryIsFull();
    },
});

}  // namespace

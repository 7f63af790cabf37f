#include "items/Inventory.hpp"

#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "items/Equipment.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

REGISTER_COMPONENT(Inventory) {
    t.Field("items", &Inventory::items)
        .Field("selectedCharacter", &Inventory::selectedCharacter)
        .Method("SaveInventoryItems", &Inventory::SaveInventoryItems)
        .Method("SaveCharacterEquipment", &Inventory::SaveCharacterEquipment);
}

namespace {
Equipment* ItemRecord(const Ref<GameObject>& item) {
    GameObject* o = item.get();
    return o ? o->GetComponent<Equipment>() : nullptr;
}
}  // namespace

void Inventory::SaveInventoryItems() {
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return;
    // The saved bag is positional; an entry whose item is gone would shift every later one on
    // the next load, so only live items count.
    std::vector<Equipment*> bag;
    for (const Ref<GameObject>& item : items) {
        if (Equipment* e = ItemRecord(item))
            bag.push_back(e);
        else
            world().services().Log("SaveInventoryItems: a bag entry without an item was left out");
    }
    pm->bagStacks.clear();
    for (Equipment* e : bag)
        pm->bagStacks.push_back({e->stacksOfDamage, e->stacksOfHealth, e->stacksOfArmor, e->stacksOfResist,
                                 e->stacksOfSpeed});
    for (size_t k = 1; k <= kBagSize; ++k) {
        const int n = static_cast<int>(k);
        if (k <= bag.size()) {
            pm->bagID(n) = bag[k - 1]->itemID;
            pm->bagUpgrades(n) = bag[k - 1]->upgrades;
        } else {
            // An empty place keeps its old upgrade count.
            pm->bagID(n) = 0;
        }
    }
}

void Inventory::SaveCharacterEquipment() {
    PartyManager* pm = PartyManager::pm.get();
    GameController* gc = GameController::gameController.get();
    if (!pm || !gc) return;
    pm->currentlyEquippedStacks.clear();
    for (int n = 1; n <= 10; ++n) {
        GameObject* hero = gc->partySlot(n).get();
        if (!hero) continue;  // entries without a live hero keep their slot fields
        auto* gear = hero->GetComponent<CharacterEquipment>();
        if (!gear) {
            world().services().Log("SaveCharacterEquipment: " + hero->name + " has no equipment");
            continue;
        }
        pm->currentlyEquippedStacks.push_back(gear->stacks);
        const int first = 4 * n - 3;
        auto itemAt = [&](size_t place) { return place < gear->Equipment.size() ? ItemRecord(gear->Equipment[place]) : nullptr; };
        // Weapon, head and chest carry an upgrade level; the accessory only its Item ID.
        for (size_t place = 0; place < 3; ++place) {
            const int slot = first + static_cast<int>(place);
            if (Equipment* item = itemAt(place)) {
                pm->slotID(slot) = item->itemID;
                pm->slotUpgrades(slot) = place < gear->upgrades.size() ? gear->upgrades[place] : 0;
            } else {
                pm->slotID(slot) = 0;
            }
        }
        Equipment* accessory = itemAt(3);
        pm->slotID(first + 3) = accessory ? accessory->itemID : 0;
    }
}

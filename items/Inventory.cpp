#include "items/Inventory.hpp"

#include <algorithm>

#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/MenuBoxes.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Equipment.hpp"
#include "items/InventoryPage.hpp"
#include "items/ItemRegistry.hpp"
#include "items/Shop.hpp"
#include "party/ListFrame.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(Inventory) {
    t.Field("items", &Inventory::items)
        .Doc("The bag's item objects, in bag-slot order, at most 18 together with the waiting templates.")
        .Field("templateItems", &Inventory::templateItems)
        .Doc("Item templates that joined the bag and wait for the next refresh to place them in a free slot.")
        .Field("slots", &Inventory::slots)
        .Doc("Container of the selected hero's equipment slots.")
        .Field("backpackSlots", &Inventory::backpackSlots)
        .Doc("Container of the 18 bag slots, in order.")
        .Field("inventoryText", &Inventory::inventoryText)
        .Doc("Text that shows the selected hero's equipment bonus to attack, health and defence.")
        .Field("selectedCharacter", &Inventory::selectedCharacter)
        .Doc("The hero the page shows and a formation tap places.")
        .Method("SaveInventoryItems", &Inventory::SaveInventoryItems)
        .Method("SaveCharacterEquipment", &Inventory::SaveCharacterEquipment)
        .Method("LoadInventoryItems", &Inventory::LoadInventoryItems)
        .Method("HasChanged", &Inventory::HasChanged);
}

void Inventory::KeepWaiting(World& world, int32_t itemID) {
    if (PartyManager* pm = PartyManager::pm.get())
        pm->waitingLoot.push_back(itemID);
    else
        world.services().Log("no roster manager to keep Item ID " + std::to_string(itemID) + " waiting for the bag");
}

namespace {
Equipment* ItemRecord(const Ref<GameObject>& item) {
    GameObject* o = item.get();
    return o ? o->GetComponent<Equipment>() : nullptr;
}

bool InBagSlot(const GameObject* item) {
    const GameObject* slot = item ? item->parent() : nullptr;
    return slot && slot->GetComponent<InventorySlot>();
}

}  // namespace

bool Inventory::IsWorn(const GameObject& item) {
    const GameObject* slot = item.parent();
    return slot && slot->GetComponent<EquipmentSlot>();
}

void Inventory::UseSlots(GameObject* container) {
    GameObject* old = backpackSlots.get();
    if (!container || container == old) return;
    backpackSlots = container;
    if (!old) {
        LoadInventoryItems();
        return;
    }
    ClearTooltip();
    const std::vector<GameObject*> from(old->children());
    const std::vector<GameObject*> to(container->children());
    for (size_t k = 0; k < from.size(); ++k) {
        GameObject* item = from[k]->GetChild(0);
        if (!item || item->destroyPending()) continue;
        // A place the new slots lack (there are as many everywhere) keeps the item where it was.
        if (k >= to.size() || !to[k]->GetComponent<InventorySlot>()) continue;
        item->SetParent(to[k], false);
        item->transform.localPosition = {};
        if (auto* rect = item->GetComponent<RectTransform>()) rect->anchoredPosition = {};
    }
}

std::vector<GameObject*> Inventory::GetInventoryItems() const {
    std::vector<GameObject*> out;
    GameObject* container = backpackSlots.get();
    if (!container) return out;
    for (GameObject* slot : container->children())
        if (GameObject* item = slot->GetChild(0); item && !item->destroyPending()) out.push_back(item);
    return out;
}

Routine Inventory::UpdateItems() {
    PlaceWaiting();
    co_await NextFrame();
    items.clear();
    for (GameObject* item : GetInventoryItems()) items.push_back(item);
    if (!backpackSlots) {
        // No slots here: a gift goes straight into the record's bag, which may well have room.
        for (const Prefab& t : templateItems)
            if (const int32_t id = itemregistry::IdOf(world(), t); id && !AddToRecord(world(), t, id)) KeepWaiting(world(), id);
        templateItems.clear();
    }
    if (!templateItems.empty()) {
        // What found no slot is kept for the next refresh with room, never dropped.
        std::string names;
        for (const Prefab& t : templateItems) {
            names += (names.empty() ? "" : ", ") + t.name();
            if (const int32_t id = itemregistry::IdOf(world(), t)) KeepWaiting(world(), id);
        }
        templateItems.clear();
        menubox::Notice("Your bag is full. " + names + " will wait until there is room in your bag.");
    }
    if (loadPending_) {
        loadPending_ = false;
        SetBagUpgrades();
    }
}

void Inventory::PlaceWaiting() {
    GameObject* container = backpackSlots.get();
    // Items kept from an earlier full bag come first, as long as there is room.
    static std::vector<int32_t> none;
    PartyManager* pm = PartyManager::pm.get();
    std::vector<int32_t>& waiting = pm ? pm->waitingLoot : none;
    std::vector<Prefab> first;
    while (!waiting.empty() && count() + first.size() < kBagSize) {
        if (Prefab t = itemregistry::Template(world(), waiting.front())) first.push_back(t);
        waiting.erase(waiting.begin());
    }
    templateItems.insert(templateItems.begin(), first.begin(), first.end());
    auto freeSlot = [&]() -> GameObject* {
        if (!container) return nullptr;
        for (GameObject* slot : container->children())
            if (slot->childCount() == 0 && slot->GetComponent<InventorySlot>()) return slot;
        return nullptr;
    };
    // Objects in the list that lie elsewhere (an item swapped off a hero) move into a slot.
    for (const Ref<GameObject>& r : items) {
        GameObject* item = r.get();
        if (!item || InBagSlot(item)) continue;
        if (GameObject* slot = freeSlot()) {
            item->SetParent(slot, false);
            item->transform.localPosition = {};
            item->transform.localScale = {1, 1, 1};
        }
    }
    std::vector<Prefab> unplaced;
    for (const Prefab& t : templateItems) {
        GameObject* slot = freeSlot();
        if (!slot || !t) {
            if (t) unplaced.push_back(t);
            continue;
        }
        GameObject* copy = world().Instantiate(t, slot);
        copy->transform.localPosition = {};
        copy->transform.localScale = {1, 1, 1};
        items.push_back(copy);
    }
    templateItems = std::move(unplaced);
}

void Inventory::SetBagUpgrades() {
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return;
    for (size_t k = 0; k < items.size() && k < pm->bagStacks.size(); ++k) {
        Equipment* e = ItemRecord(items[k]);
        const std::vector<int32_t>& saved = pm->bagStacks[k];
        if (!e || saved.size() < 5) continue;
        e->SetBonusStacks({saved[0], saved[1], saved[2], saved[3], saved[4]});
    }
    for (int n = 1; n <= static_cast<int>(kBagSize); ++n) {
        if (pm->bagID(n) == 0 || static_cast<size_t>(n) > items.size()) continue;
        if (Equipment* e = ItemRecord(items[static_cast<size_t>(n - 1)])) e->upgrades = std::clamp(pm->bagUpgrades(n), 0, 10);
    }
    // The statistics follow the saved levels; the stacks are the saved ones, not a new roll.
    for (const Ref<GameObject>& r : items)
        if (Equipment* e = ItemRecord(r)) {
            e->GiveRandomStack();
            e->ComputeValues();
        }
}

void Inventory::LoadInventoryItems() {
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return;
    // A bag with no slots on screen (the world map's) leaves the record's bag where it is:
    // with nowhere to place them its items would all seem to find the bag full.
    if (!backpackSlots) return;
    // The record's bag replaces whatever the slots hold.
    for (GameObject* old : GetInventoryItems()) {
        old->SetParent(nullptr);
        world().Destroy(old);
    }
    items.clear();
    templateItems.clear();
    for (int n = 1; n <= static_cast<int>(kBagSize); ++n) {
        const int32_t id = pm->bagID(n);
        if (id == 0) continue;
        if (Prefab t = itemregistry::Template(world(), id))
            templateItems.push_back(t);
        else
            world().services().Log("LoadInventoryItems: bag position " + std::to_string(n) + " holds Item ID " +
                                   std::to_string(id) + ", which the registry does not have; it is left out");
    }
    loadPending_ = true;
    StartRoutine(UpdateItems());
}

void Inventory::HasChanged() {
    if (!slots) return;
    GameObject* hero = selectedCharacter.get();
    CharacterEquipment* gear = hero ? hero->GetComponent<CharacterEquipment>() : nullptr;
    if (!gear) return;
    health = gear->health;
    armor = gear->armor;
    damage = gear->damage;
    if (Text* line = inventoryText.get())
        line->text = "AP " + std::to_string(damage) + " HP " + std::to_string(health) + " Def " + std::to_string(armor);
    if (auto* stats = hero->GetComponent<Character1Stats>()) stats->SetStats();
}

void Inventory::HighlightSelected(GameObject* selected) {
    HighlightRosterEntry(world(), selected);
}

void Inventory::ClearTooltip() {
    // The equipment tutorial's stages 3 and 4 point at the open tooltip.
    if (const TutorialManager* tm = TutorialManager::tm.get(); tm && (tm->upgradeTutorialStage == 3 || tm->upgradeTutorialStage == 4))
        return;
    if (GameObject* tip = toolTip.get()) world().Destroy(tip);
    toolTip = {};
}

bool Inventory::BagIsFull(World& world) {
    GameObject* bagObject = world.FindWithTag("Inventory");
    if (Inventory* bag = bagObject ? bagObject->GetComponent<Inventory>() : nullptr; bag && bag->backpackSlots)
        return bag->count() >= kBagSize;
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return true;
    for (int k = 1; k <= static_cast<int>(kBagSize); ++k)
        if (pm->bagID(k) == 0) return false;
    return true;
}

bool Inventory::GiveItem(World& world, int32_t itemID, int32_t quality) {
    Prefab t = itemregistry::Template(world, itemID);
    if (!t) {
        world.services().Log("GiveItem: no item with Item ID " + std::to_string(itemID));
        return false;
    }
    if (BagIsFull(world)) {
        menubox::Notice("Inventory is full.");
        return false;
    }
    GameObject* shopObject = world.FindWithTag("Shop");
    GameObject* bagObject = world.FindWithTag("Inventory");
    Shop* shop = shopObject ? shopObject->GetComponent<Shop>() : nullptr;
    Inventory* bag = bagObject ? bagObject->GetComponent<Inventory>() : nullptr;
    if (shop && bag && bag->backpackSlots) {
        if (!shop->inventory) shop->inventory = bag;
        const size_t before = bag->count();
        shop->AddItemByID(itemID, quality);
        return bag->count() > before;
    }
    return AddToRecord(world, t, itemID, quality);
}

bool Inventory::AddToRecord(World& world, const Prefab& item, int32_t id, int32_t quality) {
    PartyManager* pm = PartyManager::pm.get();
    if (!pm || !item || id == 0) return false;
    int k = 1;
    while (k <= static_cast<int>(kBagSize) && pm->bagID(k) != 0) ++k;
    if (k > static_cast<int>(kBagSize)) return false;
    // The item is settled as the player will see it, so the record holds what the bag shows.
    GameObject* scratch = world.CreateObject("ItemSettling");
    GameObject* copy = world.Instantiate(item, scratch);
    std::vector<int32_t> stacks{0, 0, 0, 0, 0};
    int32_t upgrades = 0;
    if (Equipment* e = copy->GetComponent<Equipment>()) {
        if (quality > 0 && !e->canNotUpgrade) {
            e->upgrades = std::min(quality, Equipment::kMaxUpgrades);
            e->SetStats();
        }
        const auto s = e->BonusStacks();
        stacks.assign(s.begin(), s.end());
        upgrades = e->upgrades;
    }
    scratch->SetParent(nullptr);
    world.Destroy(scratch);
    pm->bagID(k) = id;
    pm->bagUpgrades(k) = upgrades;
    // One stack list per bag place, in place order.
    if (pm->bagStacks.size() >= static_cast<size_t>(k)) {
        pm->bagStacks.insert(pm->bagStacks.begin() + (k - 1), stacks);
    } else {
        pm->bagStacks.resize(static_cast<size_t>(k - 1), std::vector<int32_t>{0, 0, 0, 0, 0});
        pm->bagStacks.push_back(stacks);
    }
    return true;
}

void Inventory::SaveAll(World& world) {
    // Every roster entry needs its hero object first: the copy-back empties an entry it finds
    // no hero for.
    if (GameController* gc = GameController::gameController.get()) gc->SpawnGhosts();
    GameObject* bagObject = world.FindWithTag("Inventory");
    if (Inventory* bag = bagObject ? bagObject->GetComponent<Inventory>() : nullptr) {
        bag->SaveCharacterEquipment();
        // A bag without slots (the world map's) was never filled from the record: saving it
        // would empty the saved bag. Gifts there go into the record directly.
        if (bag->backpackSlots) bag->SaveInventoryItems();
    }
    // The roster copy-back saves the record.
    if (PartyManager* pm = PartyManager::pm.get()) pm->GetPartyStats();
}

void Inventory::SaveInventoryItems() {
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return;
    // The saved bag is positional; an entry whose item is gone would shift every later one on
    // the next load, so only live items count.
    std::vector<Equipment*> bag;
    // Only items the player sees in the bag are saved: a template still waiting for a slot
    // is kept by the refresh and saved once it is placed.
    // With the page's slots, the order the player sees them in (a swap between slots leaves
    // the list as it was until the next refresh).
    std::vector<Ref<GameObject>> order = items;
    if (backpackSlots) {
        order.clear();
        for (GameObject* placed : GetInventoryItems()) order.push_back(placed);
    }
    for (const Ref<GameObject>& item : order) {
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
    for (int n = 1; n <= 10; ++n) {
        GameObject* hero = gc->partySlot(n).get();
        if (!hero) continue;  // entries without a live hero keep their slot fields and stacks
        auto* gear = hero->GetComponent<CharacterEquipment>();
        if (!gear) {
            world().services().Log("SaveCharacterEquipment: " + hero->name + " has no equipment");
            continue;
        }
        // Keyed by roster entry: a hero who stayed home does not shift the lists after it.
        pm->EquippedStacksOf(n) = gear->stacks;
        const int first = 4 * n - 3;
        auto itemAt = [&](size_t place) { return place < gear->Equipment.size() ? ItemRecord(gear->Equipment[place]) : nullptr; };
        // All four slots carry their Item ID and upgrade level, the accessory included.
        for (size_t place = 0; place < 4; ++place) {
            const int slot = first + static_cast<int>(place);
            if (Equipment* item = itemAt(place)) {
                pm->slotID(slot) = item->itemID;
                pm->slotUpgrades(slot) = place < gear->upgrades.size() ? gear->upgrades[place] : 0;
            } else {
                pm->slotID(slot) = 0;
            }
        }
    }
}

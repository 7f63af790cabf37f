#pragma once
// The bag: the items no hero wears, at most 18, each in one bag slot of the inventory page,
// and the saves that move the bag and every hero's equipment into the roster manager's record
// fields (PartyManager::Save writes them). New items join the list as templates and the bag
// refresh, a routine of two frames, places them into free slots and rebuilds the list from
// the slots.
#include <cstdint>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/WorldLocal.hpp"

class Text;
class World;

class Inventory : public Component {
public:
    static constexpr size_t kBagSize = 18;

    // Bonus of the selected hero's equipment, as last shown on the page.
    int32_t health = 0;
    int32_t armor = 0;
    int32_t damage = 0;
    // The bag list: item objects in bag slots and, until the next refresh has placed them,
    // item templates (templateItems) waiting for a slot.
    std::vector<Ref<GameObject>> items;
    std::vector<Prefab> templateItems;
    // The equipment slots of the selected hero's frame, and the bag slots, in order.
    Ref<GameObject> slots;
    Ref<GameObject> backpackSlots;
    Ref<Text> inventoryText;
    Ref<GameObject> selectedCharacter;
    Ref<GameObject> toolTip;  // the bag's current tooltip

    // Exactly 18 entries, placed or waiting.
    bool InventoryIsFull() const { return count() == kBagSize; }
    size_t count() const { return items.size() + templateItems.size(); }
    // A template joins the bag list; the next refresh places it.
    void AddTemplate(const Prefab& item) { templateItems.push_back(item); }

    // The bag refresh. Its first step, at once, copies every waiting template into the first
    // free bag slot and puts the copy in the list in its place, so a save right after it sees
    // the item as the player will (its random stack included); a template with no free slot
    // stays waiting. One frame later the list is rebuilt from the slots.
    Routine UpdateItems();
    // Shows the bag in another set of bag slots (the bag page's, or the party menu's equipment
    // page's): each item moves into the slot of the same place there. A bag that had no slots
    // yet (the world map's) is read from the record into them.
    void UseSlots(GameObject* container);
    // Every item object lying in a bag slot, in slot order.
    std::vector<GameObject*> GetInventoryItems() const;
    // The saved-value pass after a load: stacks and levels from the record, then statistics
    // computed at those levels.
    void SetBagUpgrades();
    // Bag positions 1..18 into bag1ID .. bag18upgrades, one stack list per item into
    // PartyManager::bagStacks.
    void SaveInventoryItems();
    // Reads the bag from the record and places it.
    void LoadInventoryItems();
    // The live heroes' equipped items into the roster's slot fields, their stack lists into
    // PartyManager::currentlyEquippedStacks.
    void SaveCharacterEquipment();

    // The page's change notification: the statistics line and the hero's statistics.
    virtual void HasChanged();
    // Marks the chosen roster entry of the list.
    void HighlightSelected(GameObject* selected);
    void ClearTooltip();

    // The one save of bag, equipment, roster and record, in that order, used by every save
    // point: the equipment and the bag of the scene's bag object (or, in a scene without one,
    // the equipment of the live heroes), then the roster copy-back, which writes the record.
    static void SaveAll(World& world);
    // Whether an item object sits in an equipment slot (a hero wears it).
    static bool IsWorn(const GameObject& item);

    // A gift into the player's bag (a reward, a chest): through the scene's shop into its bag
    // slots, or, in a scene without a bag, into the record's first free bag place. quality > 0
    // sets an upgradable item's level, 0 gives it its random bonus stack. Refused with
    // "Inventory is full." when the bag is full. The caller saves (SaveAll), once, with
    // whatever else it grants.
    static bool GiveItem(World& world, int32_t itemID, int32_t quality = 0);
    // Whether the player's bag (the scene's, else the record's) holds 18 items.
    static bool BagIsFull(World& world);
    // An item into the record's first free bag place, settled as the player will see it (its
    // random stack drawn now); false when the record's bag is full.
    static bool AddToRecord(World& world, const Prefab& item, int32_t itemID, int32_t quality = 0);

    // Items that found no room in a full bag, by Item ID (the roster manager's waitingLoot, so
    // they travel in the record): the next refresh with free slots places them first. Adding
    // one needs the roster manager; without one the item is logged and not kept.
    static void KeepWaiting(World& world, int32_t itemID);

private:
    // The refresh's first step.
    void PlaceWaiting();
    bool loadPending_ = false;
};

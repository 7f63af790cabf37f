#pragma once
// The bag: the items no hero wears, at most 18, and the saves that move the bag and every
// hero's equipment into the roster manager's record fields (PartyManager::Save writes them).
// Placing items in bag slots and loading the bag come with the inventory page.
#include <vector>

#include "platform/engine/GameObject.hpp"

class Inventory : public Component {
public:
    static constexpr size_t kBagSize = 18;

    // The bag list, in bag order.
    std::vector<Ref<GameObject>> items;

    // The hero the character menu has selected: the one whose equipment the page shows and
    // whom a tap on a formation slot places.
    Ref<GameObject> selectedCharacter;

    bool InventoryIsFull() const { return items.size() == kBagSize; }

    // Bag positions 1..18 into bag1ID .. bag18upgrades, one stack list per item into
    // PartyManager::bagStacks.
    void SaveInventoryItems();
    // The live heroes' equipped items into the roster's slot fields, their stack lists into
    // PartyManager::currentlyEquippedStacks.
    void SaveCharacterEquipment();
};

#pragma once
// The inventory page: the bag slots and the four equipment slots of the selected hero, and the
// drag and drop between them. Dragging an item onto an equipment slot equips it (refused when
// the hero's weapon family or armour class does not allow it), back into an empty bag slot
// unequips it, between bag slots swaps. Every change updates the hero's equipment at once;
// the record learns of it at the next save.
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/WorldLocal.hpp"
#include "platform/ui/Pointer.hpp"

class Inventory;
class CharacterEquipment;

// One of the four slots of the equipment frame.
class EquipmentSlot : public Component, public PointerHandler {
public:
    int32_t slotID = 0;      // 1 weapon, 2 head, 3 chest, 4 accessory
    int32_t heldItemID = 0;  // 0 when empty or while its item is dragged
    Ref<GameObject> character;  // the hero whose equipment the slot shows
    Ref<Inventory> inventory;

    void Awake() override;
    GameObject* item() const { return gameObject()->GetChild(0); }
    void WhatIsThisItem();

    PB_POINTER_EVENTS(EquipmentSlot)
    void OnDrop(const PointerEventData& e) override;
};

// One bag slot.
class InventorySlot : public Component, public PointerHandler {
public:
    Ref<Inventory> inventory;

    void Awake() override;
    GameObject* item() const { return gameObject()->GetChild(0); }

    PB_POINTER_EVENTS(InventorySlot)
    void OnDrop(const PointerEventData& e) override;
};

// On every item object: carries it with the pointer and back when no slot took it.
class DragHandler : public Component, public PointerHandler {
public:
    static WorldLocal<Ref<GameObject>> itemBeingDragged;
    Vector3 startPosition{};
    Ref<GameObject> startParent;
    bool followingMouse = false;
    Ref<Inventory> inv;

    void Awake() override;
    void Update() override;

    PB_POINTER_EVENTS(DragHandler)
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    // Lets pointer rays through the item while it is carried.
    void SetBlocksRays(bool on);
    bool dragging_ = false;
};

// The page's frame: which hero it shows and the copies of that hero's worn items in the
// equipment slots. Previous and next walk the heroes of the roster.
class InventoryPage : public Component {
public:
    std::vector<Ref<EquipmentSlot>> equipmentSlots;  // weapon, head, chest, accessory
    Ref<Inventory> inventory;
    Ref<class Text> heroName;
    int32_t shownEntry = 1;  // roster entry of the hero shown

    // Creates the hidden heroes of the roster entries that have no live one and shows the
    // hero of shownEntry.
    void Open();
    void ShowEntry(int32_t entry);
    void Next();
    void Previous();
    // Builds the frame for a hero: one item object per worn item, with the hero's level and
    // stacks for its slot.
    void Show(GameObject* hero);
};

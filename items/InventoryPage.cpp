/*
 * Moves items between the bag slots and the equipment slots of one hero, and builds the frame that
 * shows that hero's gear. A drag publishes its item in a shared reference, the slot under the
 * pointer reads it in its drop handler, and the end of the drag clears it, so the drop has to
 * arrive before the end. Accepting an item means giving it a new parent; a refusal leaves the
 * parent alone, and the end of the drag then puts the item back. The hero's equipment, the bag
 * list and the object tree describe the same items and are changed together in the drop handlers.
 * Showing a hero replaces the objects in the slots with new copies, which the hero's equipment
 * then refers to.
 */
#include "items/InventoryPage.hpp"

#include <algorithm>

#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/MenuBoxes.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/ItemRegistry.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(EquipmentSlot) {
    t.Field("slotID", &EquipmentSlot::slotID)
        .Doc("Which equipment the slot takes: 1 weapon, 2 head, 3 chest, 4 accessory.")
        .Field("heldItemID", &EquipmentSlot::heldItemID)
        .Doc("Item ID of the item in the slot; 0 when empty or while its item is dragged.");
}
REGISTER_COMPONENT(InventorySlot) {}
REGISTER_COMPONENT(DragHandler) {
    t.Field("followingMouse", &DragHandler::followingMouse)
        .Doc("Whether the item follows the pointer now, while it is dragged.");
}
REGISTER_COMPONENT(InventoryPage) {
    t.Field("equipmentSlots", &InventoryPage::equipmentSlots)
        .Doc("The page's four equipment slots: weapon, head, chest, accessory.")
        .Field("inventory", &InventoryPage::inventory)
        .Doc("The bag the page's slots belong to.")
        .Field("heroName", &InventoryPage::heroName)
        .Doc("Text that shows the name of the hero whose equipment the page shows.")
        .Method("Open", &InventoryPage::Open)
        .Method("Next", &InventoryPage::Next)
        .Method("Previous", &InventoryPage::Previous);
}

// Holds an item from OnBeginDrag to OnEndDrag and is empty otherwise; both slot types ignore a
// drop while it is empty.
WorldLocal<Ref<GameObject>> DragHandler::itemBeingDragged;
PB_STATIC_RESET([] { DragHandler::itemBeingDragged = Ref<GameObject>{}; });

namespace {
// Null when the scene has no object with the tag or that object has no Inventory, so callers test
// the result before use.
Inventory* TaggedInventory(World& world) {
    GameObject* o = world.FindWithTag("Inventory");
    return o ? o->GetComponent<Inventory>() : nullptr;
}

// During the equipment tutorial's stages 2 and 3 the items stay where they are.
bool DraggingLocked() {
    const TutorialManager* tm = TutorialManager::tm.get();
    return tm && (tm->upgradeTutorialStage == 2 || tm->upgradeTutorialStage == 3);
}


// Wipes the offset and the enlarged scale that a drag leaves on an item, so it sits at the slot's
// origin at normal size.
void MoveInto(GameObject* item, GameObject* slot) {
    item->SetParent(slot, false);
    item->transform.localPosition = {};
    item->transform.localScale = {1, 1, 1};
    if (auto* rect = item->GetComponent<RectTransform>()) rect->anchoredPosition = {};
}

// Compares objects, not item IDs: two copies of the same item count as different entries.
bool Holds(const std::vector<Ref<GameObject>>& list, const GameObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Ref<GameObject>& r) { return r.get() == o; });
}

// Clears a hero's place of a slot ID: item, level and, for weapon, head and chest, the stacks.
void ClearPlace(CharacterEquipment& h, int32_t slotID, bool stacksToo) {
    // Slot IDs count from 1 and places from 0: slot 3 is place 2, and its stacks begin at entry
    // 12. An ID outside 1 to 4 clears nothing, and a vector too short for the place is left as it
    // is.
    if (slotID < 1 || slotID > 4) return;
    const size_t place = static_cast<size_t>(slotID - 1);
    if (place < h.Equipment.size()) h.Equipment[place] = {};
    if (place < h.upgrades.size()) h.upgrades[place] = 0;
    if (stacksToo && slotID <= 3)
        for (size_t k = 0; k < CharacterEquipment::kStacksPerGroup; ++k)
            if (place * 6 + k < h.stacks.size()) h.stacks[place * 6 + k] = 0;
}
}  // namespace

// ---------------------------------------------------------------- equipment slot

void EquipmentSlot::Awake() { inventory = TaggedInventory(world()); }

// Reads the slot's first child, so it has to run after an item has been moved in or out.
void EquipmentSlot::WhatIsThisItem() {
    GameObject* held = item();
    Equipment* e = held ? held->GetComponent<Equipment>() : nullptr;
    heldItemID = e ? e->itemID : 0;
}

void EquipmentSlot::OnDrop(const PointerEventData&) {
    GameObject* dragged = DragHandler::itemBeingDragged.value().get();
    Equipment* d = dragged ? dragged->GetComponent<Equipment>() : nullptr;
    GameObject* hero = character.get();
    CharacterEquipment* h = hero ? hero->GetComponent<CharacterEquipment>() : nullptr;
    if (!d || !h || d->slotID != slotID) return;
    // A weapon must match the hero's class exactly, even when its class is 0. In the other slots
    // class 0 fits every hero, and a nonzero class must match.
    if ((d->weaponClass != 0 || slotID == 1) && d->weaponClass != h->weaponClass) {
        menubox::Notice("Can't Equip that Item");
        return;
    }
    // Class 0 on either the item or the hero lifts the armour restriction; two different nonzero
    // classes are refused.
    if (d->armorClass != 0 && h->armorClass != 0 && d->armorClass != h->armorClass) {
        menubox::Notice(h->armorClass == 1 ? "Can only equip light armor" : "Can only equip heavy armor");
        return;
    }
    Inventory* bag = inventory.get();
    auto* handler = dragged->GetComponent<DragHandler>();
    GameObject* from = handler ? handler->startParent.get() : nullptr;
    // The old item leaves before the new one is recorded, because clearing the place afterwards
    // would wipe the new entry. It joins the bag list and takes the slot the dragged item came
    // from. An item dropped back on its own slot is still that slot's child, hence the test
    // against dragged.
    if (GameObject* old = item(); old && old != dragged) {
        Equipment* o = old->GetComponent<Equipment>();
        ClearPlace(*h, o ? o->slotID : slotID, false);
        h->GetEquipmentStats();
        if (bag && !Holds(bag->items, old)) bag->items.push_back(old);
        if (from) MoveInto(old, from);
    }
    // A worn item must not stay in the bag list, where it would still count towards the bag's
    // limit.
    if (bag) std::erase_if(bag->items, [dragged](const Ref<GameObject>& r) { return r.get() == dragged; });
    // An item dropped back on its own slot is already in the hero's equipment, so its recorded
    // place is left untouched.
    if (!Holds(h->Equipment, dragged)) RecordWorn(*h, slotID, dragged, *d);
    h->GetEquipmentStats();
    MoveInto(dragged, gameObject());
    if (bag) bag->HasChanged();
    WhatIsThisItem();
    // The equipment tutorial's first step is any item the hero can wear: a selected hero whose
    // weapon family is not the tutorial sword's would otherwise never get past it.
    if (TutorialManager* tm = TutorialManager::tm.get(); tm && tm->upgradeTutorialStage == 1) tm->UpgradeTutorialButtonClicked();
}

// ---------------------------------------------------------------- bag slot

void InventorySlot::Awake() { inventory = TaggedInventory(world()); }

void InventorySlot::OnDrop(const PointerEventData&) {
    GameObject* dragged = DragHandler::itemBeingDragged.value().get();
    if (!dragged) return;
    auto* handler = dragged->GetComponent<DragHandler>();
    GameObject* from = handler ? handler->startParent.get() : nullptr;
    EquipmentSlot* fromEquipment = from ? from->GetComponent<EquipmentSlot>() : nullptr;
    GameObject* mine = item();
    // An occupied bag slot swaps with another bag slot but refuses an item coming from an
    // equipment slot: no parent changes, so OnEndDrag returns it there.
    if (mine && mine != dragged) {
        // Bag to bag: the two change places; the list keeps its order until the next refresh.
        if (!fromEquipment && from) {
            MoveInto(mine, from);
            MoveInto(dragged, gameObject());
        }
        return;
    }
    Inventory* bag = inventory.get();
    if (fromEquipment) {
        GameObject* hero = fromEquipment->character.get();
        if (auto* h = hero ? hero->GetComponent<CharacterEquipment>() : nullptr) {
            Equipment* d = dragged->GetComponent<Equipment>();
            // Taking an item off clears its stacks along with its level, and the statistics are
            // worked out again after that.
            ClearPlace(*h, d ? d->slotID : fromEquipment->slotID, true);
            h->GetEquipmentStats();
        }
    }
    // An item moved from one bag slot to an empty one is already listed; without the test it would
    // be counted twice.
    if (bag && !Holds(bag->items, dragged)) bag->items.push_back(dragged);
    MoveInto(dragged, gameObject());
    // Comes after the move, when the source slot has lost its child and its heldItemID becomes 0.
    if (fromEquipment) fromEquipment->WhatIsThisItem();
    if (bag) bag->HasChanged();
}

// ---------------------------------------------------------------- dragging

void DragHandler::Awake() { inv = TaggedInventory(world()); }

// While off, the pointer reaches the slot beneath the item instead of the item itself. Text
// graphics are skipped both ways and keep their own setting.
void DragHandler::SetBlocksRays(bool on) {
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true))
        if (!dynamic_cast<Text*>(g)) g->raycastTarget = on;
}

void DragHandler::OnBeginDrag(const PointerEventData&) {
    // Leaving here keeps dragging_ false, so OnDrag and OnEndDrag ignore the rest of the gesture,
    // and the slots find no dragged item.
    if (DraggingLocked()) return;
    dragging_ = true;
    itemBeingDragged = Ref<GameObject>(gameObject());
    startPosition = gameObject()->transform.localPosition;
    startParent = gameObject()->parent();
    if (GameObject* p = gameObject()->parent())
        if (auto* slot = p->GetComponent<EquipmentSlot>()) slot->heldItemID = 0;
    SetBlocksRays(false);
}

// The item keeps its parent while carried, so its position is the pointer's offset from the
// parent's centre: pointer (500, 300) over a centre of (460, 280) gives (40, 20).
void DragHandler::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;
    // The item follows the pointer, drawn above the page, one and a half times its size.
    if (auto* rect = GetComponent<RectTransform>())
        if (GameObject* p = gameObject()->parent()) rect->anchoredPosition = e.position - ComputeRect(p).center();
    if (auto* canvas = GetComponent<Canvas>()) {
        canvas->overrideSorting = true;
        canvas->sortingOrder = 15;
    }
    gameObject()->transform.localScale = {1.5f, 1.5f, 1.5f};
    if (Inventory* bag = inv.get()) bag->ClearTooltip();
}

void DragHandler::OnEndDrag(const PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    itemBeingDragged = Ref<GameObject>{};
    GameObject* from = startParent.get();
    // An unchanged parent is the sign that no slot accepted the item. After an accepted drop
    // MoveInto has already placed it, and startPosition must not be applied.
    if (from && gameObject()->parent() == from) {
        // No slot took it: back where it was.
        gameObject()->transform.localPosition = startPosition;
        if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition = {};
        // Restores the heldItemID that OnBeginDrag set to 0.
        if (auto* slot = from->GetComponent<EquipmentSlot>()) slot->WhatIsThisItem();
    }
    SetBlocksRays(true);
    if (auto* canvas = GetComponent<Canvas>()) canvas->overrideSorting = false;
    gameObject()->transform.localScale = {1, 1, 1};
}

void DragHandler::Update() {
    if (!followingMouse) return;
    if (auto* rect = GetComponent<RectTransform>()) {
        const Vector2 p = world().input().mousePosition();
        if (GameObject* parent = gameObject()->parent()) rect->anchoredPosition = p - ComputeRect(parent).center();
    }
}

// ---------------------------------------------------------------- the frame

void InventoryPage::Open() {
    if (!inventory) inventory = TaggedInventory(world());
    // The bag shows in this page's slots (the party menu may have shown it in its own).
    if (Inventory* bag = inventory.get())
        if (GameObject* slots = gameObject()->Find("Page/BagSlots")) bag->UseSlots(slots);
    // Has to come before ShowEntry, which looks up the hero object of the entry.
    if (GameController* gc = GameController::gameController.get()) gc->SpawnGhosts();
    ShowEntry(shownEntry);
}

void InventoryPage::ShowEntry(int32_t entry) {
    GameController* gc = GameController::gameController.get();
    // Entries run from 1 to 10, and a number outside is pulled to the nearer end. An entry without
    // a hero object still becomes the shown one, with an empty frame.
    shownEntry = std::clamp(entry, 1, 10);
    Show(gc ? gc->partySlot(shownEntry).get() : nullptr);
}

void InventoryPage::Next() {
    GameController* gc = GameController::gameController.get();
    if (!gc) return;
    for (int step = 1; step <= 10; ++step) {
        // Wraps past the end: from entry 9, step 1 tries 10 and step 2 tries 1. Step 10 comes back
        // to the starting entry, so a lone hero is simply shown again.
        const int n = (shownEntry - 1 + step) % 10 + 1;
        if (gc->partySlot(n).get()) return ShowEntry(n);
    }
}

void InventoryPage::Previous() {
    GameController* gc = GameController::gameController.get();
    if (!gc) return;
    for (int step = 1; step <= 10; ++step) {
        // The remainder of a negative number is negative in C++, so 10 is added before the second
        // remainder: from entry 1, step 1 gives -1, then 9, then entry 10.
        const int n = ((shownEntry - 1 - step) % 10 + 10) % 10 + 1;
        if (gc->partySlot(n).get()) return ShowEntry(n);
    }
}

// A null hero is allowed: it blanks the name and empties the slots.
void InventoryPage::Show(GameObject* hero) {
    Inventory* bag = inventory.get();
    if (bag) {
        bag->ClearTooltip();
        bag->selectedCharacter = hero;
    }
    auto* h = hero ? hero->GetComponent<CharacterEquipment>() : nullptr;
    if (Text* label = heroName.get()) {
        auto* stats = hero ? hero->GetComponent<Character1Stats>() : nullptr;
        label->text = stats ? stats->uniqueName + " (" + stats->characterName + ")" : "";
    }
    for (size_t place = 0; place < equipmentSlots.size(); ++place) {
        EquipmentSlot* slot = equipmentSlots[place].get();
        if (!slot) continue;
        slot->character = hero;
        // Walks a copy of the child list, since detaching changes the list itself. Each child is
        // detached before Destroy so that item() no longer finds it as the slot's first child.
        for (GameObject* old : std::vector<GameObject*>(slot->gameObject()->children())) {
            old->SetParent(nullptr);
            world().Destroy(old);
        }
        GameObject* worn = h && place < h->Equipment.size() ? h->Equipment[place].get() : nullptr;
        Equipment* w = worn ? worn->GetComponent<Equipment>() : nullptr;
        // With nothing worn, or no template for the ID, t is empty and the slot stays empty.
        Prefab t = w ? itemregistry::Template(world(), w->itemID) : Prefab();
        if (t) {
            GameObject* copy = world().Instantiate(t, slot->gameObject());
            MoveInto(copy, slot->gameObject());
            Equipment* c = copy->GetComponent<Equipment>();
            // Level and stacks come from the hero's own vectors, not from the worn object; a
            // missing entry counts as 0.
            c->upgrades = place < h->upgrades.size() ? h->upgrades[place] : 0;
            // Weapon, head and chest have six stack values each. The head, place 1, uses entries 6
            // to 11 and so needs at least 12 in the vector; the sixth value is the crit stack, set
            // separately.
            if (place < 3 && h->stacks.size() >= (place + 1) * 6) {
                const int32_t* s = &h->stacks[place * 6];
                c->SetBonusStacks({s[0], s[1], s[2], s[3], s[4]});
                c->stacksOfCrit = s[5];
            } else {
                c->SetBonusStacks({0, 0, 0, 0, 0});
            }
            // Runs once level and stacks are set, because the values are computed from them.
            c->ComputeValues();
            // The frame's copy stands for the worn item from now on.
            h->Equipment[place] = copy;
        }
        slot->WhatIsThisItem();
    }
    if (bag) {
        bag->slots = equipmentSlots.empty() || !equipmentSlots[0] ? Ref<GameObject>{}
                                                                   : Ref<GameObject>(equipmentSlots[0]->gameObject()->parent());
        // Comes last, when the bag already knows the selected hero and the frame's slots.
        bag->HasChanged();
    }
}

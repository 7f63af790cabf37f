/*
 * Registers the tooltip's text fields and runs the sale of the item the tooltip shows. A tap on
 * the control checks the item and opens a confirmation box whose first button calls Sell, which
 * pays and removes the item. The item may change or vanish while the box is open, so Sell looks it
 * up and tests it again.
 */
#include "items/ToolTip.hpp"

#include "core/GameController.hpp"
#include "frontend/MenuBoxes.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/Shop.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(ToolTip) {
    t.Field("nameText", &ToolTip::nameText)
        .Doc("Text that shows the item's name.")
        .Field("levelText", &ToolTip::levelText)
        .Doc("Kept for content; the upgrade level shows at the head of statsText.")
        .Field("slotText", &ToolTip::slotText)
        .Doc("Kept for content; the slot shows in statsText.")
        .Field("statsText", &ToolTip::statsText)
        .Doc("Text that shows the item's upgrade level, slot, armour class, statistics, bonus stacks and value.");
}

REGISTER_COMPONENT(SellItemButton) {
    t.Field("confirmBoxPrefab", &SellItemButton::confirmBoxPrefab)
        .Doc("Template of the box that asks to confirm the sale.")
        .Method("OnButtonClick", &SellItemButton::OnButtonClick)
        .Method("Sell", &SellItemButton::Sell);
}

void SellItemButton::Start() {
    if (Button* b = GetComponent<Button>())
        b->AddListener(WhileAlive(this, &SellItemButton::OnButtonClick));
}

void SellItemButton::OnButtonClick() {
    GameObject* object = item.get();
    Equipment* record = object ? object->GetComponent<Equipment>() : nullptr;
    if (!record) return;
    if (record->itemID == kUnsellableItemID) {
        menubox::Notice("This item can not be sold.");
        return;
    }
    if (Inventory::IsWorn(*object)) {
        menubox::Notice("Unequip this item before selling it.");
        return;
    }
    const Prefab boxTemplate = menubox::TemplateOr(confirmBoxPrefab);
    GameObject* menu = world().FindWithTag("Menu");
    // A missing template or menu ends the tap with nothing sold.
    if (!boxTemplate || !menu) return;
    // One box at a time: a second tap replaces the first box, so no earlier question stays open.
    if (GameObject* old = box.get()) world().Destroy(old);
    const std::string question =
        "Sell " + object->name + " for " + std::to_string(Shop::SalePrice(record->goldValue)) + " coins?";
    GameObject* b = menubox::Open(world(), boxTemplate, menu, question, 0.15f);
    box = b;
    if (Button* confirm = menubox::ButtonOf(b, 0)) {
        confirmButton = confirm;
        confirm->AddListener(WhileAlive(this, &SellItemButton::Sell));
    }
}

void SellItemButton::Sell() {
    GameObject* object = item.get();
    Equipment* record = object ? object->GetComponent<Equipment>() : nullptr;
    // An item put on since the question was asked stays unsold.
    if (!record || Inventory::IsWorn(*object)) return;
    // The item's own bag is preferred, then the tagged one; the shop below is found the same way.
    Inventory* bag = record->inventory.get();
    if (!bag)
        if (GameObject* b = world().FindWithTag("Inventory")) bag = b->GetComponent<Inventory>();
    Shop* shop = record->shop.get();
    if (!shop)
        if (GameObject* s = world().FindWithTag("Shop")) shop = s->GetComponent<Shop>();
    // SellItem gets the full goldValue, not the SalePrice named in the question.
    if (shop) shop->SellItem(record->goldValue);
    if (GameObject* tip = record->info.get()) world().Destroy(tip);
    if (bag) {
        std::erase_if(bag->items, [object](const Ref<GameObject>& r) { return r.get() == object; });
        // The bag forgets its tooltip only when it is the one that belonged to this item.
        if (bag->toolTip.get() == record->info.get()) bag->toolTip = {};
    }
    // Out of its slot at once, so the refresh and the bag's list see the slot free.
    object->SetParent(nullptr);
    world().Destroy(object);
    if (bag) bag->StartRoutine(bag->UpdateItems());
    if (GameObject* b = box.get()) world().Destroy(b);
    // A further call now stops at the record check, so the item is paid for once.
    item = {};
}

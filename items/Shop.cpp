/*
 * Moves items into the bag by Item ID, takes or pays the gold for them, and keeps the shop's
 * labels current. Buying, loot and gifts look up the template first and stop before changing
 * anything if the ID is unknown or the inventory reference is empty. They differ in how they treat
 * a full bag, in whether they refresh it, and in whether the player is told. Messages and confirm
 * boxes are created under the shop's own object, and the stock entries use them too.
 */
#include "items/Shop.hpp"

#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "frontend/MenuBoxes.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/ItemRegistry.hpp"
#include "items/ShopItemsPanel.hpp"
#include "items/ShopStamp.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(Shop) {
    using S = Shop;
    t.Field("allItems", &S::allItems)
        .Doc("Every item template by Item ID, entry 0 left empty; the item registry when not set.")
        .Field("goldText", &S::goldText)
        .Doc("Text that shows the player's gold.")
        .Field("rubyText", &S::rubyText)
        .Doc("Text that shows the player's rubies.")
        .Field("storeLevelText", &S::storeLevelText)
        .Doc("Text that shows the store level.")
        .Field("newItemsText", &S::newItemsText)
        .Doc("Text that shows the countdown to the next shipment while the stock is sold out.")
        .Field("content", &S::content)
        .Doc("The visible stock list; the shipment countdown shows while it is shown and empty.")
        .Field("simpleMessageBox", &S::simpleMessageBox)
        .Doc("Template of the message box for the shop's refusals and confirmations.")
        .Field("confirmBoxPrefab", &S::confirmBoxPrefab)
        .Doc("Template of the confirm box of a purchase.")
        .Method("SellItem", &S::SellItem)
        .Method("BuySteelLongsword", &S::BuySteelLongsword)
        .Method("BuyAxe", &S::BuyAxe)
        .Method("BuySteelHelmet", &S::BuySteelHelmet)
        .Method("BuySteelChestplate", &S::BuySteelChestplate)
        .Method("BuySteelBoots", &S::BuySteelBoots)
        .Method("BuyAttackPendant", &S::BuyAttackPendant)
        .Method("BuySpeedRing", &S::BuySpeedRing)
        .Method("BuyHeavySteelChestplate", &S::BuyHeavySteelChestplate)
        .Method("BuyHeavySteelHelmet", &S::BuyHeavySteelHelmet)
        .Method("BuyBusterSword", &S::BuyBusterSword)
        .Method("BuyDreadnoughtHelmet", &S::BuyDreadnoughtHelmet)
        .Method("BuyDreadnoughtArmor", &S::BuyDreadnoughtArmor)
        .Method("BuyPowerCharm", &S::BuyPowerCharm);
}

// A list set in the content takes precedence; the registry fills in only when that list is empty.
void Shop::Awake() {
    if (allItems.empty()) allItems = itemregistry::AllItems(world());
}

// The wallet and bag are looked up here and not in Awake. The bag's items are loaded at once, so
// the shop's calls work on a filled list.
void Shop::Start() {
    wallet = MoneyManager::mm.get();
    if (GameObject* bag = world().FindWithTag("Inventory")) inventory = bag->GetComponent<Inventory>();
    if (Inventory* bag = inventory.get()) bag->LoadInventoryItems();
    UpdateStoreLevelText();
}

Prefab Shop::ItemTemplate(int32_t itemID) const {
    if (itemID <= 0 || static_cast<size_t>(itemID) >= allItems.size()) return {};
    return allItems[static_cast<size_t>(itemID)];
}

// The wallet labels are rewritten at each update, so code that changes the gold elsewhere need not
// refresh them. The countdown needs both the list and its label; if either is missing, the rest is
// skipped.
void Shop::Update() {
    MoneyManager* mm = wallet.get();
    if (Text* g = goldText.get(); g && mm) g->text = std::to_string(mm->currentGold);
    if (Text* r = rubyText.get(); r && mm) r->text = std::to_string(mm->currentRubies);
    GameObject* list = content.get();
    Text* label = newItemsText.get();
    if (!list || !label) return;
    // The countdown belongs to the item tab: it shows only with the stock list.
    const bool soldOut = list->childCount() == 0 && list->activeInHierarchy();
    label->gameObject()->SetActive(soldOut);
    if (!soldOut) return;
    const int64_t now = shopstamp::TicksOf(world().services().wallClock().UtcNow());
    // Without a game controller the refill time counts as 0 minutes.
    const GameController* gc = GameController::gameController.get();
    const int32_t refill = gc ? gc->shopRefillTimeMinutes : 0;
    label->text = shopstamp::CountdownText(shopstamp::SecondsLeft(ShopItemsPanel::timeStamp, now, refill));
}

// The level is the slot count after clamping, less 3: 4 slots show as level 1 and 6 slots as level
// 3. It is not polled in Update, so code that changes the slots has to call this.
void Shop::UpdateStoreLevelText() {
    PartyManager* pm = PartyManager::pm.get();
    if (Text* t = storeLevelText.get(); t && pm) t->text = "Store Level: " + std::to_string(ShopItemsPanel::SlotsOf(*pm) - 3);
}

void Shop::BuyItemByID(int32_t itemID, int32_t cost) {
    MoneyManager* mm = wallet ? wallet.get() : MoneyManager::mm.get();
    Inventory* bag = inventory.get();
    Prefab t = ItemTemplate(itemID);
    // All conditions are tested before the bag or the wallet is touched, so a refused purchase
    // costs nothing and adds nothing. The refusal is silent; a caller that wants to tell the
    // player has to test beforehand.
    if (!mm || !mm->CanAfford(cost) || !bag || !t) return;
    bag->AddTemplate(t);
    mm->Spend(cost);
    bag->StartRoutine(bag->UpdateItems());
    if (Text* g = goldText.get()) g->text = std::to_string(mm->currentGold);
}

// The label is written whether or not the purchase went through, because BuyItemByID does not
// report its outcome.
void Shop::BuyFixed(int32_t itemID, int32_t price) {
    BuyItemByID(itemID, price);
    MoneyManager* mm = wallet ? wallet.get() : MoneyManager::mm.get();
    if (Text* g = goldText.get(); g && mm) g->text = "Gold:" + std::to_string(mm->currentGold);
}

// Unlike the buying and gift paths, this does not start the bag's refresh routine and shows no
// message. The caller learns from the result whether the item found room.
bool Shop::AddBattleLoot(int32_t itemNumber) {
    Inventory* bag = inventory.get();
    Prefab t = ItemTemplate(itemNumber);
    if (!bag || !t) return false;
    if (bag->count() >= Inventory::kBagSize) return false;
    bag->AddTemplate(t);
    return true;
}

void Shop::AddItemByID(int32_t itemID, int32_t quality) {
    Inventory* bag = inventory.get();
    Prefab t = ItemTemplate(itemID);
    if (!bag || !t) return;
    if (bag->InventoryIsFull()) {
        ShowMessage("Inventory is full.");
        return;
    }
    // The size before the addition is kept to detect whether the refresh really added a copy.
    // Without that test, back() could be an older item, or the list could be empty.
    const size_t before = bag->items.size();
    bag->AddTemplate(t);
    bag->StartRoutine(bag->UpdateItems());
    // The refresh's first step has placed the new copy at the end of the list: that copy, and
    // no older one of the same item, gets the quality or the stack.
    if (bag->items.size() <= before) return;
    GameObject* created = bag->items.back().get();
    Equipment* e = created ? created->GetComponent<Equipment>() : nullptr;
    // Items that cannot be upgraded keep the values of their template, whatever quality was asked
    // for.
    if (!e || e->canNotUpgrade) return;
    if (quality > 0) {
        // The quality is capped at the highest upgrade level. The values are then computed again,
        // because they depend on the upgrades just set.
        e->upgrades = std::min(quality, Equipment::kMaxUpgrades);
        e->ComputeValues();
    } else {
        e->GiveRandomStack();
    }
}

// A value of 50 sells for 20, and a value of 99 gives 39.6, which rounds to 40.
int32_t Shop::SalePrice(int32_t goldValue) { return RoundToInt(static_cast<float>(goldValue) / 2.5f); }

// Only the payment happens here; removing the sold item is up to the caller.
void Shop::SellItem(int32_t goldValue) {
    if (MoneyManager* mm = wallet ? wallet.get() : MoneyManager::mm.get()) mm->AddMoney(SalePrice(goldValue));
}

// The shop's own box template comes first, then the game controller's. With neither, the message
// goes to the log and the result is null, so callers must not rely on getting a box.
GameObject* Shop::ShowMessage(const std::string& message) {
    Prefab t = simpleMessageBox;
    if (!t)
        if (GameController* gc = GameController::gameController.get()) t = gc->simpleMessagePrefab;
    if (!t) {
        world().services().Log("Shop message not shown: " + message);
        return nullptr;
    }
    GameObject* box = world().Instantiate(t, gameObject());
    if (Text* text = box->GetComponentInChildren<Text>(true)) text->text = message;
    return box;
}

// OpenConfirm relies on the template's layout: a text at child 1 and a button at child 2/0. A
// template with another arrangement breaks this contract.
FIELD_CHILD_CONTRACT(Shop, "confirmBoxPrefab", "1", "Text");
FIELD_CHILD_CONTRACT(Shop, "confirmBoxPrefab", "2/0", "Button");

// The box is returned so that the caller can keep it and close it; the callbacks of the stock
// entries destroy their box themselves. If the box has no first button, onConfirm is dropped and
// never runs.
GameObject* Shop::OpenConfirm(const std::string& message, std::function<void()> onConfirm) {
    GameObject* box = menubox::Open(world(), menubox::TemplateOr(confirmBoxPrefab), gameObject(), message, 0.1f);
    if (Button* confirm = menubox::ButtonOf(box, 0)) confirm->AddListener(std::move(onConfirm));
    return box;
}

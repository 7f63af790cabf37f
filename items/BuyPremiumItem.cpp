/*
 * Carries one ruby offer from the tap to the saved purchase. Awake names the goods, BuyButton
 * opens the confirm box, and its confirming button runs Buy, which hands out the goods, takes the
 * rubies and saves. A class unlock goes on through GiveFreeUnit to the question about the combat
 * party. The member box holds the confirm or unlock box of the moment, and a step that opens a new
 * one destroys the old one first. Wallet and roster are the shared MoneyManager and PartyManager.
 */
#include "items/BuyPremiumItem.hpp"

#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "frontend/MenuBoxes.hpp"
#include "items/Inventory.hpp"
#include "items/ItemRegistry.hpp"
#include "items/Shop.hpp"
#include "party/HireButton.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(BuyPremiumItem) {
    using B = BuyPremiumItem;
    t.Field("rubyCost", &B::rubyCost)
        .Doc("Price of the offer in rubies.")
        .Field("isAnItem", &B::isAnItem)
        .Doc("Whether the offer is an item of the registry (given by itemID) rather than gold or a class unlock.")
        .Field("itemID", &B::itemID)
        .Doc("Item ID in the item registry of the item the offer gives, when isAnItem is set.")
        .Field("goldAwarded", &B::goldAwarded)
        .Doc("Gold the offer pays into the wallet; 0 for an offer that gives no gold.")
        .Field("confirmBoxPrefab", &B::confirmBoxPrefab)
        .Doc("Template of the confirm box that shows the price; the game controller's box when not set.")
        .Field("boxParent", &B::boxParent)
        .Doc("Object the confirm and message boxes open under; the canvas above the offer when not set.")
        .Field("frostMages", &B::frostMages)
        .Doc("Whether the offer unlocks the Frost Mage class, with one free Frost Mage.")
        .Field("paladins", &B::paladins)
        .Doc("Whether the offer unlocks the Paladin class, with one free Paladin.")
        .Method("BuyButton", &B::BuyButton);
}

namespace {
// The message in GiveFreeUnit spells this amount out as text, so the two must change together.
constexpr int32_t kGoldInsteadOfUnit = 1200;

// Walks up the parents from o. An object counts as under itself, and a null o or root gives false.
bool Under(const GameObject* o, const GameObject* root) {
    for (; o && root; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

void BuyPremiumItem::Awake() {
    // Later assignments win: a class name replaces a gold amount, and a gold amount replaces an
    // item's name. An offer with goldAwarded 500 and no class is called "500 Gold". An ID without
    // a template leaves the name as it was.
    if (itemID != 0)
        if (Prefab t = itemregistry::Template(world(), itemID)) itemName = t.name();
    if (goldAwarded != 0) itemName = std::to_string(goldAwarded) + " Gold";
    if (frostMages) itemName = "Frost Mages";
    if (paladins) itemName = "Paladins";
    // A class already unlocked is not offered again.
    const PartyManager* pm = PartyManager::pm.get();
    // The parent object is switched off, so whatever else sits under it disappears with the offer.
    if (pm && ((frostMages && pm->frostMagesUnlocked) || (paladins && pm->paladinsUnlocked)))
        if (GameObject* parent = gameObject()->parent()) parent->SetActive(false);
}

void BuyPremiumItem::Start() {
    if (Button* b = GetComponent<Button>()) {
        b->AddListener(WhileAlive(this, &BuyPremiumItem::BuyButton));
    }
}

// The confirm box (the game controller's, as content sets none here): the message at child 1,
// the confirming button at 2/0.
FIELD_CHILD_CONTRACT(GameController, "confirmBoxPrefab", "1", "Text");
FIELD_CHILD_CONTRACT(GameController, "confirmBoxPrefab", "2/0", "Button");

// Nothing is checked or spent at this point; the balance is compared when the player confirms. A
// second tap replaces the open box, so two confirm boxes of one offer never stand side by side.
void BuyPremiumItem::BuyButton() {
    if (GameObject* old = box.get()) world().Destroy(old);
    box = {};
    box = menubox::Open(world(), menubox::TemplateOr(confirmBoxPrefab), BoxParent(), ConfirmText(), 0.1f);
    if (Button* confirm = menubox::ButtonOf(box.get(), 0)) confirm->AddListener(WhileAlive(this, &BuyPremiumItem::Buy));
}

// With rubyCost 50 and itemName "500 Gold" this reads "Spend 50 Rubies on 500 Gold?". The name
// comes from Awake, which therefore has to run first.
std::string BuyPremiumItem::ConfirmText() const {
    return "Spend " + std::to_string(rubyCost) + " Rubies on " + itemName + "?";
}

void BuyPremiumItem::Show(const std::string& message) {
    lastMessage = message;
    menubox::Notice(message);
}

// The return statements that give false come before any goods or rubies change hands, so a refused
// purchase costs nothing. A new check belongs above the first grant for the same reason.
bool BuyPremiumItem::Buy() {
    MoneyManager* wallet = MoneyManager::mm.get();
    PartyManager* pm = PartyManager::pm.get();
    if (!wallet || !pm) return false;
    if (GameObject* open = box.get()) world().Destroy(open);
    box = {};
    // An exact balance is enough: 50 rubies pay for a price of 50, and 49 are refused.
    if (wallet->currentRubies < rubyCost) {
        Show("Not enough Rubies.");
        return false;
    }
    // An offer gives one kind of goods. A class unlock goes before an item, and an item before
    // gold, so an offer with both isAnItem and goldAwarded set gives the item and no gold.
    const bool unlock = frostMages || paladins;
    const bool item = isAnItem && !unlock;
    Inventory* bag = world().FindObjectOfType<Inventory>(true);
    GameObject* shopObject = world().FindWithTag("Shop");
    Shop* shop = shopObject ? shopObject->GetComponent<Shop>() : nullptr;
    if (item) {
        // This case goes to the log without a message to the player, whose confirm box has already
        // closed.
        if (!bag || !shop || !itemregistry::Template(world(), itemID)) {
            world().services().Log("Ruby offer: no bag, shop or item " + std::to_string(itemID) + " for " + itemName);
            return false;
        }
        if (bag->InventoryIsFull()) {
            Show("Inventory is full.");
            return false;
        }
        shop->AddItemByID(itemID, 0);
        Show(itemName + " was added to your inventory.");
    }
    if (goldAwarded != 0 && !unlock && !item) {
        wallet->AddMoney(goldAwarded);
        Show(itemName + " was added.");
    }
    // Awake reads these flags, so once they are set the offer hides itself the next time it is
    // created.
    if (frostMages) pm->frostMagesUnlocked = true;
    if (paladins) pm->paladinsUnlocked = true;
    // The class's hire button is usable at once.
    if (unlock)
        for (HireButton* b : world().FindObjectsOfType<HireButton>(true))
            if (b->className == (frostMages ? "Frost Mage" : "Paladin")) b->Unlock();
    // The price is booked as a negative amount. No return lies between the grants above and this
    // line, so goods and payment go together.
    wallet->AddRubies(-rubyCost);
    if (unlock) {
        GiveFreeUnit();
        if (GameObject* parent = gameObject()->parent()) parent->SetActive(false);
    }
    // One save holds the unlock, the rubies and the free unit.
    Inventory::SaveAll(world());
    return true;
}

// Uses both managers without a null test, because Buy has already made one; another caller would
// have to do the same. It runs before the save in Buy, so the unit or the gold is part of that
// save.
void BuyPremiumItem::GiveFreeUnit() {
    PartyManager* pm = PartyManager::pm.get();
    MoneyManager* wallet = MoneyManager::mm.get();
    // A full roster ends here with gold and a notice, and the question about the combat party is
    // not asked.
    if (pm->PartyIsFull()) {
        wallet->AddMoney(kGoldInsteadOfUnit);
        Show("Can't Hire more. 1200 gold was added instead of a free unit.");
        return;
    }
    pm->AddFreeUnit(frostMages ? "Frost Mage" : "Paladin");
    // "Paladins have been unlocked!" with its OK, which asks about the combat party.
    lastMessage = itemName + " have been unlocked!";
    if (GameObject* old = box.get()) world().Destroy(old);
    box = menubox::Open(world(), menubox::TemplateOr(confirmBoxPrefab), BoxParent(), lastMessage, 0.1f);
    // The two-button confirm box serves as a plain notice: the second button is hidden and the
    // first is relabelled. A template without these children just skips the step.
    if (GameObject* buttons = box ? box->GetChild(2) : nullptr) {
        if (GameObject* second = buttons->GetChild(1)) second->SetActive(false);
        if (GameObject* first = buttons->GetChild(0))
            if (Text* label = first->GetComponentInChildren<Text>(true)) label->text = "OK";
    }
    if (Button* ok = menubox::ButtonOf(box.get(), 0)) ok->AddListener(WhileAlive(this, &BuyPremiumItem::AskToAddTheUnit));
}

void BuyPremiumItem::AskToAddTheUnit() {
    const std::string className = frostMages ? "Frost Mage" : "Paladin";
    lastMessage = "A " + className + " was added to your team. Add him to the combat party?";
    // The class's hire button beside the offer asks, so that its Yes opens the formation page
    // as after a hire.
    GameObject* canvas = BoxParent();
    HireButton* asker = nullptr;
    // The first button of the class is taken as a fallback, and a later one replaces it if it sits
    // under the offer's canvas. With A elsewhere, B on this canvas and C elsewhere, A is picked, B
    // replaces it and C is passed over. Without a canvas the first match stays.
    for (HireButton* b : world().FindObjectsOfType<HireButton>(true))
        if (b->className == className && (!asker || Under(b->gameObject(), canvas))) asker = b;
    if (asker)
        asker->AddToPartyDialogue(lastMessage);
    else
        menubox::Notice(lastMessage);
}

// Gives null when neither boxParent nor a canvas is found, and callers hand that on to
// menubox::Open as it is.
GameObject* BuyPremiumItem::BoxParent() {
    if (GameObject* parent = boxParent.get()) return parent;
    Canvas* canvas = GetComponentInParent<Canvas>();
    return canvas ? canvas->gameObject() : nullptr;
}

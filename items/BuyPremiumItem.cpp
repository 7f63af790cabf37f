#include "items/BuyPremiumItem.hpp"

#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "items/Inventory.hpp"
#include "party/HireButton.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(BuyPremiumItem) {
    using B = BuyPremiumItem;
    t.Field("rubyCost", &B::rubyCost)
        .Field("goldAwarded", &B::goldAwarded)
        .Field("frostMages", &B::frostMages)
        .Field("paladins", &B::paladins);
}

namespace {
constexpr int32_t kGoldInsteadOfUnit = 1200;
}

void BuyPremiumItem::Awake() {
    if (goldAwarded != 0) itemName = std::to_string(goldAwarded) + " Gold";
    if (frostMages) itemName = "Frost Mages";
    if (paladins) itemName = "Paladins";
    // A class already unlocked is not offered again.
    const PartyManager* pm = PartyManager::pm.get();
    if (pm && ((frostMages && pm->frostMagesUnlocked) || (paladins && pm->paladinsUnlocked)))
        if (GameObject* parent = gameObject()->parent()) parent->SetActive(false);
}

std::string BuyPremiumItem::ConfirmText() const {
    return "Spend " + std::to_string(rubyCost) + " Rubies on " + itemName + "?";
}

void BuyPremiumItem::Show(const std::string& message) {
    lastMessage = message;
    if (GameController* gc = GameController::gameController.get()) gc->CreateSimpleMessage(message);
}

bool BuyPremiumItem::Buy() {
    MoneyManager* wallet = MoneyManager::mm.get();
    PartyManager* pm = PartyManager::pm.get();
    if (!wallet || !pm) return false;
    if (wallet->currentRubies < rubyCost) {
        Show("Not enough Rubies.");
        return false;
    }
    const bool unlock = frostMages || paladins;
    if (goldAwarded != 0 && !unlock) {
        wallet->AddMoney(goldAwarded);
        Show(itemName + " was added.");
    }
    if (frostMages) pm->frostMagesUnlocked = true;
    if (paladins) pm->paladinsUnlocked = true;
    // The class's hire button is usable at once.
    if (unlock)
        for (HireButton* b : world().FindObjectsOfType<HireButton>(true))
            if (b->className == (frostMages ? "Frost Mage" : "Paladin")) b->Unlock();
    wallet->AddRubies(-rubyCost);
    if (unlock) {
        GiveFreeUnit();
        if (GameObject* parent = gameObject()->parent()) parent->SetActive(false);
    }
    // One save holds the unlock, the rubies and the free unit.
    if (Inventory* bag = world().FindObjectOfType<Inventory>()) {
        bag->SaveCharacterEquipment();
        bag->SaveInventoryItems();
    }
    pm->GetPartyStats();
    pm->Save();
    return true;
}

void BuyPremiumItem::GiveFreeUnit() {
    PartyManager* pm = PartyManager::pm.get();
    MoneyManager* wallet = MoneyManager::mm.get();
    if (pm->PartyIsFull()) {
        wallet->AddMoney(kGoldInsteadOfUnit);
        Show("Can't Hire more. 1200 gold was added instead of a free unit.");
        return;
    }
    pm->AddFreeUnit(frostMages ? "Frost Mage" : "Paladin");
    Show(itemName + " have been unlocked!");
}

#include "party/HireButton.hpp"

#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "items/Shop.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(HireButton) {
    t.Field("className", &HireButton::className)
        .Field("unlocked", &HireButton::unlocked)
        .Method("OnButtonClick", &HireButton::OnButtonClick);
}

bool HireButton::Lockable() const {
    return className == "Archer" || className == "Monk" || className == "Frost Mage" || className == "Paladin";
}

void HireButton::RefreshLock() {
    const PartyManager* pm = PartyManager::pm.get();
    if (!pm || !Lockable()) return;
    if (className == "Archer") unlocked = pm->archersUnlocked;
    if (className == "Monk" && pm->monksUnlocked) unlocked = true;
    if (className == "Frost Mage" && pm->frostMagesUnlocked) unlocked = true;
    if (className == "Paladin" && pm->paladinsUnlocked) unlocked = true;
}

void HireButton::Unlock() { unlocked = true; }

int32_t HireButton::Price() const {
    const PartyManager* pm = PartyManager::pm.get();
    if (!pm) return 0;
    if (className == "Knight") return pm->knightPrice;
    if (className == "Priest") return pm->priestPrice;
    if (className == "Berserker") return pm->berserkerPrice;
    if (className == "Mage") return pm->magePrice;
    if (className == "Archer") return pm->archerPrice;
    if (className == "Monk") return pm->monkPrice;
    if (className == "Frost Mage") return pm->frostMagePrice;
    if (className == "Paladin") return pm->paladinPrice;
    return 0;
}

std::string HireButton::ConfirmText() const {
    return "Spend " + std::to_string(Price()) + " coins on the " + className + "?";
}

std::string HireButton::AddToPartyLine() const {
    return className + " was added to your team. Add him to the combat party?";
}

void HireButton::Show(const std::string& message) {
    lastMessage = message;
    if (GameController* gc = GameController::gameController.get()) gc->CreateSimpleMessage(message);
}

void HireButton::OnButtonClick() {
    RefreshLock();
    if (Lockable() && !unlocked) return;
    GameObject* canvas = world().FindWithTag("Shop");
    Shop* shop = canvas ? canvas->GetComponent<Shop>() : nullptr;
    if (!shop) return;
    // One shop prompt at a time.
    if (GameObject* old = shop->currentPrompt.get()) world().Destroy(old);
    shop->currentPrompt = shop->OpenConfirm(ConfirmText(), [self = Ref<HireButton>(this)] {
        if (HireButton* b = self.get(); b && b->Hire())
            if (GameObject* c = b->world().FindWithTag("Shop"))
                if (Shop* s = c->GetComponent<Shop>()) s->ShowMessage(b->lastMessage);
    });
}

bool HireButton::Hire() {
    PartyManager* pm = PartyManager::pm.get();
    MoneyManager* wallet = MoneyManager::mm.get();
    if (!pm || !wallet) return false;
    if (Lockable() && !unlocked) return false;  // a locked class ignores taps
    if (className == "Knight" && pm->PartyIsFull()) {
        Show("Party is full.");
        return false;
    }
    const int32_t price = Price();
    if (!wallet->CanAfford(price)) {
        Show("Not enough coins.");
        return false;
    }
    if (pm->PartyIsFull()) {
        Show("Can't Hire any more. Delete Characters to hire.");
        return false;
    }
    const int32_t before = pm->unitIDCount;
    if (className == "Knight") pm->AddTank();
    else if (className == "Priest") pm->AddHealer();
    else if (className == "Berserker") pm->AddBerserker();
    else if (className == "Mage") pm->AddMage();
    else if (className == "Archer") pm->AddArcher();
    else if (className == "Monk") pm->AddSupport();
    else if (className == "Frost Mage") pm->AddFrostMage();
    else if (className == "Paladin") pm->AddPaladin();
    if (pm->unitIDCount == before) return false;
    lastMessage = AddToPartyLine();
    return true;
}

#include "party/HirePage.hpp"

#include "core/MoneyManager.hpp"
#include "party/HireButton.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(HirePage) {
    t.Field("goldText", &HirePage::goldText)
        .Doc("Text that shows the player's gold.")
        .Field("rubyText", &HirePage::rubyText)
        .Doc("Text that shows the player's rubies.");
}

void HirePage::OnEnable() {
    // A class unlocked since the page was last shown (an achievement reward, a ruby purchase)
    // shows its label and model again.
    for (HireButton* b : gameObject()->GetComponentsInChildren<HireButton>(true)) {
        const bool was = b->unlocked;
        b->RefreshLock();
        if (b->unlocked && !was) b->Unlock();
        else if (!b->model) b->Make3DModel();
    }
    Update();
}

void HirePage::Update() {
    const MoneyManager* wallet = MoneyManager::mm.get();
    if (!wallet) return;
    if (Text* t = goldText.get()) t->text = "Gold: " + std::to_string(wallet->currentGold);
    if (Text* t = rubyText.get()) t->text = "Rubies: " + std::to_string(wallet->currentRubies);
}

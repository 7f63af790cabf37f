#include "items/MenuPages.hpp"

#include "frontend/tutorial/TutorialManager.hpp"
#include "items/Inventory.hpp"
#include "items/InventoryPage.hpp"
#include "items/ShopItemsPanel.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(OpenInventoryButton) { t.Method("OnButtonClick", &OpenInventoryButton::OnButtonClick); }
REGISTER_COMPONENT(OpenShopButton) { t.Method("OnButtonClick", &OpenShopButton::OnButtonClick); }
REGISTER_COMPONENT(SaveMenuChanges) { t.Method("SaveAndClose", &SaveMenuChanges::SaveAndClose); }

void OpenInventoryButton::OnButtonClick() {
    InventoryPage* page = world().FindObjectOfType<InventoryPage>(true);
    if (!page) return;
    if (auto* canvas = page->GetComponent<Canvas>()) canvas->SetEnabled(true);
    page->Open();
    if (TutorialManager* tm = TutorialManager::tm.get()) tm->BagPageShownOrHidden();
}

void OpenShopButton::OnButtonClick() {
    GameObject* shop = world().FindWithTag("Shop");
    if (!shop) return;
    if (auto* canvas = shop->GetComponent<Canvas>()) canvas->SetEnabled(true);
    if (ShopItemsPanel* panel = shop->GetComponentInChildren<ShopItemsPanel>(true)) panel->RefreshItems();
}

void SaveMenuChanges::SaveAndClose() {
    if (GameObject* bag = world().FindWithTag("Inventory"))
        if (Inventory* inventory = bag->GetComponent<Inventory>()) inventory->ClearTooltip();
    Inventory::SaveAll(world());
    if (auto* canvas = GetComponent<Canvas>()) canvas->SetEnabled(false);
    if (GetComponent<InventoryPage>())
        if (TutorialManager* tm = TutorialManager::tm.get()) tm->BagPageShownOrHidden();
}

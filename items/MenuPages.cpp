/*
 * Shows and hides the inventory and shop canvases and does the work that belongs to each change.
 * Opening enables the canvas first and then brings its contents up to date; closing saves first
 * and hides the canvas last. The hire tab's preview models are made on opening the shop and
 * cleared on closing it, so the two handlers have to stay in step.
 */
#include "items/MenuPages.hpp"

#include "frontend/tutorial/TutorialManager.hpp"
#include "items/Inventory.hpp"
#include "items/InventoryPage.hpp"
#include "items/Shop.hpp"
#include "items/ShopItemsPanel.hpp"
#include "items/ShopUIHelper.hpp"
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
    // The tutorial is told after the canvas and the page have changed, so it finds the new state.
    // SaveAndClose makes the same call after hiding.
    if (TutorialManager* tm = TutorialManager::tm.get()) tm->BagPageShownOrHidden();
}

void OpenShopButton::OnButtonClick() {
    GameObject* shop = world().FindWithTag("Shop");
    if (!shop) return;
    if (auto* canvas = shop->GetComponent<Canvas>()) canvas->SetEnabled(true);
    // This redraws the stock only when a shipment is due; otherwise the list stays as it was.
    if (ShopItemsPanel* panel = shop->GetComponentInChildren<ShopItemsPanel>(true)) panel->RefreshItems();
    // The hire tab's previews, cleared by the last Save and Close, stand again.
    if (ShopUIHelper* helper = shop->GetComponentInChildren<ShopUIHelper>(true)) helper->MakeModels();
}

void SaveMenuChanges::SaveAndClose() {
    if (GameObject* bag = world().FindWithTag("Inventory"))
        if (Inventory* inventory = bag->GetComponent<Inventory>()) inventory->ClearTooltip();
    Inventory::SaveAll(world());
    // In the shop the hire tab's preview models go with the save.
    if (Shop* shop = GetComponentInParent<Shop>())
        if (ShopUIHelper* helper = shop->GetComponentInChildren<ShopUIHelper>(true)) helper->ClearModels();
    if (auto* canvas = GetComponent<Canvas>()) canvas->SetEnabled(false);
    // The same component closes both pages, and the InventoryPage beside it tells which one this
    // is. Closing the shop does not notify the tutorial.
    if (GetComponent<InventoryPage>())
        if (TutorialManager* tm = TutorialManager::tm.get()) tm->BagPageShownOrHidden();
}

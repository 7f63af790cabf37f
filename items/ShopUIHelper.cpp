/*
 * Switches the shop between its hiring and items tabs. A tap climbs from the tab button to the
 * helper, which toggles the tapped tab and then the one that was open before. A tab's open state
 * lives in the colour of its image, with no separate flag. Start must therefore paint the tabs
 * closed before it clicks the first one open.
 */
#include "items/ShopUIHelper.hpp"

#include <string>

#include "frontend/tutorial/TutorialManager.hpp"
#include "items/ShopItemsPanel.hpp"
#include "party/HireButton.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(ShopCategoryButton) {
    using B = ShopCategoryButton;
    t.Field("itemList", &B::itemList)
        .Doc("The list the tab shows when open.")
        .Field("visible", &B::visible)
        .Doc("Colour of the tab button while its tab is open.")
        .Field("hidden", &B::hidden)
        .Doc("Colour of the tab button while its tab is closed.")
        .Field("buttonImage", &B::buttonImage)
        .Doc("Image of the tab button that takes the open or closed colour.")
        .Field("shopItemsPanel", &B::shopItemsPanel)
        .Doc("The stock panel of the item tab; empty for the hire tab.")
        .Method("OnButtonClick", &B::OnButtonClick);
}
REGISTER_COMPONENT(ShopUIHelper) {
    t.Field("hirePanel", &ShopUIHelper::hirePanel)
        .Doc("The hire tab's panel; kept for content, the helper builds no preview models into it yet.")
        .Method("MakeModels", &ShopUIHelper::MakeModels)
        .Method("ClearModels", &ShopUIHelper::ClearModels);
}

// ---------------------------------------------------------------- a tab

void ShopCategoryButton::Awake() {
    if (!buttonImage) buttonImage = GetComponent<Image>();
}

// The tab counts as open when its image has the visible colour, so visible and hidden must differ,
// and code that recolours the image changes the state. Without an image the tab reads as closed.
bool ShopCategoryButton::open() const {
    const Image* image = buttonImage.get();
    return image && image->color == visible;
}

void ShopCategoryButton::Click() {
    // Taken before the recolouring below, which would flip the answer.
    const bool opening = !open();
    if (Image* image = buttonImage.get()) image->color = opening ? visible : hidden;
    const float scale = opening ? 1.05f : 1.0f;
    gameObject()->transform.localScale = {scale, scale, scale};
    if (GameObject* list = itemList.get()) list->SetActive(opening);
    // Runs on closing too, so leaving the stock tab also drops its tooltip.
    if (ShopItemsPanel* panel = shopItemsPanel.get()) {
        panel->DisableTooltip();
        panel->RefreshItems();
    }
}

void ShopCategoryButton::OnButtonClick() {
    for (GameObject* up = gameObject()->parent(); up; up = up->parent())
        if (auto* helper = up->GetComponent<ShopUIHelper>()) return helper->ChangeCategory(this);
}

// ---------------------------------------------------------------- the tabs

void ShopUIHelper::Start() {
    const TutorialManager* tm = TutorialManager::tm.get();
    // Stage 14 opens the hire tab, stage 15 the item tab; without a tutorial manager it is the
    // item tab.
    const bool hireFirst = tm && tm->tutorialStage < kItemsTabFromStage;
    const std::string first = hireFirst ? "HireTab" : "ItemsTab";
    activeButton = {};
    for (GameObject* list : world().FindGameObjectsWithTag("ShopList")) list->SetActive(false);
    // Every tab starts closed; the open one is clicked open.
    for (ShopCategoryButton* b : gameObject()->GetComponentsInChildren<ShopCategoryButton>(true)) {
        if (Image* image = b->buttonImage.get()) image->color = b->hidden;
        // The object's name picks the tab; if none matches, no tab is clicked open.
        if (b->gameObject()->name == first) activeButton = b;
    }
    if (ShopCategoryButton* b = activeButton.get()) b->Click();
}

void ShopUIHelper::ChangeCategory(ShopCategoryButton* button) {
    if (!button) return;
    // With hiring open and items tapped, this opens items and the next click closes hiring.
    button->Click();
    // The tab open before closes; the same tab chosen again opens again.
    if (ShopCategoryButton* before = activeButton.get()) before->Click();
    activeButton = button;
}

void ShopUIHelper::MakeModels() {
    // Each hire button builds its class's preview again and lists it in models.
    if (GameObject* panel = hirePanel.get())
        for (HireButton* b : panel->GetComponentsInChildren<HireButton>(true)) b->Make3DModel();
}

void ShopUIHelper::ClearModels() {
    for (const Ref<GameObject>& m : models)
        if (GameObject* o = m.get()) world().Destroy(o);
    // The references go too, so a second call has nothing left to destroy.
    models.clear();
}

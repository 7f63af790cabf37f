#pragma once
// The shop canvas's two tabs, hiring and items: a tab button shows its list and takes its open
// colour, a second click closes it; the helper keeps exactly one tab open. A new player (before
// the tutorial's hiring step is done) finds the hire tab open, everyone else the item tab.
#include <vector>

#include "platform/engine/GameObject.hpp"

class Image;
class ShopItemsPanel;

class ShopCategoryButton : public Component {
public:
    Ref<GameObject> itemList;  // the list the tab shows
    Color visible{1, 1, 1, 1};
    Color hidden{0.6f, 0.6f, 0.6f, 1};
    Ref<Image> buttonImage;
    Ref<ShopItemsPanel> shopItemsPanel;  // the stock panel; empty for the hire tab

    void Awake() override;
    // Opens the tab when it is closed, closes it when it is open; the stock tab then closes its
    // tooltip and draws a due shipment.
    void Click();
    bool open() const;
    // The tab's own tap: the shop's helper switches to it.
    void OnButtonClick();
};

class ShopUIHelper : public Component {
public:
    // Below this tutorial stage the hire tab opens first.
    static constexpr int32_t kItemsTabFromStage = 15;

    Ref<ShopCategoryButton> activeButton;
    std::vector<Ref<GameObject>> models;  // the hire tab's preview models
    Ref<GameObject> hirePanel;

    void Start() override;
    void ChangeCategory(ShopCategoryButton* button);
    void MakeModels();
    void ClearModels();
};

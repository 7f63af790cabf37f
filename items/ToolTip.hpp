#pragma once
// The item tooltip of the inventory page (its text fields, filled by the item it shows) and
// its sell control.
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Text;
class Button;

class ToolTip : public Component {
public:
    Ref<Text> nameText;
    Ref<Text> levelText;
    Ref<Text> slotText;
    Ref<Text> statsText;
};

// Sells the bag item its tooltip shows, for 40 % of the item's value, after a confirmation.
class SellItemButton : public Component {
public:
    // The item object the tooltip shows (set by the tooltip).
    Ref<GameObject> item;
    Prefab confirmBoxPrefab;
    Ref<GameObject> box;
    Ref<Button> confirmButton;

    static constexpr int32_t kUnsellableItemID = 30;

    void Start() override;
    // The control's tap: refuses the unsellable item and worn items, else asks.
    void OnButtonClick();
    // The confirmation: pays, removes the item from the bag and closes the tooltip.
    void Sell();
};

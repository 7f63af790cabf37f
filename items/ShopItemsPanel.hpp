#pragma once
// The shop's stock: a shipment of shopSlots entries drawn at random from item pools that grow
// with the campaign, replaced when the refill time has passed since it was drawn. The stock
// and its time stamp are class-wide (they outlive the shop's scene) and travel in the roster's
// shop fields. The stock entries (BuyItemButton) and the store expansion offer
// (ExpandStoreButton) live in the panel's list.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/WorldLocal.hpp"

class PartyManager;
class Shop;
class Image;
class Text;

class ShopItemsPanel : public Component {
public:
    static constexpr int32_t kMaxShopSlots = 15;
    // A store starts at level 1 with the first shipment's four slots.
    static constexpr int32_t kFirstShipmentSlots = 4;
    // The slots the player's store offers: a record that holds fewer than the first shipment's
    // (one written with none, which the record's check lets through) is the first store, never
    // a negative level over an empty list.
    static int32_t SlotsOf(const PartyManager& pm);

    // Pools of the four campaign worlds: every occurrence of an Item ID is one draw ticket.
    std::vector<int32_t> world1Items, world2Items, world3Items, world4Items;
    Ref<GameObject> itemListPanel;
    Prefab itemButtonPrefab;
    Prefab expandItemsButtonPrefab;
    Ref<Shop> shop;
    Ref<GameObject> toolTip;
    Prefab spacerPrefab;
    std::vector<Ref<GameObject>> spacers;

    // ---- class-wide stock state
    static WorldLocal<std::vector<int32_t>> selectedItems;
    static WorldLocal<bool> itemsLoaded;
    static WorldLocal<bool> expanded;
    // When the current shipment was drawn, as UTC ticks since 0001-01-01.
    static WorldLocal<int64_t> timeStamp;

    void Start() override;

    // Draws a new shipment and stores it in the roster.
    void SelectItems();
    // Rebuilds the list with a new shipment when one is due.
    void RefreshItems();
    // One extra entry after a store expansion.
    void NewSlot();
    static void SaveSelectedItems();
    static void LoadSelectedItems();
    // Whether a shipment is due now.
    bool ShipmentDue() const;

    void ToggleTooltip(int32_t itemID);
    void DisableTooltip();
    void SetTooltipText(int32_t itemID);
    std::string GetStatsText(int32_t itemID) const;
    static std::string GetSlotName(int32_t slotID);

private:
    std::vector<int32_t> Pool() const;
    void BuildEntry(int32_t itemID);
    void BuildList();
    int64_t Now() const;
};

// One stock entry: its price, its tooltip and the buy with its confirmation.
class BuyItemButton : public Component {
public:
    int32_t itemID = 0;
    std::string itemName;
    int32_t itemCost = 0;
    Ref<Image> picture;
    Ref<Text> priceText;
    bool unlocked = false;
    Ref<GameObject> box;
    Ref<Shop> shop;
    Ref<ShopItemsPanel> shopItemsPanel;

    void Start() override;
    // The tap on the entry: the tooltip, whose buy control asks for confirmation.
    void OnButtonClick();
    void AskToBuy();
    void Confirm();
};

// The store expansion offer: one more entry now and one more slot in every later shipment.
class ExpandStoreButton : public Component {
public:
    int32_t cost = 0;
    Ref<Text> priceText;
    Ref<GameObject> box;
    Ref<ShopItemsPanel> shopItemsPanel;

    void Start() override;
    void OnButtonClick();
    void Confirm();
};

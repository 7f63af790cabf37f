#pragma once
// The shop (on the object tagged "Shop"): the item registry allItems and the ways into the
// bag (buying, battle loot, gifts), the sale payment, and the canvas's running labels: the
// wallet, the store level and, while the stock is sold out, the countdown to the next
// shipment. Its refusals and confirmations show in the canvas's own message box.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Inventory;
class MoneyManager;
class Text;

class Shop : public Component {
public:
    std::vector<Prefab> allItems;  // by Item ID, entry 0 empty; the registry when not set
    Ref<MoneyManager> wallet;
    Ref<Inventory> inventory;
    Ref<Text> goldText;
    Ref<Text> rubyText;
    Ref<Text> storeLevelText;
    Ref<Text> newItemsText;
    Ref<GameObject> content;        // the visible stock list
    Ref<GameObject> currentPrompt;  // the buy or ruby prompt shown now
    Prefab simpleMessageBox;
    Prefab confirmBoxPrefab;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Buys an item for gold into the bag; nothing when the gold is short. The caller tests the
    // bag's room.
    void BuyItemByID(int32_t itemID, int32_t cost);
    // Battle loot into the bag list; false (nothing added) when the bag is full.
    bool AddBattleLoot(int32_t itemNumber);
    // A gift or ruby purchase into the bag at the given quality (0: a random bonus stack when
    // the item qualifies); refused with "Inventory is full." when the bag is full.
    void AddItemByID(int32_t itemID, int32_t quality);
    // Pays a sold item's price: its value divided by 2.5, rounded.
    void SellItem(int32_t goldValue);
    static int32_t SalePrice(int32_t goldValue);
    void UpdateStoreLevelText();

    // The fixed-price buys a control may invoke.
    void BuySteelLongsword() { BuyFixed(1, 50); }
    void BuyAxe() { BuyFixed(2, 200); }
    void BuySteelHelmet() { BuyFixed(3, 50); }
    void BuySteelChestplate() { BuyFixed(4, 50); }
    void BuySteelBoots() { BuyFixed(5, 50); }
    void BuyAttackPendant() { BuyFixed(6, 150); }
    void BuySpeedRing() { BuyFixed(7, 50); }
    void BuyHeavySteelChestplate() { BuyFixed(8, 200); }
    void BuyHeavySteelHelmet() { BuyFixed(9, 200); }
    void BuyBusterSword() { BuyFixed(10, 2000); }
    void BuyDreadnoughtHelmet() { BuyFixed(11, 2000); }
    void BuyDreadnoughtArmor() { BuyFixed(12, 2000); }
    void BuyPowerCharm() { BuyFixed(13, 1750); }

    // A message in the shop canvas's own box.
    GameObject* ShowMessage(const std::string& message);
    // A confirm box under the shop canvas whose first button runs onConfirm.
    GameObject* OpenConfirm(const std::string& message, std::function<void()> onConfirm);
    Prefab ItemTemplate(int32_t itemID) const;

private:
    void BuyFixed(int32_t itemID, int32_t price);
};

// The shop on the real main menu: the shipment's pools, buying a stock entry with its
// refusals, the sold-out countdown, and the store expansion.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/MoneyManager.hpp"
#include "items/ShopItemsPanel.hpp"
#include "items/ShopStamp.hpp"
#include "tests/items/ItemsRun.hpp"

namespace {

using items_test::GameRun;
using namespace std::chrono;

// Plays the shop's stock from the record to the buttons: Open writes slots, stages cleared, stock
// and gold into a new game's record and then loads the menu and shop, which work from those
// values. The tests find the live entries and the expansion offer in the panel's list, buy through
// the helpers, and compare the gold, the bag, the panel's selected items and the record's shop
// slots. Entries must be fetched again after a purchase, because the list changes. The game's
// clock is moved by hand for the countdown.
class ShopTest : public items_test::WithDataDir {
protected:
    std::unique_ptr<GameRun> run;
    void Open(int32_t slots, int32_t cleared, std::vector<int32_t> stock = {}, int32_t gold = 0) {
        run = std::make_unique<GameRun>(dir);
        stage_run::SetRoster({{"Knight", 5}});
        PartyManager& pm = run->Pm();
        pm.shopSlots = slots;
        pm.levelsCleared = cleared;
        // With no stock given the stamp is "0", which makes a shipment due; otherwise it is the
        // present time, so the stock written below is kept rather than drawn anew.
        pm.shopTimeStamp = stock.empty() ? "0" : shopstamp::Encode(run->clock->now);
        for (size_t k = 0; k < stock.size(); ++k) pm.shopItem(static_cast<int>(k) + 1) = stock[k];
        MoneyManager::mm.get()->currentGold = gold;
        run->Menu();
        run->OpenShop();
    }
    ShopItemsPanel& Panel() { return *run->world->FindObjectOfType<ShopItemsPanel>(true); }
    std::vector<BuyItemButton*> Entries() {
        std::vector<BuyItemButton*> out;
        // A removed entry can still hang in the list until its destruction is done, so pending
        // ones are left out of the count.
        for (GameObject* c : Panel().itemListPanel->children())
            if (auto* b = c->GetComponent<BuyItemButton>(); b && !c->destroyPending()) out.push_back(b);
        return out;
    }
    ExpandStoreButton* Offer() {
        for (GameObject* c : Panel().itemListPanel->children())
            if (auto* b = c->GetComponent<ExpandStoreButton>(); b && !c->destroyPending()) return b;
        return nullptr;
    }
    std::string ShopMessage() {
        std::string text;
        for (GameObject* c : run->world->FindWithTag("Shop")->children())
            if (c->name == "SimpleMessage(Clone)" && !c->destroyPending())
                text = c->GetComponentInChildren<Text>(true)->text;
        return text;
    }
    void Buy(BuyItemButton* entry) {
        entry->OnButtonClick();
        ASSERT_TRUE(ui::ClickPath(*run->world, "ShopCanvas/Panel/StockToolTip/BuyButton"));
        // Confirms on the entry directly instead of pressing the box's button; the two frames let
        // the list and bag catch up before a test reads them.
        entry->Confirm();
        run->Frames(2);
    }
};

TEST_F(ShopTest, ShipmentsDrawFromThePoolsTheCampaignHasReached) {
    // Nine stages is the last count before the second world's pool opens, so all twelve picks must
    // come from the first.
    Open(12, 9);
    const std::vector<int32_t>& w1 = Panel().world1Items;
    for (int32_t id : ShopItemsPanel::selectedItems.value())
        EXPECT_NE(std::find(w1.begin(), w1.end(), id), w1.end()) << id;
    EXPECT_EQ(Entries().size(), 12u);
    // Ten stages cleared open the second world's pool; fifteen slots add one ticket each for 19
    // and 21, which the first world's pool does not hold.
    std::set<int32_t> seen;
    run->Pm().levelsCleared = 10;
    // The draw is random, so many shipments are gathered and any one of the four second-world IDs
    // is enough.
    for (int i = 0; i < 20; ++i) {
        Panel().SelectItems();
        seen.insert(ShopItemsPanel::selectedItems.value().begin(), ShopItemsPanel::selectedItems.value().end());
    }
    EXPECT_TRUE(seen.count(8) || seen.count(9) || seen.count(20) || seen.count(22));
    // Back to 0 stages, so 19 and 21 can be put down to the fifteen slots and not to the second
    // world.
    run->Pm().levelsCleared = 0;
    run->Pm().shopSlots = 15;
    seen.clear();
    for (int i = 0; i < 40; ++i) {
        Panel().SelectItems();
        seen.insert(ShopItemsPanel::selectedItems.value().begin(), ShopItemsPanel::selectedItems.value().end());
    }
    EXPECT_TRUE(seen.count(19));
    EXPECT_TRUE(seen.count(21));
}

TEST_F(ShopTest, GoldEqualToThePriceBuysAndTheSecondCopyStays) {
    Open(4, 0, {1, 1, 3, 4}, 50);
    ASSERT_EQ(Entries().size(), 4u);
    EXPECT_EQ(Entries()[0]->itemCost, 50);
    EXPECT_EQ(Entries()[0]->priceText->text, "50");
    Buy(Entries()[0]);
    EXPECT_EQ(ShopMessage(), "Iron Sword was added to your inventory.");
    EXPECT_EQ(MoneyManager::mm.get()->currentGold, 0);
    ASSERT_EQ(run->Bag().items.size(), 1u);
    EXPECT_EQ(run->BagItem(0)->itemID, 1);
    // Only one of the two swords leaves, and the rest move up: 1, 1, 3, 4 becomes 1, 3, 4. In the
    // record slot 3 now holds 4 and the freed slot 4 holds 0.
    EXPECT_EQ(ShopItemsPanel::selectedItems.value(), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(run->Pm().shopItem(3), 4);
    EXPECT_EQ(run->Pm().shopItem(4), 0);
    ASSERT_EQ(Entries().size(), 3u);
    EXPECT_EQ(Entries()[0]->itemID, 1);
    // Out of gold now.
    Buy(Entries()[0]);
    EXPECT_EQ(ShopMessage(), "Not enough coins.");
    EXPECT_EQ(Entries().size(), 3u);
    EXPECT_EQ(run->Bag().items.size(), 1u);
}

TEST_F(ShopTest, OneGoldShortOfThePriceBuysNothing) {
    Open(4, 0, {1, 1, 3, 4}, 49);
    ASSERT_EQ(Entries().size(), 4u);
    ASSERT_EQ(Entries()[0]->itemCost, 50);
    Buy(Entries()[0]);
    EXPECT_EQ(ShopMessage(), "Not enough coins.");
    EXPECT_EQ(MoneyManager::mm.get()->currentGold, 49);
    EXPECT_TRUE(run->Bag().items.empty());
    EXPECT_EQ(Entries().size(), 4u);
    EXPECT_EQ(run->Pm().shopItem(1), 1);
}

TEST_F(ShopTest, AFullBagRefusesTheBuy) {
    // Set up by hand, since Open has no way to fill the bag, which must be in the record before
    // the menu loads.
    run = std::make_unique<GameRun>(dir);
    stage_run::SetRoster({{"Knight", 5}});
    for (int k = 1; k <= 18; ++k) run->Pm().bagID(k) = 14;
    run->Pm().shopSlots = 4;
    run->Pm().shopTimeStamp = shopstamp::Encode(run->clock->now);
    for (int k = 1; k <= 4; ++k) run->Pm().shopItem(k) = 3;
    MoneyManager::mm.get()->currentGold = 500;
    run->Menu();
    Buy(Entries()[0]);
    EXPECT_EQ(ShopMessage(), "Inventory is full.");
    EXPECT_EQ(MoneyManager::mm.get()->currentGold, 500);
    EXPECT_EQ(Entries().size(), 4u);
}

TEST_F(ShopTest, ASoldOutStockShowsTheCountdown) {
    Open(1, 0, {7}, 100);
    // A 90 minute refill less the 15 minutes passed below leaves 75, shown as 1:15:00. Three more
    // hours overshoot it, and the label stops at 0:00 instead of going negative.
    GameController::gameController.get()->shopRefillTimeMinutes = 90;
    Text* label = run->world->Find("ShopCanvas/Panel/NewItems")->GetComponent<Text>();
    run->Frames(1);
    EXPECT_FALSE(label->gameObject()->activeSelf());
    Buy(Entries()[0]);
    Offer()->gameObject()->SetParent(nullptr);  // the offer is no stock entry
    run->Frames(1);
    run->clock->now += minutes(15);
    run->Frames(1);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->text, "New Items: 1:15:00");
    run->clock->now += hours(3);
    run->Frames(1);
    EXPECT_EQ(label->text, "New Items: 0:00");
}

TEST_F(ShopTest, TheExpansionAddsAnEntryAndASlotAndStaysBoughtAcrossARestart) {
    Open(14, 0, {}, 5000);
    ASSERT_TRUE(Offer());
    // Read before the purchase, because the offer is gone once the fifteenth slot is bought.
    const int32_t cost = Offer()->cost;
    Offer()->OnButtonClick();
    Offer()->Confirm();
    run->Frames(1);
    EXPECT_EQ(run->Pm().shopSlots, 15);
    EXPECT_EQ(MoneyManager::mm.get()->currentGold, 5000 - cost);
    EXPECT_EQ(Entries().size(), 15u);
    EXPECT_FALSE(Offer());
    // The level is the slot count less three: 15 slots make level 12, as the first store's 4 make
    // level 1.
    EXPECT_EQ(run->world->Find("ShopCanvas/Panel/StoreLevel")->GetComponent<Text>()->text, "Store Level: 12");
    EXPECT_TRUE(ShopItemsPanel::expanded.value());
    Inventory::SaveAll(*run->world);
    // The first game ends before the second starts, so the second can only know the expansion from
    // the saved file.
    run.reset();
    GameRun again(dir);
    again.Menu();
    EXPECT_TRUE(ShopItemsPanel::expanded.value());
    EXPECT_EQ(ShopItemsPanel::selectedItems.value().size(), 15u);
}

}  // namespace

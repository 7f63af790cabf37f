// The shop's ruby offers through their buttons: an item of the registry into the bag, refused
// with a full bag, and an amount of gold; what was bought is in the file after a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/MoneyManager.hpp"
#include "items/BuyPremiumItem.hpp"
#include "tests/items/ItemsRun.hpp"

namespace {

using items_test::GameRun;

// Drives the ruby offers as a player would: each test starts a game on the fixture's data folder,
// opens the main menu's shop, sets the rubies by hand and buys through Buy. The outcome is then
// read from the offer's last message, the wallet and the bag. The rubies must be set before the
// tap, since the tests probe the exact price, one below it and plenty. A second game on the same
// folder shows what was saved.
const std::string kOffers = "ShopCanvas/Panel/RubyOffers/";

struct RubyOffers : items_test::WithDataDir {
    static MoneyManager& Wallet() { return *MoneyManager::mm.get(); }
    // The offer's button, then the confirm box's first button.
    static BuyPremiumItem* Buy(GameRun& run, const std::string& offer) {
        EXPECT_TRUE(ui::ClickPath(*run.world, kOffers + offer + "/Offer"));
        run.Frames(1);
        GameObject* box = run.world->Find("ShopCanvas/ConfirmBox(Clone)");
        EXPECT_NE(box, nullptr);
        auto* o = run.world->Find(kOffers + offer + "/Offer")->GetComponent<BuyPremiumItem>();
        // Without a box there is nothing to press, so the offer goes back early and the failed
        // check above reports it instead of a null access.
        if (!box) return o;
        EXPECT_EQ(box->GetChild(1)->GetComponent<Text>()->text, o->ConfirmText());
        EXPECT_TRUE(ui::ClickPath(*run.world, "ShopCanvas/ConfirmBox(Clone)/Buttons/FirstButton"));
        run.Frames(2);
        return o;
    }
};

TEST_F(RubyOffers, AnItemOfferFillsTheBagWithExactRubiesAndIsSaved) {
    int32_t itemID = 0;
    std::string name;
    {
        GameRun run(dir);
        run.Menu();
        run.OpenShop();
        auto* offer = run.world->Find(kOffers + "ItemOffer/Offer")->GetComponent<BuyPremiumItem>();
        itemID = offer->itemID;
        name = offer->itemName;
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(offer->ConfirmText(), "Spend " + std::to_string(offer->rubyCost) + " Rubies on " + name + "?");
        // Exactly the price, so the purchase must succeed and leave 0.
        Wallet().currentRubies = offer->rubyCost;
        BuyPremiumItem* bought = Buy(run, "ItemOffer");
        EXPECT_EQ(bought->lastMessage, name + " was added to your inventory.");
        EXPECT_EQ(Wallet().currentRubies, 0);
        ASSERT_EQ(run.Bag().GetInventoryItems().size(), 1u);
        EXPECT_EQ(run.BagItem(0)->itemID, itemID);
    }
    // The purchase saved itself: the next run has the item and no rubies.
    GameRun restart(dir);
    restart.Menu();
    ASSERT_EQ(restart.Bag().GetInventoryItems().size(), 1u);
    EXPECT_EQ(restart.BagItem(0)->itemID, itemID);
    EXPECT_EQ(Wallet().currentRubies, 0);
}

TEST_F(RubyOffers, AFullBagRefusesTheItemAndSpendsNoRuby) {
    GameRun run(dir);
    run.Menu();
    // Eighteen copies fill every slot; the update routine and two frames then run before the bag
    // is asked whether it is full.
    for (int k = 0; k < 18; ++k) run.Bag().AddTemplate(run.TheShop().ItemTemplate(1));
    run.Bag().StartRoutine(run.Bag().UpdateItems());
    run.Frames(2);
    ASSERT_TRUE(run.Bag().InventoryIsFull());
    run.OpenShop();
    Wallet().currentRubies = 500;
    BuyPremiumItem* offer = Buy(run, "ItemOffer");
    EXPECT_EQ(offer->lastMessage, "Inventory is full.");
    EXPECT_EQ(Wallet().currentRubies, 500);
    EXPECT_EQ(run.Bag().count(), 18u);
    // The refusal comes after the confirm press, so the box must be gone here too.
    EXPECT_EQ(run.world->Find("ShopCanvas/ConfirmBox(Clone)"), nullptr);
}

TEST_F(RubyOffers, AGoldOfferPaysItsGoldAndTooFewRubiesBuyNothing) {
    GameRun run(dir);
    run.Menu();
    run.OpenShop();
    auto* offer = run.world->Find(kOffers + "GoldOffer/Offer")->GetComponent<BuyPremiumItem>();
    const int32_t gold = Wallet().currentGold;
    // One ruby short is the nearest amount that must be refused; the exact price follows below
    // with the same offer.
    Wallet().currentRubies = offer->rubyCost - 1;
    Buy(run, "GoldOffer");
    EXPECT_EQ(offer->lastMessage, "Not enough Rubies.");
    EXPECT_EQ(Wallet().currentGold, gold);
    Wallet().currentRubies = offer->rubyCost;
    // The purchase writes the record once: the roster copy-back is the save.
    const auto& log = run.world->services().logLines;
    // Counts the save lines logged so far. The test compares two counts, so saves made while the
    // menu opened do not matter.
    const auto saves = [&] { return std::count(log.begin(), log.end(), std::string("Saved locally")); };
    const auto savesBefore = saves();
    Buy(run, "GoldOffer");
    EXPECT_EQ(saves() - savesBefore, 1);
    EXPECT_EQ(offer->itemName, std::to_string(offer->goldAwarded) + " Gold");
    EXPECT_EQ(offer->lastMessage, offer->itemName + " was added.");
    EXPECT_EQ(Wallet().currentGold, gold + offer->goldAwarded);
    EXPECT_EQ(Wallet().currentRubies, 0);
}

}  // namespace

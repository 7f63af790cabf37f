// Ruby purchases: gold offers, and the class unlocks whose free unit comes with the purchase and
// reaches the player file in the same save.
#include <gtest/gtest.h>

#include "items/BuyPremiumItem.hpp"
#include "party/HireButton.hpp"
#include "core/MoneyManager.hpp"
#include "tests/core/RosterFixture.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

namespace {

using roster_test::RosterWorld;

// Builds an offer as a button under a parent "Offer" object. The parent matters because an unlock
// hides it, and not just the button, once the goods are owned. The fields are set after
// AddComponent, so Awake has to be called again before itemName or ConfirmText is read.
BuyPremiumItem* Offer(RosterWorld& w, int32_t cost, int32_t gold, bool frost, bool paladin) {
    GameObject* holder = w.world->CreateObject("Offer");
    GameObject* button = w.world->CreateObject("OfferButton", holder);
    auto* offer = button->AddComponent<BuyPremiumItem>();
    offer->rubyCost = cost;
    offer->goldAwarded = gold;
    offer->frostMages = frost;
    offer->paladins = paladin;
    offer->Awake();  // name the goods again with the fields set
    return offer;
}

TEST(RubyPurchase, AGoldOfferIsNamedAndPaysWithExactRubies) {
    RosterWorld w;
    w.Frames(1);
    BuyPremiumItem* offer = Offer(w, 20, 500, false, false);
    EXPECT_EQ(offer->itemName, "500 Gold");
    EXPECT_EQ(offer->ConfirmText(), "Spend 20 Rubies on 500 Gold?");
    // One ruby below the price of 20: the refusal must leave both balances as they were, so
    // neither half of the trade may happen alone.
    w.wallet->currentRubies = 19;
    w.wallet->currentGold = 0;
    EXPECT_FALSE(offer->Buy());
    EXPECT_EQ(offer->lastMessage, "Not enough Rubies.");
    EXPECT_EQ(w.wallet->currentRubies, 19);
    EXPECT_EQ(w.wallet->currentGold, 0);
    // The price itself is enough: 20 - 20 leaves 0 rubies, and the gold goes from 0 to 500.
    w.wallet->currentRubies = 20;
    EXPECT_TRUE(offer->Buy());
    EXPECT_EQ(offer->lastMessage, "500 Gold was added.");
    EXPECT_EQ(w.wallet->currentRubies, 0);
    EXPECT_EQ(w.wallet->currentGold, 500);
}

TEST(RubyPurchase, AClassUnlockSavesTheFreeUnitWithThePurchase) {
    party_test::MenuWorld m;
    m.EnterMainMenu({{"Knight", "Ser Anders"}});
    PartyManager* pm = m.pm();
    MoneyManager* wallet = MoneyManager::mm.get();
    // With 10 gold against a price of 5000 a paid hire could not go through, so a Paladin in the
    // second place with the gold still at 10 shows that the unit was free.
    pm->paladinPrice = 5000;
    wallet->currentGold = 10;  // less than a Paladin's hire price
    wallet->currentRubies = 100;
    GameObject* holder = m.w->CreateObject("Offer");
    auto* offer = m.w->CreateObject("OfferButton", holder)->AddComponent<BuyPremiumItem>();
    offer->rubyCost = 100;
    offer->paladins = true;
    offer->Awake();
    EXPECT_EQ(offer->itemName, "Paladins");
    EXPECT_EQ(offer->ConfirmText(), "Spend 100 Rubies on Paladins?");
    EXPECT_TRUE(offer->Buy());
    EXPECT_EQ(offer->lastMessage, "Paladins have been unlocked!");
    EXPECT_EQ(pm->char2class, "Paladin");
    EXPECT_EQ(wallet->currentGold, 10);
    EXPECT_FALSE(holder->activeSelf());
    // The run stops here: what the file holds is what the purchase saved.
    pm->char2class.clear();
    pm->paladinsUnlocked = false;
    // Back to the amount before the purchase. Load must bring back 0, which holds only if the
    // rubies were taken before the file was written.
    wallet->currentRubies = 100;
    pm->Load();
    EXPECT_EQ(pm->char2class, "Paladin");
    EXPECT_EQ(pm->char1class, "Knight");
    EXPECT_TRUE(pm->paladinsUnlocked);
    EXPECT_EQ(wallet->currentRubies, 0);
    // The offer stays hidden in a later visit.
    GameObject* later = m.w->CreateObject("Offer");
    auto* again = m.w->CreateObject("OfferButton", later)->AddComponent<BuyPremiumItem>();
    again->paladins = true;
    again->Awake();
    EXPECT_FALSE(later->activeSelf());
}

TEST(RubyPurchase, AnUnlockWithAFullRosterPaysGoldInstead) {
    RosterWorld w;
    w.Frames(1);
    // Fills all ten entries with a class and a unit ID, so that the purchase finds no place for
    // the free unit.
    for (int n = 1; n <= 10; ++n) {
        w.pm->entry(n).charClass = "Knight";
        w.pm->entry(n).unitID = n;
    }
    w.wallet->currentGold = 0;
    w.wallet->currentRubies = 50;
    // The offer is never handed this button: Buy has to reach the locked hire button through the
    // scene and unlock the one for its class.
    auto* hire = w.world->CreateObject("HireFrostMage")->AddComponent<HireButton>();
    hire->className = "Frost Mage";
    hire->unlocked = false;
    BuyPremiumItem* offer = Offer(w, 50, 0, true, false);
    EXPECT_TRUE(offer->Buy());
    EXPECT_TRUE(w.pm->frostMagesUnlocked);
    EXPECT_TRUE(hire->unlocked);
    EXPECT_EQ(offer->lastMessage, "Can't Hire more. 1200 gold was added instead of a free unit.");
    // The offer itself awards 0 gold and the wallet began at 0, so the whole 1200 is the
    // replacement for the unit.
    EXPECT_EQ(w.wallet->currentGold, 1200);
    EXPECT_EQ(w.wallet->currentRubies, 0);
}

}  // namespace

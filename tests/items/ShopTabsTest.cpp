// The shop canvas's two tabs on the real main menu: which one a player finds open, switching
// between them (the same tab chosen again stays open and draws a due shipment), and a hire
// from the hire tab through the shop's confirm box.
#include <gtest/gtest.h>

#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "items/ShopItemsPanel.hpp"
#include "items/ShopStamp.hpp"
#include "items/ShopUIHelper.hpp"
#include "party/HireButton.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/items/ItemsRun.hpp"

namespace {

using items_test::GameRun;

class ShopTabs : public items_test::WithDataDir {
protected:
    std::unique_ptr<GameRun> run;
    void Open(int32_t tutorialStage) {
        run = std::make_unique<GameRun>(dir);
        stage_run::SetRoster({{"Knight", 5}});
        TutorialManager::tm.get()->tutorialStage = tutorialStage;
        run->Pm().shopSlots = 4;
        run->Pm().shopTimeStamp = shopstamp::Encode(run->clock->now);
        for (int k = 1; k <= 4; ++k) run->Pm().shopItem(k) = 3;
        run->Menu();
        run->OpenShop();
    }
    GameObject* At(const std::string& path) { return run->world->Find("ShopCanvas/Panel/" + path); }
    ShopCategoryButton* Tab(const std::string& name) { return At("Tabs/" + name)->GetComponent<ShopCategoryButton>(); }
    bool Shows(const std::string& list) { return At(list)->activeInHierarchy(); }
    GameObject* TheShopPrompt() {
        GameObject* p = run->TheShop().currentPrompt.get();
        return p && !p->destroyPending() ? p : nullptr;
    }
};

TEST_F(ShopTabs, ANewPlayerFindsTheHireTabAReturningOneTheItemTab) {
    struct Case {
        int32_t stage;
        const char* open;
        const char* shown;
        const char* hidden;
    };
    for (const Case& c : {Case{0, "HireTab", "Hire", "Stock"}, Case{14, "HireTab", "Hire", "Stock"},
                          // 15 is not seen here: the main menu sends a player at 15 back to 14
                          Case{16, "ItemsTab", "Stock", "Hire"}, Case{42, "ItemsTab", "Stock", "Hire"}}) {
        Open(c.stage);
        EXPECT_TRUE(Tab(c.open)->open()) << c.stage;
        EXPECT_EQ(Tab(c.open)->gameObject()->transform.localScale.x, 1.05f);
        EXPECT_TRUE(Shows(c.shown)) << c.stage;
        EXPECT_FALSE(Shows(c.hidden)) << c.stage;
        run.reset();
    }
}

TEST_F(ShopTabs, SwitchingShowsOneListAndTheOpenTabChosenAgainStaysOpenAndRestocks) {
    Open(0);
    ASSERT_TRUE(ui::ClickPath(*run->world, "ShopCanvas/Panel/Tabs/ItemsTab"));
    run->Frames(1);
    EXPECT_TRUE(Shows("Stock"));
    EXPECT_FALSE(Shows("Hire"));
    EXPECT_FALSE(Tab("HireTab")->open());
    EXPECT_EQ(Tab("HireTab")->gameObject()->transform.localScale.x, 1.0f);
    EXPECT_EQ(ShopItemsPanel::selectedItems.value(), (std::vector<int32_t>(4, 3)));
    // Past the refill time, choosing the open tab again keeps it open and draws a shipment.
    const GameController* gc = GameController::gameController.get();
    run->clock->now += std::chrono::minutes(gc->shopRefillTimeMinutes + 1);
    const std::string stampBefore = run->Pm().shopTimeStamp;
    ASSERT_TRUE(ui::ClickPath(*run->world, "ShopCanvas/Panel/Tabs/ItemsTab"));
    run->Frames(1);
    EXPECT_TRUE(Tab("ItemsTab")->open());
    EXPECT_TRUE(Shows("Stock"));
    EXPECT_NE(run->Pm().shopTimeStamp, stampBefore);
    ASSERT_TRUE(ui::ClickPath(*run->world, "ShopCanvas/Panel/Tabs/HireTab"));
    run->Frames(1);
    EXPECT_TRUE(Shows("Hire"));
    EXPECT_FALSE(Shows("Stock"));
    // The stock's countdown belongs to the item tab.
    EXPECT_FALSE(At("NewItems")->activeInHierarchy());
}

TEST_F(ShopTabs, TheHireTabHiresThroughTheShopsConfirmBox) {
    Open(0);
    PartyManager& pm = run->Pm();
    MoneyManager::mm.get()->currentGold = pm.priestPrice;
    ASSERT_TRUE(ui::ClickPath(*run->world, "ShopCanvas/Panel/Hire/HirePriest"));
    run->Frames(1);
    GameObject* box = TheShopPrompt();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetComponentInChildren<Text>(true)->text,
              "Spend " + std::to_string(pm.priestPrice) + " coins on the Priest?");
    // A locked class ignores the tap and leaves the prompt as it is.
    ASSERT_TRUE(ui::ClickPath(*run->world, "ShopCanvas/Panel/Hire/HireFrostMage"));
    EXPECT_EQ(TheShopPrompt(), box);
    box->GetComponentInChildren<Button>(true)->Press();
    run->Frames(1);
    EXPECT_EQ(pm.entry(2).charClass, "Priest");
    EXPECT_EQ(MoneyManager::mm.get()->currentGold, 0);
}

TEST_F(ShopTabs, OneTapOnAHireButtonOpensOnePrompt) {
    Open(0);
    PartyManager& pm = run->Pm();
    pm.archersUnlocked = pm.monksUnlocked = pm.frostMagesUnlocked = pm.paladinsUnlocked = true;
    GameObject* canvas = run->TheShop().gameObject();
    for (GameObject* hire : At("Hire")->children()) {
        auto* button = hire->GetComponent<HireButton>();
        if (!button) continue;
        SCOPED_TRACE(button->className);
        button->Unlock();
        const size_t before = canvas->childCount();
        ASSERT_TRUE(ui::ClickPath(*run->world, "ShopCanvas/Panel/Hire/" + hire->name));
        // Counted before the frame ends, so a prompt opened and replaced in the same tap shows.
        EXPECT_EQ(canvas->childCount(), before + 1);
        run->Frames(1);
        ASSERT_TRUE(TheShopPrompt());
    }
}

TEST_F(ShopTabs, ALockedClassSaysSoOnItsHireButtonUntilItIsUnlocked) {
    Open(0);
    auto label = [&](const char* button) { return At(std::string("Hire/") + button + "/Label")->GetComponent<Text>(); };
    EXPECT_EQ(label("HireKnight")->text, "Knight");
    EXPECT_EQ(label("HireFrostMage")->text, "This class is not unlocked yet");
    At("Hire/HireFrostMage")->GetComponent<HireButton>()->Unlock();
    EXPECT_EQ(label("HireFrostMage")->text, "Frost Mage");
}

}  // namespace

namespace {
class NewPlayersShop : public items_test::WithDataDir {
protected:
    // The main menu's shop open at its item tab; false when the tab could not be tapped.
    static bool OpenItemsTab(items_test::GameRun& run) {
        run.Menu();
        run.OpenShop();
        if (!ui::ClickPath(*run.world, "ShopCanvas/Panel/Tabs/ItemsTab")) return false;
        run.Frames(1);
        return true;
    }
    static std::string StoreLevel(items_test::GameRun& run) {
        return run.world->Find("ShopCanvas/Panel/StoreLevel")->GetComponent<Text>()->text;
    }
    static size_t StockEntries(items_test::GameRun& run) {
        size_t entries = 0;
        for (GameObject* e : run.world->Find("ShopCanvas/Panel/Stock")->children())
            if (e->GetComponent<BuyItemButton>() && !e->destroyPending()) ++entries;
        return entries;
    }
};
}  // namespace

// A player with no record yet opens the shop's item tab: the store starts at level 1 with a full
// first shipment (it used to start at no slots at all, "Store Level: -3" over an empty list).
TEST_F(NewPlayersShop, StartsAtStoreLevelOneWithAShipmentToBuyFrom) {
    items_test::GameRun run(dir);
    ASSERT_TRUE(OpenItemsTab(run));
    EXPECT_EQ(StoreLevel(run), "Store Level: 1");
    EXPECT_EQ(StockEntries(run), 4u);
}

// A record that holds no store slots at all (the record's own zero, which its check lets
// through; the window tests' returning player is one) opens the first store, not "Store Level:
// -3" over an empty list; expanding it gives the second level's five slots.
TEST_F(NewPlayersShop, ARecordWithNoStoreSlotsOpensTheFirstStoreNotANegativeLevel) {
    items_test::GameRun run(dir);
    run.Pm().shopSlots = 0;
    ASSERT_TRUE(OpenItemsTab(run));
    EXPECT_EQ(StoreLevel(run), "Store Level: 1");
    EXPECT_EQ(StockEntries(run), 4u);
    EXPECT_EQ(ShopItemsPanel::SlotsOf(run.Pm()), 4);
    MoneyManager::mm->currentGold = 100000;
    ExpandStoreButton* offer = nullptr;
    for (GameObject* e : run.world->Find("ShopCanvas/Panel/Stock")->children())
        if (auto* b = e->GetComponent<ExpandStoreButton>(); b && !e->destroyPending()) offer = b;
    ASSERT_NE(offer, nullptr);
    offer->OnButtonClick();
    offer->Confirm();
    run.Frames(1);
    EXPECT_EQ(run.Pm().shopSlots, 5) << "the first store's next level";
    EXPECT_EQ(StoreLevel(run), "Store Level: 2");
}

// The faults the items subsystem mends, each shown on the real main menu: loot that finds no
// room, loot saved as shown, one save for bag and equipment, no sale of worn items, saved
// levels in the statistics, equip effects that follow the worn items, gifts that change the
// new copy, and refills by UTC instants.
#include <gtest/gtest.h>

#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/InventoryPage.hpp"
#include "items/ItemRegistry.hpp"
#include "items/Shop.hpp"
#include "items/ShopItemsPanel.hpp"
#include "items/ShopStamp.hpp"
#include "items/ToolTip.hpp"
#include "tests/items/ItemsRun.hpp"

namespace {

using items_test::GameRun;

class ItemMends : public items_test::WithDataDir {
protected:
    // A knight in the roster and a bag of the given items (IDs), then the main menu.
    void Start(GameRun& run, const std::vector<int32_t>& bag) {
        stage_run::SetRoster({{"Knight", 5}});
        PartyManager& pm = run.Pm();
        for (size_t k = 0; k < bag.size(); ++k) pm.bagID(static_cast<int>(k) + 1) = bag[k];
        run.Menu();
    }
    static std::vector<int32_t> Eighteen() { return std::vector<int32_t>(18, 1); }
    std::vector<std::string> Messages(World& w) {
        std::vector<std::string> out;
        for (const auto& o : w.objects())
            if (o->name == "SimpleMessage(Clone)" && !o->destroyPending())
                if (Text* t = o->GetComponentInChildren<Text>(true)) out.push_back(t->text);
        return out;
    }
};

TEST_F(ItemMends, LootForAFullBagIsKeptToldAndPlacedOnceThereIsRoom) {
    GameRun run(dir);
    Start(run, Eighteen());
    Inventory& bag = run.Bag();
    ASSERT_TRUE(bag.InventoryIsFull());
    EXPECT_FALSE(run.TheShop().AddBattleLoot(14));
    // A template pushed past the limit is not dropped by the refresh either.
    bag.AddTemplate(itemregistry::Template(*run.world, 15));
    bag.StartRoutine(bag.UpdateItems());
    run.Frames(2);
    EXPECT_EQ(bag.items.size(), 18u);
    EXPECT_EQ(run.Pm().waitingLoot, std::vector<int32_t>{15});
    bool told = false;
    for (const std::string& m : Messages(*run.world)) told |= m.find("Hunting Bow") != std::string::npos;
    EXPECT_TRUE(told);
    // A sale frees a slot: the waiting bow takes it.
    GameObject* first = bag.GetInventoryItems()[0];
    PointerEventData press;
    first->GetComponent<Equipment>()->OnPointerDown(press);
    SellItemButton* sell = first->GetComponent<Equipment>()->info->GetComponentInChildren<SellItemButton>(true);
    sell->Sell();
    run.Frames(2);
    EXPECT_TRUE(run.Pm().waitingLoot.empty());
    ASSERT_EQ(bag.items.size(), 18u);
    EXPECT_EQ(run.BagItem(0)->itemID, 15);
}

TEST_F(ItemMends, LootWaitingForRoomSurvivesARestartAndIsPlacedOnceThereIsRoom) {
    {
        GameRun run(dir);
        Start(run, Eighteen());
        Inventory& bag = run.Bag();
        bag.AddTemplate(itemregistry::Template(*run.world, 15));
        bag.AddTemplate(itemregistry::Template(*run.world, 17));
        bag.StartRoutine(bag.UpdateItems());
        run.Frames(2);
        ASSERT_EQ(run.Pm().waitingLoot, (std::vector<int32_t>{15, 17}));
        Inventory::SaveAll(*run.world);
    }
    // A new run on the same data folder: the loot still waits, and a sale makes room for the
    // oldest of it.
    GameRun run(dir);
    run.Menu();
    EXPECT_EQ(run.Pm().waitingLoot, (std::vector<int32_t>{15, 17}));
    Inventory& bag = run.Bag();
    ASSERT_EQ(bag.items.size(), 18u);
    Equipment* first = run.BagItem(0);
    PointerEventData press;
    first->OnPointerDown(press);
    first->info->GetComponentInChildren<SellItemButton>(true)->Sell();
    run.Frames(2);
    EXPECT_EQ(run.Pm().waitingLoot, std::vector<int32_t>{17});
    EXPECT_EQ(run.BagItem(0)->itemID, 15);
    Inventory::SaveAll(*run.world);
    GameRun again(dir);
    again.Menu();
    EXPECT_EQ(again.Pm().waitingLoot, std::vector<int32_t>{17});
    EXPECT_EQ(again.BagItem(0)->itemID, 15);
}

TEST_F(ItemMends, LootIsSavedWithTheStackThePlayerSees) {
    GameRun run(dir);
    Start(run, {});
    Inventory& bag = run.Bag();
    // An uncommon chest piece at +0 gets one random stack when it is placed.
    ASSERT_TRUE(run.TheShop().AddBattleLoot(8));
    bag.StartRoutine(bag.UpdateItems());
    bag.SaveInventoryItems();  // in the same frame, as the loot hand-over does
    ASSERT_EQ(run.Pm().bagStacks.size(), 1u);
    Equipment* shown = run.BagItem(0);
    ASSERT_TRUE(shown);
    const std::vector<int32_t> seen = {shown->stacksOfDamage, shown->stacksOfHealth, shown->stacksOfArmor,
                                       shown->stacksOfResist, shown->stacksOfSpeed};
    EXPECT_EQ(run.Pm().bagStacks[0], seen);
    int total = 0;
    for (int32_t v : seen) total += v;
    EXPECT_EQ(total, 1);
}

TEST_F(ItemMends, AnEquipSavedByAnyMenuSaveIsNeitherLostNorDoubled) {
    {
        GameRun run(dir);
        Start(run, {1, 3});
        run.OpenInventory();
        auto* page = run.world->FindObjectOfType<InventoryPage>(true);
        run.Drag(run.Bag().GetInventoryItems()[0], page->equipmentSlots[0]->gameObject());
        run.Frames(1);
        ASSERT_EQ(page->equipmentSlots[0]->heldItemID, 1);
        // The shop's close control is another save point: it writes the equipment too.
        ASSERT_TRUE(ui::ClickPath(*run.world, "ShopCanvas/Panel/SaveAndClose"));
        run.Frames(1);
    }
    GameRun restart(dir);
    restart.Menu();
    EXPECT_EQ(restart.Pm().slotID(1), 1);
    ASSERT_EQ(restart.Bag().items.size(), 1u);
    EXPECT_EQ(restart.BagItem(0)->itemID, 3);
}

TEST_F(ItemMends, AWornItemCannotBeSold) {
    GameRun run(dir);
    Start(run, {1});
    run.OpenInventory();
    auto* page = run.world->FindObjectOfType<InventoryPage>(true);
    run.Drag(run.Bag().GetInventoryItems()[0], page->equipmentSlots[0]->gameObject());
    run.Frames(1);
    GameObject* worn = page->equipmentSlots[0]->item();
    ASSERT_TRUE(worn);
    PointerEventData press;
    worn->GetComponent<Equipment>()->OnPointerDown(press);
    SellItemButton* sell = worn->GetComponent<Equipment>()->info->GetComponentInChildren<SellItemButton>(true);
    ASSERT_TRUE(sell);
    EXPECT_FALSE(sell->gameObject()->activeSelf());
    const int32_t gold = MoneyManager::mm.get()->currentGold;
    sell->OnButtonClick();
    sell->Sell();
    run.Frames(2);
    EXPECT_EQ(MoneyManager::mm.get()->currentGold, gold);
    EXPECT_EQ(page->equipmentSlots[0]->item(), worn);
    GameObject* knight = GameController::gameController.get()->partySlot(1).get();
    EXPECT_EQ(knight->GetComponent<CharacterEquipment>()->Equipment[0].get(), worn);
}

TEST_F(ItemMends, EquipEffectsFollowTheWornItems) {
    GameRun run(dir);
    Start(run, {1, 30});
    run.OpenInventory();
    auto* page = run.world->FindObjectOfType<InventoryPage>(true);
    GameObject* knight = GameController::gameController.get()->partySlot(1).get();
    auto* unit = knight->GetComponent<BaseCharacterClass>();
    auto* stats = knight->GetComponent<Character1Stats>();
    // The experience talisman on, then off again.
    run.Drag(run.Bag().GetInventoryItems()[1], page->equipmentSlots[3]->gameObject());
    run.Frames(1);
    ASSERT_EQ(page->equipmentSlots[3]->heldItemID, 30);
    EXPECT_TRUE(stats->xpTrinket);
    GameObject* freeSlot = run.Bag().backpackSlots->GetChild(5);
    run.Drag(page->equipmentSlots[3]->item(), freeSlot);
    run.Frames(1);
    EXPECT_EQ(page->equipmentSlots[3]->heldItemID, 0);
    EXPECT_FALSE(stats->xpTrinket);
    // A lightning item's flag goes with it as well.
    unit->lightningEffect = true;
    stats->SetStats();
    EXPECT_FALSE(unit->lightningEffect);
}

TEST_F(ItemMends, AGiftChangesTheNewCopyNotAnOlderOne) {
    GameRun run(dir);
    Start(run, {8});
    Inventory& bag = run.Bag();
    Equipment* older = run.BagItem(0);
    ASSERT_EQ(older->upgrades, 0);
    run.TheShop().AddItemByID(8, 5);
    run.Frames(2);
    ASSERT_EQ(bag.items.size(), 2u);
    EXPECT_EQ(run.BagItem(0)->upgrades, 0);
    EXPECT_EQ(run.BagItem(1)->upgrades, 5);
    EXPECT_EQ(run.BagItem(1)->healthValue, Equipment::ValueAtLevel(run.BagItem(1)->maxHealthValue, 5));
}

TEST_F(ItemMends, AStampFromAClockSetAheadStillRefills) {
    GameRun run(dir);
    stage_run::SetRoster({{"Knight", 5}});
    PartyManager& pm = run.Pm();
    pm.shopSlots = 4;
    // Drawn "tomorrow" by a clock that was set ahead and moved back since.
    pm.shopTimeStamp = shopstamp::Encode(run.clock->now + std::chrono::hours(24));
    for (int k = 1; k <= 4; ++k) pm.shopItem(k) = 2;
    run.Menu();
    EXPECT_EQ(pm.shopTimeStamp, shopstamp::Encode(run.clock->now));
    EXPECT_EQ(ShopItemsPanel::selectedItems.value().size(), 4u);
}

TEST_F(ItemMends, ANewRecordGetsAFullShipmentAndAFreshOneKeepsItsStock) {
    GameRun run(dir);
    stage_run::SetRoster({{"Knight", 5}});
    PartyManager& pm = run.Pm();
    pm.shopSlots = 5;
    pm.shopTimeStamp = "0";
    run.Menu();
    const std::vector<int32_t> stock = ShopItemsPanel::selectedItems.value();
    EXPECT_EQ(stock.size(), 5u);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(pm.shopItem(k), stock[static_cast<size_t>(k - 1)]);
    // An hour later with a longer refill time, the menu again shows the same stock, whatever
    // time zone the device has moved to meanwhile.
    GameController::gameController.get()->shopRefillTimeMinutes = 120;
    run.clock->now += std::chrono::hours(1);
    run.clock->offset = std::chrono::hours(-8);
    run.Menu();
    EXPECT_EQ(ShopItemsPanel::selectedItems.value(), stock);
}

}  // namespace

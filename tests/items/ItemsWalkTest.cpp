// The bag, the inventory page and the shop on the real main menu, and the road from a stage-1
// battle's loot to the shop, checked by what the player sees and by what a restart reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "battle/BattleManager.hpp"
#include "battle/LootManager.hpp"
#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/InventoryPage.hpp"
#include "items/ItemRegistry.hpp"
#include "items/Shop.hpp"
#include "items/ShopItemsPanel.hpp"
#include "items/ToolTip.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/items/ItemsRun.hpp"

namespace {

using namespace std::chrono;

using items_test::GameRun;

class ItemsWalk : public items_test::WithDataDir {};

TEST_F(ItemsWalk, AFullBagOfEighteenComesBackAfterARestartWithItsStacksLevelsAndStatistics) {
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> shown;  // id, level, health stacks, health
    {
        GameRun run(dir);
        stage_run::SetRoster({{"Knight", 5}});
        PartyManager& pm = run.Pm();
        const int32_t ids[18] = {1, 3, 4, 8, 9, 14, 17, 18, 20, 22, 23, 25, 28, 29, 2, 15, 16, 4};
        for (int k = 1; k <= 18; ++k) {
            pm.bagID(k) = ids[k - 1];
            pm.bagUpgrades(k) = k % 11;
        }
        pm.bagStacks.clear();
        for (int k = 1; k <= 18; ++k) pm.bagStacks.push_back({k % 3, k % 2, 0, 1, 0});
        run.Menu();
        ASSERT_EQ(run.Bag().items.size(), 18u);
        EXPECT_TRUE(run.Bag().InventoryIsFull());
        for (size_t k = 0; k < 18; ++k) {
            Equipment* e = run.BagItem(k);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->itemID, ids[k]);
            EXPECT_EQ(e->upgrades, static_cast<int32_t>((k + 1) % 11));
            // The statistics are those of the saved level, not of the template's +0.
            EXPECT_EQ(e->healthValue, Equipment::ValueAtLevel(e->maxHealthValue, e->upgrades)) << k;
            shown.emplace_back(e->itemID, e->upgrades, e->stacksOfHealth, e->healthValue);
        }
        // A swap of two bag items, then a purchase, changes no other value.
        run.OpenInventory();
        std::vector<GameObject*> items = run.Bag().GetInventoryItems();
        run.Drag(items[0], items[1]->parent());
        run.Frames(1);
        EXPECT_EQ(run.BagItem(0)->itemID, ids[1]);
        EXPECT_EQ(run.BagItem(1)->itemID, ids[0]);
        std::swap(shown[0], shown[1]);
        // The bag is full: a sale makes room for a purchase.
        MoneyManager::mm.get()->currentGold = 1000;
        Equipment* last = run.BagItem(17);
        PointerEventData press;
        last->OnPointerDown(press);
        last->info->GetComponentInChildren<SellItemButton>(true)->Sell();
        run.Frames(2);
        shown.pop_back();
        run.TheShop().BuyItemByID(2, 200);
        run.Frames(2);
        EXPECT_EQ(MoneyManager::mm.get()->currentGold, 1000 + 20 - 200);  // the chestplate sold for 20
        for (size_t k = 0; k < 17; ++k) {
            Equipment* e = run.BagItem(k);
            EXPECT_EQ(std::make_tuple(e->itemID, e->upgrades, e->stacksOfHealth, e->healthValue), shown[k]) << k;
        }
        ASSERT_EQ(run.BagItem(17)->itemID, 2);
        shown.emplace_back(2, 0, run.BagItem(17)->stacksOfHealth, run.BagItem(17)->healthValue);
        Inventory::SaveAll(*run.world);
    }
    GameRun restart(dir);
    restart.Menu();
    ASSERT_EQ(restart.Bag().items.size(), 18u);
    for (size_t k = 0; k < 18; ++k) {
        Equipment* e = restart.BagItem(k);
        ASSERT_TRUE(e);
        EXPECT_EQ(std::make_tuple(e->itemID, e->upgrades, e->stacksOfHealth, e->healthValue), shown[k]) << k;
    }
}

TEST_F(ItemsWalk, StageOneLootReachesTheBagIsWornAfterARestartAndSellsForItsPrice) {
    std::vector<std::string> lootRows;
    {
        GameRun run(dir);
        stage_run::SetRoster({{"Knight", 3}});
        PartyManager::pm.get()->Save();
        run.world->LoadSceneNow(scenes::Stage(1));
        BattleManager* bm = BattleManager::bm.get();
        ASSERT_TRUE(bm);
        // Every wolf of this run drops something.
        for (int f = 0; f < 60 * 60 * 5 && !(bm->complete && bm->flyInTextLeft && !bm->flyInTextLeft->activeSelf()); ++f) {
            for (EnemyHealth* h : run.world->FindObjectsOfType<EnemyHealth>()) h->lootChance = 100;
            run.Frame();
        }
        ASSERT_TRUE(bm->complete);
        run.Frames(120);
        LootManager* loot = LootManager::Find(*run.world);
        ASSERT_TRUE(loot);
        ASSERT_FALSE(loot->loot.empty());
        // The rows name the items.
        for (const Prefab& p : loot->loot) lootRows.push_back(p.name());
        std::vector<std::string> rowTexts;
        for (Text* t : loot->gameObject()->GetComponentsInChildren<Text>(true)) rowTexts.push_back(t->text);
        for (const std::string& name : lootRows)
            EXPECT_NE(std::find(rowTexts.begin(), rowTexts.end(), name), rowTexts.end()) << name;
        // The record holds them in the bag.
        EXPECT_EQ(run.Pm().bagID(1), itemregistry::IdOf(*run.world, loot->loot[0]));
    }
    // The main menu after a restart: the loot is in the bag with its name.
    {
        GameRun run(dir);
        run.Menu();
        ASSERT_EQ(run.Bag().items.size(), lootRows.size());
        EXPECT_EQ(run.BagItem(0)->ItemName(), lootRows[0]);
        // Drag the first wearable loot onto the knight.
        run.OpenInventory();
        auto* page = run.world->FindObjectOfType<InventoryPage>(true);
        ASSERT_TRUE(page);
        Equipment* item = nullptr;
        for (size_t k = 0; k < run.Bag().items.size() && !item; ++k)
            if (Equipment* e = run.BagItem(k); e->slotID >= 1 && (e->weaponClass == 0 || e->weaponClass == 1) &&
                                               e->armorClass != 1)
                item = e;
        ASSERT_TRUE(item) << "no loot the knight can wear";
        const int32_t worn = item->itemID;
        const int32_t slotID = item->slotID;
        run.Drag(item->gameObject(), page->equipmentSlots[static_cast<size_t>(slotID - 1)]->gameObject());
        run.Frames(1);
        EXPECT_EQ(page->equipmentSlots[static_cast<size_t>(slotID - 1)]->heldItemID, worn);
        ASSERT_TRUE(ui::ClickPath(*run.world, "InventoryCanvas/Page/SaveAndClose"));
        run.Frames(1);
        EXPECT_EQ(run.Pm().slotID(slotID), worn);
    }
    // Another restart: the knight wears it, and the shop pays the sale price for a bag item.
    GameRun run(dir);
    run.Menu();
    GameController* gc = GameController::gameController.get();
    run.OpenInventory();
    GameObject* knight = gc->partySlot(1).get();
    ASSERT_TRUE(knight);
    auto* gear = knight->GetComponent<CharacterEquipment>();
    bool wearsLoot = false;
    for (const Ref<GameObject>& r : gear->Equipment)
        if (GameObject* o = r.get()) wearsLoot |= o->GetComponent<Equipment>() != nullptr;
    EXPECT_TRUE(wearsLoot);
    run.OpenShop();
    if (run.Bag().items.empty()) return;  // a single drop is worn now
    Equipment* forSale = run.BagItem(0);
    const int32_t goldBefore = MoneyManager::mm.get()->currentGold;
    const int32_t price = Shop::SalePrice(forSale->goldValue);
    auto* sell = run.world->FindObjectOfType<SellItemButton>(true);
    (void)sell;
    PointerEventData press;
    press.position = ComputeRect(forSale->gameObject()).center();
    forSale->OnPointerDown(press);
    GameObject* tip = forSale->info.get();
    ASSERT_TRUE(tip);
    SellItemButton* button = tip->GetComponentInChildren<SellItemButton>(true);
    ASSERT_TRUE(button);
    button->OnButtonClick();
    ASSERT_TRUE(button->box.get());
    button->Sell();
    run.Frames(2);
    EXPECT_EQ(MoneyManager::mm.get()->currentGold, goldBefore + price);
}

}  // namespace

// Heroes rebuilt from the record wear the saved items, with their saved levels and stacks.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "core/CharacterEquipment.hpp"
#include "core/SceneIndex.hpp"
#include "battle/Character1Stats.hpp"
#include "tests/items/ItemsRun.hpp"

namespace {

using items_test::GameRun;

TEST(WornEquipment, AHeroSpawnsForBattleWearingItsSavedItems) {
    const std::filesystem::path dir = FreshTestDir();
    {
        GameRun run(dir);
        stage_run::SetRoster({{"Knight", 5}});
        PartyManager& pm = run.Pm();
        pm.slotID(1) = 10;  // Buster Sword at +5
        pm.slotUpgrades(1) = 5;
        pm.slotID(3) = 12;  // Dreadnought Armor at +0
        pm.slotID(4) = 6;   // Attack Pendant
        pm.currentlyEquippedStacks = {std::vector<int32_t>(18, 0)};
        pm.currentlyEquippedStacks[0][0] = 2;  // two attack stacks on the sword
        run.world->LoadSceneNow(scenes::Stage(1));
        GameObject* knight = GameController::gameController.get()->partySlot(1).get();
        ASSERT_TRUE(knight);
        auto* gear = knight->GetComponent<CharacterEquipment>();
        ASSERT_TRUE(gear->Equipment[0]);
        EXPECT_EQ(gear->Equipment[0]->GetComponent<Equipment>()->itemID, 10);
        EXPECT_EQ(gear->Equipment[2]->GetComponent<Equipment>()->itemID, 12);
        EXPECT_FALSE(gear->Equipment[1]);
        // 180 at +5 is 117, the pendant's 8 in full, two stacks of 2.
        EXPECT_EQ(gear->damage, 117 + 8 + 4);
        EXPECT_EQ(gear->health, 210);  // 700 at +0
        EXPECT_EQ(gear->armor, 36);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

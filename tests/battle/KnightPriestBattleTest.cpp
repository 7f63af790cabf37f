// A whole stage fought headless by a Knight and a Priest whose spells the spell bar casts by
// itself, from the spawn to the loot display: the battle's gold, experience and loot end up in
// the wallet, the roster and the bag, and in the save file on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>

#include "battle/LootManager.hpp"
#include "core/PlayerData.hpp"
#include "battle/EnemyHealth.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

PlayerData SavedRecord() {
    std::ifstream in(PartyManager::pm->LocalSavePath(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return PlayerDataFromBytes(bytes);
}

}  // namespace

TEST(KnightPriestBattle, AutoCastBattleEndsWithGoldExperienceAndLootSavedOnDisk) {
    GameWorld w(4);
    auto step = [&] { w.Frames(1); };
    stage_run::EnterTitle(*w, step);
    stage_run::SetRoster({{"Knight", 4}, {"Priest", 4}});
    GameController* gc = GameController::gameController.get();
    PartyManager* pm = PartyManager::pm.get();
    MoneyManager* wallet = MoneyManager::mm.get();
    gc->autoSpells = true;
    const int32_t goldBefore = wallet->currentGold;
    const int32_t knightExpBefore = pm->entry(1).exp;
    const int32_t priestExpBefore = pm->entry(2).exp;

    Prefab dagger(w->content().FindTemplate("Iron Sword"));
    ASSERT_TRUE(dagger);
    bool priestCast = false, knightCast = false, lootShown = false;
    int32_t gold = 0, loot = 0;
    const int stage = 2;
    w->LoadSceneNow(stage + 4);
    BattleManager* bm = BattleManager::bm.get();
    ASSERT_NE(bm, nullptr);
    LootManager* display = LootManager::Find(*w);
    ASSERT_NE(display, nullptr);
    for (int frame = 0; frame < 60 * 60 * 8; ++frame) {
        // Every enemy of this battle carries the dagger and drops it when it falls.
        for (EnemyHealth* e : w->FindObjectsOfType<EnemyHealth>())
            if (e->drops.size() != 1 || !(e->drops.front() == dagger)) {
                e->drops = {dagger};
                e->lootChance = 99;
            }
        step();
        // The Knight enters the fight wounded, so the Priest's heals have work from the start.
        if (frame == 30)
            if (GameObject* knight = gc->party1.get())
                if (auto* health = knight->GetComponent<PlayerCharHealth>())
                    health->currentHealth = health->startingHealth / 2;
        priestCast |= w->Find("PriestCastingRing(Clone)") != nullptr;
        knightCast |= w->Find("KnightCastingRing(Clone)") != nullptr;
        if (bm->complete && gc->goldThisBattle > 0) gold = gc->goldThisBattle;
        loot = static_cast<int32_t>(display->loot.size());
        lootShown |= display->gameObject()->childCount() > 1;
        ASSERT_FALSE(stage_run::PartyFallen(*bm)) << "the party fell at frame " << frame;
        if (bm->complete && bm->flyInTextLeft && !bm->flyInTextLeft->activeSelf()) break;
    }
    ASSERT_TRUE(bm->complete);
    EXPECT_TRUE(priestCast) << "the auto-cast never cast a Priest spell";
    EXPECT_TRUE(knightCast) << "the auto-cast never cast a Knight spell";
    EXPECT_TRUE(lootShown);
    ASSERT_GT(gold, 0);
    ASSERT_GT(loot, 0);

    EXPECT_EQ(wallet->currentGold, goldBefore + gold);
    // The share reached the roster: each hero has more experience, or a higher level.
    EXPECT_GT(std::make_pair(pm->entry(1).level, pm->entry(1).exp), std::make_pair(4, knightExpBefore));
    EXPECT_GT(std::make_pair(pm->entry(2).level, pm->entry(2).exp), std::make_pair(4, priestExpBefore));
    for (int k = 1; k <= loot; ++k) EXPECT_EQ(pm->bagID(k), 1) << k;

    PlayerData saved = SavedRecord();
    EXPECT_EQ(saved.gold, goldBefore + gold);
    EXPECT_EQ(saved.char1Exp, pm->entry(1).exp);
    EXPECT_EQ(saved.char1Level, pm->entry(1).level);
    EXPECT_EQ(saved.char2Exp, pm->entry(2).exp);
    EXPECT_EQ(saved.char2class, "Priest");
    EXPECT_EQ(saved.bag1ID, 1);
    if (loot > 1) {
        EXPECT_EQ(saved.bag2ID, 1);
    }
}

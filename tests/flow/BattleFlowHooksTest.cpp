// The battle and the units reach the battle flow only through the game controller's members,
// which hand themselves to the hooks the flow fills in at start-up; with none filled in a call
// does nothing.
#include <gtest/gtest.h>

#include <utility>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/BattleFlowHooks.hpp"
#include "core/GameController.hpp"
#include "tests/battle/BattleFixture.hpp"

namespace {
// Empties the battle flow's hooks for one test and puts them back after.
struct NoBattleFlow {
    BattleFlowHooks saved = std::exchange(BattleFlowHooks::Get(), BattleFlowHooks{});
    ~NoBattleFlow() { BattleFlowHooks::Get() = std::move(saved); }
};
}  // namespace

TEST(BattleFlowHooks, TheFlowFillsInEveryCallTheBattleMakes) {
    const BattleFlowHooks& h = BattleFlowHooks::Get();
    EXPECT_TRUE(h.startOfBattle && h.enemyDowned && h.newEndOfBattle && h.eligibleForExp && h.updateUI &&
                h.playerDeath && h.startUltimate && h.endUlt);
}

TEST(BattleFlowHooks, WithNothingFilledInACallDoesNothingAndCountsNoHero) {
    battle_test::BattleWorld w;
    BattleManager* m = w.Manager();
    w.gc->bm = m;
    GameObject* hero = w->Instantiate(w.TemplateOf("TestKnight"));
    auto* health = hero->GetComponent<PlayerCharHealth>();
    m->party = {hero, {}, {}, {}, {}};
    m->waves = 1;
    m->enemyCount = 3;
    ASSERT_EQ(w.gc->EligibleForExp(), 1) << "the flow counts the hero";

    NoBattleFlow none;
    EXPECT_EQ(w.gc->EligibleForExp(), 0);
    w.gc->EnemyDowned(5, 12);
    EXPECT_EQ(w.gc->goldThisBattle, 0);
    EXPECT_EQ(w.gc->expThisBattle, 0);
    EXPECT_EQ(m->enemyCount, 3);
    w.gc->healAfterWavePercent = 100;
    health->currentHealth = 1;
    w.gc->StartOfBattle();
    EXPECT_EQ(health->currentHealth, 1);
    w.gc->inCombat = true;
    w.gc->StartUltimate();
    EXPECT_FALSE(w.gc->ulting);
    EXPECT_FALSE(GameController::frozen);
    w.gc->ulting = true;
    w.gc->EndUlt();
    EXPECT_TRUE(w.gc->ulting);
    w.gc->ulting = false;
    health->dead = true;
    w.gc->PlayerDeath();
    EXPECT_TRUE(w.gc->inCombat) << "no game over starts";
    w.gc->NewEndOfBattle();
    EXPECT_TRUE(w.gc->inCombat);
    EXPECT_FALSE(GameController::frozen);
    w.gc->UpdateUI();
}

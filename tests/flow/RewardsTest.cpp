// The wave start's heal and revive, the battle's running totals, the award after a win with its
// equal share, and the level labels.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "battle/SpellBarManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "flow/BattleFlow.hpp"
#include "flow/PartyFlow.hpp"
#include "tests/battle/BattleFixture.hpp"

using namespace battle_test;

namespace {

// A battle world whose controller already knows its battle manager. The tests fill the party or
// the roster entries by hand, call one step of the battle flow and read the result from the
// heroes, the wallet or the manager.
struct RewardWorld {
    BattleWorld w;
    BattleManager* m;
    // The controller reaches the party through bm, so the link has to be there before any reward
    // is worked out. The member w is declared first because m is taken from it.
    RewardWorld() : m(w.Manager()) { w.gc->bm = m; }

    // A hero of the test template in the scene, in roster entry n's place (0: in none).
    GameObject* Hero(int n = 0, int32_t level = 1) {
        GameObject* hero = w->Instantiate(w.TemplateOf("TestKnight"));
        auto* stats = hero->GetComponent<Character1Stats>();
        stats->currentLevel = level;
        // A hero with n = 0 is in the scene but in no roster entry. The reward tests put such
        // heroes into the party directly, while the healing and label tests need the entry.
        if (n > 0) {
            w.gc->partySlot(n) = hero;
            w.gc->statsSlot(n) = stats;
        }
        return hero;
    }
    int32_t Exp(GameObject* hero) { return hero->GetComponent<Character1Stats>()->currentExp; }
};

}  // namespace

// The total is divided by the number of occupied slots and rounded down: 1000 among three heroes
// gives 333 each, and the odd point goes to nobody. With no heroes there must be no division, and
// the total is still cleared.
TEST(BattleRewards, ExperienceIsSharedByTheOccupiedSlots) {
    struct Case {
        int heroes;
        int32_t total, share;
    } cases[] = {{5, 1000, 200}, {3, 1000, 333}, {1, 7, 7}, {0, 1000, 0}};
    for (const Case& c : cases) {
        RewardWorld r;
        std::vector<GameObject*> heroes;
        r.m->party.assign(5, {});
        for (int i = 0; i < c.heroes; ++i) {
            heroes.push_back(r.Hero());
            // Spreads the heroes over the five slots: three go to 0, 1 and 3. The gap shows that
            // occupied slots are counted and not just the first ones.
            r.m->party[static_cast<size_t>(i * 5 / std::max(c.heroes, 1))] = heroes.back();
        }
        r.w.gc->expThisBattle = c.total;
        // Asked before the award, which is where the divisor matters.
        EXPECT_EQ(r.w.gc->EligibleForExp(), c.heroes);
        flow::OldEndOfBattle(*r.w.gc);
        for (GameObject* h : heroes) EXPECT_EQ(r.Exp(h), c.share) << c.heroes << " heroes";
        EXPECT_EQ(r.w.gc->expThisBattle, 0);
    }
}

TEST(BattleRewards, FallenHeroStillCountsAndGains) {
    RewardWorld r;
    GameObject* standing = r.Hero();
    GameObject* fallen = r.Hero();
    // Marks the hero as fallen by hand: dead, with its character script switched off. Neither may
    // take it out of the count, so 100 is still split into 50 and 50.
    fallen->GetComponent<PlayerCharHealth>()->dead = true;
    fallen->GetComponent<BaseCharacterClass>()->SetEnabled(false);
    r.m->party = {standing, {}, fallen, {}, {}};
    r.w.gc->expThisBattle = 100;
    flow::OldEndOfBattle(*r.w.gc);
    EXPECT_EQ(r.Exp(standing), 50);
    EXPECT_EQ(r.Exp(fallen), 50);
}

// The party holds ten heroes both times. An ordinary battle reads the first five slots, giving
// 1000 / 5 = 200 each and nothing to the rest; a ten-hero fight reads all ten and gives 100 each.
TEST(BattleRewards, OnlyTheBattlesFormationSlotsAreRead) {
    for (bool tenHeroes : {false, true}) {
        RewardWorld r;
        r.w.gc->tenManBossFight = tenHeroes;
        std::vector<GameObject*> heroes;
        for (int i = 0; i < 10; ++i) heroes.push_back(r.Hero());
        r.m->party.assign(heroes.begin(), heroes.end());
        r.w.gc->expThisBattle = 1000;
        flow::OldEndOfBattle(*r.w.gc);
        const int32_t share = tenHeroes ? 100 : 200;
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(r.Exp(heroes[i]), (tenHeroes || i < 5) ? share : 0) << "slot " << i << " ten " << tenHeroes;
    }
}

TEST(BattleRewards, GoldGoesToTheWalletOnce) {
    RewardWorld r;
    r.w.wallet->currentGold = 10;
    r.w.gc->goldThisBattle = 45;
    flow::OldEndOfBattle(*r.w.gc);
    EXPECT_EQ(r.w.wallet->currentGold, 55);
    EXPECT_EQ(r.w.gc->goldThisBattle, 0);
    // The first call set the battle's gold back to zero, so the second adds nothing and the wallet
    // stays at 10 + 45 = 55.
    flow::OldEndOfBattle(*r.w.gc);
    EXPECT_EQ(r.w.wallet->currentGold, 55);
}

TEST(BattleRewards, DownedEnemiesAddUpAndCountAsKills) {
    RewardWorld r;
    r.m->waves = 1;
    r.m->enemyCount = 3;
    // The first argument is gold and the second experience: 5 + 7 = 12 and 12 + 30 = 42. Each call
    // also takes one off the enemy count, from 3 down to 1.
    r.w.gc->EnemyDowned(5, 12);
    r.w.gc->EnemyDowned(7, 30);
    EXPECT_EQ(r.w.gc->goldThisBattle, 12);
    EXPECT_EQ(r.w.gc->expThisBattle, 42);
    EXPECT_EQ(r.m->enemyCount, 1);
    EXPECT_TRUE(r.m->waitToSpawn);
    // Clears only the controller's link. The manager itself lives on, so its count can still be
    // read through r.m.
    r.w.gc->bm = {};
    r.w.gc->EnemyDowned(1, 1);
    EXPECT_EQ(r.m->enemyCount, 1) << "without a battle only the totals grow";
    EXPECT_EQ(r.w.gc->goldThisBattle, 13);
}

// The heal is a share of the maximum, not of the current health, and is rounded down: 25% of 130
// is 32, so 50 becomes 82. From 120 it would be 152 and is cut to 130.
TEST(BattleRewards, WaveStartHealsEveryHeroUpToItsMaximum) {
    struct Case {
        int32_t percent, maximum, before, after;
    } cases[] = {{25, 130, 50, 82}, {25, 130, 120, 130}, {20, 100, 0, 20}, {0, 100, 40, 40}, {100, 90, 1, 90}};
    for (const Case& c : cases) {
        RewardWorld r;
        r.w.gc->healAfterWavePercent = c.percent;
        auto* health = r.Hero(1)->GetComponent<PlayerCharHealth>();
        r.w.Frames(1);  // the hero's first frame fills its health
        // Set after the frame, which would otherwise overwrite both values with the hero's own.
        health->startingHealth = c.maximum;
        health->currentHealth = c.before;
        r.w.gc->StartOfBattle();
        EXPECT_EQ(health->currentHealth, c.after) << c.percent << "% of " << c.maximum << " from " << c.before;
    }
}

// Healing and reviving are separate: half of 100 is added to the fallen hero's 0 either way, but
// only rezAfterWave clears dead and switches both scripts back on.
TEST(BattleRewards, FallenHeroIsHealedButStaysDownUnlessRevivedAtWaves) {
    for (bool rez : {false, true}) {
        RewardWorld r;
        r.w.gc->rezAfterWave = rez;
        r.w.gc->healAfterWavePercent = 50;
        GameObject* hero = r.Hero(7);
        r.w.Frames(1);
        auto* health = hero->GetComponent<PlayerCharHealth>();
        health->startingHealth = 100;
        health->currentHealth = 0;
        health->dead = true;
        hero->GetComponent<BaseCharacterClass>()->SetEnabled(false);
        hero->GetComponent<Character1Stats>()->SetEnabled(false);
        r.w.gc->StartOfBattle();
        EXPECT_EQ(health->currentHealth, 50);
        EXPECT_EQ(health->dead, !rez);
        EXPECT_EQ(hero->GetComponent<BaseCharacterClass>()->enabled(), rez);
        EXPECT_EQ(hero->GetComponent<Character1Stats>()->enabled(), rez);
    }
}

TEST(BattleRewards, LevelLabelsShowTheLevelNumber) {
    RewardWorld r;
    GameObject* hero = r.Hero(4, 12);
    auto* label = hero->Find("HealthCanvas/LevelLabel")->GetComponent<Text>();
    r.w.gc->levelText4 = label;
    auto* stray = r.w->CreateObject("Stray")->AddComponent<Text>();
    stray->text = "untouched";
    // An entry without a hero must be skipped. Its label keeps its text and is neither cleared nor
    // set to a level.
    r.w.gc->levelText6 = stray;  // no hero in entry 6
    r.w.gc->UpdateUI();
    EXPECT_EQ(label->text, "12");
    EXPECT_EQ(stray->text, "untouched");
}

TEST(BattleRewards, EndOfBattleRestoresTheOrderKeepsTheUltimateAndPays) {
    RewardWorld r;
    GameObject* barObject = r.w->CreateObject("SpellBar");
    auto* bar = barObject->AddComponent<SpellBarManager>();
    bar->ultimatePoints = 37;
    bar->ultsEnabled = true;
    r.w.gc->spellMngr = bar;
    GameObject* a = r.Hero();
    GameObject* b = r.Hero();
    r.m->party = {a, b, {}, {}, {}};
    // Has to be called before the swap, because it records the order that the end of the battle
    // puts back.
    flow::GetStartingPartyOrder(*r.w.gc);
    std::swap(r.m->party[0], r.m->party[1]);
    r.w.gc->inCombat = true;
    r.w.gc->expThisBattle = 60;
    r.w.gc->goldThisBattle = 25;
    // Does the whole ending in one call: it leaves combat, freezes the game, restores the order,
    // hands on the ultimate points and pays the rewards.
    r.w.gc->NewEndOfBattle();
    EXPECT_FALSE(r.w.gc->inCombat);
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(r.m->party[0].get(), a);
    EXPECT_EQ(r.w.pm->ultPoints, 37);
    // 60 experience shared by the two occupied slots. Hero b gets the same amount although it
    // stood in the first slot when the battle ended.
    EXPECT_EQ(r.Exp(a), 30);
    EXPECT_EQ(r.Exp(b), 30);
    EXPECT_EQ(r.w.wallet->currentGold, 25);
}

TEST(BattleRewards, TheEndOfEveryBattleOverwritesTheCarriedPointsWithTheBars) {
    RewardWorld r;
    auto* bar = r.w->CreateObject("SpellBar")->AddComponent<SpellBarManager>();
    bar->ultsEnabled = false;
    bar->ultimatePoints = 0;
    r.w.gc->spellMngr = bar;
    // A value other than the bar's 0, so the check can tell overwriting from leaving the points
    // alone.
    r.w.pm->ultPoints = 64;
    r.m->party = {r.Hero(), {}, {}, {}, {}};
    flow::GetStartingPartyOrder(*r.w.gc);
    r.w.gc->NewEndOfBattle();
    EXPECT_EQ(r.w.pm->ultPoints, 0) << "a battle without ultimates also hands its points on";
}

// Hero statistics: the level table, the derived combat values, level-ups with their texts,
// achievements and learned spells, and the class spell multipliers.
#include <gtest/gtest.h>

#include <array>

#include <string>
#include <vector>

#include "core/PlayerRecordChecks.hpp"
#include "core/SceneIndex.hpp"
#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "battle/BattleManager.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/NetworkView.hpp"
#include "tests/support/AchievementBits.hpp"
#include "tests/heroes/HeroStatsFixture.hpp"
#include "tests/support/TwoPeers.hpp"

namespace {

using hero_stats_test::StatsWorld;

// Knight() only builds the hero. A test that changes base values afterwards must call SetStats,
// earn a level or run a frame before it reads the derived numbers. Each test gets its own
// StatsWorld, so gear, banners and achievements don't carry over to the next.
class HeroStats : public ::testing::Test {
protected:
    StatsWorld w;

    Character1Stats* Knight(int32_t level = 1, int32_t exp = 0) {
        return w.MakeHero<Character1>("Knight", level, exp)->GetComponent<Character1Stats>();
    }
    // The maximum is kept on the health component, not on the statistics. The pointer is not
    // checked, so use this only for heroes that have a PlayerCharHealth.
    static int32_t StartingHealth(const Character1Stats* s) {
        return s->gameObject()->GetComponent<PlayerCharHealth>()->startingHealth;
    }
};

// ---------------------------------------------------------------- level table

TEST_F(HeroStats, LevelTableHoldsTheThresholdsOfEveryLevel) {
    const Character1Stats* s = Knight();
    // One entry for each level from 0 to 40, with the level itself as the index. Entry k is the
    // total experience at which a hero leaves level k, so a level 2 hero becomes level 3 at 424.
    ASSERT_EQ(s->levelRequirements.size(), 41u);
    EXPECT_EQ(s->levelRequirements[0], -1);
    // The listed thresholds equal 150 x level^1.5, rounded to the nearest whole number: level 4
    // gives 150 x 8 = 1200, and level 6 gives 2204.54, which becomes 2205.
    const struct {
        int level;
        int32_t threshold;
    } cases[] = {{1, 150},    {2, 424},    {3, 779},    {4, 1200},   {5, 1677},  {6, 2205},
                 {10, 4743},  {20, 13416}, {30, 24648}, {39, 36533}, {40, 37947}};
    for (const auto& c : cases) {
        EXPECT_EQ(s->levelRequirements[static_cast<size_t>(c.level)], c.threshold) << "level " << c.level;
        // The static function and the table filled at spawn must agree, since either may be asked
        // for the same threshold.
        EXPECT_EQ(Character1Stats::LevelThreshold(c.level), c.threshold) << "level " << c.level;
    }
    // Strictly rising thresholds let one award climb level by level and stop at the first entry it
    // has not reached.
    for (size_t k = 1; k < s->levelRequirements.size(); ++k)
        EXPECT_GT(s->levelRequirements[k], s->levelRequirements[k - 1]) << "level " << k;
}

TEST_F(HeroStats, LevelTableOfATemplateIsFilledAndNeverReadPastItsEnd) {
    // A template table longer than 41 keeps its extra entries.
    GameObject* longOne = w->Instantiate(w.Template("TestLongTable"));
    // Entries 0 to 40 hold the standard thresholds whatever the template stored, while those
    // above, like the 7 at index 44, stay as they were.
    const auto& table = longOne->GetComponent<Character1Stats>()->levelRequirements;
    ASSERT_EQ(table.size(), 45u);
    EXPECT_EQ(table[0], -1);
    EXPECT_EQ(table[40], 37947);
    EXPECT_EQ(table[44], 7);

    // A shorter one is extended (and reported) instead of being read past its end.
    GameObject* shortOne = w->Instantiate(w.Template("TestShortTable"));
    auto* cut = shortOne->GetComponent<Character1Stats>();
    EXPECT_EQ(cut->levelRequirements.size(), 41u);
    EXPECT_TRUE(w.Logged("levelRequirements of TestShortTable(Clone) holds 3 entries; extended to 41"));
    // Level 20 lies well past the three entries the template brought, so the climb to 22 works
    // only if the added entries hold real thresholds and not zeros.
    cut->currentLevel = 20;
    cut->GainExperience(14500);  // past 13416 and 14435, short of 15478
    EXPECT_EQ(cut->currentLevel, 22);
}

// ---------------------------------------------------------------- derived statistics

TEST_F(HeroStats, AttackDamageAndHealingFollowLevelAndBaseSpeed) {
    // Attack power is 10 plus the raises of the levels above 1 plus the gear's damage. The hit is
    // the whole half of it times 6 - baseSpeed / 50, and healing is 1.5 times it. First row: 10 +
    // 5 x 2 = 20, the hit is 10 x 4 = 40 and healing is 30.
    const struct {
        int32_t baseSpeed;
        float attackPowerOnLevelUp;
        int32_t level;
        int32_t gearDamage;
        int32_t attackPower, damage, healing;
    } cases[] = {
        {100, 2.0f, 6, 0, 20, 40, 30},   // the worked example
        {100, 1.0f, 2, 0, 11, 20, 16},   // 16.5 -> 16
        {100, 1.0f, 4, 0, 13, 24, 20},   // 19.5 -> 20
        {100, 0.0f, 1, 5, 15, 28, 22},   // the half of 15 is 7; 22.5 -> 22
        {100, 2.5f, 2, 0, 12, 24, 18},   // round(2.5) = 2
        {100, 3.5f, 2, 0, 14, 28, 21},   // round(3.5) = 4
        {150, 2.0f, 6, 0, 20, 30, 30},   // factor 3
        {75, 1.0f, 2, 0, 11, 22, 16},    // factor 4.5 x 5 = 22.5 -> 22
        {50, 0.0f, 1, 0, 10, 25, 15},    // factor 5
    };
    for (const auto& c : cases) {
        Character1Stats* s = Knight(c.level);
        s->baseSpeed = c.baseSpeed;
        s->attackPowerOnLevelUp = c.attackPowerOnLevelUp;
        // Gear damage goes into attack power before the halving and is not added to the finished
        // hit: 10 + 5 = 15, half is 7, and 7 x 4 = 28.
        s->gameObject()->GetComponent<CharacterEquipment>()->damage = c.gearDamage;
        s->SetStats();
        SCOPED_TRACE("baseSpeed " + std::to_string(c.baseSpeed) + ", level " + std::to_string(c.level));
        EXPECT_EQ(s->attackPower, c.attackPower);
        EXPECT_EQ(s->damage, c.damage);
        EXPECT_EQ(s->healing, c.healing);
    }
}

TEST_F(HeroStats, AttackPowerSevenHitsWithItsTruncatedHalf) {
    Character1Stats* s = Knight(2);
    // A negative raise is a short way to an odd attack power below 10: one level above the first
    // gives 10 - 3 = 7.
    s->attackPowerOnLevelUp = -3.0f;
    s->SetStats();
    EXPECT_EQ(s->attackPower, 7);
    EXPECT_EQ(s->damage, 12);  // 4 x (7 / 2 = 3)
    EXPECT_EQ(s->healing, 10);  // 10.5 -> 10
    // Now 10 - 5 = 5, whose healing of 7.5 goes up to 8, while 10.5 above went down to 10. Halves
    // go to the even neighbour, so neither plain truncation nor rounding halves up passes both
    // checks.
    s->attackPowerOnLevelUp = -5.0f;
    s->SetStats();
    EXPECT_EQ(s->attackPower, 5);
    EXPECT_EQ(s->healing, 8);  // 7.5 -> 8
}

TEST_F(HeroStats, SwingTimeBySpeed) {
    // From 0 to 200 the swing takes 6 - speed / 50 seconds, and a negative speed counts as 0.
    // Above 200 each point takes off 0.01 s, starting from 2 s, and at 400 the count starts over:
    // 399 gives 0.01, 400 gives 2.0 again and 450 gives 1.5.
    const struct {
        int32_t speed;
        float swingTime;
    } cases[] = {{-50, 6.0f}, {0, 6.0f},   {50, 5.0f},   {100, 4.0f},  {150, 3.0f}, {200, 2.0f},
                 {201, 1.99f}, {250, 1.5f}, {399, 0.01f}, {400, 2.0f}, {450, 1.5f}};
    for (const auto& c : cases) {
        Character1Stats* s = Knight();
        s->baseSpeed = c.speed;
        s->SetStats();
        EXPECT_EQ(s->speed, c.speed);
        // Values such as 1.99 have no exact float form, hence the small tolerance.
        EXPECT_NEAR(s->swingTime, c.swingTime, 1e-5f) << "speed " << c.speed;
    }
}

TEST_F(HeroStats, DefaultSwingTimeIsThatOfTheBaseSpeed) {
    Character1Stats* s = Knight();
    // No gear speed is set here, so total and base speed are equal and both times must match. The
    // bases stay at 200 or below, where the two share the same straight line.
    for (int32_t base : {0, 60, 100, 175}) {
        s->baseSpeed = base;
        s->SetStats();
        EXPECT_FLOAT_EQ(s->DefaultSwingTime(), s->swingTime) << "baseSpeed " << base;
    }
    s->baseSpeed = 300;  // no cap here, unlike the swing itself
    // The straight line simply goes on: 6 - 300 / 50 = 0. Code that divides by this value or waits
    // for it has to expect zero.
    EXPECT_NEAR(s->DefaultSwingTime(), 0.0f, 1e-6f);
}

TEST_F(HeroStats, EquipmentSpeedShortensTheSwingButNotTheHit) {
    Character1Stats* s = Knight(6);
    s->attackPowerOnLevelUp = 2.0f;
    s->SetStats();
    // 40 at this point: attack power 20, halved to 10, times the factor 4 of base speed 100.
    const int32_t hit = s->damage;
    s->gameObject()->GetComponent<CharacterEquipment>()->speed = 50;
    s->SetStats();
    // The swing uses the total speed, 100 + 50, but the hit keeps the factor of the base speed
    // alone. With the total it would drop to 10 x 3 = 30, and speed gear would gain nothing per
    // second.
    EXPECT_EQ(s->speed, 150);
    EXPECT_FLOAT_EQ(s->swingTime, 3.0f);
    EXPECT_EQ(s->damage, hit);
}

TEST_F(HeroStats, ArmourResistanceCritAndHealthAddTheEquipmentTotals) {
    Character1Stats* s = Knight(3);
    s->baseArmor = 5;
    s->armorOnLevelUp = 0.75f;  // 1.5 over two levels -> 2
    s->baseResistance = 4;
    s->baseCritChance = 2.5f;
    s->baseHealth = 100;
    s->healthOnLevelUp = 12.5f;
    // The multiplier covers the gear's health as well as the hero's own, and rounding comes last:
    // 1.5 x 145 = 217.5, which goes to the even 218.
    w.gc->multiplyPlayerHealthBy = 1.5f;
    auto* gear = s->gameObject()->GetComponent<CharacterEquipment>();
    gear->armor = 3;
    gear->resist = 6;
    gear->critPoints = 0;
    gear->health = 20;
    auto* health = s->gameObject()->GetComponent<PlayerCharHealth>();
    // An odd value below the maximum, so that a refill or a rescale of the current health by
    // SetStats would be noticed.
    health->currentHealth = 33;

    s->SetStats();
    EXPECT_EQ(s->armor, 5 + 3 + 2);
    EXPECT_EQ(s->resistance, 10);
    EXPECT_FLOAT_EQ(s->critChance, 2.0f);  // 2.5 -> 2
    // 1.5 x ((12.5 x 2 + 100) + 20) = 217.5 -> 218
    EXPECT_EQ(health->startingHealth, 218);
    EXPECT_EQ(health->currentHealth, 33);  // only the maximum changes

    // One more point moves the result by two, because the sum is rounded and not its parts: 2.5 +
    // 1 = 3.5 goes to 4, while rounding the base first would give 2 + 1 = 3.
    gear->critPoints = 1;  // 3.5 -> 4
    s->SetStats();
    EXPECT_FLOAT_EQ(s->critChance, 4.0f);
}

TEST_F(HeroStats, HealthIsComputedInSinglePrecisionStepByStep) {
    // 0.7 x 18 rounds to 12.5999994 in single precision, so 2.5 x (12.5999994 + 12) lands just
    // below 61.5 and rounds down. Exact decimals, or a fused multiply-add that keeps the exact
    // product, would reach 61.5 and round to 62.
    Character1Stats* s = Knight(19);
    // Level 19 stands for 18 raises, the factor in the product above. These inputs were chosen to
    // sit on the rounding edge, so changing one of them takes away what the test checks.
    s->healthOnLevelUp = 0.7f;
    s->baseHealth = 12;
    w.gc->multiplyPlayerHealthBy = 2.5f;
    s->SetStats();
    EXPECT_EQ(StartingHealth(s), 61);
}

TEST_F(HeroStats, HealthBarFollowsTheNewMaximumOnlyInAFight) {
    Character1Stats* s = Knight(1);
    s->baseHealth = 80;
    auto* health = s->gameObject()->GetComponent<PlayerCharHealth>();
    GameObject* barObject = w->CreateObject("Bar", s->gameObject());
    auto* bar = barObject->AddComponent<Slider>();
    // A value the statistics would not give by themselves, so a bar that was left alone can be
    // told from one set to 80.
    bar->maxValue = 10;
    health->healthSlider = bar;

    s->SetStats();
    EXPECT_FLOAT_EQ(bar->maxValue, 10.0f);
    // The flag alone changes nothing on the bar; the SetStats call that follows it carries the new
    // maximum over.
    w.gc->inCombat = true;
    s->SetStats();
    EXPECT_FLOAT_EQ(bar->maxValue, 80.0f);
}

TEST_F(HeroStats, LevelZeroOrBelowIsComputedAsLevelOne) {
    // Without the lower limit, level 0 would count as minus one raise: attack power 10 - 3 = 7 and
    // health 90 - 10 = 80. Level -40 would push both far below zero.
    for (int32_t level : {0, -1, -40}) {
        Character1Stats* s = Knight(level);
        s->attackPowerOnLevelUp = 3.0f;
        s->armorOnLevelUp = 2.0f;
        s->baseHealth = 90;
        s->healthOnLevelUp = 10.0f;
        s->SetStats();
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(s->attackPower, 10);
        EXPECT_EQ(s->armor, 1);
        EXPECT_EQ(StartingHealth(s), 90);
    }
}

TEST_F(HeroStats, HeroWithoutHealthOrEquipmentStillGetsItsNumbers) {
    GameObject* bare = w->CreateObject("Bare");
    auto* s = bare->AddComponent<Character1Stats>();
    s->currentLevel = 3;
    s->attackPowerOnLevelUp = 1.0f;
    // Both components are optional for SetStats: missing gear adds nothing and missing health is
    // skipped. That leaves 10 + 2 x 1 = 12 attack power and a hit of 4 x 6 = 24.
    s->SetStats();
    EXPECT_EQ(s->attackPower, 12);
    EXPECT_EQ(s->damage, 24);
}

// ---------------------------------------------------------------- spell multipliers

namespace {
// The three spell multipliers of a class, in the order of its spells.
template <class Unit, auto M1, auto M2, auto M3>
std::array<float, 3> MultipliersOf(GameObject* hero) {
    // The hero must carry a Unit component, as the pointer is not checked. The member pointers are
    // template arguments, so each instance is a plain function that fits the table's pointer, and
    // their order must follow spells 1, 2 and 3 because the results are compared by position.
    const Unit* u = hero->GetComponent<Unit>();
    return {u->*M1, u->*M2, u->*M3};
}
// Gives the hero builder of every class the same signature, so that a table row can hold it as a
// function pointer.
template <class Unit>
GameObject* Make(hero_stats_test::StatsWorld& w, const std::string& className) {
    return w.MakeHero<Unit>(className);
}
// One class per row. The make and multipliers functions must be instantiated for the same unit
// type, otherwise the second looks up a component the first did not add.
struct MultiplierRow {
    const char* className;
    GameObject* (*make)(hero_stats_test::StatsWorld&, const std::string&);
    std::array<int32_t, 3> points;  // spell 1, 2 and 3
    std::array<float, 3> (*multipliers)(GameObject*);
    std::array<float, 3> expected;
};
}  // namespace

TEST_F(HeroStats, SpellPointsBecomeTheClassMultipliers) {
    // Each multiplier is 1 plus 0.1 a point, so 0 points give 1.0 and 10 points give 2.0; the
    // Priest's group heal gets 1 + 4 x 0.05 = 1.2. The three points within a row differ, so a
    // multiplier fed from the wrong spell's points shows up.
    const MultiplierRow rows[] = {
        {"Knight", Make<Character1>, {1, 2, 3},
         MultipliersOf<Character1, &Character1::stunMultiplier, &Character1::defendMultiplier,
                       &Character1::blessingMultiplier>,
         {1.1f, 1.2f, 1.3f}},
        // The Priest's group heal grows by 0.05 a point.
        {"Priest", Make<Healer>, {2, 4, 10},
         MultipliersOf<Healer, &Healer::singleHealMultiplier, &Healer::groupHealMultiplier, &Healer::photonMultiplier>,
         {1.2f, 1.2f, 2.0f}},
        {"Berserker", Make<Berserker>, {0, 5, 1},
         MultipliersOf<Berserker, &Berserker::berserkMultiplier, &Berserker::cleaveMultiplier,
                       &Berserker::rageMultiplier>,
         {1.0f, 1.5f, 1.1f}},
        {"Mage", Make<Mage>, {3, 1, 2},
         MultipliersOf<Mage, &Mage::shockMultiplier, &Mage::fireballMultiplier, &Mage::cycloneMultiplier>,
         {1.3f, 1.1f, 1.2f}},
        {"Archer", Make<Archer>, {4, 0, 6},
         MultipliersOf<Archer, &Archer::aimedShotMultiplier, &Archer::scatterShotMultiplier,
                       &Archer::takeCoverMultiplier>,
         {1.4f, 1.0f, 1.6f}},
        {"Frost Mage", Make<FrostMage>, {7, 8, 9},
         MultipliersOf<FrostMage, &FrostMage::icicleMultiplier, &FrostMage::fireballMultiplier,
                       &FrostMage::cycloneMultiplier>,
         {1.7f, 1.8f, 1.9f}},
        {"Paladin", Make<Paladin>, {2, 3, 4},
         MultipliersOf<Paladin, &Paladin::holySwordMultiplier, &Paladin::protectMultiplier,
                       &Paladin::magicBarrierMultiplier>,
         {1.2f, 1.3f, 1.4f}},
        // The Monk's group heal grows by the full 0.1: only the Priest's is halved.
        {"Monk", Make<Support>, {3, 4, 5},
         MultipliersOf<Support, &Support::singleHealMultiplier, &Support::groupHealMultiplier,
                       &Support::ironFistMultiplier>,
         {1.3f, 1.4f, 1.5f}},
    };
    for (const MultiplierRow& row : rows) {
        SCOPED_TRACE(row.className);
        GameObject* hero = row.make(w, row.className);
        auto* s = hero->GetComponent<Character1Stats>();
        s->spell1Points = row.points[0];
        s->spell2Points = row.points[1];
        s->spell3Points = row.points[2];
        s->SetStats();
        const std::array<float, 3> got = row.multipliers(hero);
        for (size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(got[k], row.expected[k]) << "spell " << k + 1;
    }
}

TEST_F(HeroStats, MultipliersAreRebuiltFromThePointsAtEverySpawn) {
    // The spell book may have raised a multiplier during the menu; a new hero object starts
    // from the roster's points again.
    GameObject* monk = w.MakeHero<Support>("Monk");
    auto* s = monk->GetComponent<Character1Stats>();
    s->spell1Points = 3;
    // Stands for a raise made outside SetStats. The result must be 1 + 3 x 0.1 = 1.3, so the old
    // value is overwritten and not added to.
    monk->GetComponent<Support>()->singleHealMultiplier = 1.9f;
    s->SetStats();
    EXPECT_FLOAT_EQ(monk->GetComponent<Support>()->singleHealMultiplier, 1.3f);
}

// ---------------------------------------------------------------- experience and level-ups

TEST_F(HeroStats, FirstFrameRaisesAStoredLevelZeroToOne) {
    Character1Stats* s = Knight(0, 0);
    // Set after the hero was built and without a SetStats call, so 75 can only reach the health
    // component through the recalculation of the first frame.
    s->baseHealth = 75;
    w.Frames(1);
    EXPECT_EQ(s->currentLevel, 1);
    EXPECT_EQ(s->currentExp, 0);
    EXPECT_EQ(StartingHealth(s), 75);  // the statistics were recomputed
}

TEST_F(HeroStats, FirstFrameAppliesTheLevelsTheStoredExperienceEarns) {
    Character1Stats* s = Knight(3, 1300);  // past 779 and 1200, short of 1677
    w.Frames(1);
    EXPECT_EQ(s->currentLevel, 5);
    // Levels are read off the running total; climbing them spends nothing.
    EXPECT_EQ(s->currentExp, 1300);
}

TEST_F(HeroStats, LevelAtOrBelowZeroRisesToOneWhateverTheExperience) {
    // The rise to level 1 cannot depend on the table: -50 does not reach the -1 of entry 0, and
    // level -7 is no index at all. It has to come before any lookup.
    const struct {
        int32_t level, exp;
    } cases[] = {{-7, 0}, {0, -50}, {-1, -1}, {0, -2147483647}};
    for (const auto& c : cases) {
        Character1Stats* s = Knight(c.level, c.exp);
        s->baseHealth = 60;
        // An award of nothing is enough to run the level check and, since the level changes, the
        // recalculation.
        s->GainExperience(0);
        SCOPED_TRACE("level " + std::to_string(c.level) + ", experience " + std::to_string(c.exp));
        EXPECT_EQ(s->currentLevel, 1);
        EXPECT_EQ(s->attackPower, 10);
        EXPECT_EQ(StartingHealth(s), 60);
    }
}

TEST_F(HeroStats, OneAwardCrossingThreeThresholdsRaisesThreeLevelsWithThreeTexts) {
    Character1Stats* s = Knight(1, 0);
    s->attackPowerOnLevelUp = 1.0f;
    w.Frames(1);  // the health component records the battle scene
    // Exactly the entry of level 3. Reaching a threshold is enough, so the climb passes 150, 424
    // and 779 and stops before 1200.
    s->GainExperience(779);
    EXPECT_EQ(s->currentLevel, 4);
    EXPECT_EQ(s->currentExp, 779);  // never reset
    EXPECT_EQ(s->attackPower, 13);
    EXPECT_EQ(w.LevelUpTexts(), 3);
    // Positions are compared before another frame runs, while the texts are still where they were
    // created.
    for (ScrollingBattleText* t : w->FindObjectsOfType<ScrollingBattleText>())
        EXPECT_EQ(t->gameObject()->transform.position(), s->gameObject()->transform.position());
    w.Frames(1);
    // The texts read "Level Up!" once they have started.
    for (ScrollingBattleText* t : w->FindObjectsOfType<ScrollingBattleText>()) {
        ASSERT_TRUE(t->tmPro);
        EXPECT_EQ(t->tmPro->text, "Level Up!");
    }
}

TEST_F(HeroStats, TheFirstFrameRecountFloatsNoLevelUpText) {
    // A fresh hero (level 0) and one whose stored experience is past its stored level: the first
    // frame sets the level the experience gives, but nothing was gained in this battle.
    Character1Stats* fresh = Knight(0, 0);
    // 500 is past 150 and 424 but short of 779, which makes level 3.
    Character1Stats* behind = Knight(1, 500);
    w.Frames(2);
    EXPECT_EQ(fresh->currentLevel, 1);
    EXPECT_EQ(behind->currentLevel, 3);
    EXPECT_EQ(w.LevelUpTexts(), 0);
    // Experience gained afterwards floats its text as before.
    fresh->GainExperience(424);  // level 3's threshold
    // 424 passes the entries of levels 1 and 2, so the two texts counted next are both from this
    // hero; the other one still adds none.
    EXPECT_EQ(fresh->currentLevel, 3);
    EXPECT_EQ(w.LevelUpTexts(), 2);
}

TEST_F(HeroStats, AwardJustShortOfAThresholdKeepsTheLevel) {
    Character1Stats* s = Knight(2, 0);
    s->GainExperience(423);
    EXPECT_EQ(s->currentLevel, 2);
    // The total is now exactly 424, which shows that the comparison includes the threshold itself.
    s->GainExperience(1);
    EXPECT_EQ(s->currentLevel, 3);
}

TEST_F(HeroStats, LevelUpsInTheMainMenuAndOnTheWorldMapFloatNoText) {
    for (int scene : {hero_stats_test::kMainMenuScene, hero_stats_test::kWorldMapScene}) {
        // The scene is loaded before the hero is made, and a frame follows, because the health
        // component records the scene in its first frame. Without that frame, a missing text would
        // prove nothing about the scene.
        w->LoadSceneNow(scene);
        Character1Stats* s = Knight(1, 0);
        w.Frames(1);
        s->GainExperience(500);
        EXPECT_EQ(s->currentLevel, 3) << "scene " << scene;
        EXPECT_EQ(w.LevelUpTexts(), 0) << "scene " << scene;
    }
}

TEST_F(HeroStats, LevelFortyIsTheCap) {
    // 36000 is short of 36533, so the hero starts at level 39 and only the award lifts it to the
    // cap.
    Character1Stats* s = Knight(39, 36000);
    s->baseHealth = 50;
    s->GainExperience(1000);  // 37000: past level 39's 36533
    EXPECT_EQ(s->currentLevel, 40);
    EXPECT_EQ(StartingHealth(s), 50);
    // Beyond the cap experience only accumulates: no recalculation, no text.
    s->baseHealth = 999;
    // The 999 is a tripwire: a recalculation at the cap would carry it into the maximum health,
    // which must stay 50.
    const int texts = w.LevelUpTexts();
    // 537000 in total is far past entry 40, 37947, but there is no level 41 to rise to.
    s->GainExperience(500000);
    EXPECT_EQ(s->currentLevel, 40);
    EXPECT_EQ(s->currentExp, 537000);
    EXPECT_EQ(StartingHealth(s), 50);
    EXPECT_EQ(w.LevelUpTexts(), texts);
}

TEST_F(HeroStats, ExperienceTrinketDoublesEveryAward) {
    Character1Stats* s = Knight(1, 100);
    s->xpTrinket = true;
    // 100 + 2 x 25 = 150 is just level 1's threshold. A single award would stop at 125 and leave
    // the hero at level 1.
    s->GainExperience(25);
    EXPECT_EQ(s->currentExp, 150);
    EXPECT_EQ(s->currentLevel, 2);
}

// The counter stops at the player record's bound: a value past it would be saved and then
// refused, with the whole roster, at the next start.
TEST_F(HeroStats, HugeAwardsNeverWrapTheCounter) {
    // The doubled award of 4000000000 is already past the 2147483647 of a 32-bit integer, before
    // the stored experience is added. The bound must therefore apply to a wider sum; a check after
    // 32-bit arithmetic would come too late.
    Character1Stats* s = Knight(40, 2147483000);
    s->xpTrinket = true;
    s->GainExperience(2000000000);
    EXPECT_EQ(s->currentExp, record_range::kMaxExperience);
    EXPECT_EQ(s->currentLevel, 40);
}

// ---------------------------------------------------------------- achievements and new spells

TEST_F(HeroStats, LevelAchievementsAreEarnedInOrderForEveryThresholdReached) {
    Character1Stats* s = Knight(1, 0);
    s->GainExperience(13416);  // level 21
    EXPECT_EQ(s->currentLevel, 21);
    EXPECT_EQ(w.am->earned, (std::vector<std::string>{"Level 10", "Level 20"}));
    // The total of 53416 ends at the cap. The list keeps its first two entries unrepeated, so an
    // achievement already earned is not added again by a later award.
    s->GainExperience(40000);
    EXPECT_EQ(w.am->earned, (std::vector<std::string>{"Level 10", "Level 20", "Level 30", "Level 40"}));
}

TEST_F(HeroStats, ReachingTheLearnLevelsAnnouncesThePassiveAndTheThirdSpell) {
    // Set before the hero is made, since its first frame already checks for spells.
    w.gc->passiveLearnLevel = 10;
    w.gc->thirdSpellLearnLevel = 20;
    GameObject* hero = w.MakeHero<Character1>("Knight", 9, 4000);
    auto* s = hero->GetComponent<Character1Stats>();
    auto* knight = hero->GetComponent<Character1>();
    w.Frames(1);
    EXPECT_FALSE(knight->passiveSpellLearned);
    // At 4000 the hero is still short of level 9's threshold, 150 x 27 = 4050, so the first frame
    // raises no level and learns nothing.
    EXPECT_EQ(w.bannerCanvas->childCount(), 0u);

    s->GainExperience(743);  // 4743: levels 10 and 11
    EXPECT_TRUE(knight->passiveSpellLearned);
    EXPECT_FALSE(knight->spell3Learned);
    // Two levels were gained but only one banner appears: it belongs to the spell and not to the
    // level.
    ASSERT_EQ(w.bannerCanvas->childCount(), 1u);
    EXPECT_EQ(w.bannerCanvas->GetChild(0)->GetComponentInChildren<Text>()->text,
              "Your Knight has learned Fortified Defenses.");
    EXPECT_TRUE(w.Logged("Checking for new spells"));

    s->GainExperience(9000);  // 13743: up to level 21
    EXPECT_TRUE(knight->spell3Learned);
    // No frame has run since the first award, so the earlier banner has not faded and the new one
    // is the second child.
    ASSERT_EQ(w.bannerCanvas->childCount(), 2u);
    EXPECT_EQ(w.bannerCanvas->GetChild(1)->GetComponentInChildren<Text>()->text, "Your Knight has learned Blessing.");

    // Each is announced once.
    s->GainExperience(5000);
    EXPECT_EQ(w.bannerCanvas->childCount(), 2u);
}

TEST_F(HeroStats, RewardBannerFadesAndGoesAway) {
    // A Frost Mage spawned past both learn levels without its flags announces both in its
    // first frame.
    w.MakeHero<Mage>("Frost Mage", 20, 13416);
    w.Frames(1);
    // The passive comes before the third spell, and the two checks below read the children in that
    // order.
    ASSERT_EQ(w.bannerCanvas->childCount(), 2u);
    EXPECT_EQ(w.bannerCanvas->GetChild(0)->GetComponentInChildren<Text>()->text,
              "Your Frost Mage has learned Magic Shield.");
    EXPECT_EQ(w.bannerCanvas->GetChild(1)->GetComponentInChildren<Text>()->text,
              "Your Frost Mage has learned Ice Rain.");
    // fadeTime in, 3 s, fadeTime out, 3 s: 7 s at the default half-second fades.
    w.Frames(60 * 7 - 10);
    // 7 s are 420 frames at 60 a second. The checks stand about ten frames on either side of that,
    // so a small shift in when a banner starts does not upset them.
    EXPECT_EQ(w.bannerCanvas->childCount(), 2u);
    w.Frames(20);
    EXPECT_EQ(w.bannerCanvas->childCount(), 0u);
}

TEST_F(HeroStats, NoSpellsAreLearnedInTheMainMenuOrOnTheWorldMap) {
    for (int scene : {hero_stats_test::kMainMenuScene, hero_stats_test::kWorldMapScene}) {
        w->LoadSceneNow(scene);
        GameObject* hero = w.MakeHero<Character1>("Knight", 9, 4742);
        // A single point crosses the learning level, so only the scene can hold the spell back:
        // the level still rises and only the learning is skipped.
        hero->GetComponent<Character1Stats>()->GainExperience(1);  // 4743: levels 10 and 11
        EXPECT_EQ(hero->GetComponent<Character1Stats>()->currentLevel, 11);
        EXPECT_FALSE(hero->GetComponent<Character1>()->passiveSpellLearned) << "scene " << scene;
        // The level achievements count everywhere.
        EXPECT_TRUE(w.am->IsEarned("Level 10"));
    }
    EXPECT_EQ(w.bannerCanvas->childCount(), 0u);
}

TEST_F(HeroStats, NewSpellWithoutABannerCanvasIsStillLearned) {
    // An empty reference means that there is nowhere to show the banner. The learned flag must not
    // depend on the banner having been made.
    w.am->newSpellLearnedCanvas = {};
    GameObject* hero = w.MakeHero<Character1>("Knight", 9, 4742);
    hero->GetComponent<Character1Stats>()->GainExperience(1);
    EXPECT_TRUE(hero->GetComponent<Character1>()->passiveSpellLearned);
}

TEST_F(HeroStats, ThirdAndPassiveSpellsByClassString) {
    // The lookup is by exact string, with case and spaces counting: "knight" and "FrostMage" give
    // 0, as do an unknown and an empty name. Ids are not unique to a class: Knight and Paladin
    // share passive 16, Mage and Frost Mage share 19.
    const struct {
        const char* className;
        int32_t third, passive;
    } cases[] = {{"Knight", 12, 16}, {"Priest", 13, 17},     {"Berserker", 14, 18}, {"Mage", 15, 19},
                 {"Frost Mage", 29, 19}, {"Archer", 20, 21}, {"Monk", 22, 23},      {"Paladin", 28, 16},
                 {"Wolf", 0, 0},     {"", 0, 0},            {"knight", 0, 0},      {"FrostMage", 0, 0}};
    GameObject* o = w->CreateObject("Any");
    auto* s = o->AddComponent<Character1Stats>();
    for (const auto& c : cases) {
        s->characterName = c.className;
        EXPECT_EQ(s->ThirdSpellID(), c.third) << c.className;
        EXPECT_EQ(s->PassiveSpellID(), c.passive) << c.className;
    }
}

// ---------------------------------------------------------------- online

// A peer of a versus battle: its controller, achievements and a battle manager marked as a
// versus battle.
struct StatsPeer {
    // Each peer has a complete world of its own, joined to the other only through the room hub.
    // The raw pointers refer to things that live in that world and are valid no longer than it is.
    std::unique_ptr<World> world;
    RoomClient* room = nullptr;
    AchievementManager* am = nullptr;
    GameObject* banners = nullptr;

    static std::unique_ptr<StatsPeer> Make(InProcessRoomHub& hub, uint64_t seed) {
        WorldOptions o;
        o.content = hero_stats_test::StatsContent();
        o.seed = seed;
        auto p = std::make_unique<StatsPeer>();
        p->world = std::make_unique<World>(o);
        auto client = hub.CreateClient(*p->world);
        // The raw pointer is taken before the move, after which the world's services own the
        // client.
        p->room = client.get();
        p->world->services().SetRoom(std::move(client));
        p->world->LoadSceneNow(scenes::kTitleScreen);
        // Two worlds exist in one process, so the objects below are built with this peer's world
        // as the current one.
        World::Scope scope(*p->world);
        GameObject* controller = p->world->CreateObject("GameController");
        auto* gc = controller->AddComponent<GameController>();
        // Switched off because the test needs only its data, such as the banner prefab, and not
        // its running game flow.
        gc->SetEnabled(false);
        gc->rewardMessagePrefab = Prefab(p->world->content().FindTemplate("TestRewardBanner"));
        p->am = test_support::AddAchievementManager(controller);
        p->banners = p->world->CreateObject("Banners", controller);
        // The canvas hangs under the controller, which is created before the battle scene is
        // loaded and has to outlive that load: the test reads achievements and banners afterwards.
        p->am->newSpellLearnedCanvas = p->banners;
        p->world->LoadSceneNow(hero_stats_test::kBattleScene);
        // Created after the load, so that it belongs to the battle scene.
        auto* bm = p->world->CreateObject("BattleManager")->AddComponent<BattleManager>();
        bm->SetEnabled(false);  // only its flags are wanted here
        bm->pvpBattle = true;
        return p;
    }
};

class OnlineHeroStats : public ::testing::Test, protected two_peers::TwoPeers<StatsPeer> {
protected:
    OnlineHeroStats() : TwoPeers(StatsPeer::Make, 1, 2) {}
};

TEST_F(OnlineHeroStats, OnlyTheOwningPeerEarnsAndAnnouncesAfterALevelUp) {
    ASSERT_TRUE(Join());

    GameObject* mine = a.room->NetworkInstantiate("TestNetKnight", {}, Quaternion::identity());
    ASSERT_TRUE(mine);
    const int viewId = mine->GetComponent<NetworkView>()->viewId;
    // Carries the new hero over to the other peer; before this step there is no copy to find
    // there.
    Step();
    NetworkView* copyView = b.room->FindView(viewId);
    ASSERT_TRUE(copyView);
    ASSERT_FALSE(copyView->IsMine());

    // Both peers play the same award on their own object of the hero.
    for (GameObject* hero : {mine, copyView->gameObject()}) {
        // Each award runs with the world of its own hero as the current one, so that controller
        // and achievements are looked up on the right peer.
        World::Scope scope(hero->world());
        hero->GetComponent<Character1Stats>()->GainExperience(5000);
    }
    // 5000 is past 4743 and short of level 11's own threshold, so both objects stop at 11. Levels
    // are counted on every peer, while the achievement, the learned spell and the banner belong to
    // the owner alone.
    EXPECT_EQ(mine->GetComponent<Character1Stats>()->currentLevel, 11);
    EXPECT_EQ(copyView->GetComponent<Character1Stats>()->currentLevel, 11);
    EXPECT_TRUE(a.am->IsEarned("Level 10"));
    EXPECT_TRUE(mine->GetComponent<Character1>()->passiveSpellLearned);
    EXPECT_EQ(a.banners->childCount(), 1u);
    EXPECT_FALSE(b.am->IsEarned("Level 10"));
    EXPECT_FALSE(copyView->GetComponent<Character1>()->passiveSpellLearned);
    EXPECT_EQ(b.banners->childCount(), 0u);
}

// ---------------------------------------------------------------- victory

TEST_F(HeroStats, VictoryPoseOnlyForAStandingHero) {
    GameObject* hero = w->CreateObject("Hero");
    auto* animator = hero->AddComponent<Animator>();
    auto* health = hero->AddComponent<PlayerCharHealth>();
    auto* s = hero->AddComponent<Character1Stats>();
    s->Victory();
    EXPECT_EQ(animator->TriggerCount("Victory"), 1);
    health->dead = true;
    // The trigger count stays at 1 after this second call: a dead hero is skipped without any
    // other effect on the animator's trigger.
    s->Victory();
    EXPECT_EQ(animator->TriggerCount("Victory"), 1);
}

}  // namespace

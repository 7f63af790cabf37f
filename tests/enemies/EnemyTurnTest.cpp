// The turn every enemy shares, on the wolf: the level scaling, the auto attack's amount, its
// approach and its hold on the battle's lock, and the timers under stuns and locks.
#include <gtest/gtest.h>

#include "core/BattleLock.hpp"
#include "enemies/Wolf.hpp"
#include "frontend/AudioHandler.hpp"
#include "tests/battle/UnitFixture.hpp"
#include "tests/enemies/EnemyFixture.hpp"

using units_test::UnitWorld;

namespace {
Wolf* WolfOf(GameObject* g) { return g->GetComponent<Wolf>(); }

// A wolf that will attack in the next unlocked frame: no abilities, a full swing timer.
Wolf* ReadyWolf(GameObject* g) {
    Wolf* w = WolfOf(g);
    w->boostAttack = Prefab();
    w->iceCleave = Prefab();
    w->swingTimer = w->swingTime;
    w->damage = 6;
    return w;
}

// Frames until the battle's lock is released, counting them; -1 if it is still held after 10 s.
int FramesHeld(UnitWorld& u) { return enemy_test::FramesHeld(u, 600); }

// A wolf facing one hero, after its first frame.
Wolf* WolfFacingAHero(UnitWorld& u) {
    u.Hero(0, 500);
    GameObject* g = u.Enemy("Wolf");
    u.Frames(1);
    return WolfOf(g);
}
}  // namespace

TEST(EnemyAttackAmount, TheLevelGapAdjustsTheHitByFivePercentALevelUpToTen) {
    struct Case {
        int32_t enemyLevel, heroLevel, damage, expected;
    };
    const Case cases[] = {
        {5, 20, 30, 15},   // -15 is clamped to -10: half
        {20, 12, 25, 35},  // +8: 40 % more
        {8, 7, 7, 7},      // 7.35
        {10, 5, 10, 12},   // 12.5: halves to even
        {10, 5, 30, 38},   // 37.5
        {30, 1, 10, 15},   // +29 is clamped to +10
        {3, 3, 9, 9},
    };
    UnitWorld u;
    GameObject* g = u.Enemy("Wolf");
    Wolf* w = WolfOf(g);
    for (const Case& c : cases) {
        w->level = c.enemyLevel;
        w->damage = c.damage;
        EXPECT_EQ(w->AutoAttackDamage(c.heroLevel), c.expected)
            << "level " << c.enemyLevel << " vs " << c.heroLevel << ", damage " << c.damage;
    }
}

TEST(EnemyExperience, StandardFormulaAndItsGuards) {
    // Level 1: c = B, d = 0, nearest(B / 3 + 1).
    EXPECT_EQ(EnemyTurn::StandardExperience(1, 10, 1.3f), 4);    // 4.33
    EXPECT_EQ(EnemyTurn::StandardExperience(1, 60, 1.4f), 21);
    EXPECT_EQ(EnemyTurn::StandardExperience(1, 15, 1.0f), 6);    // 6 exactly
    EXPECT_EQ(EnemyTurn::StandardExperience(2, 10, 1.0f), 4);    // (20 - 10) / 3 + 1
    EXPECT_EQ(EnemyTurn::StandardExperience(4, 10, 1.3f), 7);    // c = 61, d = 42: 7.33
    // A level at or below 0 counts as level 1 (no NaN from a negative base).
    EXPECT_EQ(EnemyTurn::StandardExperience(0, 10, 1.3f), 4);
    EXPECT_EQ(EnemyTurn::StandardExperience(-3, 10, 1.3f), 4);
    // A negative exponent would divide by 0 at the lower term: no experience.
    EXPECT_EQ(EnemyTurn::StandardExperience(1, 10, -1.0f), 0);
}

TEST(EnemyExperience, OlderFormulaSharesAcrossTheBattlesEnemies) {
    // a = nearest(3^1.4 x 100) = 466, b = nearest(2^1.4 x 100) = 264: 202 / 2 / 2.
    EXPECT_EQ(EnemyTurn::OlderExperience(3, 1.4f, 2, 2), 50);  // 50.5: halves to even
    EXPECT_EQ(EnemyTurn::OlderExperience(1, 1.4f, 1, 1), 100);
    EXPECT_EQ(EnemyTurn::OlderExperience(0, 1.4f, 1, 1), 100);
    // No waves or no enemies per wave: nothing to share, rather than an infinite share.
    EXPECT_EQ(EnemyTurn::OlderExperience(3, 1.4f, 0, 2), 0);
    EXPECT_EQ(EnemyTurn::OlderExperience(3, 1.4f, 2, 0), 0);
}

TEST(EnemyLevelScaling, TheWolfRow) {
    struct Case {
        const char* templateName;
        int32_t spawnLevel;
        int32_t level, damage, healthGain, armorGain;
    };
    // Wolf (base damage 5): damage nearest(M x (base + L)), +10 health and +1 armour a level;
    // the boss (base damage 8): nearest(M x (1.5 L + base)), +100 health a level, and a level
    // of 2 becomes 5.
    const Case cases[] = {
        {"Wolf", 1, 1, 6, 10, 1},      {"Wolf", 4, 4, 9, 40, 4},
        {"DarkWolfBoss", 1, 1, 10, 100, 1},  // nearest(9.5): halves to even
        {"DarkWolfBoss", 2, 5, 16, 500, 5},  // nearest(15.5)
        {"DarkWolfBoss", 4, 4, 14, 400, 4},
        {"Wolf", 0, 1, 6, 10, 1},      // a level below 1 fights as level 1
    };
    for (const Case& c : cases) {
        UnitWorld u;
        u.gc->multiplyPlayerHealthBy = 1.0f;
        GameObject* g = u.Enemy(c.templateName, c.spawnLevel);
        Wolf* w = WolfOf(g);
        const bool boss = std::string(c.templateName) == "DarkWolfBoss";
        w->baseDamage = boss ? 8 : 5;
        const int32_t baseHealth = UnitWorld::EnemyHealthOf(g).startingHealth;
        const int32_t baseArmor = w->baseArmor;
        u.Frames(1);
        EXPECT_EQ(w->level, c.level) << c.templateName << " " << c.spawnLevel;
        EXPECT_EQ(w->damage, c.damage) << c.templateName << " " << c.spawnLevel;
        EXPECT_EQ(UnitWorld::EnemyHealthOf(g).startingHealth, baseHealth + c.healthGain);
        EXPECT_EQ(UnitWorld::EnemyHealthOf(g).currentHealth, baseHealth + c.healthGain);
        EXPECT_EQ(w->armor, baseArmor + c.armorGain);
        EXPECT_EQ(w->levelText->text, std::to_string(c.level));
        auto* bar = UnitWorld::EnemyHealthOf(g).healthSlider.get();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->maxValue, static_cast<float>(baseHealth + c.healthGain));
        EXPECT_EQ(UnitWorld::EnemyHealthOf(g).experiencePoints,
                  boss ? EnemyTurn::StandardExperience(c.level, 60, 1.4f)
                       : EnemyTurn::StandardExperience(c.level, 10, 1.3f));
    }
}

TEST(EnemyLevelScaling, AnAbsurdLevelSaturatesInsteadOfWrapping) {
    UnitWorld u;
    u.gc->multiplyPlayerHealthBy = 1.0f;
    GameObject* g = u.Enemy("Wolf", 2000000000);
    WolfOf(g)->baseDamage = 5;
    const int32_t baseArmor = WolfOf(g)->baseArmor;
    u.Frames(1);
    // +10 health a level is far past the 32-bit range and held at its top; +1 armour a level
    // still fits.
    EXPECT_EQ(UnitWorld::EnemyHealthOf(g).startingHealth, INT32_MAX);
    EXPECT_EQ(WolfOf(g)->armor, baseArmor + 2000000000);
    EXPECT_GT(WolfOf(g)->damage, 0);
}

TEST(EnemyLevelScaling, TheHealthFactorScalesTheDamage) {
    UnitWorld u;
    u.gc->multiplyPlayerHealthBy = 1.5f;
    GameObject* g = u.Enemy("Wolf", 3);  // base 5 + 3 = 8, x 1.5
    WolfOf(g)->baseDamage = 5;
    u.Frames(1);
    EXPECT_EQ(WolfOf(g)->damage, 12);
}

TEST(EnemyFirstFrame, TimersStartAtRandomPointsAndTheDistanceIsNeverZero) {
    UnitWorld u;
    GameObject* a = u.Enemy("Wolf", 1, {0, 0, 3});
    GameObject* b = u.Enemy("Wolf", 1, {3, 0, 4});
    WolfOf(b)->attackingDistance = 0;
    BattleLock::Freeze();  // hold the timers where the first frame put them
    u.Frames(1);
    for (GameObject* g : {a, b}) {
        Wolf* w = WolfOf(g);
        EXPECT_GE(w->swingTimer, 0.0f);
        EXPECT_LE(w->swingTimer, w->swingTime);
        EXPECT_GE(w->spellTimer, 0.0f);
        EXPECT_LE(w->spellTimer, w->spellCooldown);
        EXPECT_EQ(w->spell3Timer, 0.0f);
        EXPECT_EQ(w->startPosition, g->transform.position());
    }
    EXPECT_NE(WolfOf(a)->swingTimer, WolfOf(b)->swingTimer);
    EXPECT_EQ(WolfOf(b)->attackingDistance, 1.0f);
}

TEST(EnemyAutoAttack, ASteppingWolfHoldsTheLockTwelveTenthsAndStepsInFrontOfItsHero) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 500, 0, 0, 1, {0, 0, -3});
    GameObject* g = u.Enemy("Wolf", 1, {0, 0, 3});
    WolfOf(g)->attackingDistance = 0;  // becomes 1
    u.Frames(1);
    Wolf* w = ReadyWolf(g);
    u.Frames(1);
    ASSERT_TRUE(GameController::frozen);
    EXPECT_EQ(g->GetComponent<Animator>()->TriggerCount("Attack"), 1);
    // The step: 1 unit in front of the hero (world forward is +z).
    u.Seconds(0.6f);
    EXPECT_EQ(w->targetPos, (Vector3{0, 0, -2}));
    EXPECT_EQ(g->transform.position(), (Vector3{0, 0, -2}));
    const int held = FramesHeld(u) + 37;
    EXPECT_NEAR(held, 72, 2);  // 1.2 s
    // The hit: damage 6 on armour 0.
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 494);
    EXPECT_EQ(w->targetPos, w->startPosition);
    auto* audio = g->GetComponent<AudioHandler>();
    ASSERT_NE(audio->effectsAudio.get(), nullptr);
    EXPECT_EQ(audio->effectsAudio->played().back(), audio->attackSound3);
}

TEST(EnemyAutoAttack, AStationaryWolfNeitherStepsNorTriggersAndHoldsTheLockElevenTenths) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 500, 0, 0, 1, {0, 0, -3});
    GameObject* g = u.Enemy("Wolf", 1, {0, 0, 3});
    WolfOf(g)->stationaryEnemy = true;
    u.Frames(1);
    ReadyWolf(g);
    u.Frames(1);
    ASSERT_TRUE(GameController::frozen);
    const int held = FramesHeld(u) + 1;
    EXPECT_NEAR(held, 66, 2);  // 1.1 s
    EXPECT_EQ(g->GetComponent<Animator>()->TriggerCount("Attack"), 0);
    EXPECT_EQ(g->transform.position(), (Vector3{0, 0, 3}));
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 494);
}

TEST(EnemyAutoAttack, WithNoHeroStandingNoAttackStartsAndTheLockIsNotTaken) {
    UnitWorld u;
    GameObject* hero = u.Hero(0);
    GameObject* g = u.Enemy("Wolf");
    u.Frames(1);
    UnitWorld::Fall(hero);
    Wolf* w = ReadyWolf(g);
    w->target = {};
    u.Frames(1);
    EXPECT_FALSE(GameController::frozen);
    // A routine started by hand finds no target at its first step and ends untouched.
    w->StartRoutine(w->AutoAttack());
    EXPECT_FALSE(GameController::frozen);
}

namespace {
// A wolf and a hero of 500 health, the wolf ten frames into an auto-attack (the lock taken).
struct WolfMidAttack {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 500);
    GameObject* wolf = u.Enemy("Wolf");
    WolfMidAttack() {
        u.Frames(1);
        ReadyWolf(wolf);
        u.Frames(10);
    }
};
}  // namespace

TEST(EnemyAutoAttack, AWolfRemovedInMidAttackDoesNotLeaveTheBattleFrozen) {
    WolfMidAttack f;
    UnitWorld& u = f.u;
    ASSERT_TRUE(GameController::frozen);
    u.w.Destroy(f.wolf);
    u.Frames(1);
    EXPECT_FALSE(GameController::frozen);
}

TEST(EnemyAutoAttack, AHeroGoneBeforeTheHitIsSkippedAndTheLockStillReleases) {
    WolfMidAttack f;
    UnitWorld& u = f.u;
    u.w.Destroy(f.hero);
    EXPECT_NE(FramesHeld(u), -1);
    EXPECT_FALSE(GameController::frozen);
}

TEST(EnemyTimers, AStunnedWolfsSwingTimerStandsStill) {
    UnitWorld u;
    Wolf* w = ReadyWolf(WolfFacingAHero(u)->gameObject());
    w->swingTimer = 1.0f;
    w->spellTimer = 2.0f;
    w->stunned = true;
    u.Seconds(3.0f);
    EXPECT_EQ(w->swingTimer, 1.0f);
    EXPECT_EQ(w->timerSlider->value, 1.0f);  // the bar is redrawn, standing still
    w->stunned = false;
    u.Seconds(1.0f);
    EXPECT_NEAR(w->swingTimer, 1.5f, 1e-3f);  // battle time: half the frame time
}

TEST(EnemyTimers, AFullAbilityTimerFiresUnderAStunOnceTheLockIsFree) {
    UnitWorld u;
    Wolf* w = WolfFacingAHero(u);
    GameObject* g = w->gameObject();
    w->swingTimer = 0;
    w->spellTimer = w->spellCooldown;  // the Howl is due
    w->stunned = true;
    BattleLock::Freeze();
    u.Frames(30);
    EXPECT_EQ(g->GetComponent<Animator>()->TriggerCount("Howl"), 0);
    BattleLock::Unfreeze();
    u.Frames(1);
    EXPECT_TRUE(GameController::frozen);  // the Howl took the lock
    EXPECT_EQ(w->spellTimer, 0.0f);
    EXPECT_EQ(w->swingTimer, 0.0f);  // still stunned: the swing stands
    EXPECT_EQ(u.banner->spellText->text, "Howl");
}

TEST(EnemyTimers, TwoWolvesDueInOneFrameAttackOneAfterTheOther) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 500);
    GameObject* first = u.Enemy("Wolf", 1, {-2, 0, 3});
    GameObject* second = u.Enemy("Wolf", 1, {2, 0, 3});
    u.Frames(1);
    ReadyWolf(first);
    Wolf* late = ReadyWolf(second);
    u.Frames(1);
    EXPECT_EQ(first->GetComponent<Animator>()->TriggerCount("Attack"), 1);
    EXPECT_EQ(second->GetComponent<Animator>()->TriggerCount("Attack"), 0);
    EXPECT_GE(late->swingTimer, late->swingTime);  // keeps its full timer
    FramesHeld(u);
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 494);
    u.Frames(1);
    EXPECT_EQ(second->GetComponent<Animator>()->TriggerCount("Attack"), 1);
    FramesHeld(u);
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 488);
}

TEST(EnemyTurnTarget, TheTargetsHealthIsWhatALookUpFindsAfterEveryChange) {
    UnitWorld u;
    GameObject* first = u.Hero(0, 500);
    GameObject* second = u.Hero(1, 500);
    Wolf* w = enemy_test::Quiet<Wolf>(u, "Wolf");
    auto fresh = [&]() -> PlayerCharHealth* {
        GameObject* t = w->target.get();
        return t ? t->GetComponent<PlayerCharHealth>() : nullptr;
    };
    u.Frames(1);
    ASSERT_NE(w->target.get(), nullptr);
    ASSERT_NE(fresh(), nullptr);
    EXPECT_EQ(w->playerHealth.get(), fresh());
    // Another target.
    w->target = w->target.get() == first ? second : first;
    u.Frames(1);
    EXPECT_EQ(w->playerHealth.get(), fresh());
    // The target's health component destroyed: none is found on it.
    GameObject* t = w->target.get();
    u.w.Destroy(t->GetComponent<PlayerCharHealth>());
    u.Frames(2);
    EXPECT_EQ(fresh(), nullptr);
    EXPECT_EQ(w->playerHealth.get(), nullptr);
    // Back to the first target, which keeps its own.
    w->target = t == first ? second : first;
    u.Frames(1);
    EXPECT_EQ(w->playerHealth.get(), fresh());
    EXPECT_NE(fresh(), nullptr);
}

// The scorpion: its auto attack's waits and the Poison Sting.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BuffManager.hpp"
#include "enemies/Scorpion.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/enemies/EnemyFixture.hpp"

using namespace enemy_test;

namespace {
// Keeps the sting's timer idle as well as the swing, so that only the routine a test starts takes
// the lock.
Scorpion* QuietScorpion(UnitWorld& u, int32_t lvl = 1) {
    using S = Scorpion;
    return test_support::Quiet(Quiet<S>(u, "Scorpion", lvl), {{&S::spellTimer, &S::spellCooldown}});
}
}  // namespace

TEST(ScorpionAutoAttack, SteppingAndStationaryAttacksHoldTheLockForTheirWaits) {
    struct Case {
        bool stationary;
        float held;
        int attackTriggers;
    };
    // Without the step the attack is 0.1 s shorter, and the stationary scorpion does not set the
    // Attack trigger, though its hit is the same.
    for (const Case c : {Case{false, 1.2f, 1}, Case{true, 1.1f, 0}}) {
        SCOPED_TRACE(c.stationary);
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
        Scorpion* s = QuietScorpion(u);
        s->stationaryEnemy = c.stationary;
        s->damage = 10;
        EXPECT_NEAR(LockSeconds(u, [&] { s->StartRoutine(s->AutoAttack()); }), c.held, 0.03f);
        EXPECT_EQ(HealthOf(hero), 990);
        EXPECT_EQ(s->GetComponent<Animator>()->TriggerCount("Attack"), c.attackTriggers);
    }
}

// The division is between whole numbers and drops the fraction; the result is then raised to at
// least 1, so the weakest scorpion still hurts.
TEST(ScorpionSting, HalfTheDamageAsAHitOnTheHeroChosenAfterTheWindUp) {
    struct Case {
        int32_t damage;
        int32_t hit;
    };
    // 10 / 2 = 5; 9 / 2 = 4; 1 / 2 = 0, raised to 1.
    for (const Case c : {Case{10, 5}, Case{9, 4}, Case{1, 1}}) {
        SCOPED_TRACE(c.damage);
        UnitWorld u;
        GameObject* front = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
        Scorpion* s = QuietScorpion(u);
        s->damage = c.damage;
        s->target = front;
        const float held = LockSeconds(u, [&] { s->StartRoutine(s->PoisonSting()); });
        EXPECT_NEAR(held, 2.2f, 0.03f);
        // This is read right when the lock is released, so it shows the hit alone, without the
        // poison it leaves behind.
        EXPECT_EQ(HealthOf(front), 1000 - c.hit);
        EXPECT_EQ(CountNamed(u.w, "PoisonHit(Clone)"), 1);
        EXPECT_EQ(u.banner->spellText->text, "Poison Sting");
        EXPECT_EQ(s->targetPos, s->startPosition);
    }
}

TEST(ScorpionSting, TheStingStepsToTheHeroStandingInFrontWhenItLands) {
    UnitWorld u;
    GameObject* back = u.Hero(1, 1000, 0, 0, 1, {2, 0, -3});
    Scorpion* s = QuietScorpion(u);
    s->target = back;
    s->StartRoutine(s->PoisonSting());
    // During the wind-up a hero takes the front slot: the sting goes to it.
    GameObject* front = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
    // The wind-up lasts 1 s. At 1.2 s the scorpion has chosen again and is on its way, but has not
    // yet turned home.
    u.Seconds(1.2f);
    EXPECT_EQ(s->target.get(), front);
    // It stops short of the hero by its attacking distance, measured along z.
    EXPECT_EQ(s->targetPos, (Vector3{0, 0, -3.0f + s->attackingDistance}));
    FramesUntilFree(u);
    EXPECT_LT(HealthOf(front), 1000);
    EXPECT_EQ(HealthOf(back), 1000);
}

TEST(ScorpionSting, WithNobodyToStingTheLockIsFreedAfterTheWindUp) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000);
    Scorpion* s = QuietScorpion(u);
    UnitWorld::Fall(hero);
    // Only the wind-up is held. The target is looked for when it ends, and with nobody standing
    // the camera and the lock are given back at once.
    EXPECT_NEAR(LockSeconds(u, [&] { s->StartRoutine(s->PoisonSting()); }), 1.0f, 0.03f);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
}

TEST(ScorpionSting, FiresOnItsCooldownAndNeverWithoutTheHitTemplate) {
    for (bool withHit : {true, false}) {
        SCOPED_TRACE(withHit);
        UnitWorld u;
        u.Hero(0, 100000);
        Scorpion* s = QuietScorpion(u);
        // An empty template in place of the hit effect is enough to keep the sting from starting.
        if (!withHit) s->physicalHit = Prefab();
        s->spellCooldown = 2;  // 4 s of free time
        u.Seconds(3.9f);
        EXPECT_FALSE(GameController::frozen);
        u.Seconds(0.2f);
        EXPECT_EQ(GameController::frozen, withHit);
        // Both cases give 0 for different reasons: the cast has just reset the timer, or without a
        // template it has not run at all.
        EXPECT_EQ(s->spellTimer, withHit ? 0.0f : 0.0f);
    }
}

// Twice the damage is split over four seconds in whole numbers and then halved. Damage 10 gives
// 0.5 x 5 = 2.5, which becomes 2 because a tie goes to the even number.
TEST(ScorpionSting, LeavesAPoisonOfTwiceTheDamageOverFourBattleSeconds) {
    struct Case {
        int32_t damage;
        int32_t tick;
    };
    // nearest(0.5 x (20 / 4)) = 2; 18 / 4 = 4 -> 2; 2 / 4 = 0 -> raised to 1.
    for (const Case c : {Case{10, 2}, Case{9, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.damage);
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000);
        Scorpion* s = QuietScorpion(u);
        s->damage = c.damage;
        s->target = hero;
        s->StartRoutine(s->PoisonSting());
        FramesUntilFree(u);
        BuffManager* buffs = BuffManager::Of(*hero);
        ASSERT_TRUE(buffs->HasBuff("DoT"));
        // Names, magnitudes and durations lie in parallel lists, so the position of the name
        // serves as the index into the other two.
        const size_t entry = static_cast<size_t>(
            std::find(buffs->currentBuffs.begin(), buffs->currentBuffs.end(), "DoT") - buffs->currentBuffs.begin());
        EXPECT_EQ(buffs->magnitude[entry], c.tick);
        EXPECT_EQ(buffs->buffDurations[entry], 4.0f);
        const int before = HealthOf(hero);
        // Nine seconds are 4.5 battle seconds, enough for the poison of 4 to run out.
        u.Seconds(9);
        EXPECT_LT(HealthOf(hero), before);
        EXPECT_FALSE(buffs->HasBuff("DoT"));
    }
}

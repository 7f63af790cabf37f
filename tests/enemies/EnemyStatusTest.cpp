// Every enemy class of this group keeps one set of combat fields, the base's: a status stun
// stops its timers, a push on its swing timer (an icicle's) sets the timer it attacks by, and
// an Enrage raises the damage its attack deals.
#include <gtest/gtest.h>

#include "battle/BuffManager.hpp"
#include "enemies/EnemyTurn.hpp"
#include "tests/enemies/EnemyFixture.hpp"

using namespace enemy_test;

namespace {
const char* const kClasses[] = {"RockGolem", "Scorpion", "Slime", "EnemyKnight", "EnemyArcher", "Creeper"};

EnemyTurn* Ready(UnitWorld& u, const char* name, Vector3 at) {
    EnemyTurn* e = Quiet<EnemyTurn>(u, name, 1, at);
    e->swingTime = 4;
    e->swingTimer = 0;
    return e;
}
}  // namespace

TEST(EnemyStatus, AStatusStunHoldsTheSwingTimerOfEveryClass) {
    for (const char* name : kClasses) {
        SCOPED_TRACE(name);
        UnitWorld u;
        u.Hero(0, 100000, 0, 0, 1, {0, 0, 0});
        EnemyTurn* e = Ready(u, name, {0, 0, 1});
        u.Frames(10);
        ASSERT_GT(e->swingTimer, 0.0f);
        BuffManager* buffs = BuffManager::Of(*e->gameObject());
        ASSERT_NE(buffs, nullptr);
        e->StartRoutine(buffs->Stun(2, e->gameObject()));
        EXPECT_TRUE(e->stunned);
        const float held = e->swingTimer;
        u.Seconds(2);
        EXPECT_EQ(e->swingTimer, held);
        u.Seconds(2.2f);  // 2 battle seconds: the stun is over
        EXPECT_FALSE(e->stunned);
        EXPECT_GT(e->swingTimer, held);
    }
}

TEST(EnemyStatus, APushOnTheSwingTimerDelaysTheAttackAndEnrageRaisesItsHit) {
    for (const char* name : kClasses) {
        SCOPED_TRACE(name);
        UnitWorld u;
        GameObject* hero = u.Hero(0, 100000, 0, 0, 1, {0, 0, 0});
        EnemyTurn* e = Ready(u, name, {0, 0, 1});
        e->damage = 20;
        BuffManager* buffs = BuffManager::Of(*e->gameObject());
        e->StartRoutine(buffs->Enrage(100, e->gameObject()));
        EXPECT_EQ(e->damage, 24);
        // Pushed back just before it fills: no attack for another 4 battle seconds.
        e->swingTimer = 3.99f;
        u.Frames(1);
        e->swingTimer = 0;
        u.Seconds(7.5f);
        EXPECT_EQ(HealthOf(hero), 100000);
        u.Seconds(3.0f);
        // One attack of the enraged damage (the same levels, no armour: 24 before any spread).
        EXPECT_EQ(HealthOf(hero), 100000 - 24);
    }
}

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
        ExpectAStunHoldsTheSwing(u, Ready(u, name, {0, 0, 1}));
    }
}

TEST(EnemyStatus, APushOnTheSwingTimerDelaysTheAttackAndEnrageRaisesItsHit) {
    for (const char* name : kClasses) {
        SCOPED_TRACE(name);
        UnitWorld u;
        GameObject* hero = u.Hero(0, 100000, 0, 0, 1, {0, 0, 0});
        // One attack of the enraged damage (the same levels, no armour: 24 before any spread).
        EXPECT_EQ(EnragedHitAfterAPush(u, Ready(u, name, {0, 0, 1}), hero), 24);
    }
}

// The hero action cycle: the first frame, the swing timer and what holds it, the one-action
// lock, the walk and the per-class differences of the frame.
#include <gtest/gtest.h>

#include <string>

#include "core/BattleLock.hpp"
#include "heroes/Archer.hpp"
#include "heroes/Character1.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

const char* const kAllClasses[] = {"Knight", "Priest", "Berserker", "Mage", "Archer", "Monk", "FrostMage", "Paladin"};

// The classes whose full timer does not wait for the battle's lock.
bool StartsUnderTheLock(const std::string& cls) { return cls == "Archer" || cls == "Priest" || cls == "FrostMage"; }

// A hero of the class with an enemy as the battle's target, after its first frame.
BaseCharacterClass* HeroFacingAnEnemy(HeroBattle& b, const char* cls) {
    GameObject* hero = b.Hero(cls);
    b.bm->target = b.Enemy();
    b.Frames(1);
    return HeroBattle::Unit(hero);
}

// Seconds of battle time one frame adds to a running swing timer.
constexpr float kSwingPerFrame = kFrame * 0.5f;

}  // namespace

TEST(HeroTurn, FirstFrameScattersTheTimerAndRecordsTheHomePlace) {
    for (const char* cls : kAllClasses) {
        SCOPED_TRACE(cls);
        HeroBattle b(3);
        GameObject* hero = b.Hero(cls, {2, 0, -4});
        b.Frames(1);
        BaseCharacterClass* unit = HeroBattle::Unit(hero);
        EXPECT_GE(unit->swingTimer, 0.0f);
        EXPECT_LE(unit->swingTimer, 4.0f);
        EXPECT_EQ(unit->startPosition, Vector3(2, 0, -4));
        EXPECT_EQ(unit->targetPos, Vector3(2, 0, -4));
        ASSERT_TRUE(unit->timerSlider);
        EXPECT_EQ(unit->timerSlider->maxValue, 4.0f);
        EXPECT_TRUE(unit->bm);
        EXPECT_TRUE(unit->spellMngr);
        EXPECT_TRUE(unit->stats);
        EXPECT_TRUE(unit->anim);
    }
}

TEST(HeroTurn, FirstAttacksOfAPartyComeAtScatteredTimes) {
    HeroBattle b(5);
    GameObject* a = b.Hero("Knight", {-2, 0, -4});
    GameObject* c = b.Hero("Knight", {2, 0, -4});
    b.Frames(1);
    EXPECT_NE(HeroBattle::Unit(a)->swingTimer, HeroBattle::Unit(c)->swingTimer);
}

TEST(HeroTurn, TimerFillsByFrameTimeTimesBattleSpeedWhileThereIsATarget) {
    for (const char* cls : kAllClasses) {
        SCOPED_TRACE(cls);
        HeroBattle b;
        BaseCharacterClass* unit = HeroFacingAnEnemy(b, cls);
        unit->swingTimer = 1.0f;
        b.Frames(60);
        EXPECT_NEAR(unit->swingTimer, 1.0f + 60 * kSwingPerFrame, 1e-4f);
    }
}

TEST(HeroTurn, NothingHoldsTheTimerButTheBattle) {
    // A target-less hero, a stunned hero and any hero while the battle is frozen keep their bar
    // where it is, even a full one, and start nothing.
    struct Case {
        const char* what;
        bool target, stunned, frozen;
    };
    const Case cases[] = {{"no target", false, false, false}, {"stunned", true, true, false}, {"frozen", true, false, true}};
    for (const Case& c : cases)
        for (const char* cls : kAllClasses) {
            if (c.frozen && StartsUnderTheLock(cls)) continue;  // below
            SCOPED_TRACE(std::string(c.what) + " " + cls);
            HeroBattle b;
            GameObject* hero = b.Hero(cls);
            GameObject* enemy = b.Enemy();
            if (c.target) b.bm->target = enemy;
            b.Frames(1);
            BaseCharacterClass* unit = HeroBattle::Unit(hero);
            unit->swingTimer = 4.5f;  // already full
            unit->stunned = c.stunned;
            c.frozen ? BattleLock::Freeze() : BattleLock::Unfreeze();
            b.Frames(120);
            EXPECT_EQ(unit->swingTimer, 4.5f);
            EXPECT_EQ(HeroBattle::Health(enemy), 1000);
            EXPECT_EQ(GameController::frozen, c.frozen);
        }
}

TEST(HeroTurn, TheArcherThePriestAndTheFrostMageStartAFullTimerWhileTheBattleIsHeld) {
    // The lock holds their timers, but a timer that is already full starts the attack.
    for (const char* cls : kAllClasses) {
        SCOPED_TRACE(cls);
        HeroBattle b;
        BaseCharacterClass* unit = HeroFacingAnEnemy(b, cls);
        BattleLock::Freeze();
        unit->swingTimer = 3.0f;
        b.Frames(10);
        EXPECT_EQ(unit->swingTimer, 3.0f) << "a lock holds a timer that is not full";
        unit->swingTimer = 4.5f;
        b.Frames(1);
        EXPECT_EQ(unit->swingTimer, StartsUnderTheLock(cls) ? 0.0f : 4.5f);
    }
}

TEST(HeroTurn, AStunnedHeroGoesOnFromWhereItsTimerStood) {
    HeroBattle b;
    GameObject* hero = b.Hero("Knight");
    b.bm->target = b.Enemy();
    b.Frames(1);
    auto* unit = HeroBattle::Unit(hero);
    unit->swingTimer = 2.0f;
    unit->stunned = true;
    b.Frames(30);
    EXPECT_EQ(unit->swingTimer, 2.0f);
    unit->stunned = false;
    b.Frames(1);
    EXPECT_NEAR(unit->swingTimer, 2.0f + kSwingPerFrame, 1e-6f);
}

TEST(HeroTurn, AStunRedrawsTheBarOnlyForTheClassesThatDrawItWhileStunned) {
    // The Knight's frame and the Priest's still draw the bar; the Archer's, the Mage's and the
    // Frost Mage's end before it.
    struct Case {
        const char* cls;
        bool redrawn;
    };
    const Case cases[] = {{"Knight", true}, {"Priest", true}, {"Archer", false}, {"Mage", false}, {"FrostMage", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        HeroBattle b;
        GameObject* hero = b.Hero(c.cls);
        b.bm->target = b.Enemy();
        b.Frames(1);
        auto* unit = HeroBattle::Unit(hero);
        unit->swingTimer = 1.25f;
        unit->stunned = true;
        unit->timerSlider->value = 0.0f;
        b.Frames(1);
        EXPECT_EQ(unit->timerSlider->value, c.redrawn ? 1.25f : 0.0f);
    }
}

TEST(HeroTurn, ClearingTheBattleTargetEmptiesEveryHerosTargetInTheSameFrame) {
    HeroBattle b;
    GameObject* knight = b.Hero("Knight", {-2, 0, -4});
    GameObject* mage = b.Hero("Mage", {2, 0, -4});
    b.bm->target = b.Enemy();
    b.Frames(2);
    ASSERT_TRUE(HeroBattle::Unit(knight)->target);
    float knightTimer = HeroBattle::Unit(knight)->swingTimer = 1.0f;
    float mageTimer = HeroBattle::Unit(mage)->swingTimer = 1.0f;
    b.bm->target = {};
    b.Frames(1);
    EXPECT_FALSE(HeroBattle::Unit(knight)->target);
    EXPECT_FALSE(HeroBattle::Unit(mage)->target);
    EXPECT_EQ(HeroBattle::Unit(knight)->swingTimer, knightTimer);
    EXPECT_EQ(HeroBattle::Unit(mage)->swingTimer, mageTimer);
}

TEST(HeroTurn, HeroesWalkTowardTheirWalkTargetAtTwentyUnitsASecond) {
    HeroBattle b;
    GameObject* hero = b.Hero("Knight", {0, 0, -4});
    b.Frames(1);
    HeroBattle::Unit(hero)->targetPos = {0, 0, 6};
    b.Frames(15);  // a quarter second: 5 units
    EXPECT_NEAR(hero->transform.position().z, 1.0f, 1e-4f);
    b.Frames(15);
    EXPECT_EQ(hero->transform.position(), Vector3(0, 0, 6));
}

TEST(HeroTurn, OutOfCombatOnlyTheWalkOfTheKnightsFrameRuns) {
    HeroBattle b;
    GameObject* knight = b.Hero("Knight", {0, 0, -4});
    GameObject* archer = b.Hero("Archer", {2, 0, -4});
    GameObject* enemy = b.Target();
    b.gc->inCombat = false;
    b.Frames(1);
    for (GameObject* hero : {knight, archer}) {
        HeroBattle::Unit(hero)->swingTimer = 4.5f;
        HeroBattle::Unit(hero)->targetPos = hero->transform.position() + Vector3(0, 0, 1);
    }
    b.Frames(60);
    EXPECT_EQ(knight->transform.position(), Vector3(0, 0, -3));
    EXPECT_EQ(archer->transform.position(), Vector3(2, 0, -4));  // the Archer's whole frame waits
    EXPECT_FALSE(HeroBattle::Unit(knight)->target);
    EXPECT_EQ(HeroBattle::Health(enemy), 1000);
}

TEST(HeroTurn, TheFrostMageKeepsItsLastTargetAndSwingsWhileTheFightIsNotLive) {
    HeroBattle b;
    GameObject* frost = b.Hero("FrostMage");
    GameObject* enemy = b.Target();
    b.Frames(2);
    auto* unit = HeroBattle::Unit(frost);
    ASSERT_EQ(unit->target.get(), enemy);
    b.gc->inCombat = false;
    b.bm->target = {};
    unit->swingTimer = 3.9f;
    b.Frames(20);  // 0.0833 s of swing fills the timer and the attack starts
    EXPECT_EQ(unit->target.get(), enemy);
    b.Seconds(1.0f);
    EXPECT_EQ(HeroBattle::Health(enemy), 980);
}

namespace {
// A hero whose swing timer fills in the next frame: it takes the lock and starts from zero.
struct FullTimerCase {
    const char* name;  // the case's test name
    const char* heroClass;
    float timer;  // the timer before the frame
};
class HeroTurnFullTimer : public ::testing::TestWithParam<FullTimerCase> {};
}  // namespace

TEST_P(HeroTurnFullTimer, TakesTheLockAndRestartsFromZero) {
    HeroBattle b;
    GameObject* hero = b.Hero(GetParam().heroClass);
    b.bm->target = b.Enemy();
    b.Frames(1);
    auto* unit = HeroBattle::Unit(hero);
    unit->swingTimer = GetParam().timer;
    b.Frames(1);
    EXPECT_EQ(unit->swingTimer, 0.0f);
    EXPECT_TRUE(GameController::frozen);
}

INSTANTIATE_TEST_SUITE_P(
    HeroTurn, HeroTurnFullTimer,
    ::testing::Values(FullTimerCase{"AFullTimerStartsTheAttackAndRestartsFromZero", "Knight", 4.0f - kSwingPerFrame / 2},
                      FullTimerCase{"TheMageTakesTheLockInTheFrameItsTimerFills", "Mage", 4.0f}),
    [](const ::testing::TestParamInfo<FullTimerCase>& row) { return std::string(row.param.name); });

namespace {
// Two heroes whose full timers meet a free lock in the same frame: the first (in update order)
// has acted in that frame; the second waits with its timer at `waiting` until the first's swing
// has hit the enemy for 20 and let go, then acts in the next frame and hits for 20 more.
void ExpectTheSecondWaitsItsTurn(HeroBattle& b, BaseCharacterClass* first, BaseCharacterClass* second,
                                 GameObject* enemy, float waiting) {
    EXPECT_EQ(first->swingTimer, 0.0f);
    EXPECT_EQ(second->swingTimer, waiting);
    ASSERT_TRUE(b.FramesUntil([] { return !GameController::frozen; }));
    EXPECT_EQ(HeroBattle::Health(enemy), 980);
    EXPECT_EQ(second->swingTimer, waiting);
    b.Frames(1);
    EXPECT_EQ(second->swingTimer, 0.0f);
    ASSERT_TRUE(b.FramesUntil([] { return !GameController::frozen; }));
    EXPECT_EQ(HeroBattle::Health(enemy), 960);
}
}  // namespace

TEST(HeroTurn, OneActionAtATime) {
    // Two heroes whose timers fill in the same frame: the first in update order acts, the
    // second waits with its timer where it was and acts once the first has let go.
    HeroBattle b;
    GameObject* first = b.Hero("Knight", {-2, 0, -4});
    GameObject* second = b.Hero("Knight", {2, 0, -4});
    GameObject* enemy = b.Target();
    b.Frames(1);
    auto* a = HeroBattle::Unit(first);
    auto* c = HeroBattle::Unit(second);
    a->swingTimer = 4.0f - kSwingPerFrame / 2;
    c->swingTimer = 4.0f - kSwingPerFrame / 2;
    b.Frames(1);
    // The first swing: step in, hit at 0.5 s, back at 1 s.
    ExpectTheSecondWaitsItsTurn(b, a, c, enemy, 4.0f - kSwingPerFrame / 2);
}

TEST(HeroTurn, FullTimersThatWaitedForATargetStillActOneAfterTheOther) {
    HeroBattle b;
    GameObject* first = b.Hero("Knight", {-2, 0, -4});
    GameObject* second = b.Hero("Knight", {2, 0, -4});
    GameObject* enemy = b.Enemy();
    b.Frames(1);
    HeroBattle::Unit(first)->swingTimer = 4.5f;
    HeroBattle::Unit(second)->swingTimer = 4.5f;
    b.Frames(10);
    b.bm->target = enemy;
    b.Frames(1);
    ExpectTheSecondWaitsItsTurn(b, HeroBattle::Unit(first), HeroBattle::Unit(second), enemy, 4.5f);
}

TEST(HeroTurn, ThePriestsTimerWaitsWhileAResurrectionIsPending) {
    HeroBattle b;
    GameObject* priest = b.Hero("Priest");
    b.bm->target = b.Enemy();
    b.Frames(1);
    auto* unit = static_cast<Healer*>(HeroBattle::Unit(priest));
    unit->swingTimer = 1.0f;
    unit->waitingToRessurect = true;
    unit->stunned = true;
    b.Frames(10);
    EXPECT_TRUE(unit->waitingToRessurect);
    EXPECT_EQ(unit->swingTimer, 1.0f);
    unit->stunned = false;
    b.Frames(1);
    // A free frame: the flag is taken and the resurrection holds the battle.
    EXPECT_FALSE(unit->waitingToRessurect);
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(unit->swingTimer, 1.0f);
}

TEST(HeroTurn, TheTargetsEnemyHealthIsWhatALookUpFindsAfterEveryChange) {
    HeroBattle b(3);
    GameObject* hero = b.Hero("Knight");
    GameObject* first = b.Enemy();
    GameObject* second = b.Enemy();
    b.bm->target = first;
    b.Frames(1);
    BaseCharacterClass* unit = HeroBattle::Unit(hero);
    auto fresh = [&]() -> EnemyHealth* {
        GameObject* t = unit->target.get();
        return t ? t->GetComponent<EnemyHealth>() : nullptr;
    };
    ASSERT_EQ(unit->target.get(), first);
    ASSERT_NE(fresh(), nullptr);
    EXPECT_EQ(unit->enemyHealth.get(), fresh());
    // Another target.
    b.bm->target = second;
    b.Frames(1);
    ASSERT_EQ(unit->target.get(), second);
    EXPECT_EQ(unit->enemyHealth.get(), fresh());
    // The first target again, then its enemy health destroyed: none is found on it.
    b.bm->target = first;
    b.Frames(1);
    EXPECT_EQ(unit->enemyHealth.get(), fresh());
    b.world->Destroy(first->GetComponent<EnemyHealth>());
    b.Frames(2);
    EXPECT_EQ(fresh(), nullptr);
    EXPECT_EQ(unit->enemyHealth.get(), nullptr);
}

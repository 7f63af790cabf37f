// The rock golem: its two-step strike, the stacking Golem Shield, the four-tick Earthquake,
// and the co-operative decisions sent as remote calls.
#include <gtest/gtest.h>

#include "battle/BuffManager.hpp"
#include "enemies/RockGolem.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/NetworkView.hpp"
#include "tests/enemies/EnemyFixture.hpp"

using namespace enemy_test;

namespace {
// Spawns a golem whose swing, shield and quake stay idle until a test sets a timer or starts a
// routine itself. The inner Quiet comes from the enemy fixture, the outer one adds the two ability
// timers.
RockGolem* QuietGolem(UnitWorld& u, int32_t lvl = 1) {
    using G = RockGolem;
    return test_support::Quiet(Quiet<G>(u, "RockGolem", lvl), {{&G::spellTimer, &G::golemShieldCooldown},
                                                               {&G::spell2Timer, &G::earthquakeCooldown}});
}
}  // namespace

// The strike moves twice: first to 1.7 in front of the hero, then to 0.3 for the hit, and home
// again at the end.
TEST(RockGolemStrike, StepsUpLungesAndHitsWithTheLevelGap) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000, 0, 0, 10, {0, 0, -3});
    RockGolem* g = QuietGolem(u, 15);
    g->damage = 40;  // 40 + 5 x 0.05 x 40 = 50
    // A magnitude of 0 means that nothing was rolled, so the golem's own damage is used.
    g->StartRoutine(g->AutoAttack(0));
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(g->targetPos, (Vector3{0, 0, -1.3f}));
    // 0.61 s is 37 frames, just past the moment of the hit; the sum below adds them to the frames
    // still held.
    u.Seconds(0.61f);
    EXPECT_EQ(HealthOf(hero), 950);
    EXPECT_EQ(g->targetPos, (Vector3{0, 0, -2.7f}));
    EXPECT_EQ(g->GetComponent<Animator>()->TriggerCount("Attack"), 1);
    const int rest = FramesUntilFree(u);
    EXPECT_NEAR(37 + rest, 96, 2);  // 1.6 s in all
    EXPECT_EQ(g->targetPos, g->startPosition);
}

// Each level of difference is worth 5 % of the damage, and the difference is held between -10 and
// 10. The strike therefore stays between half and one and a half times the golem's damage.
TEST(RockGolemStrike, TheLevelGapCountsAtMostTenLevelsEitherWay) {
    struct Case {
        int32_t golemLevel, heroLevel;
        int32_t health;  // after one strike of 40
    } cases[] = {
        {20, 10, 940},  // 10 levels above: 40 + 10 x 0.05 x 40 = 60
        {40, 10, 940},  // 30 above counts as 10
        {1, 40, 980},   // 39 below counts as 10: 40 - 20 = 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.golemLevel) + " against " + std::to_string(c.heroLevel));
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000, 0, 0, c.heroLevel, {0, 0, -3});
        RockGolem* g = QuietGolem(u, c.golemLevel);
        g->damage = 40;
        g->StartRoutine(g->AutoAttack(0));
        FramesUntilFree(u);
        EXPECT_EQ(HealthOf(hero), c.health);
    }
}

// Both are level 1, so the level gap adds nothing and the loss of 30 is the rolled magnitude
// itself, not the 40 set as damage.
TEST(RockGolemStrike, ARolledMagnitudeReplacesTheDamage) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000, 0, 0, 1);
    RockGolem* g = QuietGolem(u, 1);
    g->damage = 40;
    g->StartRoutine(g->AutoAttack(30));
    FramesUntilFree(u);
    EXPECT_EQ(HealthOf(hero), 970);
}

TEST(RockGolemStrike, AStationaryGolemLungesFromHomeAndIsSentBackLater) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
    RockGolem* g = QuietGolem(u, 1);
    g->stationaryEnemy = true;
    // The routine is started inside the measurement, so the frame in which it takes the lock is
    // counted too. The result is 0.2 s less than for a golem that steps up first.
    const float held = LockSeconds(u, [&] { g->StartRoutine(g->AutoAttack(0)); });
    EXPECT_NEAR(held, 1.4f, 0.03f);
    EXPECT_LT(HealthOf(hero), 1000);
    EXPECT_EQ(g->targetPos, g->startPosition);
}

// The lock time, the stack count, the armour bonus and the spawned effect are checked together,
// because one call of Defend has to produce all four.
TEST(RockGolemShield, EachShieldTakesTheLockForTwoPointSevenAndAddsAStack) {
    UnitWorld u;
    u.Hero(0, 1000);
    RockGolem* g = QuietGolem(u);
    BuffManager* buffs = BuffManager::Of(*g->gameObject());
    ASSERT_NE(buffs, nullptr);
    const float held = LockSeconds(u, [&] { g->StartRoutine(g->Defend()); });
    EXPECT_NEAR(held, 2.7f, 0.03f);
    EXPECT_EQ(u.banner->spellText->text, "Golem Shield");
    EXPECT_EQ(g->defendStacks, 1.0f);
    EXPECT_EQ(buffs->bonusArmor, 18);
    EXPECT_EQ(g->GetComponent<Animator>()->TriggerCount("Spell1"), 1);
    EXPECT_EQ(CountNamed(u.w, "GolemShield(Clone)"), 1);
}

TEST(RockGolemShield, TheTimerFiresOnItsCooldownAndStopsForGoodAfterThreeShields) {
    UnitWorld u;
    u.Hero(0, 100000);
    RockGolem* g = QuietGolem(u);
    g->golemShieldCooldown = 2;  // 4 s of free time
    int casts = 0;
    // 3600 frames are 60 s. A cycle takes 4 s of waiting and 2.7 s under the lock, so without the
    // limit about eight shields would fit; three are over after some 20 s.
    for (int i = 0; i < 60 * 60; ++i) {
        // Stacks are compared frame by frame, so each rise counts as one cast.
        const float before = g->defendStacks;
        u.Frames(1);
        if (g->defendStacks > before) ++casts;
    }
    EXPECT_EQ(casts, 3);
    EXPECT_EQ(g->defendStacks, 3.0f);
    // +18 a shield, each lasting beyond any battle.
    EXPECT_EQ(g->armor, 1 + 54);
    // Each shield has an entry of its own in the buff list; a later one does not replace or
    // refresh an earlier one.
    EXPECT_EQ(BuffManager::Of(*g->gameObject())->currentBuffs.size(), 3u);
    // The timer no longer runs, also at low health.
    g->lowHealth = true;
    // Five seconds are 2.5 battle seconds, more than the low-health cooldown of 1.5. The cooldown
    // still changes, yet the timer stands still, so the stack limit is what holds it.
    const float timer = g->spellTimer;
    u.Seconds(5);
    EXPECT_EQ(g->golemShieldCooldown, 1.5f);
    EXPECT_EQ(g->spellTimer, timer);
    EXPECT_EQ(g->defendStacks, 3.0f);
}

// A timer of 3 is far from the old cooldown of 8 but beyond the new one of 1.5. The cooldown is
// cut before the timer is compared with it, so the cast starts in the same frame.
TEST(RockGolemShield, AtLowHealthAPendingTimerAboveTheNewCooldownFiresAtOnce) {
    UnitWorld u;
    u.Hero(0, 100000);
    RockGolem* g = QuietGolem(u);
    g->golemShieldCooldown = 8;
    g->spellTimer = 3;
    g->lowHealth = true;
    u.Frames(1);
    EXPECT_EQ(g->golemShieldCooldown, 1.5f);
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(u.banner->spellText->text, "Golem Shield");
    EXPECT_EQ(g->spellTimer, 0.0f);
}

// Ten seconds would fill both cooldowns of 1 five times over. The timers stay at 0, so the missing
// template stops the counting itself and not just the cast, for the quake as well.
TEST(RockGolemShield, WithoutTheShieldTemplateTheGolemNeitherShieldsNorQuakes) {
    UnitWorld u;
    u.Hero(0, 100000);
    RockGolem* g = QuietGolem(u);
    g->defendSpell = Prefab();
    g->golemShieldCooldown = g->earthquakeCooldown = 1;
    u.Seconds(10);
    EXPECT_EQ(g->spellTimer, 0.0f);
    EXPECT_EQ(g->spell2Timer, 0.0f);
    EXPECT_FALSE(GameController::frozen);
}

// A tick is a fifth of the damage, rounded to the nearest whole number and raised to at least 1.
// It reaches heroes other than the target too, which is why the second hero is checked.
TEST(RockGolemEarthquake, FourTicksOfAFifthOfTheDamageOnEveryHero) {
    struct Case {
        int32_t damage;
        int32_t tick;
    };
    // 2.4 -> 2, 2.6 -> 3, 0.4 -> 0 which still costs 1.
    for (const Case c : {Case{12, 2}, Case{13, 3}, Case{2, 1}}) {
        SCOPED_TRACE(c.damage);
        UnitWorld u;
        GameObject* a = u.Hero(0, 1000);
        GameObject* b = u.Hero(3, 1000);
        RockGolem* g = QuietGolem(u);
        g->damage = c.damage;
        // The target is set by hand because the quake gives up when it has none.
        g->target = a;
        // An empty list of rolls makes each tick use the golem's own value.
        g->StartRoutine(g->EarthQuake({}));
        EXPECT_EQ(u.banner->spellText->text, "Earthquake");
        EXPECT_EQ(u.cam->cameraMode, CameraModes::Focus);
        // 0.5 + 0.85 + 0.5 + 1: the first tick.
        u.Seconds(2.84f);
        // 2.84 s is just short of the first tick at 2.85 s, and the next 0.02 s cross it.
        EXPECT_EQ(HealthOf(a), 1000);
        u.Seconds(0.02f);
        EXPECT_EQ(HealthOf(a), 1000 - c.tick);
        EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
        // The ticks follow one second apart, at 2.85, 3.85, 4.85 and 5.85 s. This wait ends at
        // 5.86 s, after the fourth.
        u.Seconds(3.0f);
        EXPECT_EQ(HealthOf(a), 1000 - 4 * c.tick);
        EXPECT_EQ(HealthOf(b), 1000 - 4 * c.tick);
        // The lock outlasts the last tick by a second, so it is still held here.
        EXPECT_TRUE(GameController::frozen);
        u.Seconds(1.0f);
        EXPECT_FALSE(GameController::frozen);  // 6.85 s in all
        EXPECT_EQ(g->GetComponent<Animator>()->TriggerCount("Slam"), 1);
    }
}

TEST(RockGolemEarthquake, WithoutATargetTheQuakeReleasesAtOnceAndLeavesTheCamera) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000);
    RockGolem* g = QuietGolem(u);
    // Clearing the target is not enough while a hero stands who could be chosen again, so the hero
    // is felled as well.
    g->target = {};
    UnitWorld::Fall(hero);
    const float held = LockSeconds(u, [&] { g->StartRoutine(g->EarthQuake({})); });
    // Only the first wait of 0.5 s passes; the target is checked after it and before the slam is
    // triggered.
    EXPECT_NEAR(held, 0.5f, 0.03f);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Focus);
    EXPECT_EQ(g->GetComponent<Animator>()->TriggerCount("Slam"), 0);
}

// The rolls form one flat list of ten heroes per tick, read at tick x 10 + hero. Tick 3 and hero 9
// give index 39, the value 139.
TEST(RockGolemEarthquake, TheRolledTicksAreReadPerTickAndHeroNeverPastTheArray) {
    UnitWorld u;
    RockGolem* g = QuietGolem(u);
    g->damage = 20;  // own tick 4
    std::vector<int32_t> rolls(RockGolem::kQuakeRolls);
    // Every value is 100 plus its index, so a result shows which entry was read.
    for (size_t i = 0; i < rolls.size(); ++i) rolls[i] = static_cast<int32_t>(100 + i);
    EXPECT_EQ(g->QuakeTick(rolls, 0, 0), 100);
    EXPECT_EQ(g->QuakeTick(rolls, 3, 9), 139);
    EXPECT_EQ(g->QuakeTick(rolls, 1, 2), 112);
    // No entry for it: the golem's own tick.
    EXPECT_EQ(g->QuakeTick(rolls, 1, 10), 4);
    // Lists that are empty or too short are allowed: an index past the end falls back to the
    // golem's own tick. With {7, 8}, tick 0 of hero 1 is index 1 and gives 8, while tick 1 of hero
    // 0 is index 10 and gives 4.
    EXPECT_EQ(g->QuakeTick({}, 2, 0), 4);
    EXPECT_EQ(g->QuakeTick({7, 8}, 0, 1), 8);
    EXPECT_EQ(g->QuakeTick({7, 8}, 1, 0), 4);
}

TEST(RockGolemTimers, SwingShieldAndQuakeNeverStartInTheSameFrame) {
    UnitWorld u;
    u.Hero(0, 100000);
    RockGolem* g = QuietGolem(u);
    g->swingTime = 1;
    g->golemShieldCooldown = g->earthquakeCooldown = 1;
    // One frame adds about 0.008, so all three timers pass 1 together. The swing takes the lock
    // first, and the abilities keep their full timers for a later free frame.
    g->swingTimer = g->spellTimer = g->spell2Timer = 0.999f;
    u.Frames(1);
    EXPECT_TRUE(GameController::frozen);
    // The swing won; the two ability timers wait full.
    EXPECT_EQ(g->swingTimer, 0.0f);
    EXPECT_GE(g->spellTimer, 1.0f);
    EXPECT_GE(g->spell2Timer, 1.0f);
    EXPECT_EQ(g->defendStacks, 0.0f);
}

// With no room to send a call through, the decision still has to be played, so the strike runs
// locally and takes the lock.
TEST(RockGolemCoop, OutsideARoomTheDecidingPeerPlaysItsRolledStrikeItself) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 100000);
    RockGolem* g = QuietGolem(u);
    u.bm->coopBattle = true;
    u.gc->useRandomizedDamage = true;
    g->damage = 100;
    g->swingTime = 1;
    g->swingTimer = 0.999f;
    u.Frames(1);
    EXPECT_EQ(g->swingTimer, 0.0f);
    // A positive count proves that the strike had taken the lock; it also runs the strike to its
    // end before the health is read.
    ASSERT_TRUE(FramesUntilFree(u) > 0);
    // A magnitude in [80, 120], then the hero's own spread of [0.9, 1.1].
    const int lost = 100000 - HealthOf(hero);
    EXPECT_GE(lost, 72);
    EXPECT_LE(lost, 132);
}

namespace {
// Two peers of a co-operative battle with the golem made by the first (its owner) and one
// hero on each side's field.
class RockGolemCoopPeers : public ::testing::Test, protected units_test::UnitPeers {
protected:
    RockGolem* mine = nullptr;
    RockGolem* copy = nullptr;
    GameObject* heroA = nullptr;
    GameObject* heroB = nullptr;

    RockGolemCoopPeers() : TwoPeers(Peer, 1, 2) {}
    static std::unique_ptr<UnitWorld> Peer(InProcessRoomHub& room, uint64_t seed) {
        auto p = units_test::OnlinePeer(room, seed);
        // Each peer has a world and a battle of its own, so the co-operative flag is set in both.
        p->bm->coopBattle = true;
        return p;
    }
    // Zeroes the three timers and puts their limits out of reach. Tests call it again after
    // letting one timer fill, so that a single decision is made and its effect can be counted.
    static void Hold(RockGolem* g) {
        g->swingTime = 1000;
        g->swingTimer = g->spellTimer = g->spell2Timer = 0;
        g->golemShieldCooldown = g->earthquakeCooldown = 1000;
    }

    void SetUp() override {
        ASSERT_TRUE(Join());
        {
            // Both peers live in one process, so the scope selects whose world the spawning below
            // works in.
            World::Scope scope(a.w);
            heroA = a.Hero(0, 100000);
            GameObject* g = Room(a).NetworkInstantiate("RockGolem", {0, 0, 3}, Quaternion::identity());
            ASSERT_NE(g, nullptr);
            mine = g->GetComponent<RockGolem>();
        }
        {
            World::Scope scope(b.w);
            heroB = b.Hero(0, 100000);
        }
        // This step delivers the spawn to the second peer; its copy can only be looked up
        // afterwards.
        Step();
        GameObject* onB = Copy(b, mine->gameObject());
        ASSERT_NE(onB, nullptr);
        copy = onB->GetComponent<RockGolem>();
        // Both golems get a step to run before Hold overwrites their timers and cooldowns.
        Step();
        Hold(mine);
        Hold(copy);
    }
};
}  // namespace

TEST_F(RockGolemCoopPeers, TheOwnersFilledTimerPlaysOnBothPeersAndTheCopysStartsNothing) {
    mine->damage = copy->damage = 50;
    // The copy's full timer decides nothing.
    copy->swingTime = 1;
    copy->swingTimer = 0.999f;
    // The copy's timer would fill in the first of these steps. A strike needs longer than three
    // steps to land, but Hold stops only the timers, so one already begun would still show in the
    // sums below.
    Step(3);
    EXPECT_EQ(HealthOf(heroA), 100000);
    EXPECT_EQ(HealthOf(heroB), 100000);
    Hold(copy);
    // The owner's strike reaches both peers (randomized damage is off: magnitude 0, own damage).
    mine->swingTime = 1;
    mine->swingTimer = 0.999f;
    Step(1);
    Hold(mine);
    // 150 steps leave room for the 96 frames of a full strike.
    Step(150);
    EXPECT_EQ(HealthOf(heroA), 100000 - 50);
    EXPECT_EQ(HealthOf(heroB), 100000 - 50);
}

TEST_F(RockGolemCoopPeers, TheShieldAndTheQuakeAreSentByTheOwnerAndReplayedEverywhere) {
    mine->damage = copy->damage = 20;  // ticks of 4
    mine->golemShieldCooldown = 1;
    mine->spellTimer = 0.999f;
    Step(1);
    // The cooldown goes back up at once, so no second shield can start while the first is played
    // out.
    mine->golemShieldCooldown = 1000;
    Step(240);
    EXPECT_EQ(mine->defendStacks, 1.0f);
    EXPECT_EQ(copy->defendStacks, 1.0f);
    mine->earthquakeCooldown = 1;
    mine->spell2Timer = 0.999f;
    Step(1);
    mine->earthquakeCooldown = 1000;
    Step(600);
    // Four ticks of 4 make 16 on each side: every peer deals the quake once, to the hero in its
    // own world.
    EXPECT_EQ(HealthOf(heroA), 100000 - 16);
    EXPECT_EQ(HealthOf(heroB), 100000 - 16);
}

// A received call is checked for the number of its rolls and for the range of each value. The five
// rolls of 4 are fine in value and fail by their count alone; the other calls fail by value.
TEST_F(RockGolemCoopPeers, AQuakeOrStrikeTheGolemCannotDealIsRefusedByTheOtherPeer) {
    mine->damage = copy->damage = 20;  // quake rolls of 4 (3 to 5), strikes of 16 to 24
    struct Case {
        const char* what;
        const char* call;
        nlohmann::json args;
    } cases[] = {
        {"a quake with five rolls", "EarthQuakeRPC", RpcArgs(std::vector<int32_t>(5, 4))},
        {"a quake roll of INT32_MAX", "EarthQuakeRPC", RpcArgs(std::vector<int32_t>(RockGolem::kQuakeRolls, INT32_MAX))},
        {"a negative quake roll", "EarthQuakeRPC", RpcArgs(std::vector<int32_t>(RockGolem::kQuakeRolls, -4))},
        {"a strike of INT32_MAX", "AutoAttackRPC", RpcArgs(int32_t{INT32_MAX})},
        {"a negative strike", "AutoAttackRPC", RpcArgs(int32_t{-20})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            World::Scope scope(a.w);
            // The call goes straight out through the owner's network view, past the golem's own
            // choice of values.
            mine->GetComponent<NetworkView>()->SendRpc(c.call, c.args);
        }
        // 600 steps are longer than a whole quake of 6.85 s, so a call that was played after all
        // would have done its damage by now.
        Step(600);
        EXPECT_EQ(HealthOf(heroB), 100000);
        const std::string refused = std::string("refused ") + c.call + " from actor 1";
        bool logged = false;
        // The refusal has to be in the second peer's log: unchanged health alone could also mean
        // that the call had not arrived.
        for (const auto& line : b.w.services().logLines) logged = logged || line.find(refused) != std::string::npos;
        EXPECT_TRUE(logged) << refused;
    }
}

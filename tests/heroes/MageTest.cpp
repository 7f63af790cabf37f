// The Mage's spells: Shock's bolts by spell points, Fireball and its burn, Explosion's blast on
// every enemy, the combo follow-ups, the online rolls and the receivers.
#include <gtest/gtest.h>

#include "heroes/Mage.hpp"
#include "tests/heroes/RangedFixture.hpp"

using namespace ranged_test;

namespace {

// The Mage of the hero battlefield: attack power 10, damage 20 (a follow-up of 30).
struct MageBattle : RangedBattle {
    explicit MageBattle(int enemyCount = 3) : RangedBattle("Mage", enemyCount) {}
    Mage* mage() { return As<Mage>(); }
};

std::vector<float> Rolls(std::initializer_list<std::pair<size_t, float>> set) {
    std::vector<float> m(20, 1.0f);
    for (auto [i, v] : set) m[i] = v;
    return m;
}

}  // namespace

TEST(MageSpells, ShockSendsOneBoltMorePerTwoPointsUpToFive) {
    // Points: bolts (3 points is just under 1.5 in single precision, 5 points exactly 2.5).
    const int bolts[] = {1, 2, 2, 2, 3, 3, 4, 5, 5, 5, 5};
    for (int points = 0; points <= 10; ++points) {
        EXPECT_EQ(MageBase::ShockBolts(Points(points)), bolts[points]) << points << " points";
        MageBattle b(6);
        b.mage()->shockMultiplier = Points(points);
        b.Ready(b.enemies[5], false);
        b.Cast(6);
        int struck = 0;
        for (int32_t lost : b.Lost()) struck += lost > 0 ? 1 : 0;
        EXPECT_EQ(struck, bolts[points]) << points << " points";
    }
}

TEST(MageSpells, EachSpellsAmountsTargetsAndFollowUp) {
    struct Case {
        const char* name;
        int32_t spell;
        float shock, fireball, cyclone;
        bool combo;
        std::vector<int32_t> lost;  // by enemy; the chosen target is the last one
        float seconds;              // from the cast to the release of the lock
    };
    const Case cases[] = {
        // Shock: nearest(10 x 0.8 x m) per bolt at the first enemies of the search.
        {"shock", 6, 1.0f, 1, 1, false, {8, 0, 0}, 3.4f},
        {"shock 4 points", 6, Points(4), 1, 1, false, {11, 11, 11}, 3.4f},
        {"shock 7 points, fewer enemies than bolts", 6, Points(7), 1, 1, false, {14, 14, 14}, 3.4f},
        {"shock combo: the target takes the follow-up", 6, 1.0f, 1, 1, true, {8, 0, 30}, 4.3f},
        // Fireball: nearest(10 x 1.5 x m) at the battle's target; 22.5 goes to 22.
        {"fireball", 7, 1, 1.0f, 1, false, {0, 0, 15}, 2.8f},
        {"fireball 5 points", 7, 1, Points(5), 1, false, {0, 0, 22}, 2.8f},
        {"fireball combo", 7, 1, 1.0f, 1, true, {0, 0, 45}, 3.6f},
        // Explosion: nearest(m x 10) on every enemy, no follow-up without the combo.
        {"explosion", 15, 1, 1, 1.0f, false, {10, 10, 10}, 2.8f},
        {"explosion 5 points", 15, 1, 1, Points(5), false, {15, 15, 15}, 2.8f},
        {"explosion combo", 15, 1, 1, 1.0f, true, {10, 10, 40}, 3.6f},
    };
    for (const Case& c : cases) {
        MageBattle b;
        b.mage()->shockMultiplier = c.shock;
        b.mage()->fireballMultiplier = c.fireball;
        b.mage()->cycloneMultiplier = c.cyclone;
        b.Ready(b.enemies[2], c.combo);
        float seconds = b.Cast(c.spell);
        EXPECT_NEAR(seconds, c.seconds, 0.05f) << c.name;
        EXPECT_EQ(b.Lost(), c.lost) << c.name;
        // A follow-up restarts the swing.
        if (c.combo) {
            EXPECT_EQ(b.unit()->swingTimer, 0.0f) << c.name;
        }
    }
}

TEST(MageSpells, EveryFireballCarriesTheBurnOfTheFireballMultiplier) {
    MageBattle b;
    b.mage()->fireballMultiplier = Points(5);
    b.mage()->cycloneMultiplier = 1.0f;
    b.Ready(b.enemies[1], true);
    World::Scope scope(*b.world);
    ASSERT_TRUE(b.mage()->StartSpell(15, {}, {}));
    // Explosion's follow-up is a fireball too.
    ASSERT_TRUE(b.FramesUntil([&] { return !b.Copies("MageFireball").empty(); }, 600));
    auto* bolt = b.Copies("MageFireball")[0]->GetComponent<Explosion>();
    EXPECT_EQ(bolt->dot, 8);  // 7.5 goes to 8
    EXPECT_EQ(bolt->dotDuration, 4);
    EXPECT_EQ(bolt->damage, 30);
    EXPECT_EQ(bolt->level, 1);
    EXPECT_EQ(bolt->baseChar.get(), b.unit());
}

TEST(MageSpells, ShockBoltsCarryNoBurn) {
    MageBattle b;
    b.Ready(b.enemies[0], false);
    World::Scope scope(*b.world);
    b.mage()->StartSpell(6, {}, {});
    ASSERT_TRUE(b.FramesUntil([&] { return !b.Copies("ShockBolt").empty(); }, 600));
    EXPECT_EQ(b.Copies("ShockBolt")[0]->GetComponent<Explosion>()->dot, 0);
}

TEST(MageSpells, WithoutATargetNothingLeavesAndTheLockIsReleasedLater) {
    for (UntargetedCase c : {UntargetedCase{6, 3.0f}, UntargetedCase{7, 2.0f}, UntargetedCase{15, 2.0f}})
        ExpectNothingLeaves("Mage", c, {"MageFireball", "ShockBolt"});
}

TEST(MageSpells, WhileTheUltimateRunsASpellLeavesTheLockAndTheCamera) {
    MageBattle b;
    b.gc->ulting = true;
    b.camera->cameraMode = CameraModes::Revolve;
    b.Ready(b.enemies[0], false);
    World::Scope scope(*b.world);
    // The ultimate runs the Fireball on the game controller, with no multipliers.
    b.gc->StartRoutine(b.mage()->Fireball({}));
    b.Seconds(5.0f);
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(b.camera->cameraMode, CameraModes::Revolve);
    EXPECT_EQ(b.Lost()[0], 15);
}

TEST(MageSpells, OnlineEachBoltTakesItsOwnRoll) {
    struct Case {
        int32_t spell;
        std::vector<float> rolls;
        std::vector<int32_t> lost;
    };
    const Case cases[] = {
        // Bolt i by roll i (11 each), the follow-up by roll 6: 12.1, 9.9, 11, 28.5 (28).
        {6, Rolls({{0, 1.1f}, {1, 0.9f}, {6, 0.95f}}), {12, 10, 11 + 28}},
        // Both fireballs by roll 0: 16.5 goes to 16, 33.
        {7, Rolls({{0, 1.1f}, {6, 0.9f}}), {0, 0, 16 + 33}},
        // The blast takes no roll; its follow-up fireball takes roll 0.
        {15, Rolls({{0, 0.9f}, {6, 1.1f}}), {10, 10, 10 + 27}},
    };
    for (const Case& c : cases) {
        MageBattle b;
        b.bm->coopBattle = true;
        b.mage()->shockMultiplier = Points(4);
        b.Ready(b.enemies[2], true);
        b.Cast(c.spell, c.rolls);
        EXPECT_EQ(b.Lost(), c.lost) << c.spell;
    }
}

TEST(MageSpells, OfflineTheRollsAreNotRead) {
    MageBattle b;
    b.Ready(b.enemies[2], false);
    b.Cast(7, Rolls({{0, 1.1f}}));
    EXPECT_EQ(b.Lost()[2], 15);
}

TEST(MageSpells, EachReceiverPlaysItsOwnSpellAndDropsAMalformedCall) {
    struct Case {
        const char* receiver;
        std::vector<int32_t> lost;
    };
    const Case cases[] = {
        {"ShockRPC", {8, 0, 0}},
        {"FireballRPC", {0, 0, 15}},
        // The Explosion call plays the blast, not the Fireball.
        {"ExplosionBlastRPC", {10, 10, 10}},
    };
    for (const Case& c : cases) {
        MageBattle b;
        b.Ready(b.enemies[2], false);
        World::Scope scope(*b.world);
        GameObject& hero = *b.mage()->gameObject();
        hero_test::CallWithRolls(hero, c.receiver, 19);
        EXPECT_TRUE(GameController::frozen);
        // Read at the release, before any burn ticks.
        ASSERT_TRUE(b.FramesUntil([] { return !GameController::frozen; }));
        EXPECT_EQ(b.Lost(), c.lost);
    }
}

TEST(MageSpells, TheMageStartsItsThreeSpellIDsOnly) {
    MageBattle b;
    World::Scope scope(*b.world);
    EXPECT_FALSE(b.mage()->StartSpell(24, {}, {}));
    EXPECT_FALSE(GameController::frozen);
}

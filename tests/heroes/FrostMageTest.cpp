// The Frost Mage's spells: Ice Lance's volley (damage and icicles per second by spell points),
// Frostball's stuns, Ice Rain's strikes and stun draws, the follow-ups and the receivers.
#include <gtest/gtest.h>

#include "battle/effects/IcicleParticleController.hpp"
#include "core/BattleLock.hpp"
#include "heroes/FrostMage.hpp"
#include "tests/heroes/RangedFixture.hpp"

using namespace ranged_test;

namespace {

// Attack power 10, damage 20 (a follow-up of 30).
struct FrostBattle : RangedBattle {
    // The seed fixes the battle's random draws, so a test with the default seed plays the same way
    // on each run; the stun test passes its own seeds.
    explicit FrostBattle(int enemyCount = 3, uint64_t seed = 11) : RangedBattle("FrostMage", enemyCount, seed) {}
    FrostMage* frost() { return As<FrostMage>(); }
    bool Stunned(GameObject* enemy) { return BuffManager::Of(*enemy)->HasBuff("Stun"); }
};

}  // namespace

// An icicle deals attack power x multiplier / 10, rounded to nearest with halves to even: 40 at 10
// points gives 40 x 2 / 10 = 8.
TEST(FrostMageSpells, IceLanceNumbersBySpellPointsAndAttackPower) {
    // Indexed by spell points. The rate creeps up by 0.05 a point to 2.1, jumps to 3.5 at the
    // third point and then gains one icicle per second with each further point.
    const float rate[] = {2.0f, 2.05f, 2.1f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f, 9.5f, 10.5f};
    for (int points = 0; points <= 10; ++points)
        EXPECT_NEAR(IcicleParticleController::IceLanceRate(Points(points)), rate[points], 1e-5f) << points;
    struct Case {
        int32_t ap;
        int points;
        int32_t icicle;
    };
    // 9.5 goes to 10, 8.5 to 8; 95 x 1.5 / 10 = 14.25.
    for (Case c : {Case{95, 0, 10}, Case{85, 0, 8}, Case{10, 0, 1}, Case{95, 5, 14}, Case{40, 10, 8}}) {
        FrostBattle b;
        b.hero->GetComponent<Character1Stats>()->attackPower = c.ap;
        b.frost()->icicleMultiplier = Points(c.points);
        EXPECT_EQ(b.frost()->IcicleDamage(), c.icicle) << c.ap << " / " << c.points;
    }
}

TEST(FrostMageSpells, IceLanceSendsAVolleyThatKeepsHittingAfterTheRelease) {
    FrostBattle b;
    b.hero->GetComponent<Character1Stats>()->attackPower = 95;
    b.frost()->icicleMultiplier = Points(3);
    b.Ready(b.enemies[0], true);
    // No combo, no follow-up: 1 + 0.5 + 0.5 + 2.5 s, and the swing is left as it was.
    EXPECT_NEAR(b.Cast(24), 4.5f, 0.05f);
    // Cast in the combo window, yet the timer keeps its 3 s, unlike Frostball and Ice Rain, which
    // answer that window with a follow-up.
    EXPECT_EQ(b.unit()->swingTimer, 3.0f);
    std::vector<GameObject*> volleys = b.Copies("FrostMageIcicles");
    ASSERT_EQ(volleys.size(), 1u);
    auto* controller = IcicleParticleController::Of(*volleys[0]);
    EXPECT_EQ(controller->damage, 12);  // nearest(1.3 x 95 / 10)
    EXPECT_EQ(controller->level, 1);
    EXPECT_FLOAT_EQ(volleys[0]->GetComponent<ParticleSystem>()->rateOverTime, 3.5f);
    // The volley aims at all three enemies, although a single one was chosen as the battle's
    // target.
    EXPECT_EQ(controller->targets.size(), 3u);
    // Another action takes the lock: the icicles go on hitting, 12 at a time.
    int32_t before = 0;
    for (int32_t lost : b.Lost()) before += lost;
    EXPECT_GT(before, 0);
    // How many icicles have landed, and on whom, is left open; a total divisible by 12 shows that
    // whole icicles of 12 did the damage.
    EXPECT_EQ(before % 12, 0);
    {
        World::Scope scope(*b.world);
        // Closes the lock as another action would. A volley that waited for an open lock would
        // stop here, and the total below would not grow.
        BattleLock::Freeze();
    }
    b.Seconds(3.0f);
    int32_t after = 0;
    for (int32_t lost : b.Lost()) after += lost;
    EXPECT_GT(after, before);
    EXPECT_EQ(after % 12, 0);
}

// The follow-up adds 30 to the chosen enemy alone: 15 + 30 = 45 after Frostball, 10 + 30 = 40
// after Ice Rain. A row's multiplier for the other spell stays at 1 and plays no part.
TEST(FrostMageSpells, EachSpellsAmountsStunsAndFollowUp) {
    struct Case {
        const char* name;
        int32_t spell;
        float frostball, rain;
        bool combo;
        std::vector<int32_t> lost;  // by enemy; the chosen target is the last one
        float seconds;  // from the cast to the release of the lock
    };
    const Case cases[] = {
        // Frostball: nearest(10 x 1.5 x m) at the Frost Mage's own target; 22.5 goes to 22.
        {"frostball", 25, 1.0f, 1, false, {0, 0, 15}, 2.8f},
        {"frostball 5 points", 25, Points(5), 1, false, {0, 0, 22}, 2.8f},
        {"frostball combo", 25, 1.0f, 1, true, {0, 0, 45}, 3.6f},
        // Ice Rain: nearest(m x 10) on every enemy; the follow-up frostball deals 30.
        {"ice rain", 29, 1, 1.0f, false, {10, 10, 10}, 4.5f},
        {"ice rain 5 points", 29, 1, Points(5), false, {15, 15, 15}, 4.5f},
        {"ice rain combo", 29, 1, 1.0f, true, {10, 10, 40}, 5.4f},
    };
    for (const Case& c : cases) {
        FrostBattle b;
        // Frostball scales with fireballMultiplier and Ice Rain with cycloneMultiplier, whatever
        // the field names suggest.
        b.frost()->fireballMultiplier = c.frostball;
        b.frost()->cycloneMultiplier = c.rain;
        b.Ready(b.enemies[2], c.combo);
        EXPECT_NEAR(b.Cast(c.spell), c.seconds, 0.05f) << c.name;
        // Read as soon as the lock opens, with no extra time to settle, so the spell must land its
        // hits, the follow-up included, before it releases the battle.
        EXPECT_EQ(b.Lost(), c.lost) << c.name;
    }
}

TEST(FrostMageSpells, TheFrostballStunsForOneSecondAndItsFollowUpForTwo) {
    FrostBattle b;
    b.Ready(b.enemies[1], true);
    World::Scope scope(*b.world);
    b.frost()->StartSpell(25, {}, {});
    // Stops the battle at the moment the follow-up appears, while the first ball's object still
    // exists. That is why the spell is started by hand here and not played to its end by Cast.
    ASSERT_TRUE(b.FramesUntil([&] { return b.Copies("Frostball").size() == 2; }, 600));
    std::vector<GameObject*> balls = b.Copies("Frostball");
    EXPECT_EQ(balls[0]->GetComponent<Explosion>()->stunDuration, 1);
    EXPECT_EQ(balls[1]->GetComponent<Explosion>()->stunDuration, 2);
    EXPECT_EQ(balls[0]->GetComponent<Explosion>()->dot, 0);
    EXPECT_TRUE(b.Stunned(b.enemies[1]));
}

TEST(FrostMageSpells, IceRainShowsTheIceOverEveryoneFirstThenStrikesOneByOne) {
    FrostBattle b;
    b.Ready(b.enemies[0], false);
    World::Scope scope(*b.world);
    b.frost()->StartSpell(29, {}, {});
    // All three ice effects must be present before anyone is hurt; the spell shows them together
    // and strikes afterwards.
    ASSERT_TRUE(b.FramesUntil([&] { return b.Copies("IceRainFall").size() == 3; }, 600));
    EXPECT_EQ(b.Lost(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_NEAR(b.Copies("IceRainFall")[2]->transform.position().y, 3.0f, 1e-4f);
    ASSERT_TRUE(b.FramesUntil([&] { return b.Lost()[0] > 0; }, 600));
    EXPECT_EQ(b.Lost(), (std::vector<int32_t>{10, 0, 0}));
    // The strikes follow the order of the enemies. After another 0.1 s the second has been hit and
    // the third has not, so a longer wait here would miss the gap between them.
    b.Seconds(0.1f);
    EXPECT_EQ(b.Lost(), (std::vector<int32_t>{10, 10, 0}));
}

// Twenty casts on three enemies make 60 draws, about 20 stuns at one in three. The bounds of 9 to
// 34 are wide, and the seeds 100 to 119 keep the count the same from run to run.
TEST(FrostMageSpells, IceRainStunsAboutOneEnemyInThreeAndItsFollowUpNone) {
    int stunned = 0;
    const int casts = 20;
    for (int k = 0; k < casts; ++k) {
        FrostBattle b(3, 100 + static_cast<uint64_t>(k));
        b.Ready(b.enemies[2], false);
        b.Cast(29);
        for (GameObject* e : b.enemies) stunned += b.Stunned(e) ? 1 : 0;
    }
    EXPECT_GT(stunned, 8);
    EXPECT_LT(stunned, 35);
    // The same seed draws the same stuns.
    std::vector<bool> first, second;
    for (std::vector<bool>* out : {&first, &second}) {
        FrostBattle b(3, 7);
        b.Ready(b.enemies[2], false);
        b.Cast(29);
        for (GameObject* e : b.enemies) out->push_back(b.Stunned(e));
    }
    EXPECT_EQ(first, second);
    FrostBattle b;
    b.Ready(b.enemies[2], true);
    World::Scope scope(*b.world);
    b.frost()->StartSpell(29, {}, {});
    // Ice Rain itself sends no Frostball, so the first one to appear is its follow-up. It carries
    // no stun, where Frostball's own follow-up stuns for 2 s.
    ASSERT_TRUE(b.FramesUntil([&] { return !b.Copies("Frostball").empty(); }, 900));
    EXPECT_EQ(b.Copies("Frostball")[0]->GetComponent<Explosion>()->stunDuration, 0);
    EXPECT_EQ(b.Copies("Frostball")[0]->GetComponent<Explosion>()->damage, 30);
}

TEST(FrostMageSpells, WithoutATargetNothingIsSpawned) {
    // The effects of all three spells are named for each id, so a cast without a target may not
    // send another spell's effect either.
    for (UntargetedCase c : {UntargetedCase{24, 1.0f}, UntargetedCase{25, 2.0f}, UntargetedCase{29, 3.0f}})
        ExpectNothingLeaves("FrostMage", c, {"FrostMageIcicles", "Frostball", "IceRainFall"});
}

TEST(FrostMageSpells, EachReceiverPlaysItsSpellAndTheIceLanceCallPlaysFrostball) {
    struct Case {
        const char* receiver;
        const char* effect;
    };
    // Online the Ice Lance button's call plays Frostball on every peer, not the volley.
    for (Case c : {Case{"IciclesRPC", "Frostball"}, Case{"FireballRPC", "Frostball"},
                   Case{"IceRainRPC", "IceRainFall"}}) {
        FrostBattle b;
        // Cast outside the combo window on purpose: Ice Rain's follow-up is a Frostball, which
        // would confuse the check for the wrong effect below.
        b.Ready(b.enemies[2], false);
        World::Scope scope(*b.world);
        GameObject& hero = *b.frost()->gameObject();
        hero_test::CallWithRolls(hero, c.receiver, 21);
        ASSERT_TRUE(b.FramesUntil([&] { return !b.Copies(c.effect).empty(); }, 600)) << c.effect;
        // The effect is wrapped in std::string because comparing two char pointers would compare
        // addresses and not the text.
        EXPECT_TRUE(b.Copies(c.effect == std::string("Frostball") ? "FrostMageIcicles" : "Frostball").empty());
    }
}

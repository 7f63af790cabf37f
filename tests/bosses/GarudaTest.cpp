// The Garuda: the level scaling, the strike with its lightning, the stacking Golem Shield
// that comes every 1.5 battle seconds once its health is low, the four-tick Earthquake on
// formation slots 0 to 4, and the stunning Wind Cleave at every hero.
#include <gtest/gtest.h>

#include "battle/BuffManager.hpp"
#include "battle/CommonSpellsManager.hpp"
#include "battle/Explosion.hpp"
#include "bosses/Garuda.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/bosses/BossFixture.hpp"

using namespace boss_test;

namespace {
// The timers and cooldowns pair up in a way the names don't show: spellTimer runs against
// golemShieldCooldown and spell2Timer against earthquakeCooldown. A test that wants a spell to
// come by itself lowers that cooldown again afterwards.
Garuda* QuietGaruda(UnitWorld& u, int32_t lvl = 1) {
    using G = Garuda;
    return test_support::Quiet(Quiet<G>(u, "Garuda", lvl), {{&G::spellTimer, &G::golemShieldCooldown},
                                                            {&G::spell2Timer, &G::earthquakeCooldown},
                                                            {&G::windCleaveTimer, &G::windCleaveCooldown}});
}

// The shared spell effects, for the lightning that follows each strike.
void AddCommonSpells(UnitWorld& u) {
    // The strike's lightning needs this object in the scene, so call this before the boss attacks.
    // A failed ASSERT_NE leaves only this helper, not the test that called it.
    GameObject* o = u.w.Instantiate("CommonSpells");
    ASSERT_NE(o, nullptr);
    u.Frames(1);
}
}  // namespace

// Damage is (10 + 2 L) x M, so level 13 gives 36, or 54 at M = 1.5. Health 400 + 100 L and armour
// 4 + L give 1700 and 17 in both rows: the factor changes the damage alone.
TEST(GarudaScaling, TwoDamageAndAHundredHealthALevel) {
    struct Case {
        int32_t level;
        float m;
        int32_t damage, health, armor, experience;
    };
    // Template: base damage 10, base armour 4, health 400; the boss pair (60, 1.4).
    const Case cases[] = {{13, 1.0f, 36, 1700, 17, 78}, {1, 1.0f, 12, 500, 5, 21}, {13, 1.5f, 54, 1700, 17, 78}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        UnitWorld u;
        u.gc->multiplyPlayerHealthBy = c.m;
        u.Hero(0, 100000);
        GameObject* g = u.Enemy("Garuda", c.level);
        u.Frames(1);
        auto* b = g->GetComponent<Garuda>();
        EXPECT_EQ(b->damage, c.damage);
        EXPECT_EQ(UnitWorld::EnemyHealthOf(g).startingHealth, c.health);
        EXPECT_EQ(b->armor, c.armor);
        EXPECT_EQ(UnitWorld::EnemyHealthOf(g).experiencePoints, c.experience);
    }
}

// Both halves go to the even neighbour: 25 x 1.5 = 37.5 becomes 38, and 25 x 0.5 = 12.5 becomes
// 12. The lightning is a separate hit, so the hero loses the hit first and one more point later.
TEST(GarudaStrike, TheLevelStepThenOnePointOfLightning) {
    struct Case {
        int32_t garudaLevel, heroLevel, damage, hit;
    };
    // 15 below: nearest(1.5 D); 15 above: nearest(0.5 D) (12.5 goes to the even 12).
    const Case cases[] = {{20, 5, 25, 38}, {5, 20, 25, 12}, {10, 10, 25, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroLevel);
        UnitWorld u;
        AddCommonSpells(u);
        GameObject* hero = u.Hero(0, 100000, 0, 0, c.heroLevel, {0, 0, -3});
        Garuda* g = QuietGaruda(u, c.garudaLevel);
        g->damage = c.damage;
        g->StartRoutine(g->AutoAttack());
        // No frame has run yet: the lock and the trigger belong to the part of the attack that
        // runs inside StartRoutine, before its first wait.
        EXPECT_TRUE(GameController::frozen);
        EXPECT_EQ(g->GetComponent<Animator>()->TriggerCount("Attack"), 1);
        u.Seconds(0.55f);
        EXPECT_EQ(g->targetPos, (Vector3{0, 0, -2}));  // one unit in front of the hero
        u.Seconds(0.3f);
        EXPECT_EQ(HealthOf(hero), 100000 - c.hit);
        EXPECT_EQ(g->targetPos, g->startPosition);
        u.Seconds(0.35f);  // the lightning, 0.3 s after the hit
        EXPECT_EQ(HealthOf(hero), 100000 - c.hit - 1);
        EXPECT_FALSE(GameController::frozen);
    }
}

// The step stays at 4, a fifth of the armour before any shield. A fifth of the raised armour would
// grow: 24 / 5 is already 4.8.
TEST(GarudaShield, EachShieldAddsTheSameFifthAndAtLowHealthComesEveryOneAndAHalf) {
    UnitWorld u;
    u.Hero(0, 100000);
    Garuda* g = QuietGaruda(u, 16);  // armour 4 + 16 = 20, a fifth is 4
    const float held = LockSeconds(u, [&] { g->StartRoutine(g->Defend()); });
    EXPECT_NEAR(held, 2.7f, 0.03f);
    EXPECT_EQ(u.banner->spellText->text, "Golem Shield");
    EXPECT_EQ(g->GetComponent<Animator>()->TriggerCount("Spell1"), 1);
    EXPECT_EQ(g->armor, 24);
    EXPECT_EQ(CountNamed(u.w, "GolemShield(Clone)"), 1);
    // 14 is only a start value that differs from 1.5, so the later check proves that low health
    // rewrote the cooldown.
    g->golemShieldCooldown = 14;
    g->lowHealth = true;
    g->spellTimer = 0;
    int casts = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        const bool before = GameController::frozen;
        u.Frames(1);
        // A cast is counted when the lock goes from free to held. This works because the swing and
        // the other spells are held back, so only the shield takes the lock here.
        if (!before && GameController::frozen) ++casts;
    }
    EXPECT_EQ(g->golemShieldCooldown, 1.5f);
    // 3 s of free time and 2.7 s of cast: about five shields in 30 s.
    EXPECT_GE(casts, 5);
    EXPECT_LE(casts, 6);
    // With a period of 5.7 s the casts start near 3, 8.7, 14.4, 20.1 and 25.8 s. The fifth ends
    // near 28.5 s, before the loop does, so its armour is already included.
    EXPECT_EQ(g->armor, 24 + 4 * casts);
    // Once low, always low: a heal above the threshold keeps the short period.
    g->lowHealth = false;
    u.Frames(1);
    EXPECT_EQ(g->golemShieldCooldown, 1.5f);
}

// A tick is nearest(36 x 0.2) = 7 and four ticks take 28. Both ten-man flags are on and slots 5 to
// 9 still lose nothing, unlike with the wyrm's Earthquake, which reaches all ten roster entries in
// a ten-man fight.
TEST(GarudaEarthquake, FourTicksOfAFifthOnTheFirstFiveSlotsOnly) {
    UnitWorld u;
    u.bm->tenManBoss = true;
    u.gc->tenManBossFight = true;
    std::vector<GameObject*> heroes;
    for (int n = 1; n <= 10; ++n) heroes.push_back(RosterHero(u, n, 1000));
    Garuda* g = QuietGaruda(u);
    g->damage = 36;  // 7.2 -> 7
    g->target = heroes[0];
    g->StartRoutine(g->EarthQuake());
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Focus);
    EXPECT_EQ(u.banner->spellText->text, "Earthquake");
    u.Seconds(2.8f);
    EXPECT_EQ(HealthOf(heroes[0]), 1000);
    u.Seconds(0.1f);  // 0.5 + 0.85 + 0.5 + 1 = 2.85: the first tick
    EXPECT_EQ(HealthOf(heroes[0]), 993);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
    const int rest = FramesUntilFree(u);
    EXPECT_NEAR(static_cast<float>(rest) / 60.0f, 3.95f, 0.05f);  // 4 s after the first tick
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(HealthOf(heroes[n - 1]), n <= 5 ? 1000 - 28 : 1000) << n;
}

// The cast has put the camera in Focus by the time it finds no effect at 0.5 s, so the early exit
// must give back the camera as well as the lock.
TEST(GarudaEarthquake, CalledOffWithoutItsEffectHandsTheCameraBack) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000);
    Garuda* g = QuietGaruda(u);
    g->target = hero;
    g->earthQuake = Prefab();
    const float held = LockSeconds(u, [&] { g->StartRoutine(g->EarthQuake()); });
    EXPECT_NEAR(held, 0.5f, 0.03f);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
}

// 2 battle seconds are 4 real ones, so the first timer falls due just before the check at 4.1 s.
// The second timer is expected at exactly 0: it doesn't even count.
TEST(GarudaEarthquake, WithoutAShieldTheFirstTimerCastsTheEarthquakeAndTheSecondNeverRuns) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 100000);
    Garuda* g = QuietGaruda(u);
    g->defendSpell = Prefab();
    g->target = hero;
    g->golemShieldCooldown = 2;
    u.Seconds(4.1f);
    EXPECT_EQ(u.banner->spellText->text, "Earthquake");
    EXPECT_EQ(g->spell2Timer, 0.0f);
}

TEST(GarudaWindCleave, AStunningBoltAtEveryHeroOnTheFieldFallenOnesIncluded) {
    UnitWorld u;
    u.bm->tenManBoss = true;
    std::vector<GameObject*> heroes;
    for (int n = 1; n <= 10; ++n) heroes.push_back(RosterHero(u, n, 1000));
    // Kill expects health that has already started. Without this frame the hero's start could fill
    // it up again.
    u.Frames(1);
    Kill(heroes[4]);
    Garuda* g = QuietGaruda(u, 9);
    g->damage = 36;  // 11.88 -> 12
    g->target = heroes[0];
    g->StartRoutine(g->WindCleave());
    EXPECT_EQ(u.banner->spellText->text, "Wind Cleave");
    u.Seconds(1.65f);
    EXPECT_EQ(CountNamed(u.w, "WindGust(Clone)"), 1);
    std::vector<Explosion*> bolts = u.w.FindObjectsOfType<Explosion>();
    ASSERT_EQ(bolts.size(), 10u);
    // The index match also fixes the order: bolts are made in roster order, and the fallen fifth
    // hero keeps his place in it.
    for (size_t i = 0; i < bolts.size(); ++i) {
        EXPECT_EQ(bolts[i]->target.get(), heroes[i]);
        EXPECT_EQ(bolts[i]->damage, 12);
        EXPECT_EQ(bolts[i]->stunDuration, 2);
        EXPECT_EQ(bolts[i]->level, 9);
    }
    const int rest = FramesUntilFree(u);
    EXPECT_NEAR(static_cast<float>(rest) / 60.0f, 2.15f, 0.05f);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
    u.Seconds(3);
    EXPECT_EQ(HealthOf(heroes[0]), 988);
    EXPECT_EQ(HealthOf(heroes[4]), 0);
}

// The lock is shorter than with a target, where the cast above holds it for about 3.8 s.
TEST(GarudaWindCleave, WithoutATargetNoBoltAndTheLockHoldsThreeSeconds) {
    UnitWorld u;  // no hero to target
    Garuda* g = QuietGaruda(u);
    g->target = nullptr;
    const float held = LockSeconds(u, [&] { g->StartRoutine(g->WindCleave()); });
    EXPECT_NEAR(held, 3.0f, 0.03f);
    EXPECT_EQ(CountNamed(u.w, "WindCleaveBolt(Clone)"), 0);
}

// The first cast takes the lock and resets only its own timer. The others stay full, so each
// starts in the first free frame after the cast before it. The shield can't cut in again, because
// its timer has had almost no free time to refill.
TEST(GarudaSpells, WhenAllFallDueInOneFrameOnlyTheFirstInOrderStarts) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 100000);
    Garuda* g = QuietGaruda(u);
    g->target = hero;
    g->golemShieldCooldown = g->earthquakeCooldown = g->windCleaveCooldown = 5;
    g->spellTimer = g->spell2Timer = g->windCleaveTimer = 5;
    u.Frames(1);
    EXPECT_EQ(u.banner->spellText->text, "Golem Shield");
    EXPECT_EQ(g->spellTimer, 0.0f);
    EXPECT_GE(g->spell2Timer, 5.0f);
    EXPECT_GE(g->windCleaveTimer, 5.0f);
    FramesUntilFree(u);
    u.Frames(1);
    EXPECT_EQ(u.banner->spellText->text, "Earthquake");
    FramesUntilFree(u);
    u.Frames(1);
    EXPECT_EQ(u.banner->spellText->text, "Wind Cleave");
}

// The fire elemental: its fireball, Enrage, FireBlast and the low-health Devastation, the
// timers that gate them, and its own rest point.
#include <gtest/gtest.h>

#include "battle/HealthBar.hpp"
#include "core/BattleLock.hpp"
#include "enemies/FireElemental.hpp"
#include "tests/enemies/CasterFixture.hpp"

using caster_test::Projectiles;
using caster_test::Spawned;
using units_test::UnitWorld;

namespace {
// The tests start most routines by hand, so all three ability timers are handed over, each paired
// with the period it counts to. The first counts to golemShieldCooldown, whatever that name
// suggests; a new timer needs its pair here too.
FireElemental* Quiet(UnitWorld& u, int32_t lvl = 1) {
    using F = FireElemental;
    return test_support::Quiet(Spawned<F>(u, "FireElemental", lvl),
                               {{&F::spellTimer, &F::golemShieldCooldown},
                                {&F::spell2Timer, &F::fireBlastCooldown},
                                {&F::devastationTimer, &F::devastationCooldown}});
}
}  // namespace

TEST(FireElementalFireball, ItsDamageFollowsTheLevelGapAtTheStartOfTheAttack) {
    // The gap is clamped to 10 levels at 5 % each: 20 against 5 is +15, taken as +10, so 30
    // becomes 45; against 35 it is -10 and gives 15; against 18 it is +2 and gives 33.
    struct Case {
        int32_t heroLevel, expected;
    };
    // A level-20 elemental with D = 30.
    const Case cases[] = {{5, 45}, {35, 15}, {20, 30}, {18, 33}};
    for (const Case& c : cases) {
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000, 0, 0, c.heroLevel, {0, 0, -3});
        FireElemental* f = Quiet(u, 20);
        f->damage = 30;
        f->StartRoutine(f->AutoAttack());
        // StartRoutine runs the routine up to its first wait at once, so the lock can be checked
        // without a frame in between.
        EXPECT_TRUE(GameController::frozen);
        // The level read when the attack starts counts, not the one at the launch.
        hero->GetComponent<Character1Stats>()->currentLevel = 40;
        // Just past the launch at half a second: the ball exists by now, and nearly the whole
        // second of the lock that follows is still to be counted below.
        u.Seconds(0.52f);
        std::vector<Explosion*> balls = Projectiles(u.w, "FireBallProjectile(Clone)");
        // Fatal on purpose, since the lines below index the first ball.
        ASSERT_EQ(balls.size(), 1u);
        EXPECT_EQ(balls[0]->damage, c.expected) << c.heroLevel;
        EXPECT_EQ(balls[0]->level, 20);
        EXPECT_EQ(balls[0]->target.get(), hero);
        // Released 1 s after the launch, whether or not the ball has arrived.
        EXPECT_NEAR(caster_test::FramesHeld(u), 60, 3);
    }
}

TEST(FireElementalFireball, WithoutAHeroNoAttackStartsAndTheLockStaysFree) {
    UnitWorld u;
    FireElemental* f = Quiet(u);
    f->StartRoutine(f->AutoAttack());
    EXPECT_FALSE(GameController::frozen);
    EXPECT_EQ(f->GetComponent<Animator>()->TriggerCount("Attack"), 0);
}

// The two raises behave differently. The +5 stays in the damage and adds up, while the Enrage on
// top keeps the size of the first cast, 7, even though the damage has grown by the second.
TEST(FireElementalEnrage, EachCastAddsFiveForGoodAndAnEnrageOfTheSameSize) {
    UnitWorld u;
    u.Hero(0, 100000);
    FireElemental* f = Quiet(u);
    f->damage = 30;
    f->StartRoutine(f->Defend());
    EXPECT_EQ(u.banner->spellText->text, "Enrage");
    // 0.5 + 0.4 + 1.8 s.
    EXPECT_NEAR(caster_test::FramesHeld(u), 162, 3);
    EXPECT_EQ(f->damage, 35 + 7);  // +5, then a fifth of 35
    EXPECT_EQ(caster_test::CountNamed(u.w, "EnrageFlames(Clone)"), 1);
    f->StartRoutine(f->Defend());
    caster_test::FramesHeld(u);
    // 42 from the first cast, +5 and +7, is 54. A fifth taken anew from 47 would be 9 and end at
    // 56, so this sum tells the two rules apart.
    EXPECT_EQ(f->damage, 30 + 10 + 7 + 7);
}

TEST(FireElementalTimers, WithoutAnEnrageItsFirstTimerCastsFireBlast) {
    // The first timer runs by the Devastation the template carries; with no enrage effect it
    // fires FireBlast. Without the Devastation either, the timer never runs.
    for (bool devastation : {true, false}) {
        SCOPED_TRACE(devastation);
        UnitWorld u;
        GameObject* hero = u.Hero(0, 10000);
        GameObject* g = u.Enemy("FireElemental");
        auto* f = g->GetComponent<FireElemental>();
        // An empty Prefab stands for an ability the template lacks. It is set before the first
        // frame, so the elemental never runs a frame with the effect in place.
        f->defendSpell = Prefab();
        if (!devastation) f->devastation = Prefab();
        // A swing this far off keeps the auto attack from taking the lock or hurting the hero,
        // which would blur both checks below.
        f->swingTime = 1000;
        u.Frames(1);
        f->golemShieldCooldown = 3;
        // Set after the first frame, which may have put the timer anywhere in its period; from 0
        // the wait is the full 3 battle seconds.
        f->spellTimer = 0;
        const float second = f->spell2Timer;
        // 3 battle seconds = 6 s, then the FireBlast's 0.5 + 1 s to its hit.
        u.Seconds(6.05f);
        // Compared with the flag rather than with true, so the pass without the Devastation proves
        // the opposite: no banner here and no damage below.
        EXPECT_EQ(u.banner->spellText->text == "FireBlast", devastation);
        u.Seconds(1.55f);
        EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth < 10000, devastation);
        EXPECT_EQ(f->spell2Timer, second);  // the second timer stands without an enrage
    }
}

TEST(FireElementalTimers, EachTimerRunsOnlyWhileTheTemplateHasItsGates) {
    struct Case {
        bool enrage, devastation, blast;
        bool firstRuns, secondRuns;
    };
    // The first runs by the enrage or the Devastation, the second by both (not by FireBlast).
    const Case cases[] = {
        {true, true, true, true, true},    {true, false, true, true, false}, {false, true, true, true, false},
        {false, true, false, true, false}, {true, true, false, true, true},  {false, false, false, false, false},
        {false, false, true, false, false},
    };
    for (const Case& c : cases) {
        UnitWorld u;
        u.Hero(0, 10000);
        GameObject* g = u.Enemy("FireElemental");
        auto* f = g->GetComponent<FireElemental>();
        if (!c.enrage) f->defendSpell = Prefab();
        if (!c.devastation) f->devastation = Prefab();
        if (!c.blast) f->fireBlast = Prefab();
        f->swingTime = 1000;
        u.Frames(1);
        // Periods far beyond the sixty frames measured keep a timer from firing and returning to
        // 0, which would read as a timer that stood still. They are set after the first frame, and
        // the starting values are taken after that.
        f->golemShieldCooldown = f->fireBlastCooldown = f->devastationCooldown = 1000;
        const float t1 = f->spellTimer, t2 = f->spell2Timer, t3 = f->devastationTimer;
        u.Frames(60);
        EXPECT_EQ(f->spellTimer > t1, c.firstRuns) << c.enrage << c.devastation << c.blast;
        EXPECT_EQ(f->spell2Timer > t2, c.secondRuns) << c.enrage << c.devastation << c.blast;
        EXPECT_EQ(f->devastationTimer, t3);  // not low on health
    }
}

TEST(FireElementalFireBlast, FortyPercentOnTheFrontFiveUnlessTheControllersTenHeroFlagIsSet) {
    for (bool tenMan : {false, true}) {
        UnitWorld u;
        GameObject* heroes[10];
        for (int i = 0; i < 10; ++i) heroes[i] = u.Hero(i, 1000);
        // The flag alone widens the blast. Ten heroes stand in both passes, yet without it the
        // tenth keeps its 1000 health.
        u.gc->tenManBossFight = tenMan;
        FireElemental* f = Quiet(u);
        f->damage = 33;  // nearest(13.2) = 13
        // The routine is started by hand and goes no further than its banner without a target, so
        // one is given here.
        f->target = heroes[0];
        f->StartRoutine(f->FireBlast());
        // 0.5 + 1 + 3 s.
        EXPECT_NEAR(caster_test::FramesHeld(u), 270, 3);
        EXPECT_EQ(UnitWorld::HealthOf(heroes[0]).currentHealth, 987);
        EXPECT_EQ(UnitWorld::HealthOf(heroes[9]).currentHealth, tenMan ? 987 : 1000);
        EXPECT_EQ(caster_test::CountNamed(u.w, "FireBlastWave(Clone)"), 1);
    }
}

TEST(FireElementalFireBlast, WithoutATargetOnlyTheBannerShowsAndARunningUltimateKeepsTheLock) {
    for (bool ulting : {false, true}) {
        UnitWorld u;
        FireElemental* f = Quiet(u);
        u.gc->ulting = ulting;
        f->StartRoutine(f->FireBlast());
        EXPECT_EQ(u.banner->spellText->text, "FireBlast");
        // With no target the routine gives the lock back at once, except while an ultimate runs;
        // then frozen stays true, the same value as the flag.
        EXPECT_EQ(GameController::frozen, ulting);
        // The lock is static state and the ulting pass leaves it held, so it is released here
        // rather than carried into whatever runs next.
        BattleLock::Unfreeze();
    }
}

TEST(FireElementalDevastation, ComesOnlyWhileHealthIsLowAndHitsEveryHeroTwiceInTheDark) {
    UnitWorld u;
    GameObject* heroes[3];
    for (int i = 0; i < 3; ++i) heroes[i] = u.Hero(i, 1000);
    GameObject* light = caster_test::MainLight(u);
    FireElemental* f = Quiet(u);
    f->devastationCooldown = 2;
    f->damage = 30;  // 22 (22.5) then 8 (7.5)
    // Six seconds are 3 battle seconds, more than the period of 2, so a timer that ran at full
    // health would have come due by now.
    u.Seconds(6);
    EXPECT_EQ(f->devastationTimer, 0.0f);
    auto& health = UnitWorld::EnemyHealthOf(f->gameObject());
    // Leaves the elemental 2 health, alive but low, which is what starts the Devastation's timer.
    // Two battle seconds later, 4 s of frames, the cast begins.
    health.TakeDamage(health.currentHealth - 2, DamageType::Berserk);  // passes unreduced
    ASSERT_TRUE(f->lowHealth);
    u.Seconds(4.05f);
    EXPECT_EQ(u.banner->spellText->text, "Devastation");
    EXPECT_FALSE(light->activeSelf());
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Focus);
    u.gc->ulting = true;  // released all the same
    // The waits up to the first hit, with a small margin. The hit takes three quarters of 30, 22.5
    // rounded to the even 22; the second, 1.5 s later, takes a quarter, 7.5 rounded to 8, which
    // leaves 970.
    u.Seconds(0.5f + 0.85f + 0.5f + 1.6f + 0.05f);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
    for (GameObject* h : heroes) EXPECT_EQ(UnitWorld::HealthOf(h).currentHealth, 978);
    u.Seconds(1.5f);
    for (GameObject* h : heroes) EXPECT_EQ(UnitWorld::HealthOf(h).currentHealth, 970);
    EXPECT_NEAR(caster_test::FramesHeld(u), 117, 4);
    EXPECT_TRUE(light->activeSelf());
}

TEST(FireElementalPlace, ItRestsBelowItsSpawnAtItsOwnHeightAndIgnoresTheCommonPositions) {
    UnitWorld u;
    u.Hero(0, 1000);
    FireElemental* f = Quiet(u);
    u.Seconds(1);
    EXPECT_NEAR(f->gameObject()->transform.position().y, FireElemental::kFloat, 1e-4f);
    EXPECT_NEAR(f->startPosition.y, -0.25f, 1e-4f);
    // The qualified name reaches the field of EnemyController itself, whatever a derived class
    // declares under that name. A position written there must not move the elemental, so x stays 0
    // instead of going to 5.
    f->EnemyController::targetPos = {5, 0, 5};
    u.Seconds(1);
    EXPECT_NEAR(f->gameObject()->transform.position().x, 0.0f, 1e-4f);
}

TEST(FireElementalPlace, ItsHealthFrameKeepsTheElementalsFrameHeightEveryFrame) {
    UnitWorld u;
    u.Hero(0, 1000);
    FireElemental* f = Quiet(u);
    u.Frames(1);
    GameObject* frame = f->frameToAdjust.get();
    ASSERT_NE(frame, nullptr);
    auto* keeper = frame->GetComponent<AdjustHealthFrameHeight>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_FLOAT_EQ(keeper->startY, 1.612f);
    for (int i = 0; i < 3; ++i) {
        // Spoiled anew before each frame: a height set once at the start would pass the check
        // above but fail in this loop.
        keeper->startY = 7.0f;  // whatever moved it in between
        u.Frames(1);
        EXPECT_FLOAT_EQ(keeper->startY, 1.612f);
    }
}

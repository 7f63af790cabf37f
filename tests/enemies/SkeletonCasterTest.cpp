// The skeleton caster: its spell set, Eruption on the whole party, Shadow Bolt at the heroes
// behind the front hero (two random bolts, or the boss's bolt at each), and their timers.
#include <gtest/gtest.h>

#include "core/BattleLock.hpp"
#include "enemies/SkeletonCaster.hpp"
#include "tests/enemies/CasterFixture.hpp"

using caster_test::Projectiles;
using caster_test::Spawned;
using units_test::UnitWorld;

namespace {
// Drives a skeleton caster through its spells in a simulated battle and checks the lock, banner,
// camera, spawned objects and hero health at chosen moments. Tests of a single spell spawn it
// through Quiet and start the routine by hand; StartRoutine runs up to the first wait, so the
// opening can be checked before a frame is stepped. Seconds and Frames then move time at 60 frames
// a second, and FramesHeld runs the rest of the spell and returns how many more frames the lock
// was held. GameController::frozen is static, so the worlds built one after another in a loop
// share it.
const char* kBolt = "ShadowBoltProjectile(Clone)";

// A skeleton with its spell timers held at 0 and far periods, so a test starts its spells.
EnemySkeleton* Quiet(UnitWorld& u, const std::string& name = "SkeletonCaster", int32_t lvl = 1) {
    using S = EnemySkeleton;
    return test_support::Quiet(Spawned<S>(u, name, lvl),
                               {{&S::spellTimer, &S::spellCooldown}, {&S::spell2Timer, &S::spell2Cooldown}});
}
}  // namespace

TEST(SkeletonSpellSet, TheTemplatesFixThePeriodsAndWhichTimersRun) {
    struct Case {
        bool eruption, bolt;
        float cooldown, cooldown2;
        bool firstRuns, secondRuns;
    };
    // The second period keeps the template's 4 unless both spells are set.
    const Case cases[] = {{true, false, 9, 4, true, false},
                          {false, true, 6, 4, true, false},
                          {true, true, 7, 4, true, true},
                          {false, false, 1, 4, false, false}};
    for (const Case& c : cases) {
        UnitWorld u;
        u.Hero(0, 10000);
        GameObject* g = u.Enemy("SkeletonCaster");
        auto* s = g->GetComponent<EnemySkeleton>();
        // The templates are emptied before the first frame, because the periods are already
        // settled after it. A spell left alone takes the first timer, with a period of 9 for
        // Eruption or 6 for Shadow Bolt.
        if (!c.eruption) s->eruptionSpell = Prefab();
        if (!c.bolt) s->shadowBolt = Prefab();
        // A swing this far off keeps the auto attack from taking the lock, which would stop the
        // timers compared below.
        s->swingTime = 1000;
        u.Frames(1);
        EXPECT_EQ(s->spellCooldown, c.cooldown);
        EXPECT_EQ(s->spell2Cooldown, c.cooldown2);
        // The first timer may start anywhere from 0 to its period, so just the range is checked.
        EXPECT_GE(s->spellTimer, 0.0f);
        EXPECT_LE(s->spellTimer, c.cooldown);
        // Far periods keep a timer from filling and dropping to 0 within the 60 frames, which
        // would make a running timer look stopped.
        s->spellCooldown = s->spell2Cooldown = 1000;
        const float t1 = s->spellTimer, t2 = s->spell2Timer;
        u.Frames(60);
        EXPECT_EQ(s->spellTimer > t1, c.firstRuns) << c.eruption << c.bolt;
        EXPECT_EQ(s->spell2Timer > t2, c.secondRuns) << c.eruption << c.bolt;
    }
}

TEST(SkeletonSpellSet, WithBothSpellsEruptionComesEverySevenAndShadowBoltEveryFour) {
    UnitWorld u;
    for (int i = 0; i < 5; ++i) u.Hero(i, 100000);
    EnemySkeleton* s = Spawned<EnemySkeleton>(u, "SkeletonCaster");
    // Both timers start from 0 so that casts can be compared with time divided by period: 21 free
    // battle seconds give 3 eruptions and 5 bolts.
    s->spellTimer = s->spell2Timer = 0;
    // Count the casts over 120 s of free time: the lock stops both timers while a spell runs,
    // so the periods are measured in unlocked battle time.
    int eruptions = 0, bolts = 0;
    float freeBattleTime = 0;
    for (int f = 0; f < 120 * 60; ++f) {
        // The lock is read before the step, because the frame itself may start a spell and take
        // it; that frame still counts as free time.
        const bool wasFrozen = GameController::frozen;
        const float t1 = s->spellTimer, t2 = s->spell2Timer;
        u.Frames(1);
        if (!wasFrozen) freeBattleTime += units_test::kFrame * GameController::battleSpeed;
        // A timer that is lower after the frame was reset by a cast; otherwise it grows or stands
        // still.
        if (s->spellTimer < t1) ++eruptions;
        if (s->spell2Timer < t2) ++bolts;
    }
    // A period still under way at the end leaves the count almost one cast behind the quotient;
    // the extra 0.01 takes up float rounding.
    EXPECT_NEAR(static_cast<float>(eruptions), freeBattleTime / 7.0f, 1.01f);
    EXPECT_NEAR(static_cast<float>(bolts), freeBattleTime / 4.0f, 1.01f);
    // Without this floor, a battle that stayed locked would pass with no casts against no free
    // time.
    EXPECT_GE(eruptions, 2);
}

TEST(SkeletonEruption, ThreeQuartersOfItsDamageReachEveryLivingHeroWhileTheLightIsOff) {
    UnitWorld u;
    GameObject* heroes[5];
    for (int i = 0; i < 5; ++i) heroes[i] = u.Hero(i, 1000);
    // Switching the component off is enough for the eruption to pass this hero by; neither health
    // nor the dead flag is changed here.
    heroes[3]->GetComponent<BaseCharacterClass>()->SetEnabled(false);  // fallen
    GameObject* light = caster_test::MainLight(u);
    EnemySkeleton* s = Quiet(u);
    s->damage = 30;  // nearest(22.5) = 22
    s->target = heroes[0];
    s->StartRoutine(s->Eruption());
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(u.banner->spellText->text, "Eruption");
    EXPECT_FALSE(light->activeSelf());
    EXPECT_EQ(s->GetComponent<Animator>()->TriggerCount("Attack"), 1);
    // The hit is due at 0.5 + 2 = 2.5 s. At 2.4 s the blast exists but health is untouched, and at
    // 2.6 s the damage has landed.
    u.Seconds(2.4f);
    EXPECT_EQ(caster_test::CountNamed(u.w, "EruptionBlast(Clone)"), 1);
    EXPECT_EQ(UnitWorld::HealthOf(heroes[0]).currentHealth, 1000);
    u.Seconds(0.2f);
    for (int i : {0, 1, 2, 4}) EXPECT_EQ(UnitWorld::HealthOf(heroes[i]).currentHealth, 978) << i;
    EXPECT_EQ(UnitWorld::HealthOf(heroes[3]).currentHealth, 1000);
    // 0.5 + 2 + 3 s under the lock, in the dark.
    const int held = caster_test::FramesHeld(u);
    // 156 frames are the 2.6 s already stepped, and 330 are the full 5.5 s.
    EXPECT_NEAR(held + 156, 330, 3);
    EXPECT_TRUE(light->activeSelf());
}

TEST(SkeletonEruption, ReachesTheBackFiveOnlyInTheControllersTenHeroFight) {
    for (bool tenMan : {false, true}) {
        UnitWorld u;
        GameObject* heroes[10];
        for (int i = 0; i < 10; ++i) heroes[i] = u.Hero(i, 1000);
        // The two flags get opposite values, so reading the wrong one would swap the result for
        // slot 7.
        u.gc->tenManBossFight = tenMan;
        u.bm->tenManBoss = !tenMan;  // the battle's flag is not the one read
        EnemySkeleton* s = Quiet(u);
        s->damage = 40;
        s->target = heroes[0];
        s->StartRoutine(s->Eruption());
        // The count is not needed here; the call runs the eruption to its end, so 40 * 0.75 = 30
        // has been taken before health is read.
        caster_test::FramesHeld(u);
        EXPECT_EQ(UnitWorld::HealthOf(heroes[4]).currentHealth, 970);
        EXPECT_EQ(UnitWorld::HealthOf(heroes[7]).currentHealth, tenMan ? 970 : 1000);
    }
}

TEST(SkeletonEruption, WithoutATargetItEndsAtOnceLeavingTheLockToARunningUltimate) {
    for (bool ulting : {false, true}) {
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000);
        EnemySkeleton* s = Quiet(u);
        s->target = nullptr;
        u.gc->ulting = ulting;
        s->StartRoutine(s->Eruption());
        // With no target the routine gives the lock back in its first step, before any frame,
        // unless an ultimate is running and still needs it.
        EXPECT_EQ(GameController::frozen, ulting);
        EXPECT_EQ(u.banner->spellText->text, "Eruption");
        // The lock is cleared by hand so that both cases run on unlocked. 6 s is longer than a
        // full eruption, so a late hit would show in the health.
        BattleLock::Unfreeze();
        u.Seconds(6);
        EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 1000);
    }
}

TEST(SkeletonShadowBolt, AnOrdinarySkeletonThrowsTwoFullBoltsAtTheHeroesBehindTheFront) {
    UnitWorld u;
    GameObject* heroes[5];
    for (int i = 0; i < 5; ++i) heroes[i] = u.Hero(i, 1000);
    EnemySkeleton* s = Quiet(u);
    s->damage = 30;
    s->target = heroes[0];
    s->StartRoutine(s->ShadowBolt());
    EXPECT_EQ(u.banner->spellText->text, "Shadow Bolt");
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Focus);
    EXPECT_EQ(caster_test::CountNamed(u.w, "CastingRing(Clone)"), 1);
    // The first bolt is due at 1 + 0.5 = 1.5 s and the second 0.8 s later, so the samples at 1.55
    // s and 2.35 s each fall just after a throw.
    u.Seconds(1.55f);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::SpellView);
    ASSERT_EQ(Projectiles(u.w, kBolt).size(), 1u);
    u.Seconds(0.8f);
    std::vector<Explosion*> bolts = Projectiles(u.w, kBolt);
    ASSERT_EQ(bolts.size(), 2u);
    for (Explosion* b : bolts) {
        EXPECT_EQ(b->damage, 30);
        EXPECT_EQ(b->level, 100);  // an ordinary bolt carries no level
        EXPECT_NE(b->target.get(), heroes[0]);
    }
    // The second bolt is thrown lower.
    EXPECT_LT(bolts[1]->gameObject()->transform.position().y + 0.0f, 3.0f);
    // The list holds slots 1 to 4, although just two bolts are thrown from it.
    EXPECT_EQ(s->boltTargets.size(), 4u);
}

TEST(SkeletonShadowBolt, TheBossSendsHalfABoltWithItsLevelToEveryHeroBehindTheFront) {
    UnitWorld u;
    GameObject* heroes[5];
    for (int i = 0; i < 5; ++i) heroes[i] = u.Hero(i, 1000);
    EnemySkeleton* s = Quiet(u, "SkeletonCaster", 12);
    // A fallen hero in the middle of the row shows that the boss passes over slot 2 and goes on to
    // slots 3 and 4.
    UnitWorld::HealthOf(heroes[2]).dead = true;
    s->boss = true;
    s->damage = 30;
    s->target = heroes[0];
    s->StartRoutine(s->ShadowBolt());
    u.Seconds(1.5f);
    // One bolt every 0.2 s, in slot order.
    u.Seconds(0.7f);
    // By 2.2 s the bolts due at 1.5, 1.7 and 1.9 s have been thrown.
    std::vector<Explosion*> bolts = Projectiles(u.w, kBolt);
    ASSERT_EQ(bolts.size(), 3u);
    const GameObject* expected[] = {heroes[1], heroes[3], heroes[4]};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bolts[i]->target.get(), expected[i]);
        EXPECT_EQ(bolts[i]->damage, 15);
        EXPECT_EQ(bolts[i]->level, 12);
    }
}

TEST(SkeletonShadowBolt, BoltTargetsFallBackToTheFrontHeroOnlyWhenNobodyElseStands) {
    UnitWorld u;
    GameObject* heroes[5];
    for (int i = 0; i < 5; ++i) heroes[i] = u.Hero(i, 1000);
    EnemySkeleton* s = Quiet(u);
    // The search is called without a spell. It rebuilds the list on each call, so the sizes go 4,
    // 1, 0 instead of adding up.
    s->FindBoltTargets();
    EXPECT_EQ(s->boltTargets.size(), 4u);
    for (int i = 1; i < 5; ++i) UnitWorld::HealthOf(heroes[i]).dead = true;
    s->FindBoltTargets();
    ASSERT_EQ(s->boltTargets.size(), 1u);
    EXPECT_EQ(s->boltTargets[0].get(), heroes[0]);
    UnitWorld::HealthOf(heroes[0]).dead = true;
    s->FindBoltTargets();
    EXPECT_TRUE(s->boltTargets.empty());
}

TEST(SkeletonShadowBolt, ASecondSearchThatFindsNobodySkipsTheBoltButKeepsTheWait) {
    UnitWorld u;
    GameObject* front = u.Hero(0, 1000);
    GameObject* back = u.Hero(1, 1000);
    EnemySkeleton* s = Quiet(u);
    s->damage = 20;
    s->target = front;
    s->StartRoutine(s->ShadowBolt());
    u.Seconds(1.55f);
    ASSERT_EQ(Projectiles(u.w, kBolt).size(), 1u);
    // Both fall before the second search.
    UnitWorld::HealthOf(front).dead = true;
    UnitWorld::HealthOf(back).dead = true;
    u.Seconds(0.8f);
    // The first bolt is still counted here, so a total of one means that no second was thrown.
    EXPECT_EQ(Projectiles(u.w, kBolt).size(), 1u);
    EXPECT_TRUE(GameController::frozen);
    // 1 + 0.5 + 0.8 + 1.2 s in all.
    const int held = caster_test::FramesHeld(u);
    // 141 frames are the 1.55 + 0.8 s already stepped, and 210 are the full 3.5 s.
    EXPECT_NEAR(held + 141, 210, 3);
}

TEST(SkeletonShadowBolt, WithoutATargetItEndsAfterItsFirstSecond) {
    UnitWorld u;  // no hero to pick
    EnemySkeleton* s = Quiet(u);
    s->target = nullptr;
    s->StartRoutine(s->ShadowBolt());
    // The target is needed after the opening second; with nobody to pick, the routine frees the
    // lock there, at about 60 frames.
    EXPECT_NEAR(caster_test::FramesHeld(u), 60, 2);
    EXPECT_TRUE(Projectiles(u.w, kBolt).empty());
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
}

TEST(SkeletonAttack, StepsInAndHitsHalfASecondLaterAndHoldsTheLockTwoAndAHalfSeconds) {
    const caster_test::SwingCase cases[] = {{false, 30, 90}, {true, 18, 78}};
    for (const caster_test::SwingCase& c : cases) {
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
        EnemySkeleton* s = Quiet(u, "Skeleton");
        s->damage = 10;
        caster_test::ExpectTheSwing(u, hero, s, c);
        // Stationary or not, the swing deals the full 10 once.
        EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 990) << c.stationary;
        EXPECT_EQ(s->GetComponent<Animator>()->TriggerCount("Attack"), 1) << c.stationary;
    }
}

// The enemy archer: the arrow auto attack, the Aimed Shot and its choice of victim, and the
// arrows' flight.
#include <gtest/gtest.h>

#include <map>

#include "battle/BuffManager.hpp"
#include "enemies/EnemyArcher.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/enemies/EnemyFixture.hpp"

using namespace enemy_test;

namespace {
// Sets up one archer in a small battle world and checks how long its actions hold the shared lock
// GameController::frozen, whom they hit and how an arrow's particle is steered. The helper holds
// back both the swing and the spell, so a routine started by hand is the one thing that takes the
// lock. The cooldown test then shortens the spell's period again and lets the archer act by
// itself. The flight tests need no archer: they spawn the arrow template and write the particle's
// position and lifetime directly.
EnemyArcher* QuietArcher(UnitWorld& u) {
    using A = EnemyArcher;
    return test_support::Quiet(Quiet<A>(u, "EnemyArcher"), {{&A::spellTimer, &A::spellCooldown}});
}

void Fall(GameObject* hero) {
    UnitWorld::Fall(hero);
}
}  // namespace

TEST(EnemyArcherAutoAttack, ShootsAnArrowHitsAndTurnsBackInTwoSeconds) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {2, 0, -3});
    EnemyArcher* a = QuietArcher(u);
    a->damage = 25;
    // Read before the routine starts, because the archer turns as soon as it does.
    const Quaternion rest = a->gameObject()->transform.rotation();
    a->StartRoutine(a->AutoAttack());
    // No frame has passed since StartRoutine, so the lock, the turn and the trigger all belong to
    // the part of the routine before its first wait.
    EXPECT_TRUE(GameController::frozen);
    // From (0, 0, 3) to (2, 0, -3) the direction is (2, 0, -6), whose normalized z is about -0.95.
    EXPECT_LT(a->gameObject()->transform.forward().z, -0.5f);  // faces its target
    EXPECT_EQ(a->GetComponent<Animator>()->TriggerCount("Attack"), 1);
    u.Seconds(0.71f);
    ASSERT_EQ(CountNamed(u.w, "EnemyArrow(Clone)"), 1);
    auto* flight = u.w.Find("EnemyArrow(Clone)")->GetComponent<EnemyArrowController>();
    EXPECT_EQ(flight->target.get(), hero);
    EXPECT_EQ(flight->damage, 25);
    EXPECT_EQ(flight->level, 1);
    // At 0.71 s the arrow is in the air and the damage is still to come; it has landed by 1.01 s.
    EXPECT_EQ(HealthOf(hero), 1000);
    u.Seconds(0.3f);
    EXPECT_EQ(HealthOf(hero), 975);  // the same level: nearest(25)
    const int rest2 = FramesUntilFree(u);
    // The 0.71 s and 0.3 s already played are about 61 frames, so the whole action takes 120
    // frames, or 2 s.
    EXPECT_NEAR(61 + rest2, 120, 2);
    EXPECT_EQ(a->gameObject()->transform.rotation(), rest);
}

TEST(EnemyArcherAimedShot, TwiceTheDamageAndATwoSecondStunOnTheVictim) {
    for (bool canStun : {true, false}) {
        SCOPED_TRACE(canStun);
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000);
        EnemyArcher* a = QuietArcher(u);
        a->damage = 25;
        a->canStun = canStun;
        a->target = hero;
        const float held = LockSeconds(u, [&] { a->StartRoutine(a->AimedShot()); });
        // LockSeconds gives -1 if the lock is never freed. The tolerance of 0.03 s allows about
        // one frame (0.017 s) either way.
        EXPECT_NEAR(held, 4.9f, 0.03f);
        EXPECT_EQ(HealthOf(hero), 950);
        // Checked on the frame the lock frees, so the stun has to outlast the archer's action.
        EXPECT_EQ(BuffManager::Of(*hero)->HasBuff("Stun"), canStun);
        EXPECT_EQ(u.banner->spellText->text, "Aimed Shot");
        EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
        auto* anim = a->GetComponent<Animator>();
        EXPECT_EQ(anim->TriggerCount("Aim"), 1);
        EXPECT_EQ(anim->TriggerCount("Fire"), 1);
        GameObject* arrow = u.w.Find("AimedArrow(Clone)");
        ASSERT_NE(arrow, nullptr);
        auto* flight = arrow->GetComponent<EnemyArrowController>();
        EXPECT_EQ(flight->damage, 50);
        // A shot that may not stun still flies and does full damage; it carries a stun of 0.
        EXPECT_EQ(flight->stunDuration, canStun ? 2 : 0);
        // The arrow's first child has a flight controller of its own, which needs the target as
        // well.
        EXPECT_EQ(arrow->GetChild(0)->GetComponent<EnemyArrowController>()->target.get(), hero);
    }
}

TEST(EnemyArcherAimedShot, WithoutATargetNoArrowFliesAndTheLockIsFreedAfterThreeSeconds) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000);
    EnemyArcher* a = QuietArcher(u);
    a->target = {};
    Fall(hero);
    u.gc->ulting = true;  // released also while the ultimate runs
    // With nobody to shoot at, the lock must still be given back, or no other unit could act; it
    // comes 1.9 s earlier than after a real shot.
    EXPECT_NEAR(LockSeconds(u, [&] { a->StartRoutine(a->AimedShot()); }), 3.0f, 0.03f);
    EXPECT_EQ(CountNamed(u.w, "AimedArrow(Clone)"), 0);
}

TEST(EnemyArcherAimedShot, TheFirstHeroOfTheSearchIsNeverTheVictimWhileAnotherStands) {
    UnitWorld u(5);
    GameObject* heroes[3];
    for (int i = 0; i < 3; ++i) heroes[i] = u.Hero(i, 1000, 0, 0, 1, {static_cast<float>(i), 0, -3});
    EnemyArcher* a = QuietArcher(u);
    // The excluded hero is defined by the order of the tag search, so the test asks that same
    // search.
    GameObject* first = u.w.FindGameObjectsWithTag("Player").front();
    std::map<GameObject*, int> chosen;
    const int draws = 300;
    for (int i = 0; i < draws; ++i) ++chosen[a->ChooseAimedShotVictim()];
    EXPECT_EQ(chosen.count(first), 0u);
    ASSERT_EQ(chosen.size(), 2u);
    // The other two about one in two each.
    for (const auto& [hero, times] : chosen) {
        // Allows 111 to 189 picks out of 300. The standard deviation of a fair split is about 8.7,
        // so 40 is more than four of them.
        EXPECT_GT(times, draws / 2 - 40);
        EXPECT_LT(times, draws / 2 + 40);
    }
    // The first hero is passed over in the choice but still stands in the target list.
    EXPECT_EQ(a->targets.size(), 3u);
    // Two standing: always the second of the search.
    Fall(heroes[2]);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a->ChooseAimedShotVictim(), heroes[1]);
    // One standing: the usual target choice finds it, the first included.
    Fall(heroes[1]);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a->ChooseAimedShotVictim(), heroes[0]);
    // Nobody left: nobody chosen.
    Fall(heroes[0]);
    EXPECT_EQ(a->ChooseAimedShotVictim(), nullptr);
}

TEST(EnemyArcherAimedShot, FiresOnItsCooldownAndNeverWithoutTheArrowTemplate) {
    for (bool withArrow : {true, false}) {
        SCOPED_TRACE(withArrow);
        UnitWorld u;
        u.Hero(0, 100000);
        EnemyArcher* a = QuietArcher(u);
        if (!withArrow) a->aimedShot = Prefab();
        // The timer counts battle seconds, which take two seconds of play each: 2 fill in 4 s,
        // between the checks at 3.9 s and 4.1 s.
        a->spellCooldown = 2;
        u.Seconds(3.9f);
        EXPECT_FALSE(GameController::frozen);
        u.Seconds(0.2f);
        EXPECT_EQ(GameController::frozen, withArrow);
    }
}

TEST(EnemyArrowFlight, TheArrowIsSteeredToHalfAUnitAboveItsTargetAndEndsThere) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
    GameObject* arrow = u.w.Instantiate("EnemyArrow");
    arrow->transform.SetPosition({0, 1, 3});
    auto* flight = arrow->GetComponent<EnemyArrowController>();
    flight->target = hero;
    // The particles appear only once a frame has run; there is nothing to overwrite before that.
    u.Frames(1);
    auto* ps = arrow->GetComponent<ParticleSystem>();
    ASSERT_GT(ps->particleCount(), 0);
    ps->particles()[0].position = {0, 1, 3};
    // One frame takes off about 0.017 s, so the lifetime is still well above the limit at the next
    // check.
    ps->particles()[0].remainingLifetime = 4.5f;
    // Left alone while its lifetime is above 4.25 s.
    u.Frames(1);
    EXPECT_EQ(ps->particles()[0].position.z, 3.0f);
    EXPECT_FALSE(flight->hasLaunched);
    ps->particles()[0].remainingLifetime = 4.0f;
    u.Frames(1);
    EXPECT_TRUE(flight->hasLaunched);
    // The target stands at z -3, so a falling z means the arrow is on its way to it.
    EXPECT_LT(ps->particles()[0].position.z, 3.0f);
    // doesDamage turning false marks the arrival; the bound of 120 frames ends the loop if the
    // arrow never gets there.
    for (int i = 0; i < 120 && flight->doesDamage; ++i) u.Frames(1);
    EXPECT_FALSE(flight->doesDamage);
    // The particle is removed by the frame after the arrival.
    u.Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(EnemyArrowFlight, WithoutATargetALaunchedArrowFallsAlongItsOwnDown) {
    UnitWorld u;
    GameObject* arrow = u.w.Instantiate("EnemyArrow");
    arrow->transform.SetPosition({0, 2, 0});
    u.Frames(1);
    auto* ps = arrow->GetComponent<ParticleSystem>();
    ASSERT_GT(ps->particleCount(), 0);
    ps->particles()[0].position = {0, 2, 0};
    // Already below the 4.25 s limit, so a single frame both launches the arrow and moves it.
    ps->particles()[0].remainingLifetime = 3.9f;
    u.Frames(1);
    EXPECT_LT(ps->particles()[0].position.y, 2.0f);
    EXPECT_TRUE(arrow->GetComponent<EnemyArrowController>()->hasLaunched);
}

// The homing magic projectile, the arrows' particle homing and the lightning strike.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/Explosion.hpp"
#include "heroes/ArrowParticleController.hpp"
#include "platform/services/Services.hpp"
#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

// An arrow effect of `count` particles at a place, already homing (lifetime below 4 s).
ArrowParticleController* Arrow(HeroBattle& b, Vector3 at, int count, bool single, float lifetime = 3.5f) {
    GameObject* effect = b.world->CreateObject("Arrow");
    effect->transform.SetPosition(at);
    auto* system = effect->AddComponent<ParticleSystem>();
    // Set before Emit so the emitted particles carry it. The default 3.5 is already under the 4 s
    // mark, while 4.5 leaves half a second of launch motion before homing begins.
    system->startLifetime = lifetime;
    // With no launch speed, a change of place can come only from the controller's homing or
    // sinking.
    system->startSpeed = 0.0f;
    system->Emit(count);
    auto* arrow = effect->AddComponent<ArrowParticleController>();
    arrow->singleTarget = single;
    arrow->speed = 10.0f;
    arrow->damage = 15;
    return arrow;
}

}  // namespace

TEST(Explosion, FliesToThePointAboveItsTargetAndHitsOnceWithMagic) {
    HeroBattle b;
    GameObject* enemy = b.Enemy({0, 0, 3});
    enemy->GetComponent<EnemyController>()->resist = 10;
    Explosion* bolt = Bolt(b, {0, 0.25f, -2}, enemy, 30);
    // A Ref turns false once the object is destroyed, so the test can ask about the bolt after it
    // has gone; the raw pointer must not be read then.
    Ref<GameObject> object = bolt->gameObject();
    int frames = 0;
    // The comma expression counts every check of the condition, then yields the health test that
    // ends the run.
    ASSERT_TRUE(b.FramesUntil([&] { return ++frames, HeroBattle::Health(enemy) != 1000; }));
    // The bolt starts level with the aim point 0.25 above the enemy, so its path is 5 units along
    // z. Half a second for that is about 10 units per second, give or take two and a half frames.
    EXPECT_NEAR(frames / 60.0f, 0.5f, 2.5f / 60.0f);
    EXPECT_EQ(HeroBattle::Health(enemy), 973);  // 30 x 0.9
    EXPECT_TRUE(bolt->hasExploded);
    // The object outlives its hit by about a second: still there after 0.9 s, gone after 1.1 s,
    // and without a second hit in between.
    b.Seconds(0.9f);
    EXPECT_TRUE(object);
    EXPECT_EQ(HeroBattle::Health(enemy), 973);
    b.Seconds(0.2f);
    EXPECT_FALSE(object);
}

TEST(Explosion, FollowsAMovingTargetAndStillHitsOnce) {
    HeroBattle b;
    GameObject* enemy = b.Enemy({0, 0, 3});
    Explosion* bolt = Bolt(b, {0, 0, -3}, enemy, 25);
    Ref<GameObject> object = bolt->gameObject();
    // The enemy slides 0.05 per frame, 3 units per second, slower than the bolt. It moves before
    // each frame and the loop ends on the frame of the hit, so the two positions compared below
    // belong to the same moment. The cap of 90 frames is 1.5 s.
    for (int i = 0; i < 90 && HeroBattle::Health(enemy) == 1000; ++i) {
        enemy->transform.SetPosition(enemy->transform.position() + Vector3(0.05f, 0, 0));
        b.Frames(1);
    }
    EXPECT_EQ(HeroBattle::Health(enemy), 975);
    Vector3 landed = object->transform.position();
    Vector3 aim = enemy->transform.position() + Vector3(0, 0.25f, 0);
    EXPECT_LT(Vector3::Distance(landed, aim), 0.06f);
    // The bolt's object lingers after the hit, so this wait would show a second one.
    b.Seconds(0.5f);
    EXPECT_EQ(HeroBattle::Health(enemy), 975);
}

TEST(Explosion, ATargetGoneInFlightTakesNothingAndTheBoltGoesASecondLater) {
    HeroBattle b;
    GameObject* enemy = b.Enemy({0, 0, 8});
    Explosion* bolt = Bolt(b, {0, 0, -3}, enemy, 25);
    Ref<GameObject> object = bolt->gameObject();
    // Ten frames carry the bolt under 2 of its 11 units, so the enemy vanishes well before
    // contact.
    b.Frames(10);
    b.world->Destroy(enemy);
    b.Seconds(0.9f);
    EXPECT_TRUE(object);
    // Without a target the bolt ends by timing out and not by exploding, so the flag stays false.
    EXPECT_FALSE(bolt->hasExploded);
    b.Seconds(0.2f);
    EXPECT_FALSE(object);
}

TEST(Explosion, ABoltWithoutACastersLevelSaysSoInTheLog) {
    HeroBattle b;
    GameObject* enemy = b.Enemy({0, 0, 1});
    Explosion* bolt = Bolt(b, {0, 0, 0}, enemy, 10);
    bolt->level = 100;
    ASSERT_TRUE(b.FramesUntil([&] { return bolt->hasExploded; }));
    const auto& log = b.world->services().logLines;
    // The find compares whole lines, so the text has to match exactly.
    EXPECT_NE(std::find(log.begin(), log.end(), "Spell Explosion has no level to calculate damage"), log.end());
}

TEST(Explosion, AStunRiderStunsTheTargetAndTheCastersPassivesApply) {
    HeroBattle b;
    GameObject* mage = b.Hero("Mage", {0, 0, -4});
    GameObject* enemy = b.Enemy({0, 0, 1});
    b.Frames(1);
    HeroBattle::Unit(mage)->stackAtkEffect = true;
    Explosion* bolt = Bolt(b, {0, 0, 0}, enemy, 10);
    bolt->stunDuration = 2;
    bolt->baseChar = HeroBattle::Unit(mage);
    ASSERT_TRUE(b.FramesUntil([&] { return bolt->hasExploded; }));
    EXPECT_TRUE(enemy->GetComponent<EnemyController>()->stunned);
    // Read on the mage and not on the enemy: the passive switched on above changes the caster's
    // own damage when the bolt lands.
    EXPECT_EQ(mage->GetComponent<Character1Stats>()->damage, 21);
}

TEST(Explosion, AHeroTargetTakesTheBoltThroughItsHeroHealth) {
    HeroBattle b;
    GameObject* hero = b.Hero("Knight", {0, 0, 1});
    // Only the unit component is switched off; the bolt still has to find the knight's health.
    HeroBattle::Unit(hero)->SetEnabled(false);
    b.Frames(1);
    Explosion* bolt = Bolt(b, {0, 0, -1}, hero, 40);
    ASSERT_TRUE(b.FramesUntil([&] { return bolt->hasExploded; }));
    // 500 - 40 = 460, without any resistance taken off.
    EXPECT_EQ(HeroBattle::Health(hero), 460);
}

TEST(ArrowParticles, ASingleTargetArrowDealsItsDamageOnceAndStunsWithEveryParticle) {
    HeroBattle b;
    GameObject* enemy = b.Enemy({0, 0, 3});
    ArrowParticleController* arrow = Arrow(b, {0, 0.5f, -1}, 3, true);
    arrow->target = enemy;
    arrow->stunDuration = 1;
    b.Seconds(1.0f);
    // Three particles arrive but only one hit counts: 1000 - 15 = 985, where three would leave
    // 955. The cleared doesDamage flag holds back the later ones, which still stun.
    EXPECT_EQ(HeroBattle::Health(enemy), 985);
    EXPECT_FALSE(arrow->doesDamage);
    EXPECT_TRUE(enemy->GetComponent<EnemyController>()->stunned);
    // The particles had 3.5 s to live and only one has passed, so it is their arrival that removed
    // them.
    EXPECT_EQ(arrow->GetComponent<ParticleSystem>()->particleCount(), 0);
}

TEST(ArrowParticles, AVolleySpreadsItsParticlesOverTheEnemies) {
    // Particles 0, 2 and 4 go to the first enemy, 1 and 3 to the second; each arrival deals
    // the damage.
    HeroBattle b;
    GameObject* first = b.Enemy({-2, 0, 3});
    GameObject* second = b.Enemy({2, 0, 3});
    // No target is set: with singleTarget off the controller finds the enemies itself and deals
    // the particles out in turn.
    Arrow(b, {0, 0.5f, -1}, 5, false);
    b.Seconds(1.0f);
    EXPECT_EQ(HeroBattle::Health(first), 1000 - 3 * 15);
    EXPECT_EQ(HeroBattle::Health(second), 1000 - 2 * 15);
}

TEST(ArrowParticles, AVolleyWithoutEnemiesSinks) {
    HeroBattle b;
    ArrowParticleController* arrow = Arrow(b, {0, 2, 0}, 3, false, 4.5f);
    ParticleSystem* system = arrow->GetComponent<ParticleSystem>();
    b.Seconds(0.25f);  // still young: launch motion only (none here)
    for (const Particle& p : system->particles()) EXPECT_EQ(p.position.y, 2.0f);
    // After 1.25 s in all, 3.25 s of life remain, well under the 4 s mark, so the particles have
    // been sinking for about 0.75 s.
    b.Seconds(1.0f);
    for (const Particle& p : system->particles()) EXPECT_LT(p.position.y, 2.0f);
}

TEST(ArrowParticles, AParticleJustOutsideReachMovesAndArrivesInOneFrame) {
    HeroBattle b;
    GameObject* enemy = b.Enemy({0, 0, 3});
    // 0.4 from the aim point, 0.5 above the enemy.
    ArrowParticleController* arrow = Arrow(b, {0.4f, 0.5f, 3}, 1, true);
    arrow->target = enemy;
    // One frame at speed 10 covers 10 / 60 = 0.17, leaving about 0.23 of the 0.4. The hit within
    // this same frame shows that reach is tested after the move and not only before it.
    b.Frames(1);
    EXPECT_EQ(HeroBattle::Health(enemy), 985);
}

TEST(ArrowParticles, AParticleThatNeverReachesItsTargetDealsNothing) {
    HeroBattle b;
    GameObject* enemy = b.Enemy({0, 0, 30});
    // The enemy is 30 units off, 3 s at speed 10, but the particle lives for 1 s and so dies about
    // a third of the way.
    ArrowParticleController* arrow = Arrow(b, {0, 0.5f, 0}, 1, true, 1.0f);
    arrow->target = enemy;
    b.Seconds(2.0f);
    EXPECT_EQ(HeroBattle::Health(enemy), 1000);
}

TEST(LightningOnHit, AGoneTargetIsNotStruck) {
    HeroBattle b;
    GameObject* knight = b.Hero("Knight");
    GameObject* enemy = b.Enemy();
    b.Frames(1);
    GameObject* bystander = b.Enemy({3, 0, 3});
    const int32_t before = HeroBattle::Health(bystander);
    const int32_t knightBefore = HeroBattle::Health(knight);
    const RoutineHandle strike = HeroBattle::Unit(knight)->StartRoutine(b.common->LightningOnHit(enemy, 100, 1));
    // The enemy goes after the routine has started and before it strikes, so the routine must
    // check its target again when it lands.
    b.world->Destroy(enemy);
    // Long enough for the strike to have landed, which the next test places between 0.2 and 0.4 s
    // after the start.
    b.Seconds(0.5f);
    // The strike found nobody to land on: no one else took it, and the routine is over.
    EXPECT_EQ(HeroBattle::Health(bystander), before);
    EXPECT_EQ(HeroBattle::Health(knight), knightBefore);
    EXPECT_FALSE(b.world->IsRunning(strike));
}

TEST(LightningOnHit, AHeroTargetTakesTheStrikeThroughItsHeroHealth) {
    HeroBattle b;
    GameObject* knight = b.Hero("Knight");
    GameObject* other = b.Hero("Monk", {2, 0, -4});
    b.Frames(1);
    HeroBattle::Unit(knight)->StartRoutine(b.common->LightningOnHit(other, 100, 1));
    // The strike lands with a delay, so at 0.2 s the hero still has its full 500.
    b.Seconds(0.2f);
    EXPECT_EQ(HeroBattle::Health(other), 500);
    b.Seconds(0.2f);
    EXPECT_EQ(HeroBattle::Health(other), 495);
}

// The homing icicle volley: which unit each icicle flies at, the hit and its bonus on a stunned
// enemy, the push on the enemy's swing, the hostile side, and units that leave the field.
#include <gtest/gtest.h>

#include <vector>

#include "battle/effects/IcicleParticleController.hpp"
#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

// A volley whose particles sit at the given places (long-lived, not moving yet).
IcicleParticleController* Volley(HeroBattle& b, const std::vector<Vector3>& at, bool friendly = true,
                                 int32_t damage = 7) {
    // The particles are in the system before the controller is added, so the controller finds the
    // full volley in its first frame. The 30 s lifetime is longer than any test here runs, so no
    // icicle disappears by expiring.
    GameObject* volley = b.world->CreateObject("Icicles");
    auto* system = volley->AddComponent<ParticleSystem>();
    std::vector<Particle> particles;
    for (Vector3 p : at) {
        Particle particle;
        particle.position = p;
        particle.remainingLifetime = 30.0f;
        particle.startLifetime = 30.0f;
        particles.push_back(particle);
    }
    system->SetParticles(particles);
    auto* icicles = volley->AddComponent<IcicleParticleController>();
    icicles->friendly = friendly;
    icicles->speed = 6.0f;
    icicles->damage = damage;
    return icicles;
}

ParticleSystem* System(IcicleParticleController* v) { return v->gameObject()->GetComponent<ParticleSystem>(); }

// The aim point of a unit.
Vector3 Aim(GameObject* unit) { return unit->transform.position() + Vector3::up() * 0.5f; }

// Runs the stun as a routine on the unit's own BuffManager and then plays one frame, so the stun
// is in place before a volley created afterwards makes its first hit.
void Stun(HeroBattle& b, GameObject* unit, int32_t seconds = 5) {
    BuffManager* buffs = BuffManager::Of(*unit);
    buffs->StartRoutine(buffs->Stun(seconds, unit));
    b.Frames(1);
}

}  // namespace

TEST(Icicles, ParticleIFliesAtTheUnitIModuloTheirNumber) {
    HeroBattle b;
    GameObject* units[3] = {b.Enemy({-4, 0, 3}), b.Enemy({0, 0, 3}), b.Enemy({4, 0, 3})};
    // Seven particles on three units give 0, 3 and 6 to the first unit, 1 and 4 to the second, and
    // 2 and 5 to the third. All start from one point, so only the assignment can make their
    // directions differ.
    std::vector<Vector3> at(7, Vector3{0, 0.5f, -6});
    IcicleParticleController* v = Volley(b, at);
    b.Frames(1);
    ASSERT_EQ(v->targets.size(), 3u);
    EXPECT_EQ(v->particleCount, 7);
    const std::vector<Particle>& live = System(v)->particles();
    ASSERT_EQ(live.size(), 7u);
    for (size_t i = 0; i < live.size(); ++i) {
        // Farther than one unit away, the speed is constant: the direction is normalized and
        // multiplied by the volley's speed of 6.
        Vector3 expected = (Aim(units[i % 3]) - live[i].position).normalized() * 6.0f;
        EXPECT_NEAR(live[i].velocity.x, expected.x, 1e-4f) << "particle " << i;
        EXPECT_NEAR(live[i].velocity.z, expected.z, 1e-4f) << "particle " << i;
    }
}

TEST(Icicles, InsideOneUnitTheIcicleSlowsInProportionToTheDistance) {
    HeroBattle b;
    GameObject* enemy = b.Enemy({0, 0, 3});
    IcicleParticleController* v = Volley(b, {Aim(enemy) + Vector3{0, 0, -0.8f}});
    b.Frames(1);
    // At a distance of 0.8 the offset is not normalized, so the speed is 0.8 x 6 = 4.8 instead of
    // the full 6. This keeps the icicle from shooting past its unit.
    EXPECT_NEAR(System(v)->particles()[0].velocity.z, 0.8f * 6.0f, 1e-4f);
}

TEST(Icicles, AnIcicleHitsOnceAndThenOnlyFollowsItsUnit) {
    HeroBattle b;
    GameObject* enemy = b.Enemy({0, 0, 3});
    // Already within reach when first seen: it hits in that frame.
    IcicleParticleController* v = Volley(b, {Aim(enemy) + Vector3{0, 0, -0.3f}});
    b.Frames(1);
    // The enemy starts with 1000 health and the default damage is 7.
    EXPECT_EQ(HeroBattle::Health(enemy), 993);
    const Particle& spent = System(v)->particles()[0];
    // A spent icicle is not taken out of the list. It stays at its index with size zero, which
    // keeps the index-to-unit assignment of the others intact.
    EXPECT_EQ(spent.startSize3D, Vector3::zero());
    EXPECT_EQ(spent.velocity, Vector3::zero());
    // The enemy walks away and back: the spent icicle follows and never hits again.
    enemy->transform.SetPosition({0, 0, 6});
    // At speed 6 the icicle has ample time to cover the 3 units and come within reach again, so
    // the unchanged health below is down to the icicle being spent and not to its lagging behind.
    b.Seconds(1.5f);
    enemy->transform.SetPosition({0, 0, 3});
    b.Seconds(1.5f);
    EXPECT_EQ(HeroBattle::Health(enemy), 993);
}

TEST(Icicles, AStunnedEnemyTakesHalfAsMuchAgainRoundedHalvesToEven) {
    struct Case {
        int32_t damage;
        bool stunned;
        bool immune;
        int32_t taken;
    };
    const Case cases[] = {
        {7, false, false, 7}, {7, true, false, 10},  // 10.5 goes to 10
        {5, true, false, 8},                          // 7.5 goes to 8
        {9, true, false, 14},                         // 13.5 goes to 14
        {7, true, true, 7},                           // an immune enemy never holds a stun
    };
    for (const Case& c : cases) {
        HeroBattle b;
        GameObject* enemy = b.Enemy({0, 0, 3});
        // Immunity is set before the stun is tried, so the stun never takes hold and the icicle
        // does its plain 7.
        enemy->GetComponent<EnemyController>()->stunImmune = c.immune;
        if (c.stunned) Stun(b, enemy);
        Volley(b, {Aim(enemy)}, true, c.damage);
        b.Frames(1);
        // Health starts at 1000, so the difference is the damage taken: 7 x 1.5 = 10.5 gives 10,
        // while 5 x 1.5 = 7.5 gives 8.
        EXPECT_EQ(1000 - HeroBattle::Health(enemy), c.taken) << c.damage << (c.stunned ? " stunned" : "");
    }
}

TEST(Icicles, EveryHitPushesTheEnemysSwingBackEvenBelowZero) {
    HeroBattle b;
    GameObject* enemy = b.Enemy({0, 0, 3});
    auto* controller = enemy->GetComponent<EnemyController>();
    controller->swingTimer = 0.4f;
    // All ten icicles start on the aim point and hit in the same frame. Each takes 0.1 off the
    // swing timer, so 0.4 - 10 x 0.1 = -0.6 with no stop at zero, and 10 x 3 damage leaves 970.
    Volley(b, std::vector<Vector3>(10, Aim(enemy)), true, 3);
    b.Frames(1);
    EXPECT_NEAR(controller->swingTimer, -0.6f, 1e-5f);
    EXPECT_EQ(HeroBattle::Health(enemy), 970);
}

TEST(Icicles, AHostileVolleyHitsTheHeroesWithThePlainDamage) {
    HeroBattle b;
    GameObject* hero = b.Hero("Knight", {0, 0, -4});
    GameObject* enemy = b.Enemy({0, 0, 3});
    b.Frames(1);
    Stun(b, hero);
    auto* swing = enemy->GetComponent<EnemyController>();
    swing->swingTimer = 1.0f;
    // Both icicles go to the only hero. The hero is stunned, yet each does 7; with the bonus each
    // would do 10 and the hero would end at 480 instead of 486.
    IcicleParticleController* v = Volley(b, {Aim(hero), Aim(hero)}, false, 7);
    b.Frames(1);
    ASSERT_EQ(v->targets.size(), 1u);
    EXPECT_EQ(HeroBattle::Health(hero), 500 - 14);
    EXPECT_EQ(HeroBattle::Health(enemy), 1000);
    // The push on the swing belongs to a friendly hit, so a hostile volley leaves the enemy's
    // timer alone.
    EXPECT_FLOAT_EQ(swing->swingTimer, 1.0f);
}

TEST(Icicles, TheTargetsAreTheUnitsStandingInTheFirstFrame) {
    HeroBattle b;
    GameObject* fallen = b.Enemy({-2, 0, 3});
    // The flag is set before the volley's first frame, which is when the list of targets is made.
    fallen->GetComponent<EnemyHealth>()->dead = true;
    GameObject* standing = b.Enemy({2, 0, 3});
    IcicleParticleController* v = Volley(b, {{0, 0.5f, -6}});
    b.Frames(1);
    ASSERT_EQ(v->targets.size(), 1u);
    EXPECT_EQ(v->targets[0].get(), standing);
    // Joining later does not add a unit; dying later does not take one away.
    b.Enemy({0, 0, 3});
    // Only the flag changes and the health stays at 1000, so a later drop below 1000 can come only
    // from the icicle still flying at its listed unit.
    standing->GetComponent<EnemyHealth>()->dead = true;
    b.Frames(1);
    EXPECT_EQ(v->targets.size(), 1u);
    EXPECT_TRUE(b.FramesUntil([&] { return HeroBattle::Health(standing) < 1000; }, 600));
}

TEST(Icicles, WithoutUnitsTheIciclesFlyAsTheSystemMovesThem) {
    HeroBattle b;
    IcicleParticleController* v = Volley(b, {{0, 0.5f, -6}});
    System(v)->particles()[0].velocity = {0, 0, 1};
    b.Frames(30);
    EXPECT_TRUE(v->targets.empty());
    const Particle& p = System(v)->particles()[0];
    EXPECT_EQ(p.velocity, (Vector3{0, 0, 1}));
    // 30 frames are half a second, so a speed of 1 moves the icicle from -6 to -5.5.
    EXPECT_NEAR(p.position.z, -5.5f, 1e-3f);
}

TEST(Icicles, AUnitRemovedInFlightIsSkippedAndTheOthersAreStillServed) {
    HeroBattle b;
    GameObject* removed = b.Enemy({-3, 0, 3});
    GameObject* other = b.Enemy({3, 0, 3});
    // With two units, icicles 0 and 2 go to the first and 1 and 3 to the second, so the second
    // unit should lose exactly 2 x 7 = 14.
    IcicleParticleController* v = Volley(b, {{0, 0.5f, -6}, {0, 0.5f, -6}, {0, 0.5f, -6}, {0, 0.5f, -6}});
    b.Frames(1);
    ASSERT_EQ(v->targets.size(), 2u);
    b.world->Destroy(removed);
    b.Frames(1);  // removed at the end of this frame
    // Read after the frame that removed the unit, so the comparison covers a frame in which the
    // target is already gone.
    Vector3 before = System(v)->particles()[0].velocity;
    b.Frames(1);
    // Particles 0 and 2 flew at the removed unit: no longer steered, no hit.
    EXPECT_EQ(System(v)->particles()[0].velocity, before);
    EXPECT_TRUE(b.FramesUntil([&] { return HeroBattle::Health(other) == 1000 - 14; }, 600));
    // The extra time shows that icicles 0 and 2 are not handed to the remaining unit, which would
    // take it below 986.
    b.Seconds(2.0f);
    EXPECT_EQ(HeroBattle::Health(other), 1000 - 14);
}

TEST(Icicles, CastersReachTheFirstControllerOfTheVolleyOrItsChildren) {
    HeroBattle b;
    GameObject* root = b.world->CreateObject("Volley");
    GameObject* inner = b.world->CreateObject("Inner", root);
    // The controller sits on the child only, so the lookup from the root has to go down the tree.
    auto* controller = inner->AddComponent<IcicleParticleController>();
    EXPECT_EQ(IcicleParticleController::Of(*root), controller);
}

TEST(ParticleEmission, ASteadyRateEmitsWholeParticlesForTheDuration) {
    struct Case {
        float rate;
        float duration;
        float seconds;
        int emitted;
    };
    // Fractions are not emitted: 2.05 x 2 s = 4.1 gives 4 particles. Emission stops with the
    // duration, so 10.5 per second for 1 s gives 10 although the system is watched for 3 s.
    const Case cases[] = {
        {2.0f, 5.0f, 1.0f, 2}, {2.05f, 5.0f, 2.0f, 4}, {10.5f, 1.0f, 3.0f, 10}, {0.0f, 5.0f, 2.0f, 0},
    };
    for (const Case& c : cases) {
        HeroBattle b;
        GameObject* volley = b.world->CreateObject("Volley");
        auto* system = volley->AddComponent<ParticleSystem>();
        // Far longer than any case runs, so no particle expires before the count and the count
        // equals the number emitted.
        system->startLifetime = 100.0f;
        system->startSize = {0.3f, 0.3f, 0.3f};
        system->rateOverTime = c.rate;
        system->duration = c.duration;
        system->Play();
        b.Seconds(c.seconds);
        EXPECT_EQ(system->particleCount(), c.emitted) << c.rate;
        // A rate of zero leaves the list empty, and then there is no first particle to look at.
        if (c.emitted > 0) {
            EXPECT_EQ(system->particles()[0].startSize3D, (Vector3{0.3f, 0.3f, 0.3f}));
        }
    }
}

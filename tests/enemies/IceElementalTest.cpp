// The ice elemental: its ratio melee attack, Ice Heal on the most wounded enemy, Ice Lance and
// the unused Ice Cleave, and the spell set that fixes its periods.
#include <gtest/gtest.h>

#include "battle/effects/IcicleParticleController.hpp"
#include "enemies/IceElemental.hpp"
#include "tests/enemies/CasterFixture.hpp"

using caster_test::Spawned;
using units_test::UnitWorld;

namespace {
// Both spell timers are handed over with their periods, so that a test can start a routine by
// hand. The default place is three units in front of the origin; the heal tests put their wolves
// beside it at the same depth.
IceElemental* Quiet(UnitWorld& u, int32_t lvl = 1, Vector3 at = {0, 0, 3}) {
    using E = IceElemental;
    return test_support::Quiet(Spawned<E>(u, "IceElemental", lvl, at),
                               {{&E::spellTimer, &E::spellCooldown}, {&E::spell2Timer, &E::spell2Cooldown}});
}

// Writes both numbers directly instead of dealing damage, so armour and damage types play no part
// and a test gets the exact ratio it wants, even a maximum of 0.
void Wound(GameObject* enemy, int32_t current, int32_t starting) {
    auto& h = UnitWorld::EnemyHealthOf(enemy);
    h.startingHealth = starting;
    h.currentHealth = current;
}
}  // namespace

TEST(IceElementalAttack, TheLevelRatioScalesTheHitWithoutAClamp) {
    struct Case {
        int32_t enemyLevel, heroLevel, damage, expected;
    };
    // 30 x 20 / 10 is 60, where the wolf's rule of 5 % a level would give 45 for the same gap. A
    // hero twice the elemental's level halves the hit to 15.
    const Case cases[] = {{20, 10, 30, 60}, {20, 40, 30, 15}, {7, 7, 13, 13}, {3, 0, 10, 30}};
    for (const Case& c : cases) {
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
        IceElemental* e = Quiet(u, c.enemyLevel);
        // The attack reads the level from the hero, while AutoAttackDamage takes it as an
        // argument. Setting it here lets the direct call and the real hit be held to the same
        // number.
        hero->GetComponent<Character1Stats>()->currentLevel = c.heroLevel;
        e->damage = c.damage;
        // A hero level of 0 counts as 1 rather than dividing by zero.
        EXPECT_EQ(e->AutoAttackDamage(c.heroLevel), c.expected) << c.heroLevel;
        e->swingTime = 5;
        // A full timer starts the attack in the next frame. The next one is due after 5 battle
        // seconds, 10 s of frames, so the 2 s below hold exactly one hit.
        e->swingTimer = 5;
        u.Seconds(2);
        EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 1000 - c.expected) << c.heroLevel;
    }
}

TEST(IceElementalAttack, AStationaryElementalHitsAfterFourTenthsWithoutTheTrigger) {
    struct Case {
        caster_test::SwingCase swing;
        int attackTriggers;
    };
    // At sixty frames a second, 24 frames are the four tenths of the test's name and 48 are 0.8 s.
    // The last number is shorter by the same 24 frames, so what follows the hit takes 42 frames
    // either way.
    const Case cases[] = {{{false, 48, 90}, 1}, {{true, 24, 66}, 0}};
    for (const Case& c : cases) {
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
        IceElemental* e = Quiet(u);
        caster_test::ExpectTheSwing(u, hero, e, c.swing);
        EXPECT_EQ(e->GetComponent<Animator>()->TriggerCount("Attack"), c.attackTriggers) << c.swing.stationary;
    }
}

TEST(IceElementalSpellSet, TheTemplatesFixThePeriods) {
    struct Case {
        bool heal, lance;
        float cooldown, cooldown2;
        bool secondRuns;
    };
    // The second timer runs only with both spells present. With one spell, the first timer carries
    // it on a period of its own, 9 for the heal and 6 for the lance.
    const Case cases[] = {{true, true, 7, 4, true}, {true, false, 9, 0, false}, {false, true, 6, 0, false},
                          {false, false, 1, 0, false}};
    for (const Case& c : cases) {
        UnitWorld u;
        u.Hero(0, 10000);
        GameObject* g = u.Enemy("IceElemental");
        auto* e = g->GetComponent<IceElemental>();
        if (!c.heal) e->iceHeal = Prefab();
        // The lance is gated by the template in the iceCleave slot, so emptying that slot takes
        // away the icicles. It has to happen before the first frame, which fixes the periods.
        if (!c.lance) e->iceCleave = Prefab();
        e->swingTime = 1000;
        e->spellCooldown = 50;  // overwritten by the spell set
        u.Frames(1);
        EXPECT_EQ(e->spellCooldown, c.cooldown);
        EXPECT_EQ(e->spell2Cooldown, c.cooldown2);
        // The periods have been checked by now; long ones keep the timers from firing and falling
        // back during the thirty frames measured.
        e->spellCooldown = e->spell2Cooldown = 1000;
        const float t2 = e->spell2Timer;
        u.Frames(30);
        EXPECT_EQ(e->spell2Timer > t2, c.secondRuns);
    }
}

TEST(IceElementalSpellSet, HealOnlyHealsEveryNineAndNeverThrowsIcicles) {
    UnitWorld u;
    u.Hero(0, 100000);
    GameObject* g = u.Enemy("IceElemental");
    auto* e = g->GetComponent<IceElemental>();
    e->iceCleave = Prefab();
    e->swingTime = 1000;
    u.Frames(1);
    e->spellTimer = 0;
    std::vector<std::string> casts;
    // Sixty seconds fit two casts: the first at 18 s holds the lock until 21.1, the second comes
    // at 39.1 and ends at 42.2, and a third would be due at 60.2.
    for (int f = 0; f < 60 * 60; ++f) {
        const float before = e->spellTimer;
        u.Frames(1);
        // A timer that falls has just fired, and the banner shows the name of that cast in the
        // same frame.
        if (e->spellTimer < before) casts.push_back(u.banner->spellText->text);
    }
    // 9 battle seconds = 18 s, plus the heal's 3.1 s under the lock.
    ASSERT_EQ(casts.size(), 2u);
    for (const std::string& name : casts) EXPECT_EQ(name, "Ice Heal");
}

TEST(IceElementalHeal, TheMostWoundedEnemyIsHealedTwoAndAHalfTimesTheDamageUpToItsMaximum) {
    UnitWorld u;
    u.Hero(0, 1000);
    IceElemental* e = Quiet(u);
    GameObject* a = u.Enemy("Wolf", 1, {2, 0, 3});
    GameObject* b = u.Enemy("Wolf", 1, {4, 0, 3});
    u.Frames(1);
    Wound(a, 80, 100);
    Wound(b, 50, 100);
    e->damage = 10;  // heals 25
    e->target = u.bm->party[0];
    e->StartRoutine(e->IceHeal());
    EXPECT_EQ(u.banner->spellText->text, "Ice Heal");
    u.Seconds(1.05f);
    EXPECT_EQ(caster_test::CountNamed(u.w, "IceHealGlow(Clone)"), 1);
    EXPECT_EQ(e->GetComponent<Animator>()->TriggerCount("Cast Spell"), 1);
    u.Seconds(1.1f);
    // 50 + 25. The wolf at 80 of 100 is wounded too but gets nothing, as the heal goes to one
    // enemy.
    EXPECT_EQ(UnitWorld::EnemyHealthOf(b).currentHealth, 75);
    EXPECT_EQ(UnitWorld::EnemyHealthOf(a).currentHealth, 80);
    EXPECT_NEAR(caster_test::FramesHeld(u), 60, 3);
    // Capped at the maximum.
    Wound(a, 95, 100);
    // Back to full, so that the other wolf at 95 is now the most wounded. 95 + 25 would be 120 and
    // is held at 100.
    Wound(b, 100, 100);
    e->StartRoutine(e->IceHeal());
    caster_test::FramesHeld(u);
    EXPECT_EQ(UnitWorld::EnemyHealthOf(a).currentHealth, 100);
}

// The bomb's copies are named "ShadowBomb(Clone)", the name the final boss's summons and its
// clean-up use; a skip by "Shadow Bomb(Clone)" would match no object and heal the bombs.
TEST(IceElementalHeal, TheMostWoundedSearchSkipsBombsByTheirOneNameKeepsTheFirstOfEqualsAndFallsBackToItselfDeparture) {
    UnitWorld u;
    IceElemental* e = Quiet(u);
    GameObject* bomb = u.Enemy("ShadowBomb", 1, {0, 2, 5});
    GameObject* a = u.Enemy("Wolf", 1, {2, 0, 3});
    GameObject* b = u.Enemy("Wolf", 1, {4, 0, 3});
    // The first frame raises an enemy's health by its level, so the wounds are written after it
    // and not before.
    u.Frames(1);
    ASSERT_EQ(bomb->name, "ShadowBomb(Clone)");
    // Only the bomb is wounded: nobody to heal but the elemental itself.
    Wound(bomb, 1, 80);
    // At 1 of 80 the bomb has by far the lowest ratio, so getting the elemental back shows that
    // the bomb was skipped and not merely outranked.
    EXPECT_EQ(e->GetLowestHealth(), e->gameObject());
    Wound(a, 50, 100);
    Wound(b, 25, 50);
    // 50 of 100 and 25 of 50 are both one half. The second wolf has fewer points left, but the
    // ratio decides, and an equal one does not replace the first.
    EXPECT_EQ(e->GetLowestHealth(), a);  // equal ratios: the first found
    Wound(b, 20, 50);
    EXPECT_EQ(e->GetLowestHealth(), b);
    // A unit whose maximum is 0 counts as a maximum of 1 and does not spoil the search.
    Wound(b, 0, 0);
    EXPECT_EQ(e->GetLowestHealth(), b);
    Wound(b, 5, 0);
    // 5 over a maximum counted as 1 is a ratio of 5, far above the other wolf's one half, so that
    // wolf is chosen again.
    EXPECT_EQ(e->GetLowestHealth(), a);
}

TEST(IceElementalLance, IciclesOfTwoFifthsAreLaunchedInFrontAndTheLockHeldFourAndAHalfSeconds) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000);
    IceElemental* e = Quiet(u);
    e->target = hero;
    e->StartRoutine(e->Icicles());
    EXPECT_EQ(u.banner->spellText->text, "Ice Lance");
    EXPECT_EQ(caster_test::CountNamed(u.w, "CastingRing(Clone)"), 1);
    u.Seconds(1.55f);
    EXPECT_EQ(e->GetComponent<Animator>()->TriggerCount("Slice Attack"), 1);
    ASSERT_EQ(caster_test::CountNamed(u.w, "HostileIcicleVolley(Clone)"), 1);
    GameObject* volley = nullptr;
    // The world is searched by name; the count asserted above makes the match unique, so it does
    // not matter that the loop runs on after finding it.
    for (auto& o : u.w.objects())
        if (o->name == "HostileIcicleVolley(Clone)") volley = o.get();
    IcicleParticleController* icicles = IcicleParticleController::Of(*volley);
    ASSERT_NE(icicles, nullptr);
    EXPECT_EQ(icicles->damage, (2 * e->damage) / 5);
    EXPECT_EQ(icicles->level, e->level);
    EXPECT_FALSE(icicles->friendly);
    EXPECT_EQ(volley->GetComponent<ParticleSystem>()->rateOverTime, 5.0f);
    EXPECT_NEAR(caster_test::FramesHeld(u), 177, 3);
}

TEST(IceElementalLance, WithoutATargetTheLockIsReleasedAfterOneSecond) {
    UnitWorld u;
    IceElemental* e = Quiet(u);
    e->StartRoutine(e->Icicles());
    // The early end is told from a full cast by its length, 1 s instead of 4.5, and by the absence
    // of a volley.
    EXPECT_NEAR(caster_test::FramesHeld(u), 60, 2);
    EXPECT_EQ(caster_test::CountNamed(u.w, "HostileIcicleVolley(Clone)"), 0);
}

TEST(IceElementalCleave, AQuarterOnEveryStandingHeroOfTheFormation) {
    UnitWorld u;
    GameObject* heroes[3];
    for (int i = 0; i < 3; ++i) heroes[i] = u.Hero(i, 1000);
    IceElemental* e = Quiet(u);
    UnitWorld::HealthOf(heroes[1]).dead = true;
    // A quarter is 7.5 and is cut to 7; rounding to the nearest even number, as the fire
    // elemental's hits do, would give 8 and leave 992.
    e->damage = 30;  // 7
    e->target = heroes[0];
    e->StartRoutine(e->IceCleave());
    EXPECT_EQ(u.banner->spellText->text, "Ice Cleave");
    caster_test::FramesHeld(u);
    EXPECT_EQ(UnitWorld::HealthOf(heroes[0]).currentHealth, 993);
    EXPECT_EQ(UnitWorld::HealthOf(heroes[1]).currentHealth, 1000);
    EXPECT_EQ(UnitWorld::HealthOf(heroes[2]).currentHealth, 993);
    // The fallen hero is left out of the target list itself, not just spared the damage.
    EXPECT_EQ(e->boltTargets.size(), 2u);
}

TEST(IceElementalLance, TheIciclesSeekTheStandingHeroesAndHitForTwoFifthsTruncated) {
    struct Case {
        int32_t damage, icicle;
    };
    // 24 / 5 is 4.8 and 26 / 5 is 5.2. The first case separates cutting from rounding, which would
    // give 5 for both.
    const Case cases[] = {{12, 4}, {13, 5}};
    for (const Case& c : cases) {
        UnitWorld u;
        GameObject* heroes[3];
        for (int i = 0; i < 3; ++i) heroes[i] = u.Hero(i, 1000, 0, 0, 1, {static_cast<float>(2 * i - 2), 0, -3});
        IceElemental* e = Quiet(u);
        e->damage = c.damage;
        e->target = heroes[0];
        e->StartRoutine(e->Icicles());
        u.Seconds(12);
        for (GameObject* h : heroes) {
            const int32_t lost = 1000 - UnitWorld::HealthOf(h).currentHealth;
            EXPECT_GT(lost, 0) << c.damage;
            // How many icicles reach each hero is not fixed, so the loss is checked to be a whole
            // number of hits, and above 0 so that a hero who was never struck does not pass.
            EXPECT_EQ(lost % c.icicle, 0) << c.damage << " lost " << lost;
        }
    }
}

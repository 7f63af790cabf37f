// The auto attacks of every hero class: the melee swing with its crits, the Priest's step-in,
// the casters' magic hit, the Archer's arrow, the on-hit passives and the parts the spells share.
#include <gtest/gtest.h>

#include <cmath>

#include "core/BattleLock.hpp"
#include "heroes/Archer.hpp"
#include "heroes/ArrowParticleController.hpp"
#include "heroes/Character1.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

// Runs single auto attacks frame by frame, each case in a new HeroBattle, and checks damage,
// timing, the battle lock and the way home. A swing starts in one of two ways: the test fills
// swingTimer and steps one frame, or Attack() calls the receiver directly with a chosen magnitude.
// The global frozen flag marks the course of the action, so most waits end on this predicate.
// FramesUntil tests its condition before it steps, so the swing must already hold the lock when
// such a wait begins; otherwise the wait returns at once and the health checks after it see no
// hit. HeroBattle's destructor clears the flag, which keeps one case from leaking its lock into
// the next.
bool Unlocked() { return !GameController::frozen; }

// Starts one auto attack through the class's receiver, as every peer does online.
void Attack(GameObject* hero, int32_t magnitude, bool crit = false) {
    // Only Character1's receiver takes a crit flag; for the other classes the crit argument is
    // dropped and just the magnitude is sent.
    if (auto* k = hero->GetComponent<Character1>()) return k->AutoAttackRPC(crit, magnitude);
    // A failed ASSERT here leaves only this helper, so the calling test still runs on to its own
    // checks.
    ASSERT_EQ(InvokeRpc(*hero, "AutoAttackRPC", nlohmann::json::array({magnitude})), "");
}

GameObject* FindClone(World& w, const std::string& name) { return w.Find(name + "(Clone)"); }

}  // namespace

// The swing of every class that steps in: it takes the lock, walks to the enemy's attacking
// distance in front of it, strikes for its damage (20 from 1000, crits only for the Knight) and
// earns an ultimate point, then goes home: the Knight and the Paladin are put back at once, the
// others walk while the battle goes on.
TEST(HeroAttack, TheMeleeClassesStepInStrikeAndGoHome) {
    enum class Home { AtOnce, Walks };
    struct Case {
        const char* cls;
        float enemyReach;  // the enemy's attacking distance, from z = 3
        // The enemy's z less its reach: 3 - 1.5 = 1.5 and 3 - 2.0 = 1.
        Vector3 stepTo;
        // A negative value skips the whole block of checks at the moment of the hit; the damage
        // and the ultimate point are still checked once the lock is free.
        float hitAt;     // seconds from the swing to the hit; < 0: not pinned
        float unlockAt;  // seconds from the swing to the lock's release; < 0: not pinned
        Home home;
        float walkHomeIn;  // seconds, for those who walk
        bool sureCrit;     // a crit chance of 100: only the Knight crits
    };
    const Case cases[] = {
        {"Knight", 1.5f, {0, 0, 1.5f}, 0.5f, 1.0f, Home::AtOnce, 0, false},
        {"Priest", 1.5f, {0, 0, 1.5f}, -1, 0.8f, Home::Walks, 0.5f, false},
        {"Berserker", 2.0f, {0, 0, 1}, -1, -1, Home::Walks, 1.0f, true},
        {"Paladin", 2.0f, {0, 0, 1}, -1, -1, Home::AtOnce, 0, true},
        {"Monk", 2.0f, {0, 0, 1}, -1, -1, Home::Walks, 1.0f, true},
    };
    const Vector3 home{0, 0, -4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        HeroBattle b;
        GameObject* hero = b.Hero(c.cls, home);
        GameObject* enemy = b.Target({0, 0, 3}, 1000, c.enemyReach);
        b.Frames(1);
        if (c.sureCrit) hero->GetComponent<Character1Stats>()->critChance = 100.0f;
        auto* unit = HeroBattle::Unit(hero);
        // Equal to the swingTime of 4 s that the fixture gives every hero, so the timer is full
        // and the next frame starts the swing.
        unit->swingTimer = 4.0f;
        b.Frames(1);
        EXPECT_TRUE(GameController::frozen);
        EXPECT_EQ(unit->targetPos, c.stepTo);
        // Counts the frames since the swing began, across both waits below.
        int frames = 0;
        if (c.hitAt >= 0) {
            // The comma operator counts first and then tests. The first test comes before any step
            // of this wait, so its count of 1 stands for the frame that started the swing. A hit
            // at 0.5 s is frame 30, and the tolerance of 2.5 frames accepts 28 to 32.
            ASSERT_TRUE(b.FramesUntil([&] { return ++frames, HeroBattle::Health(enemy) != 1000; }));
            EXPECT_NEAR(frames / 60.0f, c.hitAt, 2.5f / 60.0f);
            EXPECT_EQ(HeroBattle::Health(enemy), 980);
            EXPECT_EQ(b.bar->ultimatePoints, 1);
            EXPECT_EQ(unit->anim->TriggerCount("Attack"), 1);
            EXPECT_TRUE(GameController::frozen);
        }
        // After a pinned hit, the first test here adds one to the count without a step in between,
        // so the count runs one frame ahead; the tolerance below absorbs it.
        ASSERT_TRUE(b.FramesUntil([&] { return ++frames, Unlocked(); }));
        if (c.unlockAt >= 0) {
            EXPECT_NEAR(frames / 60.0f, c.unlockAt, 2.5f / 60.0f);
        }
        // Still 1000 - 20 for the classes with a crit chance of 100: their sure crit adds nothing.
        EXPECT_EQ(HeroBattle::Health(enemy), 980);
        EXPECT_EQ(b.bar->ultimatePoints, 1);
        // The way home is set by the time the lock opens, whether or not the hero has arrived.
        EXPECT_EQ(unit->targetPos, home);
        if (c.home == Home::AtOnce) {
            EXPECT_EQ(hero->transform.position(), home);
        } else {
            // Home is walked to, not jumped to.
            EXPECT_NE(hero->transform.position(), home);
            b.Seconds(c.walkHomeIn);
            EXPECT_EQ(hero->transform.position(), home);
        }
    }
}

TEST(HeroAttack, AKnightsCritDealsTheRoundedCritFactorTimesItsDamage) {
    struct Case {
        float factor;
        int32_t damage;
        int32_t dealt;
    };
    // Halves go to the even neighbour: 31.5 -> 32, 34.5 -> 34.
    const Case cases[] = {{2.0f, 20, 40}, {1.5f, 21, 32}, {1.5f, 23, 34}, {1.25f, 10, 12}};
    for (const Case& c : cases)
        for (bool heroTarget : {false, true}) {
            SCOPED_TRACE(std::to_string(c.factor) + " x " + std::to_string(c.damage) + (heroTarget ? " on a hero" : ""));
            HeroBattle b;
            b.math->critDamageKnight = c.factor;
            GameObject* knight = b.Hero("Knight");
            GameObject* victim = heroTarget ? b.Hero("Monk", {0, 0, 3}) : b.Enemy();
            // Keeps the Monk from starting a swing of its own, which would take the same lock and
            // blur the wait below.
            if (heroTarget) HeroBattle::Unit(victim)->SetEnabled(false);
            b.bm->target = victim;
            b.Frames(1);
            knight->GetComponent<Character1Stats>()->damage = c.damage;
            // Enemies start with 1000 health and heroes with 500, so the loss is compared, not
            // what is left.
            int32_t before = HeroBattle::Health(victim);
            // Magnitude 0 leaves the Knight's own damage as the base, and the crit is passed in,
            // so no roll has a say in the result.
            Attack(knight, 0, true);
            ASSERT_TRUE(b.FramesUntil(Unlocked));
            EXPECT_EQ(before - HeroBattle::Health(victim), c.dealt);
        }
}

TEST(HeroAttack, TheKnightsCritRollFollowsItsCritChance) {
    // A crit chance equal to the certain-crit points always crits; none never does.
    for (float chance : {100.0f, 0.0f}) {
        SCOPED_TRACE(chance);
        HeroBattle b(21);
        GameObject* knight = b.Hero("Knight");
        GameObject* enemy = b.Target({0, 0, 3}, 10000);
        b.Frames(1);
        knight->GetComponent<Character1Stats>()->critChance = chance;
        for (int swing = 0; swing < 4; ++swing) {
            int32_t before = HeroBattle::Health(enemy);
            HeroBattle::Unit(knight)->swingTimer = 4.0f;
            // This frame takes the lock. Without it the wait below would find the flag still clear
            // from the previous swing and return before any hit.
            b.Frames(1);
            ASSERT_TRUE(b.FramesUntil(Unlocked));
            // The crit factor is left as the MathManager sets it up, and a crit is expected to
            // double the 20.
            EXPECT_EQ(before - HeroBattle::Health(enemy), chance > 0 ? 40 : 20);
        }
    }
}

TEST(HeroAttack, ARolledMagnitudeReplacesTheHerosDamage) {
    // The Archer's arrow carries the Archer's own damage whatever the roll.
    struct Case {
        const char* cls;
        int32_t dealt;
    };
    const Case cases[] = {{"Knight", 33}, {"Priest", 33}, {"Berserker", 33}, {"Mage", 33},
                          {"Archer", 20}, {"Monk", 33},  {"FrostMage", 33}, {"Paladin", 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        HeroBattle b;
        GameObject* hero = b.Hero(c.cls);
        GameObject* enemy = b.Target();
        b.Frames(1);
        Attack(hero, 33);
        // Both conditions are needed: a melee hit lands while the lock is held, but an arrow can
        // still be in flight when the lock opens. The limit of 600 frames is 10 s.
        ASSERT_TRUE(b.FramesUntil([&] { return Unlocked() && HeroBattle::Health(enemy) != 1000; }, 600));
        EXPECT_EQ(HeroBattle::Health(enemy), 1000 - c.dealt);
    }
}

TEST(HeroAttack, AMagnitudeOfZeroOnAHeroTargetGoesToThatHerosHealth) {
    for (const char* cls : {"Knight", "Priest", "Mage", "FrostMage", "Monk"}) {
        SCOPED_TRACE(cls);
        HeroBattle b;
        GameObject* hero = b.Hero(cls, {0, 0, -4});
        GameObject* opponent = b.Hero("Paladin", {0, 0, 3});
        HeroBattle::Unit(opponent)->SetEnabled(false);
        b.bm->target = opponent;
        b.Frames(2);
        Attack(hero, 0);
        ASSERT_TRUE(b.FramesUntil([&] { return Unlocked() && HeroBattle::Health(opponent) != 500; }, 600));
        // The fixture's 500 health less the caster's own damage of 20, since a magnitude of 0
        // replaces nothing.
        EXPECT_EQ(HeroBattle::Health(opponent), 480);
        // The hit went through the opponent's PlayerCharHealth, so the attacker's reference to an
        // enemy's health must stay empty.
        EXPECT_FALSE(HeroBattle::Unit(hero)->enemyHealth);
    }
}

TEST(HeroAttack, AMeleeStepInAtAHeroStopsOneUnitInFrontOfIt) {
    HeroBattle b;
    GameObject* priest = b.Hero("Priest", {0, 0, -4});
    GameObject* opponent = b.Hero("Paladin", {1, 0, 3});
    HeroBattle::Unit(opponent)->SetEnabled(false);
    b.bm->target = opponent;
    b.Frames(2);
    // The target's x is kept and one unit comes off its z: (1, 0, 3) gives (1, 0, 2).
    EXPECT_EQ(HeroBattle::Unit(priest)->StepInPosition(), Vector3(1, 0, 2));
}

TEST(HeroAttack, APriestsSwingWithoutATargetLeavesTheLockAsItFoundIt) {
    // It took no lock, so it releases none: a lock held by another action stays held.
    for (bool heldByOther : {true, false}) {
        SCOPED_TRACE(heldByOther);
        HeroBattle b;
        GameObject* priest = b.Hero("Priest");
        b.Frames(1);
        // The flag is set by hand, outside the Priest's swing, so that any change to it afterwards
        // must come from the swing.
        heldByOther ? BattleLock::Freeze() : BattleLock::Unfreeze();
        Attack(priest, 0);
        // Longer than the 0.8 s after which a Priest's swing with a target opens the lock, so a
        // wrong release would show by now.
        b.Seconds(1.0f);
        EXPECT_EQ(GameController::frozen, heldByOther);
        // The ultimate point is earned even though nothing was struck.
        EXPECT_EQ(b.bar->ultimatePoints, 1);
        EXPECT_EQ(HeroBattle::Unit(priest)->targetPos, HeroBattle::Unit(priest)->startPosition);
    }
}

TEST(HeroAttack, TheCastersStrikeWithMagicAndShowTheirHitEffect) {
    struct Case {
        const char* cls;
        const char* effect;
        // Height of the effect above the target's position.
        float lift;
    };
    const Case cases[] = {{"Mage", "FireHit", 0.5f}, {"FrostMage", "FrostHit", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        HeroBattle b;
        GameObject* caster = b.Hero(c.cls, {0, 0, -4});
        GameObject* enemy = b.Enemy({1, 0, 3});
        enemy->GetComponent<EnemyController>()->resist = 10;  // magic: x (1 - 0.1)
        b.bm->target = enemy;
        b.Frames(1);
        HeroBattle::Unit(caster)->swingTimer = 4.0f;
        b.Frames(1);
        // No step-in: the casters strike from where they stand.
        EXPECT_EQ(HeroBattle::Unit(caster)->targetPos, Vector3(0, 0, -4));
        int frames = 0;
        ASSERT_TRUE(b.FramesUntil([&] { return ++frames, HeroBattle::Health(enemy) != 1000; }));
        EXPECT_NEAR(frames / 60.0f, 0.5f, 2.5f / 60.0f);
        // Resistance 10 takes a tenth off: 20 x 0.9 = 18, and 1000 - 18 = 982.
        EXPECT_EQ(HeroBattle::Health(enemy), 982);
        GameObject* effect = FindClone(*b.world, c.effect);
        ASSERT_NE(effect, nullptr);
        // The effect appears at the target, not at the caster: the enemy's (1, 0, 3) raised by the
        // lift.
        EXPECT_EQ(effect->transform.position(), Vector3(1, c.lift, 3));
        ASSERT_TRUE(b.FramesUntil([&] { return ++frames, Unlocked(); }));
        EXPECT_NEAR(frames / 60.0f, 0.8f, 2.5f / 60.0f);
        EXPECT_EQ(b.bar->ultimatePoints, 1);
    }
}

TEST(HeroAttack, AMagicHitWhoseTargetVanishedIsSkippedAndTheLockIsReleased) {
    for (const char* cls : {"Mage", "FrostMage"}) {
        SCOPED_TRACE(cls);
        HeroBattle b;
        GameObject* caster = b.Hero(cls);
        GameObject* enemy = b.Target();
        b.Frames(1);
        HeroBattle::Unit(caster)->swingTimer = 4.0f;
        // Six frames are 0.1 s, well ahead of the hit at 0.5 s, so the target vanishes between the
        // start of the swing and its strike.
        b.Frames(6);
        ASSERT_TRUE(GameController::frozen);
        b.world->Destroy(enemy);
        b.Frames(1);
        // The wait of up to 2 s outlasts the usual release at 0.8 s. A swing that gave up without
        // releasing would leave the battle frozen and fail here.
        ASSERT_TRUE(b.FramesUntil(Unlocked, 120));
        EXPECT_EQ(b.world->Find("FireHit(Clone)"), nullptr);
        EXPECT_EQ(b.world->Find("FrostHit(Clone)"), nullptr);
        EXPECT_FALSE(HeroBattle::Unit(caster)->target);
    }
}

TEST(HeroAttack, TheArchersArrowCarriesItsShotAndHitsOnce) {
    HeroBattle b;
    GameObject* archer = b.Hero("Archer", {2, 0, -4});
    GameObject* enemy = b.Target({0, 0, 3});
    b.Frames(1);
    auto* unit = HeroBattle::Unit(archer);
    unit->swingTimer = 4.0f;
    b.Frames(1);
    EXPECT_TRUE(GameController::frozen);
    GameObject* arrow = nullptr;
    int frames = 0;
    // The lambda also stores the arrow it finds, so the pointer is valid once the wait succeeds.
    ASSERT_TRUE(b.FramesUntil([&] { return ++frames, (arrow = FindClone(*b.world, "HeroArrow")) != nullptr; }));
    EXPECT_NEAR(frames / 60.0f, 0.6f, 2.5f / 60.0f);
    // The arrow starts 0.5 above the Archer and 0.6 ahead of it: -4 + 0.6 = -3.4.
    EXPECT_EQ(arrow->transform.position(), Vector3(2, 0.5f, -3.4f));
    auto* shot = arrow->GetComponent<ArrowParticleController>();
    EXPECT_EQ(shot->target.get(), enemy);
    EXPECT_EQ(shot->damage, 20);
    EXPECT_EQ(shot->level, 1);
    EXPECT_EQ(shot->baseChar.get(), unit);
    // The point is earned with the shot, while the enemy still has to be hit.
    EXPECT_EQ(b.bar->ultimatePoints, 1);
    ASSERT_TRUE(b.FramesUntil([&] { return ++frames, Unlocked(); }));
    EXPECT_NEAR(frames / 60.0f, 1.1f, 2.5f / 60.0f);
    // The flight is waited for separately because the lock's release does not depend on the arrow
    // landing.
    ASSERT_TRUE(b.FramesUntil([&] { return HeroBattle::Health(enemy) != 1000; }, 300));
    EXPECT_EQ(HeroBattle::Health(enemy), 980);
    b.Seconds(3.0f);
    EXPECT_EQ(HeroBattle::Health(enemy), 980);
}

TEST(HeroAttack, AnArrowShotWithoutATargetTakesTheBattlesTargetInFlight) {
    HeroBattle b;
    GameObject* archer = b.Hero("Archer");
    // Enemy(), unlike Target(), does not make it the battle's target, so the shot starts with
    // none.
    GameObject* enemy = b.Enemy();
    b.Frames(1);
    Attack(archer, 0);
    // 42 frames, just past the arrow's launch at 0.6 s (frame 36).
    b.Seconds(0.7f);
    GameObject* arrow = FindClone(*b.world, "HeroArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->GetComponent<ArrowParticleController>()->target);
    b.bm->target = enemy;
    ASSERT_TRUE(b.FramesUntil([&] { return HeroBattle::Health(enemy) != 1000; }, 300));
    EXPECT_EQ(HeroBattle::Health(enemy), 980);
}

TEST(HeroAttack, TheStackingPassiveRaisesDamageAndAttackPowerWithEveryHit) {
    HeroBattle b;
    GameObject* knight = b.Hero("Knight");
    GameObject* enemy = b.Target();
    b.Frames(1);
    HeroBattle::Unit(knight)->stackAtkEffect = true;
    auto* stats = knight->GetComponent<Character1Stats>();
    for (int swing = 1; swing <= 2; ++swing) {
        HeroBattle::Unit(knight)->swingTimer = 4.0f;
        b.Frames(1);
        ASSERT_TRUE(b.FramesUntil(Unlocked));
        // The stack is added after the strike, so a hit never profits from its own stack: damage
        // reads 21 after the first swing and 22 after the second.
        EXPECT_EQ(stats->damage, 20 + swing);
        EXPECT_EQ(stats->attackPower, 10 + swing);
    }
    // The first swing struck with 20, the second with 21.
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - 20 - 21);
    // Each stack shows a white "+ATK" over the hero.
    GameObject* shown = FindClone(*b.world, "StatusText");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetChild(0), nullptr);
    Text* word = shown->GetChild(0)->GetComponent<Text>();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->text, "+ATK");
    EXPECT_EQ(word->color, Color::white());
}

TEST(HeroAttack, TheLightningPassiveStrikesAFifthOfATenthOfItsPowerAfterTheHit) {
    struct Case {
        int32_t power;
        int32_t extra;
    };
    // round(0.05 x power), halves to even: 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
    const Case cases[] = {{30, 2}, {50, 2}, {70, 4}, {200, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        HeroBattle b;
        GameObject* knight = b.Hero("Knight");
        GameObject* enemy = b.Target();
        b.Frames(1);
        auto* unit = HeroBattle::Unit(knight);
        unit->lightningEffect = true;
        unit->onHitEffectDamage = c.power;
        Attack(knight, 0);
        ASSERT_TRUE(b.FramesUntil([&] { return HeroBattle::Health(enemy) != 1000; }));
        EXPECT_EQ(HeroBattle::Health(enemy), 980);
        // 15 frames after the hit the extra damage must not have come yet; six frames later it
        // must have. The strike is thus held between 0.25 and 0.35 s after the hit.
        b.Seconds(0.25f);
        EXPECT_EQ(HeroBattle::Health(enemy), 980);
        b.Seconds(0.1f);
        EXPECT_EQ(HeroBattle::Health(enemy), 980 - c.extra);
    }
}

TEST(HeroAttack, TheComboWindowOpensAtSevenTenthsOfTheSwing) {
    HeroBattle b;
    GameObject* knight = b.Hero("Knight");
    b.Frames(1);
    auto* unit = HeroBattle::Unit(knight);
    for (float swingTime : {4.0f, 3.3f, 2.7f}) {
        SCOPED_TRACE(swingTime);
        knight->GetComponent<Character1Stats>()->swingTime = swingTime;
        unit->swingTimer = 0.7f * swingTime;
        EXPECT_TRUE(unit->InComboWindow());
        // The largest float below the threshold, so the window is shown to include its exact start
        // and nothing before it. The threshold must be the same float product as here: a test such
        // as swingTimer / swingTime >= 0.7 could round to the other side.
        unit->swingTimer = std::nextafter(0.7f * swingTime, 0.0f);
        EXPECT_FALSE(unit->InComboWindow());
    }
}

TEST(HeroAttack, ComboDamageIsDamageAndHalfOfItInWholeNumbers) {
    HeroBattle b;
    GameObject* hero = b.Hero("Priest");
    b.Frames(1);
    auto* stats = hero->GetComponent<Character1Stats>();
    // The half is cut off, not rounded: 25 + 12 = 37 and 15 + 7 = 22, where rounding 7.5 to even
    // would give 23. A damage of 1 gains nothing.
    const std::pair<int32_t, int32_t> cases[] = {{25, 37}, {15, 22}, {20, 30}, {1, 1}, {0, 0}};
    for (auto [damage, combo] : cases) {
        stats->damage = damage;
        EXPECT_EQ(HeroBattle::Unit(hero)->ComboDamage(), combo) << damage;
    }
}

TEST(HeroAttack, TheReleaseStepLeavesTheLockAndTheCameraToARunningUltimate) {
    for (bool ulting : {false, true}) {
        SCOPED_TRACE(ulting);
        HeroBattle b;
        GameObject* hero = b.Hero("Mage");
        b.Frames(1);
        // Set before the release, which decides by this flag whether the frozen state and the
        // Focus camera stay for the ultimate or give way to free play.
        b.gc->ulting = ulting;
        BattleLock lock;
        lock.Take();
        b.camera->cameraMode = CameraModes::Focus;
        HeroBattle::Unit(hero)->ReleaseLock(lock);
        EXPECT_EQ(GameController::frozen, ulting);
        EXPECT_EQ(b.camera->cameraMode, ulting ? CameraModes::Focus : CameraModes::Manual);
    }
}

TEST(HeroAttack, TheKnightsStatusEffectsStartWithItsDefendBonus) {
    // round(defendMultiplier^2 x 10): 1.44 x 10 -> 14, 2.25 x 10 = 22.5 -> 22.
    const std::pair<float, int32_t> cases[] = {{1.0f, 10}, {1.2f, 14}, {1.5f, 22}, {2.0f, 40}};
    for (auto [multiplier, bonus] : cases) {
        SCOPED_TRACE(multiplier);
        HeroBattle b;
        GameObject* knight = b.Hero("Knight");
        // Set before the hero's first frame, because the status effects take their bonus as they
        // start.
        knight->GetComponent<Character1>()->defendMultiplier = multiplier;
        b.Frames(1);
        ASSERT_NE(BuffManager::Of(*knight), nullptr);
        EXPECT_EQ(BuffManager::Of(*knight)->bonusArmor, bonus);
    }
}

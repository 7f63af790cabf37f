// The slime: its auto attack and the Lava Slime with the formation pairs it sprays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BuffManager.hpp"

#include "enemies/Slime.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/enemies/EnemyFixture.hpp"

using namespace enemy_test;

namespace {
// Checks how long the slime's attack and its Lava Slime spray hold the battle lock, whom they hit
// and for how much. QuietSlime parks the spell timer so that a test starts a routine itself, and
// LockSeconds or FramesUntilFree then runs the battle until the lock is released. FindSlimeTargets
// fills boltTargets from the current target's slot, and the spray damages and burns the heroes it
// picks, so target has to be set before either is called.
Slime* QuietSlime(UnitWorld& u) {
    using S = Slime;
    return test_support::Quiet(Quiet<S>(u, "Slime"), {{&S::spellTimer, &S::slimeSprayCooldown}});
}
}  // namespace

TEST(SlimeAutoAttack, BothKindsTriggerTheAttackAndHoldTheirWaits) {
    struct Case {
        bool stationary;
        float held;
    };
    // The stationary slime holds the lock 0.2 s less, but its hit is the same full 10.
    for (const Case c : {Case{false, 1.5f}, Case{true, 1.3f}}) {
        SCOPED_TRACE(c.stationary);
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
        Slime* s = QuietSlime(u);
        s->stationaryEnemy = c.stationary;
        s->damage = 10;
        EXPECT_NEAR(LockSeconds(u, [&] { s->StartRoutine(s->AutoAttack()); }), c.held, 0.03f);
        EXPECT_EQ(HealthOf(hero), 990);
        EXPECT_EQ(s->GetComponent<Animator>()->TriggerCount("Attack"), 1);
    }
}

TEST(SlimeSpray, TheTargetsSlotChoosesWhichPairedHeroesAreHit) {
    struct Case {
        const char* what;
        int targetSlot;
        std::vector<int> fallen;
        std::vector<int> hit;
    };
    // The target comes first and the standing heroes paired with its slot follow: 0 brings 1 and
    // 2, 1 brings 3, and 2 brings 4. Slots 3 and 4 bring nobody, so the pairing does not run
    // backwards.
    const Case cases[] = {
        {"front, all standing", 0, {}, {0, 1, 2}},
        {"front, slot 2 fallen", 0, {2}, {0, 1}},
        {"slot 1 with slot 3", 1, {}, {1, 3}},
        {"slot 1, slot 3 fallen", 1, {3}, {1}},
        {"slot 2 with slot 4", 2, {}, {2, 4}},
        {"slot 3 alone", 3, {}, {3}},
        {"slot 4 alone", 4, {}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitWorld u;
        GameObject* heroes[5];
        for (int i = 0; i < 5; ++i) heroes[i] = u.Hero(i, 1000, 0, 0, 1, {static_cast<float>(i), 0, -3});
        Slime* s = QuietSlime(u);
        for (int i : c.fallen) UnitWorld::HealthOf(heroes[i]).dead = true;
        s->damage = 10;  // nearest(7.5) = 8 per hit
        s->target = heroes[c.targetSlot];
        s->FindSlimeTargets();
        std::vector<GameObject*> expected;
        for (int i : c.hit) expected.push_back(heroes[i]);
        std::vector<GameObject*> got;
        for (auto& r : s->boltTargets) got.push_back(r.get());
        // Comparing the vectors checks the order as well as the members.
        EXPECT_EQ(got, expected);
        s->StartRoutine(s->SlimeSpray());
        FramesUntilFree(u);
        for (int i = 0; i < 5; ++i) {
            bool struck = false;
            for (int h : c.hit) struck = struck || h == i;
            if (!UnitWorld::HealthOf(heroes[i]).dead) {
                // Health is read as soon as the lock is free, before a tick of the burn takes it
                // below 1000 - 8 = 992.
                EXPECT_EQ(HealthOf(heroes[i]), struck ? 992 : 1000) << i;
            }
        }
    }
}

TEST(SlimeSpray, TenHeroSlotsAreNeverPairedWithTheFrontRows) {
    UnitWorld u;
    u.bm->tenManBoss = true;
    GameObject* heroes[10];
    for (int i = 0; i < 10; ++i) heroes[i] = u.Hero(i, 1000, 0, 0, 1, {static_cast<float>(i), 0, -3});
    Slime* s = QuietSlime(u);
    s->target = heroes[0];
    s->FindSlimeTargets();
    // The front slot still brings just slots 1 and 2 in a ten-hero battle.
    EXPECT_EQ(s->boltTargets.size(), 3u);
    s->target = heroes[7];
    s->FindSlimeTargets();
    ASSERT_EQ(s->boltTargets.size(), 1u);
    EXPECT_EQ(s->boltTargets[0].get(), heroes[7]);
}

TEST(SlimeSpray, HoldsTheLockTwoPointSevenTurnsToItsTargetAndTurnsBack) {
    UnitWorld u;
    // The hero stands to the side, so turning towards it changes the forward vector in x as well
    // as z.
    GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {3, 0, -3});
    Slime* s = QuietSlime(u);
    s->target = hero;
    const Quaternion rest = s->gameObject()->transform.rotation();
    s->StartRoutine(s->SlimeSpray());
    EXPECT_EQ(u.banner->spellText->text, "Lava Slime");
    // The opening lasts 1 s, so at 1.1 s the slime has turned and triggered its animation; the
    // spray object is there by 1.3 s.
    u.Seconds(1.1f);
    EXPECT_EQ(s->GetComponent<Animator>()->TriggerCount("Spell1"), 1);
    const Vector3 facing = s->gameObject()->transform.forward();
    EXPECT_GT(facing.x, 0.3f);
    EXPECT_LT(facing.z, -0.3f);
    u.Seconds(0.2f);
    EXPECT_EQ(CountNamed(u.w, "SlimeSpray(Clone)"), 1);
    const int rest2 = FramesUntilFree(u);
    EXPECT_NEAR(78 + rest2, 162, 2);  // 2.7 s
    EXPECT_EQ(s->gameObject()->transform.rotation(), rest);
}

TEST(SlimeSpray, WithoutATargetOnlyTheLockIsHeldForTheOpening) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000);
    Slime* s = QuietSlime(u);
    s->target = {};
    // The hero has to fall as well, or the slime could pick it again once its target is cleared.
    UnitWorld::Fall(hero);
    EXPECT_NEAR(LockSeconds(u, [&] { s->StartRoutine(s->SlimeSpray()); }), 1.0f, 0.03f);
    EXPECT_EQ(s->GetComponent<Animator>()->TriggerCount("Spell1"), 0);
}

TEST(SlimeSpray, ReleasesTheLockAlsoWhileTheUltimateRuns) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000);
    Slime* s = QuietSlime(u);
    s->target = hero;
    u.gc->ulting = true;
    EXPECT_NEAR(LockSeconds(u, [&] { s->StartRoutine(s->SlimeSpray()); }), 2.7f, 0.03f);
}

TEST(SlimeSpray, TheSpellTimerFillsWithTheSwingAndStartsTheSprayOnlyWithATarget) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 100000);
    Slime* s = QuietSlime(u);
    s->slimeSprayCooldown = 1;
    // Two frames carry the timer past 1. With no target it stays full instead of dropping to 0,
    // and no spray starts.
    s->spellTimer = 0.999f;
    s->target = {};
    UnitWorld::Fall(hero);
    u.Frames(2);
    EXPECT_FALSE(GameController::frozen);
    EXPECT_GE(s->spellTimer, 1.0f);
    // Both the dead flag and the component are restored so that the hero can be targeted again;
    // one frame then picks it and starts the waiting spray.
    UnitWorld::HealthOf(hero).dead = false;
    hero->GetComponent<BaseCharacterClass>()->SetEnabled(true);
    u.Frames(1);
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(s->spellTimer, 0.0f);
}

TEST(SlimeSpray, EveryHeroHitAlsoBurnsForThreeBattleSecondsAtAQuarterOfTheDamage) {
    UnitWorld u;
    GameObject* a = u.Hero(0, 1000);
    GameObject* b = u.Hero(1, 1000, 0, 0, 1, {1, 0, 0});
    // Slot 3 is paired with slot 1 and not with the front, so this hero must end without a burn
    // although slot 1 is hit.
    GameObject* c = u.Hero(3, 1000, 0, 0, 1, {3, 0, 0});
    Slime* s = QuietSlime(u);
    s->damage = 10;  // a burn of nearest(2.5) = 2 in all
    s->target = a;
    s->StartRoutine(s->SlimeSpray());
    FramesUntilFree(u);
    for (GameObject* hero : {a, b}) {
        BuffManager* buffs = BuffManager::Of(*hero);
        ASSERT_EQ(buffs->currentBuffs, std::vector<std::string>{"DoT"});
        EXPECT_EQ(buffs->buffDurations[0], 3.0f);
        // 2 / 3 = 0 per second: ticks of 1.
        EXPECT_EQ(buffs->magnitude[0], 1);
    }
    EXPECT_TRUE(BuffManager::Of(*c)->currentBuffs.empty());
}

// The sand wyrms: the level scaling, the spell timetable by the templates a wyrm carries, the
// row rule of Acid Spray, the Earthquake of the slot-2 wyrm only, Weakness, the summoned
// creepers, and the enrage that every wyrm's death brings on the others.
#include <gtest/gtest.h>

#include <set>

#include "battle/BuffManager.hpp"
#include "battle/Explosion.hpp"
#include "bosses/Sandwyrm.hpp"
#include "enemies/Creeper.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/bosses/BossFixture.hpp"

using namespace boss_test;

namespace {
// A wyrm of the real template with every timer held back.
Sandwyrm* QuietWyrm(UnitWorld& u, int32_t lvl = 1, int32_t slot = 0, Vector3 at = {0, 0, 4}) {
    // The order matters. The slot is set before the first frame runs, and the timers are held back
    // after it, because that frame writes the cooldowns and start values of the timers and would
    // undo anything set earlier.
    GameObject* g = u.Enemy("SandWyrm", lvl, at);
    g->GetComponent<EnemyController>()->targetingSlot = slot;
    u.Frames(1);
    using S = Sandwyrm;
    return test_support::Quiet(g->GetComponent<S>(), {{&S::swingTimer, &S::swingTime},
                                                      {&S::spellTimer, &S::spellCooldown},
                                                      {&S::spell2Timer, &S::spell2Cooldown},
                                                      {&S::minionTimer, &S::minionCooldown}});
}
}  // namespace

// At level 10 the damage is 10 + 20 = 30 although M is 2, health is 500 + 3500 = 4000 and armour 5
// + 10 = 15. The boss flag picks the exponent of the experience: 345 / 12 = 28.75 gives 29 without
// it, and 822 / 12 = 68.5 gives the even 68 with it.
TEST(SandwyrmScaling, DamageWithoutTheFactorHealthAndTheOlderExperience) {
    struct Case {
        int32_t level;
        bool boss;
        int32_t waves, perWave;
        int32_t damage, health, armor, experience;
    };
    // Base damage 10 (set here), the template's base armour 5 and health 500. Damage 10 + 2 L
    // whatever the factor M; health + 350 L; experience (a - b) / waves / enemies with
    // a = nearest(L^e x 100): e 1.4 gives 2512 - 2167 at level 10, e 1.7 gives 5012 - 4190.
    const Case cases[] = {
        {10, false, 3, 4, 30, 4000, 15, 29},
        {10, true, 3, 4, 30, 4000, 15, 68},
        {10, true, 1, 1, 30, 4000, 15, 822},
        {20, true, 1, 3, 50, 7500, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        UnitWorld u;
        u.gc->multiplyPlayerHealthBy = 2.0f;  // not read by the wyrm
        u.bm->waves = c.waves;
        u.bm->enemiesPerWave = c.perWave;
        u.Hero(0, 100000);
        GameObject* g = u.Enemy("SandWyrm", c.level);
        // Both fields go in between the creation and the first frame, since that frame does the
        // scaling and reads them.
        g->GetComponent<Sandwyrm>()->boss = c.boss;
        g->GetComponent<Sandwyrm>()->baseDamage = 10;
        u.Frames(1);
        auto* s = g->GetComponent<Sandwyrm>();
        auto& h = UnitWorld::EnemyHealthOf(g);
        EXPECT_EQ(s->damage, c.damage);
        EXPECT_EQ(h.startingHealth, c.health);
        EXPECT_EQ(h.currentHealth, c.health);
        EXPECT_EQ(s->armor, c.armor);
        // A 0 in the table means that the row leaves the experience unchecked, not that the wyrm
        // gives none.
        if (c.experience) {
            EXPECT_EQ(h.experiencePoints, c.experience);
        }
    }
}

// Only the Earthquake template opens the rules: with it the first cooldown is 7 or 9, depending on
// the spray, and the second becomes 4 only if both are carried. A wyrm with the spray alone keeps
// 22 and 33, just like one with neither.
TEST(SandwyrmTimers, TheCooldownsFollowTheTemplatesTheWyrmCarries) {
    struct Case {
        bool quake, spray;
        float cooldown, cooldown2;
    };
    const Case cases[] = {{true, true, 7, 4}, {true, false, 9, 33}, {false, true, 22, 33}, {false, false, 22, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quake << c.spray);
        UnitWorld u;
        u.Hero(0, 100000);
        GameObject* g = u.Enemy("SandWyrm", 1);
        auto* s = g->GetComponent<Sandwyrm>();
        s->spellCooldown = 22;  // template values, kept only where no rule replaces them
        s->spell2Cooldown = 33;
        s->minionCooldown = 12;
        // An empty Prefab stands for a template the wyrm doesn't carry.
        if (!c.quake) s->earthQuake = Prefab();
        if (!c.spray) s->slimeSpray = Prefab();
        u.Frames(1);
        EXPECT_EQ(s->spellCooldown, c.cooldown);
        EXPECT_EQ(s->spell2Cooldown, c.cooldown2);
        // Any start from 0 up to the cooldown is accepted for the first spell. The minion timer
        // has a fixed start, half a battle second short of its cooldown: 12 - 0.5 = 11.5.
        EXPECT_GE(s->spellTimer, 0.0f);
        EXPECT_LE(s->spellTimer, c.cooldown);
        EXPECT_EQ(s->minionTimer, 11.5f);
    }
}

// The template is taken away after the first frame, so the check must be made while the timers run
// and not just at the start. A cooldown of 1 would fall due after 2 real seconds, and the spray,
// still carried, isn't cast either.
TEST(SandwyrmTimers, WithoutTheEarthquakeTemplateNoTimedSpellIsCast) {
    UnitWorld u;
    u.Hero(0, 100000);
    Sandwyrm* s = QuietWyrm(u);
    s->earthQuake = Prefab();
    s->spellCooldown = s->spell2Cooldown = 1;
    u.Seconds(10);
    EXPECT_EQ(u.banner->spellText->text, "");
    EXPECT_FALSE(GameController::frozen);
}

// The level difference is cut at 10 either way: 20 against 5 counts as 10 and gives 100 + 10 =
// 110, while 12 against 10 gives 50 + 2 x 0.5 = 51. The wyrm doesn't walk to the hero as the
// Garuda does, so it must end where it began.
TEST(SandwyrmAutoAttack, StrikesFromItsPlaceWithAOnePercentLevelStep) {
    struct Case {
        int32_t wyrmLevel, heroLevel, damage, hit;
    };
    // nearest(D + clamp(Le - Lp, -10, 10) x 0.01 x D).
    const Case cases[] = {{20, 5, 100, 110}, {5, 20, 100, 90}, {12, 10, 50, 51}, {10, 10, 37, 37}};
    for (const Case& c : cases) {
        UnitWorld u;
        GameObject* hero = u.Hero(0, 100000, 0, 0, c.heroLevel, {0, 0, -3});
        Sandwyrm* s = QuietWyrm(u, c.wyrmLevel);
        s->damage = c.damage;
        const Vector3 home = s->gameObject()->transform.position();
        const float held = LockSeconds(u, [&] { s->StartRoutine(s->AutoAttack()); });
        EXPECT_EQ(HealthOf(hero), 100000 - c.hit) << c.wyrmLevel << " vs " << c.heroLevel;
        EXPECT_NEAR(held, 1.3f, 0.03f);
        EXPECT_EQ(s->gameObject()->transform.position(), home);
    }
}

// The heavy hit moves back to the first row that still has someone, and the row behind it takes
// the base. The base is rounded before the rows are worked out: for 57 it is 19, so the last row
// gets nearest(12.54) = 13, where the unrounded 18.81 would give 12.
TEST(SandwyrmAcidSpray, ThreeRowsOfRosterEntriesHeavierInFront) {
    struct Case {
        int32_t damage;
        bool rowOne, rowTwo;
        std::vector<int32_t> amounts;
    };
    // Base nearest(0.33 D); the heaviest row nearest(1.33 base), the lightest nearest(0.66 base).
    const Case cases[] = {
        {100, true, true, {44, 33, 22}},
        {100, false, true, {0, 44, 33}},
        {100, false, false, {0, 0, 44}},
        {57, true, true, {25, 19, 13}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sandwyrm::SprayAmounts(c.damage, c.rowOne, c.rowTwo), c.amounts) << c.damage;
    // The damage over time: half the damage, 28.5 to the even 28.
    EXPECT_EQ(Sandwyrm::SprayDotTotal(100), 50);
    // Both are halves between whole numbers: 28.5 goes down to 28 and 29.5 up to 30, the even one
    // each time.
    EXPECT_EQ(Sandwyrm::SprayDotTotal(57), 28);
    EXPECT_EQ(Sandwyrm::SprayDotTotal(59), 30);
}

// The rows are roster entries 1 and 2, 3 to 6, and 7 to 10. With the first two fallen, the amounts
// for 100 damage are 0, 44 and 33, and the fallen are left out of the target lists.
TEST(SandwyrmAcidSpray, HitsEveryLivingRosterEntryByRowWithADamageOverTime) {
    UnitWorld u;
    u.gc->tenManBossFight = true;
    std::vector<GameObject*> heroes;
    for (int n = 1; n <= 10; ++n) heroes.push_back(RosterHero(u, n, 1000));
    u.Frames(1);
    Kill(heroes[0]);
    Kill(heroes[1]);  // row one is empty: row two takes the heavy hit
    Sandwyrm* s = QuietWyrm(u, 1, 1);
    s->damage = 100;
    s->target = heroes[2];
    const float held = LockSeconds(u, [&] { s->StartRoutine(s->SlimeSpray()); });
    EXPECT_NEAR(held, 3.9f, 0.03f);
    EXPECT_EQ(u.banner->spellText->text, "Acid Spray");
    EXPECT_EQ(s->rowOneTargets.size(), 0u);
    EXPECT_EQ(s->rowTwoTargets.size(), 4u);
    EXPECT_EQ(s->rowThreeTargets.size(), 4u);
    // The damage over time is already on the heroes, but the lock holds the status clock too. That
    // is why the health shows exactly the first hit when the lock comes free.
    for (int n = 3; n <= 6; ++n) EXPECT_EQ(HealthOf(heroes[n - 1]), 1000 - 44) << n;
    for (int n = 7; n <= 10; ++n) EXPECT_EQ(HealthOf(heroes[n - 1]), 1000 - 33) << n;
    for (int n = 3; n <= 10; ++n) EXPECT_TRUE(BuffManager::Of(*heroes[n - 1])->HasBuff("DoT")) << n;
    // 50 over 5 battle seconds, 5 a tick.
    u.Seconds(11);
    // More than 40 lost at 5 a tick means at least nine of the ten ticks have landed. The bounds
    // leave room for the last one.
    EXPECT_LT(HealthOf(heroes[2]), 1000 - 44 - 40);
    EXPECT_GE(HealthOf(heroes[2]), 1000 - 44 - 50);
    EXPECT_EQ(CountNamed(u.w, "AcidSpray(Clone)"), 0);  // the effect has gone
}

// The target is checked before anything else happens, so there is no lock to release and no banner
// to clear.
TEST(SandwyrmAcidSpray, NoTargetNoSprayAndNoLock) {
    UnitWorld u;
    Sandwyrm* s = QuietWyrm(u);
    s->target = nullptr;
    s->StartRoutine(s->SlimeSpray());
    EXPECT_FALSE(GameController::frozen);
    EXPECT_EQ(u.banner->spellText->text, "");
}

// A tick is a tenth of the damage, 10 here, and four ticks leave 960. All ten heroes stand on the
// field in both cases, so it is tenManBossFight alone that decides whether entries 6 to 10 are
// hit.
TEST(SandwyrmEarthquake, FourTicksOfATenthOnTheRosterAndTheCameraGoesBackToThePlayer) {
    struct Case {
        bool tenMan;
        int hitEntries;
    };
    for (const Case c : {Case{false, 5}, Case{true, 10}}) {
        SCOPED_TRACE(c.tenMan);
        UnitWorld u;
        u.gc->tenManBossFight = c.tenMan;
        std::vector<GameObject*> heroes;
        for (int n = 1; n <= 10; ++n) heroes.push_back(RosterHero(u, n, 1000));
        Sandwyrm* s = QuietWyrm(u, 1, 2);
        s->damage = 100;
        s->target = heroes[0];
        s->StartRoutine(s->EarthQuake());
        EXPECT_EQ(u.banner->spellText->text, "Earthquake");
        EXPECT_EQ(u.cam->cameraMode, CameraModes::Focus);
        // The dive doesn't start with the cast. It is still off here and on one second later.
        EXPECT_TRUE(s->GetComponent<Animator>()->GetBool("Dive") == false);
        u.Seconds(1.0f);
        EXPECT_TRUE(s->GetComponent<Animator>()->GetBool("Dive"));
        // 0.5 + 1.85 + 0.5 + 1: the first tick.
        u.Seconds(2.8f);
        // 3.8 s is just before the first tick at 3.85 s and the next look, at 3.9 s, just after
        // it. A change to any of the waits before the tick breaks one of the two checks.
        EXPECT_EQ(HealthOf(heroes[0]), 1000);
        u.Seconds(0.1f);
        EXPECT_EQ(HealthOf(heroes[0]), 990);
        EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
        // 3 + 1 + 2 = 6 s follow the first tick, and 0.05 s of them have already passed. The
        // camera went back to the player long before, so camera and lock are not released
        // together.
        const int rest = FramesUntilFree(u);
        // Three more ticks 1 s apart, 1 s, the dive ends, 2 s.
        EXPECT_NEAR(static_cast<float>(rest) / 60.0f, 5.95f, 0.05f);
        for (int n = 1; n <= 10; ++n) EXPECT_EQ(HealthOf(heroes[n - 1]), n <= c.hitEntries ? 960 : 1000) << n;
        EXPECT_FALSE(s->GetComponent<Animator>()->GetBool("Dive"));
    }
}

// The missing effect is noticed after 0.5 s, before the dive and the ticks, so the hero keeps all
// his health.
TEST(SandwyrmEarthquake, CalledOffWithoutItsEffectReleasesTheLockAndTheCamera) {
    UnitWorld u;
    GameObject* hero = RosterHero(u, 1, 1000);
    Sandwyrm* s = QuietWyrm(u, 1, 2);
    s->target = hero;
    s->earthQuake = Prefab();
    const float held = LockSeconds(u, [&] { s->StartRoutine(s->EarthQuake()); });
    EXPECT_NEAR(held, 0.5f, 0.03f);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
    EXPECT_EQ(HealthOf(hero), 1000);
}

// The slot picks the spell at the moment of the cast; the timer and cooldown are the same for
// both. A timer equal to its cooldown already counts as due, and the cast sets it to exactly 0 in
// that frame.
TEST(SandwyrmSecondSpell, OnlyTheWyrmInTargetingSlotTwoQuakesTheOthersSpray) {
    for (int32_t slot : {0, 1, 2, 3}) {
        SCOPED_TRACE(slot);
        UnitWorld u;
        GameObject* hero = RosterHero(u, 1, 100000);
        Sandwyrm* s = QuietWyrm(u, 1, slot);
        s->target = hero;
        s->spell2Cooldown = 4;
        s->spell2Timer = 4;
        u.Frames(1);
        EXPECT_EQ(u.banner->spellText->text, slot == 2 ? "Earthquake" : "Acid Spray");
        EXPECT_EQ(s->spell2Timer, 0.0f);
    }
}

TEST(SandwyrmSecondSpell, TwoWyrmsShareTheLockAndNeitherCastsWhileTheOtherHoldsIt) {
    UnitWorld u;
    GameObject* hero = RosterHero(u, 1, 1000000);
    GameObject* a = u.Enemy("SandWyrm", 1, {-3, 0, 4});
    // Slot 1 sprays and slot 2 quakes, so the pair can show all three spells expected below.
    a->GetComponent<EnemyController>()->targetingSlot = 1;
    GameObject* b = u.Enemy("SandWyrm", 1, {3, 0, 4});
    b->GetComponent<EnemyController>()->targetingSlot = 2;
    u.Frames(1);
    auto* wa = a->GetComponent<Sandwyrm>();
    auto* wb = b->GetComponent<Sandwyrm>();
    // The swing and the minions are held back, but the spells keep the cooldowns the first frame
    // gave them, so the casts come from the wyrms' own timetable.
    for (Sandwyrm* s : {wa, wb}) {
        s->swingTime = 1000;
        s->minionCooldown = 1000;
        EXPECT_EQ(s->spellCooldown, 7.0f);
        EXPECT_EQ(s->spell2Cooldown, 4.0f);
    }
    // Every cast resets its timer; none may start while the other wyrm holds the lock.
    std::set<std::string> kinds;
    bool startedUnderTheLock = false;
    for (int i = 0; i < 60 * 120; ++i) {
        // The lock is read before the frame and the timers on both sides of it. A start therefore
        // counts as wrong if the lock was held when the frame began, even if it came free within
        // that same frame.
        const bool heldBefore = GameController::frozen;
        const float before[] = {wa->spellTimer, wa->spell2Timer, wb->spellTimer, wb->spell2Timer};
        u.Frames(1);
        const float after[] = {wa->spellTimer, wa->spell2Timer, wb->spellTimer, wb->spell2Timer};
        for (int k = 0; k < 4; ++k)
            if (after[k] < before[k]) {
                startedUnderTheLock = startedUnderTheLock || heldBefore;
                // The banner is written as the cast begins, so right after the frame it names the
                // spell whose timer has just dropped.
                kinds.insert(u.banner->spellText->text);
            }
    }
    EXPECT_FALSE(startedUnderTheLock);
    EXPECT_EQ(kinds, (std::set<std::string>{"Weakness", "Earthquake", "Acid Spray"}));
    EXPECT_LT(HealthOf(hero), 1000000);
}

// The ratio is rounded first and then halved: 10 / 20 x 50 = 25 gives 12.5 and so 12, and 15 / 10
// x 30 = 45 gives 22.5 and so 22. For a hero at level 0 it is 7 / 1 x 10 = 70, half of which is
// 35.
TEST(SandwyrmWeakness, AHalfRatioBoltThenThirtyArmourOffForFiveBattleSeconds) {
    struct Case {
        int32_t wyrmLevel, heroLevel, damage, bolt;
    };
    // Bolt base nearest(Le / Lp x D); the bolt carries half of it. A hero at level 0 counts as 1.
    const Case cases[] = {{20, 10, 50, 50}, {10, 20, 50, 12}, {15, 10, 30, 22}, {7, 0, 10, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroLevel);
        UnitWorld u;
        GameObject* hero = u.Hero(0, 100000, 40, 0, 1, {0, 0, -3});
        Sandwyrm* s = QuietWyrm(u, c.wyrmLevel);
        // The level is written straight into the stats after the wyrm's first frame, so the hero's
        // armour of 40 is the same in every row.
        hero->GetComponent<Character1Stats>()->currentLevel = c.heroLevel;
        s->damage = c.damage;
        EXPECT_EQ(s->WeaknessBoltDamage(c.heroLevel), c.bolt);
        s->StartRoutine(s->Weakness());
        EXPECT_TRUE(GameController::frozen);
        EXPECT_EQ(u.banner->spellText->text, "Weakness");
        u.Seconds(1.5f);
        EXPECT_EQ(s->GetComponent<Animator>()->TriggerCount("SpellCast"), 1);
        // The bolt has to be looked up in this short window: it appears after about 1.5 s, and 0.2
        // s later the armour is already down from 40 to 10.
        u.Seconds(0.05f);
        GameObject* bolt = u.w.Find("ShadowBoltProjectile(Clone)");
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->GetComponent<Explosion>()->damage, c.bolt);
        EXPECT_EQ(bolt->GetComponent<Explosion>()->level, c.wyrmLevel);
        u.Seconds(0.2f);
        EXPECT_EQ(hero->GetComponent<Character1Stats>()->armor, 10);
        EXPECT_EQ(s->GetComponent<Animator>()->TriggerCount("DoneCasting"), 1);
        EXPECT_FALSE(GameController::frozen);
        // 10.5 real seconds are 5.25 battle seconds, just past the end of the status. The full 40
        // must be back, not a part of it.
        u.Seconds(10.5f);  // 5 battle seconds
        EXPECT_EQ(hero->GetComponent<Character1Stats>()->armor, 40);
    }
}

// The armour loss depends on the bolt: without the template the cast ends after 1 s and the hero
// keeps his 40.
TEST(SandwyrmWeakness, WithoutABoltTemplateOnlyTheBannerAndTheRing) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000, 40, 0, 1);
    Sandwyrm* s = QuietWyrm(u);
    s->shadowBolt = Prefab();
    const float held = LockSeconds(u, [&] { s->StartRoutine(s->Weakness()); });
    EXPECT_NEAR(held, 1.0f, 0.03f);
    EXPECT_EQ(hero->GetComponent<Character1Stats>()->armor, 40);
    EXPECT_EQ(CountNamed(u.w, "ShadowBoltProjectile(Clone)"), 0);
}

// A level 20 wyrm calls creepers of levels 17 to 22. Standing at (0, 0, 4), it gets them at x from
// -4 to 3 and on the one line z = 7, three units further back.
TEST(SandwyrmSummon, EightCreepersAroundTheWyrmsLevelJoinTheWave) {
    UnitWorld u;
    u.Hero(0, 1000000);
    Sandwyrm* s = QuietWyrm(u, 20);
    s->target = u.bm->party[0];
    const int32_t countBefore = u.bm->enemyCount;
    s->StartRoutine(s->SummonMinions());
    EXPECT_EQ(u.banner->spellText->text, "Summon Minions");
    // The two looks at 2.79 s and 2.84 s enclose the moment of the summons. All eight creepers
    // appear at once, and the enemy count grows with them.
    u.Seconds(2.79f);
    EXPECT_EQ(CountNamed(u.w, "Creeper(Clone)"), 0);
    u.Seconds(0.05f);
    EXPECT_EQ(CountNamed(u.w, "Creeper(Clone)"), 8);
    EXPECT_EQ(u.bm->enemyCount, countBefore + 8);
    std::set<int32_t> levels;
    std::vector<Creeper*> creepers = u.w.FindObjectsOfType<Creeper>();
    ASSERT_EQ(creepers.size(), 8u);
    for (Creeper* c : creepers) {
        GameObject* o = c->gameObject();
        EXPECT_GE(o->transform.position().x, -4.0f);
        EXPECT_LE(o->transform.position().x, 3.0f);
        EXPECT_EQ(o->transform.position().z, 7.0f);
        EXPECT_GE(c->level, 17);
        EXPECT_LE(c->level, 22);
        // The creeper's own scaling used the level it was given: damage 1 + 4 L.
        EXPECT_EQ(c->damage, 1 + 4 * c->level);
        levels.insert(c->level);
    }
    // The new creepers stand last among the scene's objects, and the battle's targets list
    // every creeper and then every wyrm.
    const std::vector<GameObject*> roots = u.w.RootObjects();
    ASSERT_GE(roots.size(), 16u);
    // The last 16 objects are eight pairs, each creeper followed by its EvilSpawn effect, hence
    // the step of 2.
    for (size_t i = roots.size() - 16; i < roots.size(); i += 2) {
        EXPECT_EQ(roots[i]->name, "Creeper(Clone)");
        EXPECT_EQ(roots[i + 1]->name, "EvilSpawn(Clone)");
    }
    // Nine targets are the eight creepers and the wyrm, which moves to the end of the list. The
    // selection stands at index 0, so it points to a creeper.
    ASSERT_EQ(u.bm->targets.size(), 9u);
    EXPECT_EQ(u.bm->targets.back().get(), s->gameObject());
    EXPECT_EQ(u.bm->current, 0);
    const int rest = FramesUntilFree(u);
    EXPECT_NEAR(static_cast<float>(rest) / 60.0f, 1.1f, 0.05f);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
}

// The timer starts at 20 - 0.5 = 19.5 and doesn't move in 5 s at full health. Once health is low,
// the missing half battle second takes 1 real second, which the looks at 0.95 s and 1.05 s
// enclose.
TEST(SandwyrmSummon, TheMinionTimerRunsOnlyAtLowHealthAndFirstFiresHalfABattleSecondIn) {
    UnitWorld u;
    u.Hero(0, 1000000);
    GameObject* g = u.Enemy("SandWyrm", 1);
    auto* s = g->GetComponent<Sandwyrm>();
    s->minionCooldown = 20;
    s->earthQuake = Prefab();  // no other spells
    u.Frames(1);
    // An attack would take the lock and blur the timing, so the swing is pushed out of reach once
    // the first frame has run.
    s->swingTime = 1000;
    u.Seconds(5);
    EXPECT_EQ(s->minionTimer, 19.5f);
    EXPECT_EQ(CountNamed(u.w, "Creeper(Clone)"), 0);
    s->lowHealth = true;
    u.Seconds(0.95f);
    EXPECT_FALSE(GameController::frozen);
    u.Seconds(0.1f);
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(u.banner->spellText->text, "Summon Minions");
}

TEST(SandwyrmEnrage, AWyrmsDeathEnragesEveryOtherWyrmOnce) {
    UnitWorld u;
    u.Hero(0, 1000000);
    Sandwyrm* a = QuietWyrm(u, 10, 0, {-3, 0, 4});
    Sandwyrm* b = QuietWyrm(u, 10, 1, {0, 0, 4});
    Sandwyrm* c = QuietWyrm(u, 10, 2, {3, 0, 4});
    b->damage = c->damage = 30;
    // An ordinary death: no cinematic, the body removed 0.1 s later.
    auto& ha = UnitWorld::EnemyHealthOf(a->gameObject());
    ha.cinematicDeath = false;
    ha.useDeathAnimation = false;
    ha.TakeDamage(ha.currentHealth + 100, DamageType::Berserk, false);
    // The death marks the other wyrms inside TakeDamage, before any frame runs, and leaves out the
    // dying wyrm itself. Each marked wyrm then waits for a free lock to enrage.
    EXPECT_FALSE(a->friendHasDied);
    EXPECT_TRUE(b->friendHasDied);
    EXPECT_TRUE(c->friendHasDied);
    const int32_t damageBefore = b->damage;  // 30
    u.Frames(1);
    EXPECT_TRUE(b->enraged);
    EXPECT_FALSE(c->enraged);  // the lock was taken by b in the same frame
    EXPECT_EQ(u.banner->spellText->text, "Enrage");
    const float held = static_cast<float>(FramesUntilFree(u)) / 60.0f;
    EXPECT_NEAR(held, 2.7f, 0.05f);
    // Half the damage for good, the same again for 500 battle seconds, a 1 s swing.
    EXPECT_EQ(b->damage, damageBefore + 2 * 15);
    EXPECT_EQ(BuffManager::Of(*b->gameObject())->bonusDamage, 15);
    EXPECT_EQ(b->swingTime, 1.0f);
    EXPECT_EQ(b->gameObject()->Find("Body/Head")->GetComponent<Model>()->color, Color::red());
    u.Frames(1);
    EXPECT_TRUE(c->enraged);
    FramesUntilFree(u);
    // Never a second time.
    const int32_t enragedDamage = b->damage;
    u.Seconds(10);
    EXPECT_EQ(b->damage, enragedDamage);
    EXPECT_EQ(BuffManager::Of(*b->gameObject())->currentBuffs, std::vector<std::string>{"Enrage"});
}

// 2 battle seconds of stun are 4 real ones, enclosed by the looks at 3.9 s and 4.1 s. The wyrm's
// enrage waits for the stun to end, unlike its timed spells, which a stunned wyrm still casts when
// they are due.
TEST(SandwyrmEnrage, AStunnedWyrmEnragesInTheFirstFreeFrameAfterTheStun) {
    UnitWorld u;
    u.Hero(0, 1000000);
    Sandwyrm* s = QuietWyrm(u, 10);
    BuffManager* buffs = BuffManager::Of(*s->gameObject());
    s->StartRoutine(buffs->Stun(2, s->gameObject()));
    s->friendHasDied = true;
    u.Seconds(3.9f);
    EXPECT_FALSE(s->enraged);
    u.Seconds(0.2f);
    EXPECT_TRUE(s->enraged);
    EXPECT_EQ(u.banner->spellText->text, "Enrage");
}

// Buff is called directly, without the cast and its lock. 100 becomes 100 + 50 + 50 = 200, and
// when the status ends only its own 50 goes, which leaves 150.
TEST(SandwyrmEnrage, TheEnrageStatusRunsOutAndLeavesTheLastingHalf) {
    UnitWorld u;
    u.Hero(0, 1000000);
    Sandwyrm* s = QuietWyrm(u, 10);
    s->damage = 100;
    s->Buff();
    EXPECT_EQ(s->damage, 200);
    EXPECT_EQ(s->swingTime, 1.0f);
    s->swingTime = 1000;  // no attacks to hold the lock (and the status clock) meanwhile
    u.Seconds(1001);  // 500 battle seconds
    EXPECT_EQ(s->damage, 150);
}

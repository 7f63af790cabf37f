// The Bone Dragon in its five-hero and ten-hero forms: the level scaling by the ten-hero flag,
// Eruption, the two volleys of Flame Assault, the stacking Enrage with the raid's self heal,
// the spells by template, and flight mode.
#include <gtest/gtest.h>

#include "battle/BuffManager.hpp"
#include "battle/Explosion.hpp"
#include "bosses/UndeadDragon.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/bosses/BossFixture.hpp"

using namespace boss_test;

namespace {
// Each pair passed to Quiet names a spell timer and its cooldown, so the dragon casts nothing by
// itself and a test can start one routine by hand. A further spell timer would need its pair here
// too.
UndeadDragon* QuietDragon(UnitWorld& u, int32_t lvl = 1, const std::string& templateName = "Undead_Dragon") {
    using D = UndeadDragon;
    return test_support::Quiet(Quiet<D>(u, templateName, lvl, {0, 0, 4}),
                               {{&D::spellTimer, &D::spellCooldown},
                                {&D::spell2Timer, &D::spell2Cooldown},
                                {&D::flameBuffTimer, &D::flameBuffCooldown}});
}

// The bolts that have appeared since the last look (seen holds those already counted).
std::vector<Explosion*> NewBolts(UnitWorld& u, std::vector<Ref<GameObject>>& seen) {
    std::vector<Explosion*> fresh;
    // Bolts are told apart by their game object. The caller has to pass the same seen list on each
    // look, or bolts still in flight come back as new.
    for (Explosion* e : u.w.FindObjectsOfType<Explosion>()) {
        bool known = false;
        for (auto& s : seen) known = known || s.get() == e->gameObject();
        if (known) continue;
        seen.push_back(e->gameObject());
        fresh.push_back(e);
    }
    return fresh;
}

}  // namespace

// The first two rows differ in the flag alone: the gain goes from 120 x 30 = 3600 to 360 x 30 =
// 10800. The last row's higher armour, 38 against 36, comes with the ten-hero template.
TEST(UndeadDragonScaling, HealthPerLevelAndTheBossPairFollowTheTenHeroFlag) {
    struct Case {
        const char* templateName;
        int32_t level;
        bool tenMan;
        float m;
        int32_t damage, healthGain, armor, experience;
    };
    // Damage nearest(M (12 + 2 L)); health + 360 L with the ten-hero flag, else + 120 L; armour
    // base + L; the boss pair (60, 1.4), its base doubled in a ten-hero fight.
    const Case cases[] = {
        {"Undead_Dragon", 30, false, 1.0f, 72, 3600, 36, 110},
        {"Undead_Dragon", 30, true, 1.0f, 72, 10800, 36, 218},
        {"Undead_Dragon", 24, false, 1.5f, 90, 2880, 30, 100},
        {"10 Man Undead_Dragon", 30, true, 1.0f, 72, 10800, 38, 218},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templateName << " " << c.level << " " << c.tenMan);
        UnitWorld u;
        u.gc->tenManBossFight = c.tenMan;
        // Scales the damage but not the health gain: at level 24, 1.5 x (12 + 48) = 90, while 120
        // x 24 stays 2880.
        u.gc->multiplyPlayerHealthBy = c.m;
        u.Hero(0, 100000);
        GameObject* g = u.Enemy(c.templateName, c.level);
        // Read before the first frame, in which the dragon adds its level gain; afterwards the
        // difference checked below would be zero.
        const int32_t templateHealth = UnitWorld::EnemyHealthOf(g).startingHealth;
        u.Frames(1);
        auto* d = g->GetComponent<UndeadDragon>();
        auto& h = UnitWorld::EnemyHealthOf(g);
        EXPECT_EQ(d->damage, c.damage);
        EXPECT_EQ(h.startingHealth - templateHealth, c.healthGain);
        EXPECT_EQ(d->armor, c.armor);
        EXPECT_EQ(h.experiencePoints, c.experience);
    }
}

TEST(UndeadDragonAutoAttack, StepsInOrStrikesFromHomeWithTheFivePercentLevelStep) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 100000, 0, 0, 5, {0, 0, -3});
    UndeadDragon* d = QuietDragon(u, 20);
    d->damage = 30;  // 15 levels above: clamped to 10, 30 + 15
    d->StartRoutine(d->AutoAttack());
    // Already set although no frame has passed, since StartRoutine runs the routine up to its
    // first wait.
    EXPECT_EQ(d->targetPos, (Vector3{0, 0, -3 + d->attackingDistance}));
    const int frames = FramesUntilFree(u);
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 1.5f, 0.03f);
    EXPECT_EQ(HealthOf(hero), 100000 - 45);
    EXPECT_EQ(d->targetPos, d->startPosition);

    // A stationary dragon strikes without stepping in, which makes the lock 0.2 s shorter. The
    // same hero is hit again, so 90 is the sum of both strikes.
    d->stationaryEnemy = true;
    const float held = LockSeconds(u, [&] { d->StartRoutine(d->AutoAttack()); });
    EXPECT_NEAR(held, 1.3f, 0.03f);
    EXPECT_EQ(HealthOf(hero), 100000 - 90);
}

// Three quarters of 41 is 30.75, so 31. Ten heroes are placed in both rows, which lets the
// five-hero row show that occupied slots past the fifth are spared.
TEST(UndeadDragonEruption, ThreeQuartersOfTheDamageOnEveryStandingHero) {
    struct Case {
        int32_t damage, blast;
        bool tenMan;
        int reached;
    };
    // 22.5 goes to the even 22; slots 5 to 9 only with the controller's ten-hero flag.
    for (const Case c : {Case{30, 22, false, 5}, Case{41, 31, true, 10}}) {
        SCOPED_TRACE(c.damage);
        UnitWorld u;
        u.gc->tenManBossFight = c.tenMan;
        std::vector<GameObject*> heroes;
        for (int n = 1; n <= 10; ++n) heroes.push_back(RosterHero(u, n, 1000));
        heroes[3]->GetComponent<BaseCharacterClass>()->SetEnabled(false);  // fallen: skipped
        UndeadDragon* d = QuietDragon(u);
        d->damage = c.damage;
        d->target = heroes[0];
        GameObject* light = u.w.CreateObject("Light");
        u.gc->mainLight = light;
        d->StartRoutine(d->Eruption());
        EXPECT_EQ(u.banner->spellText->text, "Eruption");
        EXPECT_FALSE(light->activeSelf());
        // The two waits bracket the blast between 2.45 and 2.55 s. The rest of the lock is counted
        // from there, about 5.5 s in total.
        u.Seconds(2.45f);
        EXPECT_EQ(HealthOf(heroes[0]), 1000);
        u.Seconds(0.1f);
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(HealthOf(heroes[n - 1]), n != 4 && n <= c.reached ? 1000 - c.blast : 1000) << n;
        const int rest = FramesUntilFree(u);
        EXPECT_NEAR(static_cast<float>(rest) / 60.0f, 2.95f, 0.05f);
        EXPECT_TRUE(light->activeSelf());
    }
}

TEST(UndeadDragonEruption, WithoutTheTemplateOnlyTheBannerAndTheLightStaysOn) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000);
    UndeadDragon* d = QuietDragon(u);
    d->eruptionSpell = Prefab();
    d->target = hero;
    GameObject* light = u.w.CreateObject("Light");
    u.gc->mainLight = light;
    // With an empty prefab the battle is not left frozen and the light stays on, at the very point
    // where the full spell has already switched it off.
    d->StartRoutine(d->Eruption());
    EXPECT_FALSE(GameController::frozen);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_EQ(u.banner->spellText->text, "Eruption");
}

// Each volley sends one bolt to each living hero in slots 1 to 4: four of them make 8 bolts, two
// make 4. With the front hero alone, both volleys go there.
TEST(UndeadDragonFlameAssault, TwoVolleysAtTheHeroesBehindTheFront) {
    struct Case {
        int32_t damage, bolt;
        std::vector<bool> alive;  // formation slots 0 to 4
        int bolts;
        int frontBolts;
    };
    // Bolt base nearest(D / 2), each bolt nearest(base / 2): 30 -> 15 -> 8 (7.5 to the even 8).
    const Case cases[] = {
        {30, 8, {true, true, true, true, true}, 8, 0},
        {30, 8, {true, false, false, false, false}, 2, 2},
        {41, 10, {true, false, true, false, true}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bolts);
        UnitWorld u;
        std::vector<GameObject*> heroes;
        for (int n = 1; n <= 5; ++n) heroes.push_back(RosterHero(u, n, 1000));
        u.Frames(1);
        for (int n = 1; n <= 5; ++n)
            if (!c.alive[static_cast<size_t>(n - 1)]) Kill(heroes[static_cast<size_t>(n - 1)]);
        UndeadDragon* d = QuietDragon(u, 7);
        d->damage = c.damage;
        d->target = heroes[0];
        // Both halvings round in turn: 41 gives 20.5, to the even 20, then 10.
        EXPECT_EQ(d->BoltDamage(), c.bolt);
        d->StartRoutine(d->ShadowBolt());
        EXPECT_EQ(u.banner->spellText->text, "Flame Assault");
        EXPECT_EQ(u.cam->cameraMode, CameraModes::Focus);
        EXPECT_EQ(u.cam->camTarget.get(), d->gameObject());
        int thrown = 0, atFront = 0;
        std::vector<Ref<GameObject>> seen;
        // Looks after each frame, so a bolt that is gone before the end still counts. The five
        // seconds must outlast the cast, because lock and camera are checked right after.
        for (int i = 0; i < 60 * 5; ++i) {
            u.Frames(1);
            for (Explosion* e : NewBolts(u, seen)) {
                ++thrown;
                if (e->target.get() == heroes[0]) ++atFront;
                EXPECT_EQ(e->damage, c.bolt);
                EXPECT_EQ(e->level, 7);
            }
        }
        EXPECT_EQ(thrown, c.bolts);
        EXPECT_EQ(atFront, c.frontBolts);
        EXPECT_FALSE(GameController::frozen);
        EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
    }
}

// Targets are picked anew for the second volley. With all three standing the order would be slots
// 1, 2, 1, 2; here the second volley has slot 2 left.
TEST(UndeadDragonFlameAssault, AHeroDownBetweenTheVolleysIsSkippedInTheSecond) {
    UnitWorld u;
    std::vector<GameObject*> heroes;
    for (int n = 1; n <= 3; ++n) heroes.push_back(RosterHero(u, n, 1000));
    UndeadDragon* d = QuietDragon(u);
    d->damage = 30;
    d->target = heroes[0];
    d->StartRoutine(d->ShadowBolt());
    std::vector<GameObject*> aimedAt;
    std::vector<Ref<GameObject>> seen;
    for (int i = 0; i < 60 * 4; ++i) {
        u.Frames(1);
        for (Explosion* e : NewBolts(u, seen)) {
            aimedAt.push_back(e->target.get());
            // Slot 1 goes down once the first bolt is on its way.
            if (aimedAt.size() == 1) Kill(heroes[1]);
        }
    }
    EXPECT_EQ(aimedAt, (std::vector<GameObject*>{heroes[1], heroes[2], heroes[2]}));
}

// Traced for 41: the heal comes from the damage before the lasting +5, 2.5 x 41 = 102.5, where 46
// would give 115. Then 46 / 5 = 9.2 adds 9, ending at 55.
TEST(UndeadDragonEnrage, TheRaidsDragonAtLowHealthHealsThenStacksItsDamage) {
    struct Case {
        bool tenManBattle;
        bool lowHealth;
        int32_t damage;
        int32_t heal;
        int32_t bonus;
    };
    // Heal nearest(2.5 D) in the raid (102.5 goes to the even 102), only there and only at
    // low health; +5 for good, then the status bonus (D + 5) / 5 for 500 battle seconds.
    const Case cases[] = {
        {true, true, 41, 102, 9},
        {true, false, 41, 0, 9},
        {false, true, 41, 0, 9},
        {false, true, 30, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tenManBattle << c.lowHealth << c.damage);
        UnitWorld u;
        u.bm->tenManBoss = c.tenManBattle;
        u.gc->tenManBossFight = c.tenManBattle;
        u.Hero(0, 100000);
        UndeadDragon* d = QuietDragon(u, 10, c.tenManBattle ? "10 Man Undead_Dragon" : "Undead_Dragon");
        auto& h = UnitWorld::EnemyHealthOf(d->gameObject());
        h.currentHealth = 500;
        d->lowHealth = c.lowHealth;
        d->damage = c.damage;
        // Asked before the cast, which changes the damage it is computed from. Outside the raid
        // the method still returns 3.5 times the damage, 143.5 and so 144 for 41, but the health
        // stays at 500.
        EXPECT_EQ(d->EnrageHeal(), c.tenManBattle ? 102 : RoundToInt(3.5f * static_cast<float>(c.damage)));
        const float held = LockSeconds(u, [&] { d->StartRoutine(d->FlameBuff()); });
        EXPECT_NEAR(held, 3.0f, 0.03f);
        EXPECT_EQ(u.banner->spellText->text, "Enrage");
        EXPECT_EQ(h.currentHealth, 500 + c.heal);
        EXPECT_EQ(d->damage, c.damage + 5 + c.bonus);
        EXPECT_EQ(d->targetPos, d->startPosition);
    }
}

TEST(UndeadDragonEnrage, EverySecondEnrageAddsFiveAndTheSameBonusAndOnlyTheBonusExpires) {
    UnitWorld u;
    u.Hero(0, 100000);
    UndeadDragon* d = QuietDragon(u);
    d->damage = 41;
    d->Buff();
    EXPECT_EQ(d->damage, 55);  // 46 + 9
    u.Seconds(200);            // 100 battle seconds
    // The second status repeats the first one's 9; a fifth of the damage at this point, 60 / 5,
    // would be 12.
    d->Buff();
    EXPECT_EQ(d->damage, 69);  // + 5 + 9 again
    // A battle second takes two world seconds, so a status lasts 1000 s. The first ends at 1000
    // and the second, begun at 200, at 1200; the checks fall at 1020 and 1220.
    u.Seconds(820);            // the first status has run out
    EXPECT_EQ(d->damage, 60);
    u.Seconds(200);
    EXPECT_EQ(d->damage, 51);  // 41 + 5 + 5 for good
}

TEST(UndeadDragonSpells, TheTemplatesDecideWhatEachTimerCasts) {
    struct Case {
        bool eruption, bolt;
        const char* first;   // cast on the first timer
        const char* second;  // cast on the second timer
    };
    // The first timer prefers Eruption and takes Flame Assault when that is the one template left.
    // The second timer casts Flame Assault only while both are there.
    const Case cases[] = {
        {true, true, "Eruption", "Flame Assault"},
        {true, false, "Eruption", ""},
        {false, true, "Flame Assault", ""},
        {false, false, "", ""},
    };
    for (const Case& c : cases) {
        for (int timer = 0; timer < 2; ++timer) {
            SCOPED_TRACE(testing::Message() << c.eruption << c.bolt << timer);
            UnitWorld u;
            GameObject* hero = u.Hero(0, 100000);
            UndeadDragon* d = QuietDragon(u);
            if (!c.eruption) d->eruptionSpell = Prefab();
            if (!c.bolt) d->shadowBolt = Prefab();
            d->target = hero;
            if (timer == 0) {
                // A timer equal to its cooldown is due on the next frame; the other pair stays
                // quiet.
                d->spellCooldown = 5;
                d->spellTimer = 5;
            } else {
                d->spell2Cooldown = 5;
                d->spell2Timer = 5;
            }
            u.Frames(1);
            EXPECT_EQ(u.banner->spellText->text, timer == 0 ? c.first : c.second);
        }
    }
}

TEST(UndeadDragonFlight, SettlesThreeUnitsBelowItsPlaceAndStrikesFromThere) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 100000, 0, 0, 1, {0, 0, -3});
    GameObject* g = u.Enemy("Undead_Dragon", 1, {0, 5, 4});
    // Must be set before the first frame, so that the dragon starts up flying and sinks from
    // height 5 to 2.
    g->GetComponent<UndeadDragon>()->flightMode = true;
    u.Frames(1);
    auto* d = g->GetComponent<UndeadDragon>();
    d->swingTime = 1000;
    // Swing and spells are put off far beyond the test, so the one attack that runs is the one
    // started below.
    d->spellCooldown = d->spell2Cooldown = d->flameBuffCooldown = 1000;
    u.Seconds(1);
    EXPECT_EQ(g->transform.position(), (Vector3{0, 2, 4}));
    d->StartRoutine(d->AutoAttack());
    // Partway through the attack the dragon has not moved: in flight it strikes from its place.
    u.Seconds(0.6f);
    EXPECT_EQ(g->transform.position(), (Vector3{0, 2, 4}));
    FramesUntilFree(u);
    EXPECT_LT(HealthOf(hero), 100000);
}

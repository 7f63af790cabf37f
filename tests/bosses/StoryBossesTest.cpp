// The story bosses on the small battle: their level scaling and their spells' amounts as the
// tables of their rules give them, the evil girl's timetable by the spells she carries, the
// Blind Swordsman's vanishing strike, the Skull Samurai's stacking Enrage, the final boss's
// Judgement, stage rules and what it brings onto the field, and the cut-scenes' hold on the
// time scale, given back when they end or are cut short.
#include <gtest/gtest.h>

#include <set>

#include "bosses/BlindSwordsman.hpp"
#include "bosses/EvilGirlBoss.hpp"
#include "bosses/Falker.hpp"
#include "bosses/MagicKnightBoss.hpp"
#include "bosses/SkullSamurai.hpp"
#include "bosses/StoryCasts.hpp"
#include "core/BattleLock.hpp"
#include "battle/EnemyHealth.hpp"
#include "frontend/story/StoryManager.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/bosses/BossFixture.hpp"

using namespace boss_test;


// ---------------------------------------------------------------- level scaling

TEST(StoryBossScaling, EachClassRowAtTheStageLevels) {
    struct Case {
        const char* name;
        int32_t level;
        float m;
        bool tenMan;
        int32_t damage, health, armor;
    };
    // Template bases: swordsman 8 / 400 / 3, evil girl 8 / 500 / 2, samurai 4 / 600 / 5,
    // Falker 10 / 2400 / 6, final boss 0 / 200 / 2.
    const Case cases[] = {
        {"BlindSwordsman", 10, 1.0f, false, 28, 1500, 13},  // 2 L damage, 110 L health
        {"EvilGirl", 18, 1.0f, false, 44, 2300, 20},        // 2 L, 100 L
        {"SkullSamurai", 29, 1.0f, false, 62, 4080, 34},    // 2 L, 120 L
        {"SkullSamurai", 29, 1.5f, false, 93, 4080, 34},
        {"SkullSamurai", 29, 1.0f, true, 62, 5820, 34},     // 180 L in a ten-hero fight
        {"Falker", 40, 1.0f, false, 70, 2800, 46},          // 1.5 L, 10 L
        {"Falker", 1, 1.0f, false, 12, 2410, 7},            // 11.5 goes to the even 12
        {"FinalBoss", 40, 1.0f, false, 120, 7400, 42},      // 3 L, 180 L
        {"FinalBoss", 40, 1.0f, true, 120, 8600, 42},       // 210 L in a ten-hero fight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.level));
        UnitWorld u;
        u.gc->multiplyPlayerHealthBy = c.m;
        u.gc->tenManBossFight = c.tenMan;
        u.Hero(0, 100000);
        GameObject* g = u.Enemy(c.name, c.level);
        u.Frames(1);
        auto* e = g->GetComponent<EnemyController>();
        EXPECT_EQ(e->damage, c.damage);
        EXPECT_EQ(UnitWorld::EnemyHealthOf(g).startingHealth, c.health);
        EXPECT_EQ(e->armor, c.armor);
    }
}

// ---------------------------------------------------------------- amounts

TEST(StoryBossAmounts, TheSpellsShareOfTheDamage) {
    UnitWorld u;
    u.Hero(0, 100000);
    auto* girl = Still<EvilGirlBoss>(u, "EvilGirl");
    auto* samurai = Still<SkullSamurai>(u, "SkullSamurai");
    auto* falker = Still<Falker>(u, "Falker");
    auto* knight = Still<MagicKnightBoss>(u, "FinalBoss");
    auto* sword = Still<BlindSwordsman>(u, "BlindSwordsman");

    girl->damage = 50;
    EXPECT_EQ(girl->BoltDamage(), 25);
    EXPECT_EQ(girl->IcicleDamage(), 4);     // 3.75
    EXPECT_EQ(girl->EruptionDamage(), 38);  // 37.5 to the even 38
    EXPECT_EQ(girl->HealAmount(), 100);
    girl->damage = 46;
    EXPECT_EQ(girl->IcicleDamage(), 3);  // 3.45

    samurai->damage = 50;
    samurai->level = 10;
    samurai->baseDamage = 4;
    EXPECT_EQ(samurai->FireBlastDamage(), 20);
    EXPECT_EQ(samurai->FireCleaveDamage(), 38);
    EXPECT_EQ(samurai->EnrageHeal(), 57);  // (15 + 4) x 3

    // Falker at level 10 with base damage 20: 35, Shockwave 14, Thunder Slash 26 (26.25).
    falker->baseDamage = 20;
    falker->level = 10;
    falker->GainLevels();
    EXPECT_EQ(falker->damage, 35);
    EXPECT_EQ(falker->ShockwaveDamage(), 14);
    EXPECT_EQ(falker->ThunderSlashDamage(), 26);

    knight->damage = 45;
    EXPECT_EQ(knight->IcicleDamage(), 4);  // 4.5 to the even 4
    EXPECT_EQ(knight->ShockDamage(), 22);  // 22.5 to the even 22
    EXPECT_EQ(knight->JudgementDamage(), 9);

    // The swordsman at level 10 with base damage 20 deals 40: his strikes 20, his sword 46 on a
    // level-7 hero and 20 on one 10 or more levels above him.
    sword->baseDamage = 20;
    sword->level = 10;
    sword->GainLevels();
    EXPECT_EQ(sword->damage, 40);
    EXPECT_EQ(sword->StrikeDamage(), 20);
    EXPECT_EQ(sword->AutoAttackDamage(7), 46);
    EXPECT_EQ(sword->AutoAttackDamage(20), 20);
    EXPECT_EQ(sword->AutoAttackDamage(35), 20);
}

TEST(EvilGirlTimetable, TheSpellsSheCarriesFixTheirPeriods) {
    struct Case {
        bool eruption, bolt;
        float eruptionCooldown, boltCooldown;
    };
    // The template's Shadow Bolt period (set to 11 here) stays unless she carries both.
    const Case cases[] = {{true, true, 7, 4}, {true, false, 9, 11}, {false, true, 6, 11}, {false, false, 1, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.eruption) + std::to_string(c.bolt));
        UnitWorld u;
        u.Hero(0, 100000);
        GameObject* g = u.Enemy("EvilGirl", 10);
        auto* girl = g->GetComponent<EvilGirlBoss>();
        girl->spellCooldown = 30;
        girl->spell2Cooldown = 11;
        if (!c.eruption) girl->eruptionSpell = {};
        if (!c.bolt) girl->shadowBolt = {};
        u.Frames(1);
        EXPECT_EQ(girl->spellCooldown, c.eruptionCooldown);
        EXPECT_EQ(girl->spell2Cooldown, c.boltCooldown);
        // The Eruption and Heal timers start within a second of full.
        EXPECT_GE(girl->spellTimer, c.eruptionCooldown - 1.0f);
        EXPECT_GE(girl->healTimer, girl->healCooldown - 1.0f);
    }
}

TEST(EvilGirlSpeech, TheFirstLineWaitsForTwentySecondsOnTheClockAndAFreeLock) {
    UnitWorld u;
    u.Hero(0, 100000, 0, 0, 1, {0, 0, -1});
    auto* girl = Still<EvilGirlBoss>(u, "EvilGirl");
    u.gc->inCombat = false;  // the clock stands where the test puts it
    u.bm->fightTimer = 20.0f;
    u.Frames(1);
    EXPECT_FALSE(girl->dialogue1HasPlayed);
    u.bm->fightTimer = 20.1f;
    BattleLock::Freeze();
    u.Frames(1);
    EXPECT_FALSE(girl->dialogue1HasPlayed);
    BattleLock::Unfreeze();
    u.Frames(1);
    EXPECT_TRUE(girl->dialogue1HasPlayed);
}

// ---------------------------------------------------------------- routines

TEST(BlindSwordsmanStrike, HeVanishesStrikesEverySlotAndReturnsHome) {
    UnitWorld u;
    std::vector<GameObject*> heroes;
    for (int n = 1; n <= 5; ++n) heroes.push_back(RosterHero(u, n, 1000, 10));
    auto* s = Still<BlindSwordsman>(u, "BlindSwordsman", 10);
    s->baseDamage = 20;
    s->GainLevels();
    s->target = heroes[0];
    s->gameObject()->transform.SetPosition({1, 0, 3});  // pushed off his spot
    s->StartRoutine(s->ShadowBolt());
    u.Seconds(1.4f);
    EXPECT_FALSE(s->gameObject()->GetChild(0)->activeSelf()) << "he is out of sight while he strikes";
    u.Seconds(2.0f);
    for (GameObject* h : heroes) EXPECT_EQ(HealthOf(h), 1000 - 20);
    EXPECT_TRUE(s->gameObject()->GetChild(0)->activeSelf());
    EXPECT_EQ(s->gameObject()->transform.position(), s->startPosition);
    EXPECT_FALSE(GameController::frozen);
}

TEST(BlindSwordsmanShockwave, ItComesOnlyBelowTheLowHealthThreshold) {
    UnitWorld u;
    u.Hero(0, 100000, 0, 0, 1, {0, 0, -1});
    auto* s = Quiet<BlindSwordsman>(u, "BlindSwordsman", 5);
    s->spellCooldown = 1000;
    s->spell2Cooldown = 10;
    s->spell2Timer = 9.0f;  // 0.9 of the period, as at the first frame
    u.Seconds(30);
    EXPECT_EQ(s->spell2Timer, 9.0f);
    EXPECT_EQ(u.banner->spellText->text, "");
    s->lowHealth = true;
    // A tenth of the period in battle seconds: 2 s of frames at half speed.
    u.Seconds(1.9f);
    EXPECT_EQ(u.banner->spellText->text, "");
    u.Seconds(2.2f);
    EXPECT_EQ(u.banner->spellText->text, "Shockwave");
}

TEST(SkullSamuraiEnrage, TwoEnragesStackTenDamageAndTwoBuffs) {
    UnitWorld u;
    u.Hero(0, 100000, 0, 0, 1, {0, 0, -1});
    auto* s = Still<SkullSamurai>(u, "SkullSamurai", 10);
    s->damage = 30;
    s->Buff();
    s->Buff();
    // +5 twice, and each Enrage adds the fifth the status manager fixed at the first.
    EXPECT_EQ(s->damage, 30 + 10 + 2 * 7);
}

TEST(FinalBossJudgement, ThreeTicksHalfASecondApartOnTheHeroesChosenFirst) {
    UnitWorld u;
    std::vector<GameObject*> heroes;
    for (int n = 1; n <= 3; ++n) heroes.push_back(RosterHero(u, n, 1000));
    auto* k = Still<MagicKnightBoss>(u, "FinalBoss");
    k->damage = 50;  // ticks of 10
    k->target = heroes[0];
    k->StartRoutine(k->Judgement());
    u.Seconds(1.55f);
    EXPECT_EQ(HealthOf(heroes[0]), 990) << "the front slot is chosen like any other";
    // A hero who joins now is not among the chosen.
    GameObject* late = RosterHero(u, 4, 1000);
    u.Seconds(0.5f);
    EXPECT_EQ(HealthOf(heroes[1]), 980);
    u.Seconds(0.5f);
    EXPECT_EQ(HealthOf(heroes[2]), 970);
    EXPECT_EQ(HealthOf(late), 1000);
    u.Seconds(1.0f);
    EXPECT_EQ(HealthOf(heroes[0]), 970);
    EXPECT_FALSE(GameController::frozen);
}

TEST(FinalBossStages, OneSummonInPhaseTwoAndNoBombThere) {
    UnitWorld u;
    u.Hero(0, 100000, 0, 0, 1, {0, 0, -1});
    auto* k = Quiet<MagicKnightBoss>(u, "FinalBoss", 5);
    k->defendCooldown = k->judgementCooldown = k->iciclesCooldown = 1000;
    k->shockCooldown = 1000;
    k->shadowBombCooldown = 1.0f;
    k->phase2 = true;
    u.Seconds(60);
    EXPECT_EQ(k->transition, 1);
    EXPECT_EQ(CountNamed(u.w, "ShadowBomb(Clone)"), 0);
    EXPECT_EQ(CountNamed(u.w, "Skeleton(Clone)") + CountNamed(u.w, "SkeletonCaster(Clone)"), 2);
    EXPECT_EQ(k->shockCooldown, 2.0f);
}

// ---------------------------------------------------------------- faults mended

// Inverted ranges would start the timers beyond their periods.
TEST(FinalBossTimers, ShortCooldownsStartTheBombAndJudgementTimersWithinThem) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        UnitWorld u(seed);
        u.Hero(0, 100000);
        GameObject* g = u.Enemy("FinalBoss", 5);
        auto* k = g->GetComponent<MagicKnightBoss>();
        k->shadowBombCooldown = 2.0f;
        k->judgementCooldown = 3.0f;
        u.Frames(1);
        EXPECT_GE(k->shadowBombTimer, 0.0f);
        EXPECT_LE(k->shadowBombTimer, 2.0f);
        EXPECT_LE(k->judgementTimer, 3.0f);
    }
}

// The bombs and the minions each take their own slots: the next-row rule never sees two
// units in one.
TEST(FinalBossSlots, BombsAndMinionsTakeSlotsOfTheirOwn) {
    UnitWorld u;
    u.Hero(0, 100000, 0, 0, 1, {0, 0, -1});
    auto* k = Still<MagicKnightBoss>(u, "FinalBoss", 5);
    k->target = u.bm->party[0];
    k->StartRoutine(k->ShadowBomb());
    u.Seconds(4.0f);
    k->StartRoutine(k->SummonMinions());
    u.Seconds(5.0f);
    std::multiset<int32_t> slots;
    for (GameObject* e : u.w.FindGameObjectsWithTag("Enemy"))
        if (e != k->gameObject()) slots.insert(e->GetComponent<EnemyController>()->targetingSlot);
    EXPECT_EQ(slots, (std::multiset<int32_t>{1, 2, 3, 4}));
}

// A fade works on the unit's own models: another unit of the same template keeps its colours,
// also when the fade is cut short.
TEST(StoryBossLooks, GreyingAndFadesChangeOnlyTheUnitsOwnModels) {
    UnitWorld u;
    u.Hero(0, 100000);
    GameObject* other = u.w.Instantiate("Falker");
    other->GetComponent<Falker>()->SetEnabled(false);  // never starts: keeps the template's colours
    std::vector<Color> before;
    for (Model* m : other->GetComponentsInChildren<Model>(true)) before.push_back(m->color);
    auto* f = Still<Falker>(u, "Falker", 5);
    // Its own cloak tint is on its own models.
    std::vector<Model*> own = f->gameObject()->GetComponentsInChildren<Model>(true);
    ASSERT_EQ(own.size(), before.size());
    EXPECT_NE(own[0]->color, before[0]);
    // The transformation's fade, cut short by the unit's removal halfway.
    f->GetComponent<EnemyHealth>()->StartRoutine(f->Transformation());
    u.Seconds(8.0f);
    EXPECT_LT(own[0]->color.r, before[0].r * 0.8f) << "the fade is under way";
    u.w.Destroy(f->gameObject());
    u.Frames(2);
    std::vector<Color> after;
    for (Model* m : other->GetComponentsInChildren<Model>(true)) after.push_back(m->color);
    EXPECT_EQ(after, before);
    EXPECT_EQ(MeshRenderer::Shared("Default").color, Color::white());
}

// The whole transformation: Falker gives way to the final boss, which stands where he stood, at
// its own size, switched on, with its health frame back, as the battle's one enemy and target.
TEST(StoryBossLooks, TheTransformationHandsTheBattleToTheFinalBossAtFalkersPlace) {
    UnitWorld u;
    u.Hero(0, 100000);
    auto* f = Still<Falker>(u, "Falker", 5);
    Ref<GameObject> falker = f->gameObject();
    const Vector3 start = f->gameObject()->transform.position();
    u.bm->enemyLevel = 7;
    f->GetComponent<EnemyHealth>()->StartRoutine(f->Transformation());
    int frames = 0;
    for (; u.bm->enemyCount != 1 && frames < 60 * 60; ++frames) u.Frames(1);
    ASSERT_EQ(u.bm->enemyCount, 1) << "the fight never went to the final boss";
    EXPECT_GT(frames, 60 * 25) << "the exchange takes its whole length";
    ASSERT_FALSE(u.bm->targets.empty());
    GameObject* boss = u.bm->targets[0].get();
    ASSERT_NE(boss, nullptr);
    auto* knight = boss->GetComponent<MagicKnightBoss>();
    ASSERT_NE(knight, nullptr);
    EXPECT_TRUE(knight->enabled());
    EXPECT_EQ(knight->level, 7) << "the battle's enemy level";
    EXPECT_EQ(boss->transform.position(), start);
    EXPECT_EQ(boss->transform.localScale, u.w.Instantiate("FinalBoss")->transform.localScale);
    ASSERT_NE(story_casts::HealthFrame(*boss), nullptr);
    EXPECT_TRUE(story_casts::HealthFrame(*boss)->activeSelf());
    EXPECT_LT(falker->transform.localScale.x, 0.31f) << "Falker has shrunk away";
    u.Seconds(1.0f);
    EXPECT_FALSE(falker) << "and is gone";
}

// Every cut-scene plays at normal speed and gives the player's speed back at its end (the
// final boss's just before the completion, which shows its result at normal speed), or when
// its boss goes away before (the battle is left).
TEST(StoryCutscenes, TheySetNormalSpeedAndGiveThePlayersSpeedBack) {
    struct Case {
        const char* name;
        const char* boss;
        int32_t storyScene;
        float length;  // seconds of scaled time to its end
    };
    const Case cases[] = {{"swordsman escape", "BlindSwordsman", 3, 1.1f},
                          {"evil girl escape", "EvilGirl", 7, 1.1f},
                          {"Falker's escape", "Falker", 9, 5.5f},
                          {"final boss death", "FinalBoss", 12, 10.2f},
                          {"samurai ambush", "SkullSamurai", 9, 6.0f}};
    for (bool leave : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (leave ? " left" : ""));
            UnitWorld u;
            u.Hero(0, 100000, 0, 0, 1, {0, 0, -1});
            u.sm->currentScene = c.storyScene;
            GameObject* boss = u.Enemy(c.boss, 5);
            u.Frames(1);
            GameController::gameSpeed = 3.0f;
            u.w.timeScale = 3.0f;
            const std::string type = boss->GetComponent<EnemyController>()->typeName();
            ASSERT_TRUE(u.sm->StartCutscene(boss, type));
            // The ambush waits for the reader at the break after the general's last words.
            if (type == "SkullSamurai") u.sm->storyStage = SkullSamurai::kAmbushLine;
            u.Frames(2);
            EXPECT_EQ(u.w.timeScale, 1.0f);
            if (leave) {
                // It notices at its next step (the longest wait of any is 4 s).
                u.w.Destroy(boss);
                u.Seconds(4.5f);
            } else {
                u.Seconds(c.length);
            }
            EXPECT_EQ(u.w.timeScale, 3.0f);
            u.sm->peopleAreTalkingDammit = false;
        }
    }
}

// The battle manager: waves and their freezes, kills, slow motion, completion with the best
// time and the banner, the fight clock, and the targeting rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "core/MainCamera.hpp"
#include "tests/battle/BattleFixture.hpp"

using namespace battle_test;

namespace {

// Finds objects by exact name, so a spawned template must be asked for with its suffix, as
// "Grunt(Clone)". Objects already marked for destruction are skipped, so a test can count what is
// left without waiting for their removal. The pointers are borrowed from the world and must not be
// kept past the object's destruction.
std::vector<GameObject*> Named(World& world, const std::string& name) {
    std::vector<GameObject*> out;
    for (const auto& o : world.objects())
        if (!o->destroyPending() && o->name == name) out.push_back(o.get());
    return out;
}

std::string Numbered(const char* prefix, int i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

// Compares each axis with a small tolerance, for positions that come out of float sums such as a
// spawn point plus an offset, where exact equality could fail on the last bits.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Children are addressed by the order in which Banner() creates them: 0 is Intro, 1 is WaveLine, 2
// is ResultLine. Only child 0 starts active, so a true result for 1 or 2 means that the manager
// switched it on. The index is not checked here.
bool ChildActive(const Ref<GameObject>& parent, size_t i) { return parent->GetChild(i)->activeSelf(); }

// A manager with banners and the indicators, ready for a static battle of waves x enemies.
struct WaveBattle {
    // Owns everything the battle uses. The pointer m below refers to a component living inside
    // this world, so it is valid only as long as w is.
    BattleWorld w;
    BattleManager* m = nullptr;
    // The default is two waves of three enemies in scene 5, the third enemy not targetable. The
    // battle is prepared but not begun, so a test can still change the manager's fields before it
    // calls BeginBattle().
    explicit WaveBattle(int waves = 2, std::vector<std::string> list = {"Grunt", "Grunt", "Lurker"}, int scene = 5)
        : w(scene) {
        m = w.Manager();
        // With this set, the enemies are spawned in list order, entry i at positions[i]. Tests of
        // the random pool switch it off again.
        m->staticEnemies = true;
        for (const auto& name : list) m->enemies.push_back(w.TemplateOf(name));
        m->waves = waves;
        // Taken from the list once. A test that replaces m->enemies later has to set this too, or
        // the wave keeps the old size.
        m->enemiesPerWave = static_cast<int32_t>(list.size());
        m->enemyLevel = 4;
        m->flyInTextLeft = w.Banner("FlyInTextLeft");
        m->flyInTextRight = w.Banner("FlyInTextRight");
        m->newBestTimeIndicator = w->CreateObject("NewBest");
        m->newBestTimeIndicator->SetActive(false);
        m->cannotTargetIndicator = w->CreateObject("CannotTarget");
    }
    // Every enemy of the wave falls (their objects go, each death is reported).
    void KillWave() {
        // Reports one death per tagged enemy, so three enemies take the count 3, 2, 1, 0 and the
        // last report starts the next wave or the completion. The tag is cleared first so that a
        // later search by tag no longer finds the fallen, whenever their destruction is carried
        // out. If the manager's count differs from the number of tagged objects, the wave does not
        // end exactly at zero.
        for (GameObject* e : w->FindGameObjectsWithTag("Enemy")) {
            e->tag = "Untagged";
            w->Destroy(e);
            m->EnemyKilled();
        }
    }
};

}  // namespace

// ---------------------------------------------------------------- waves

TEST(BattleWaves, FirstWaveAppearsAtOnceWithoutBannerAndHoldsFiveSeconds) {
    // Everything up to the first Scaled() is checked without stepping a frame, so BeginBattle()
    // must spawn the first wave and set the freeze before it returns. The later checks bracket two
    // moments: the bars appear between 1.9 s and 2.1 s, and the freeze ends between 4.9 s and 5.1
    // s.
    WaveBattle b;
    b.m->BeginBattle();
    auto enemies = b.w->FindGameObjectsWithTag("Enemy");
    ASSERT_EQ(enemies.size(), 3u);
    for (size_t i = 0; i < enemies.size(); ++i) {
        auto* unit = enemies[i]->GetComponent<EnemyController>();
        // Static waves number their slots from 0. The random pool numbers them from 1, see
        // RandomPoolDrawsEnemiesWithSlotsFromOne.
        EXPECT_EQ(unit->targetingSlot, static_cast<int32_t>(i));
        EXPECT_EQ(unit->level, 4);
        EXPECT_EQ(enemies[i]->transform.position(), b.m->positions[i]->transform.position());
        EXPECT_FALSE(enemies[i]->GetChild(0)->activeSelf()) << "bars stay hidden at first";
    }
    EXPECT_EQ(b.m->waveNumber, 1);
    EXPECT_EQ(b.m->enemyCount, 3);
    EXPECT_FALSE(b.m->waitToSpawn);
    EXPECT_EQ(b.m->targets.size(), 3u);
    EXPECT_TRUE(GameController::frozen);
    EXPECT_TRUE(b.w.gc->inCombat);
    EXPECT_FALSE(ChildActive(b.m->flyInTextRight, 1)) << "the first wave shows no banner";
    auto effects = Named(*b.w, "Spawn(Clone)");
    ASSERT_EQ(effects.size(), 3u);
    // The effect sits 0.1 above the spawn point, a float sum, hence the tolerant comparison.
    ExpectNear(effects[0]->transform.position(), b.m->positions[0]->transform.position() + Vector3{0, 0.1f, 0});
    EXPECT_EQ(effects[0]->transform.rotation(), Quaternion::Euler(-90, 0, 55));

    b.w.Scaled(1.9);
    EXPECT_FALSE(enemies[0]->GetChild(0)->activeSelf());
    b.w.Scaled(0.2);
    EXPECT_TRUE(enemies[0]->GetChild(0)->activeSelf());
    EXPECT_TRUE(GameController::frozen);
    b.w.Scaled(2.8);
    EXPECT_TRUE(GameController::frozen);
    b.w.Scaled(0.2);
    EXPECT_FALSE(GameController::frozen);
    EXPECT_TRUE(Named(*b.w, "Spawn(Clone)").empty()) << "spawn effects last 5 s";
}

TEST(BattleWaves, LaterWavePausesFourSecondsAndShowsItsNumber) {
    // The first 5.1 s let the opening freeze run out, so the freeze seen after KillWave() belongs
    // to the pause between waves. The wave number rises to 2 at the last kill, about four seconds
    // before the enemies of that wave exist.
    WaveBattle b(3);
    b.m->BeginBattle();
    b.w.Scaled(5.1);
    b.KillWave();
    EXPECT_TRUE(b.m->waitToSpawn);
    EXPECT_EQ(b.m->waveNumber, 2);
    EXPECT_TRUE(GameController::frozen);
    b.w.Scaled(3.9);
    EXPECT_TRUE(b.w->FindGameObjectsWithTag("Enemy").empty());
    EXPECT_FALSE(ChildActive(b.m->flyInTextRight, 1));
    b.w.Scaled(0.2);
    EXPECT_EQ(b.w->FindGameObjectsWithTag("Enemy").size(), 3u);
    EXPECT_FALSE(b.m->waitToSpawn);
    // Both banners must change together: Intro off, WaveLine on, and the animator's "Playing" set.
    for (const Ref<GameObject>* banner : {&b.m->flyInTextLeft, &b.m->flyInTextRight}) {
        EXPECT_FALSE(ChildActive(*banner, 0));
        EXPECT_TRUE(ChildActive(*banner, 1));
        EXPECT_TRUE((*banner)->GetComponent<Animator>()->GetBool("Playing"));
    }
    // The text is the current wave over the total, here wave 2 of the 3 passed to the constructor.
    EXPECT_EQ(b.m->flyInTextRight->GetChild(1)->GetComponent<Text>()->text, "2/3");
    // The new wave holds the battle for its own 5 s.
    b.w.Scaled(4.8);
    EXPECT_TRUE(GameController::frozen);
    b.w.Scaled(0.3);
    EXPECT_FALSE(GameController::frozen);
}

TEST(BattleWaves, StoryLineKeepsTheBattleFrozen) {
    // The flag is raised before the battle begins and never lowered. At 5.5 s the ordinary
    // five-second hold is over, so only the running story line can still be keeping the battle
    // frozen.
    WaveBattle b;
    b.w.sm->peopleAreTalkingDammit = true;
    b.m->BeginBattle();
    b.w.Scaled(5.5);
    EXPECT_TRUE(GameController::frozen);
}

TEST(BattleWaves, FinalListReplacesTheLastWave) {
    // The first wave still comes from the regular list, two Grunts. When the second and last wave
    // is due, the final list takes over and enemiesPerWave drops from 2 to its size, 1. Without
    // that change the count would expect a second kill that nobody can deliver.
    WaveBattle b(2, {"Grunt", "Grunt"});
    b.m->finalWave = {b.w.TemplateOf("Giant")};
    b.m->BeginBattle();
    EXPECT_EQ(Named(*b.w, "Grunt(Clone)").size(), 2u);
    b.w.Scaled(5.1);
    b.KillWave();
    b.w.Scaled(4.1);
    EXPECT_EQ(Named(*b.w, "Giant(Clone)").size(), 1u);
    EXPECT_EQ(b.m->enemiesPerWave, 1);
    EXPECT_EQ(b.m->enemyCount, 1);
}

TEST(BattleWaves, OneWaveNeverUsesTheFinalList) {
    // With one wave the first is also the last, yet the regular list is used and finalWave is
    // ignored.
    WaveBattle b(1, {"Grunt"});
    b.m->finalWave = {b.w.TemplateOf("Giant")};
    b.m->BeginBattle();
    EXPECT_EQ(Named(*b.w, "Grunt(Clone)").size(), 1u);
    EXPECT_TRUE(Named(*b.w, "Giant(Clone)").empty());
}

TEST(BattleWaves, RandomPoolDrawsEnemiesWithSlotsFromOne) {
    // Four enemies are drawn from a pool of two templates, so a template can come up more than
    // once. The test therefore checks slots, positions and the count, but not which template
    // landed where.
    WaveBattle b;
    b.m->staticEnemies = false;
    b.m->enemies = {b.w.TemplateOf("Grunt"), b.w.TemplateOf("Giant")};
    b.m->enemiesPerWave = 4;
    b.m->BeginBattle();
    auto enemies = b.w->FindGameObjectsWithTag("Enemy");
    ASSERT_EQ(enemies.size(), 4u);
    for (size_t i = 0; i < enemies.size(); ++i) {
        // Only the slot number is shifted by one: the enemy standing at positions[0] has slot 1,
        // the one at positions[3] has slot 4.
        EXPECT_EQ(enemies[i]->GetComponent<EnemyController>()->targetingSlot, static_cast<int32_t>(i + 1));
        EXPECT_EQ(enemies[i]->transform.position(), b.m->positions[i]->transform.position());
    }
    EXPECT_EQ(b.m->enemyCount, 4);
}

TEST(BattleWaves, EnemyLevelFollowsProgressionAndHardMode) {
    // The base level is 4 from WaveBattle. In the first wave progression adds 1 and hard mode adds
    // 10, and the two add up: 4 + 1 + 10 = 15. Each case gets a fresh world so that no setting
    // carries over.
    struct Case {
        bool progressive, hard;
        int32_t firstWave;
    } cases[] = {{false, false, 4}, {true, false, 5}, {false, true, 14}, {true, true, 15}};
    for (const Case& c : cases) {
        WaveBattle b(2, {"Grunt"});
        b.m->progressiveEnemies = c.progressive;
        b.w.gc->hardMode = c.hard;
        b.m->BeginBattle();
        auto enemies = b.w->FindGameObjectsWithTag("Enemy");
        ASSERT_EQ(enemies.size(), 1u);
        EXPECT_EQ(enemies[0]->GetComponent<EnemyController>()->level, c.firstWave)
            << "progressive " << c.progressive << " hard " << c.hard;
    }
}

TEST(BattleWaves, SwarmBattleCountsCreepersForItsFirstWave) {
    // One spawner object stands for the whole swarm: a single Lurker appears, while enemyCount is
    // creepersPerWave, 12. The number of objects and the number of expected kills therefore differ
    // in this wave.
    WaveBattle b(2, {"Grunt"});
    b.m->staticEnemies = false;
    b.m->creeperPrefab = b.w.TemplateOf("Lurker");
    b.m->creepersPerWave = 12;
    b.m->BeginBattle();
    EXPECT_EQ(Named(*b.w, "Lurker(Clone)").size(), 1u);
    EXPECT_TRUE(Named(*b.w, "Spawn(Clone)").empty()) << "the swarm spawner has no spawn effect";
    EXPECT_EQ(b.m->enemyCount, 12);
    b.w.Scaled(5.1);
    // KillWave() finds one tagged object and sends one report, which would only take 12 to 11.
    // Lowering the count to 1 lets that report end the wave.
    b.m->enemyCount = 1;
    b.KillWave();
    b.w.Scaled(4.1);
    EXPECT_EQ(Named(*b.w, "Grunt(Clone)").size(), 1u) << "later waves come from the pool";
    EXPECT_EQ(b.m->enemyCount, 1);
}

TEST(BattleWaves, FiveHeroArenaAtLevelTenFightsFourPerWave) {
    // The wave size is read straight after Manager(), with no frame and no BeginBattle(), so the
    // manager picks it up as it is created. pvpLevel must be set before that.
    BattleWorld w(47);
    w.gc->pvpLevel = 10;
    BattleManager* m = w.Manager();
    EXPECT_EQ(m->enemiesPerWave, 4);
}

TEST(BattleWaves, TenHeroBattleShortensTheGlobalCooldown) {
    // Scene 62 is the one test scene that brings its own manager, with tenManBoss already set, so
    // Manager() is not called and the instance is reached through BattleManager::bm. Loading the
    // scene alone must have changed the cooldown and sized the party.
    BattleWorld w(62);
    EXPECT_TRUE(w.gc->tenManBossFight);
    EXPECT_FLOAT_EQ(w.gc->globalCooldownLengthSeconds, 0.5f);
    EXPECT_EQ(BattleManager::bm->party.size(), 10u) << "ten formation slots, all empty";
}

// ---------------------------------------------------------------- kills

TEST(BattleKills, LastKillOfTheLastWaveCompletesEvenBelowZero) {
    // A count that reaches 0 completes the battle; so does one driven below 0 by an extra report.
    for (int32_t start : {1, 0, -2}) {
        // The three starts end at 0, -1 and -3, so the completion has to test for zero or less.
        // The flags are read right after EnemyKilled(), without a frame: complete and ulting are
        // set and combat is over at once.
        WaveBattle b(1, {"Grunt"});
        b.m->BeginBattle();
        b.w.Scaled(5.1);
        b.m->enemyCount = start;
        b.m->EnemyKilled();
        EXPECT_TRUE(b.m->complete) << "count before the kill " << start;
        EXPECT_FALSE(b.w.gc->inCombat);
        EXPECT_TRUE(b.w.gc->ulting);
    }
}

TEST(BattleKills, KillsBeforeTheLastDoNotComplete) {
    // Two of three deaths are reported, leaving a count of 1. waitToSpawn is true here although a
    // one-wave battle has no further wave, so that flag must not be read as a sign that more
    // enemies are coming.
    WaveBattle b(1);
    b.m->BeginBattle();
    b.m->EnemyKilled();
    b.m->EnemyKilled();
    EXPECT_EQ(b.m->enemyCount, 1);
    EXPECT_TRUE(b.m->waitToSpawn);
    EXPECT_FALSE(b.m->complete);
}

TEST(BattleKills, ReportsWhileTheNextWaveIsOnItsWayStartNoOtherWave) {
    // The stray report arrives in the four-second pause, when the count is already used up. It
    // must not raise the wave number to 3, and the arriving wave sets the count to 3 afresh, so
    // nothing of the late report remains.
    WaveBattle b(3);
    b.m->BeginBattle();
    b.w.Scaled(5.1);
    b.KillWave();
    ASSERT_EQ(b.m->waveNumber, 2);
    b.m->EnemyKilled();  // an enemy destroyed alongside, reported late
    EXPECT_EQ(b.m->waveNumber, 2);
    b.w.Scaled(4.1);
    EXPECT_EQ(b.w->FindGameObjectsWithTag("Enemy").size(), 3u);
    EXPECT_EQ(b.m->enemyCount, 3);
}

TEST(BattleKills, SecondCompletionEndsAtOnce) {
    // Completion is asked for three times: by the last kill, by an extra report and by a routine
    // started directly. The banner's "FlyIn" trigger is counted because it shows how many of them
    // got through. Scaled() follows the world's scaled clock, so slow motion costs more frames but
    // does not shorten the wait.
    WaveBattle b(1, {"Grunt"});
    b.m->BeginBattle();
    b.w.Scaled(5.1);
    b.KillWave();
    b.m->EnemyKilled();
    b.m->StartRoutine(b.m->Complete(false, false));
    b.w.Scaled(1.1);
    EXPECT_EQ(b.m->flyInTextLeft->GetComponent<Animator>()->TriggerCount("FlyIn"), 1);
}

TEST(BattleKills, StoryEnemyHoldsTheEndForItsDialogue) {
    struct Case {
        bool hasDialogue, cinematic;
        int32_t storyStage;
        bool held, completes;
    } cases[] = {
        {true, false, 3, true, false},   // its own story scene: the story completes later
        {true, false, 2, false, true},   // another scene: an ordinary end
        {true, true, 2, true, false},    // a cut-scene death with a line
        {false, true, 2, true, true},    // a cut-scene death: completes, out of combat
        {false, false, 3, false, true},
    };
    for (const Case& c : cases) {
        WaveBattle b(1, {"Grunt"});
        // The story stands at scene 3. A dialogue enemy whose storyStage is also 3 holds the end,
        // while one with stage 2 does not, unless its death is cinematic.
        b.w.sm->currentScene = 3;
        b.m->BeginBattle();
        b.w.Scaled(5.1);
        GameObject* last = b.w->FindGameObjectsWithTag("Enemy")[0];
        auto* health = last->GetComponent<EnemyHealth>();
        health->hasDialogue = c.hasDialogue;
        health->cinematicDeath = c.cinematic;
        health->storyStage = c.storyStage;
        // EnemyKilled() takes no argument that would name the fallen enemy, so the test makes it
        // the current target before reporting the death.
        b.m->target = last;
        b.m->enemyCount = 1;
        b.m->EnemyKilled();
        EXPECT_EQ(b.m->complete, c.completes) << c.hasDialogue << c.cinematic << c.storyStage;
        // Held means out of combat and frozen at the moment of the kill. It is separate from
        // completion: the cinematic death without a line is held and completes as well. Nothing is
        // checked about these flags for the rows that are not held.
        if (c.held) {
            EXPECT_FALSE(b.w.gc->inCombat);
            EXPECT_TRUE(GameController::frozen);
        }
    }
}

TEST(BattleKills, LastKillOfAWaveSlowsTimeAtPlayerSpeeds) {
    // 0.3 s of scaled time at the player's speed, then 2 s of real time at 0.1.
    for (int speed : {1, 2, 3}) {
        BattleWorld w;
        BattleManager* m = w.Manager();
        const float scale = static_cast<float>(speed);
        w->timeScale = scale;
        m->StartRoutine(m->SlowTimeOnDeath());
        // 0.3 s is 18 frames at speed 1, and the scaled clock shortens that to 9 frames at speed 2
        // and 6 at speed 3. One frame before this the speed is untouched, one frame after it the
        // slow motion runs.
        const int framesToSlow = 18 / speed;
        w.Frames(framesToSlow - 1);
        EXPECT_FLOAT_EQ(w->timeScale, scale);
        w.Frames(2);
        EXPECT_FLOAT_EQ(w->timeScale, 0.1f) << "speed " << speed;
        // Two real seconds are 120 frames. The slow motion is at most two frames old here, so 115
        // more stay inside it, and the 8 after that carry it past the end, where the earlier speed
        // must return.
        w.Frames(115);
        EXPECT_FLOAT_EQ(w->timeScale, 0.1f);
        w.Frames(8);
        EXPECT_FLOAT_EQ(w->timeScale, scale);
    }
    // Neither a speed of 10 nor a stopped clock may be replaced by the slow motion. The test
    // counts frames, because at scale 0 the scaled clock stands still and Scaled() would never
    // return.
    for (float scale : {10.0f, 0.0f}) {
        BattleWorld w;
        BattleManager* m = w.Manager();
        w->timeScale = scale;
        m->StartRoutine(m->SlowTimeOnDeath());
        w.Frames(60);
        EXPECT_FLOAT_EQ(w->timeScale, scale);
    }
}

// ---------------------------------------------------------------- completion

TEST(BattleCompletion, EveryBattleSceneHasTheSlotOfItsIndexAsFarAsTheListReaches) {
    struct Case {
        int scene;
        int index;
    } cases[] = {{5, 1},   {16, 12}, {44, 40}, {45, 41}, {47, 43}, {48, 44}, {54, 50},
                 {55, -1}, {56, -1}, {58, -1}, {61, -1}, {0, -1},  {4, -1}};
    // The second argument is the length of the record list. The slot is the scene index less 4, so
    // 5 gives 1 and 54 gives 50, the last entry of a list of 51. Scene 55 would need slot 51 and
    // gets -1. Scene 4 gets -1 too, not slot 0.
    for (const Case& c : cases) EXPECT_EQ(BattleManager::RecordIndexForScene(c.scene, 51), c.index) << c.scene;
    EXPECT_EQ(BattleManager::RecordIndexForScene(16, 12), -1) << "a shorter list has no slot 12";
    EXPECT_EQ(BattleManager::RecordIndexForScene(56, 60), 52) << "a longer list holds the arena's";
    EXPECT_EQ(BattleManager::RecordIndexForScene(62, 60), 58);
}

TEST(BattleCompletion, BestTimeReplacesOnlyASlowerOrMissingRecord) {
    struct Case {
        int32_t stored;
        int32_t after;
        bool indicator;
    } cases[] = {{100, 95, true}, {90, 90, false}, {0, 95, true}, {95, 95, false}};
    for (const Case& c : cases) {
        // Scene 16 maps to slot 12. The battle is never begun, so fightTimer stays at the value
        // set below, and 95.4 is recorded as 95. A stored 0 means that there is no time yet, so 95
        // replaces it. An equal 95 is no improvement and leaves the indicator hidden.
        WaveBattle b(1, {"Grunt"}, 16);
        b.w.pm->records[12] = c.stored;
        std::vector<int32_t> before = b.w.pm->records;
        b.m->fightTimer = 95.4f;
        b.m->StartRoutine(b.m->Complete(false, false));
        // 0.9 s and then 1.1 s bracket the moment, one second into the completion, at which the
        // time is taken.
        b.w.Scaled(0.9);
        EXPECT_EQ(b.w.pm->records[12], c.stored);
        b.w.Scaled(0.2);
        EXPECT_EQ(b.w.pm->records[12], c.after) << "stored " << c.stored;
        EXPECT_EQ(b.m->newBestTimeIndicator->activeSelf(), c.indicator);
        before[12] = c.after;
        EXPECT_EQ(b.w.pm->records, before) << "no other entry changes";
    }
}

// The result's Back, Replay and Next show from the completion's first moment, a second (more in
// the slow motion of the last kill) before the best time is taken: a player who leaves at once
// still keeps the time, once, and the rest of the completion changes it no more.
TEST(BattleCompletion, ALeaveAsTheResultShowsStillKeepsTheBestTimeOnce) {
    // At 0.2 s the completion has not yet reached the point where it takes the time.
    // SettleTheEnd() has to do it early, and the routine, which goes on running, has to notice
    // that it is done.
    WaveBattle b(1, {"Grunt"}, 16);
    b.m->fightTimer = 95.4f;
    b.m->StartRoutine(b.m->Complete(false, false));
    b.w.Scaled(0.2);
    ASSERT_EQ(b.w.pm->records[12], 0);
    b.m->SettleTheEnd();
    EXPECT_EQ(b.w.pm->records[12], 95);
    EXPECT_TRUE(b.m->newBestTimeIndicator->activeSelf());
    b.w.pm->records[12] = 90;  // a faster time kept since; the completion's second may not touch it
    // 80 would beat the 90 just stored, so if the completion took the time a second time, the
    // record would read 80 and the last check would fail.
    b.m->fightTimer = 80.0f;
    b.w.Scaled(1.0);
    EXPECT_EQ(b.w.pm->records[12], 90);
}

// The clock floors (59.6 s reads "00:59", never "00:60"), and the stored best time takes the
// same whole seconds, so the record always matches the time the player saw.
TEST(BattleCompletion, BestTimeIsTheClocksFlooredSecondsDeparture) {
    for (auto [timer, expected] : {std::pair{94.5f, 94}, std::pair{95.5f, 95}, std::pair{95.49f, 95},
                                   std::pair{59.6f, 59}, std::pair{95.99f, 95}}) {
        // 95.5 and 95.99 are the telling values: rounding would store 96, a second more than the
        // clock shows.
        WaveBattle b(1, {"Grunt"}, 16);
        b.m->fightTimer = timer;
        b.m->StartRoutine(b.m->Complete(false, false));
        b.w.Scaled(1.1);
        EXPECT_EQ(b.w.pm->records[12], expected) << timer;
        const std::string clock = BattleManager::FightClockText(timer);
        // Reads the minutes at characters 6 and 7 and the seconds at 9 and 10. For 95.5 the clock
        // is "Time: 01:35", and 1 * 60 + 35 gives 95, the stored value.
        EXPECT_EQ(std::stoi(clock.substr(6, 2)) * 60 + std::stoi(clock.substr(9, 2)), expected) << clock;
    }
}

TEST(BattleCompletion, TheFiveHeroArenaKeepsTheTimeOfItsSlot) {
    for (auto [scene, slot] : {std::pair{47, 43}}) {
        WaveBattle b(1, {"Grunt"}, scene);
        // A copy of the whole list is compared afterwards, so a time written to a neighbouring
        // slot would fail the test as well. Scene 47 less 4 is slot 43, and 33.2 s is kept as 33.
        std::vector<int32_t> before = b.w.pm->records;
        b.m->fightTimer = 33.2f;
        b.m->StartRoutine(b.m->Complete(false, false));
        b.w.Scaled(1.1);
        before[static_cast<size_t>(slot)] = 33;
        EXPECT_EQ(b.w.pm->records, before) << "scene " << scene;
        EXPECT_TRUE(b.m->newBestTimeIndicator->activeSelf());
    }
}

TEST(BattleCompletion, ScenesWithoutASlotAndOnlineBattlesRecordNothing) {
    struct Case {
        int scene;
        bool online;
    } cases[] = {{56, false}, {5, true}, {47, true}};
    for (const Case& c : cases) {
        // Scene 56 has no slot in the list. Scenes 5 and 47 do have one, 1 and 43, so there it is
        // the online flag alone that prevents the record. The indicator has to stay hidden in both
        // situations.
        WaveBattle b(1, {"Grunt"}, c.scene);
        b.m->coopBattle = c.online;
        std::vector<int32_t> before = b.w.pm->records;
        b.m->fightTimer = 30;
        b.m->StartRoutine(b.m->Complete(false, false));
        b.w.Scaled(1.1);
        EXPECT_EQ(b.w.pm->records, before) << "scene " << c.scene;
        EXPECT_FALSE(b.m->newBestTimeIndicator->activeSelf());
    }
}

TEST(BattleCompletion, ChallengeAndLastCampaignStagesKeepTheirTimes) {
    // Slot 50 for scene 54 is the highest slot that a list of 51 entries offers, so this covers
    // the upper end of the range.
    for (auto [scene, slot] : {std::pair{54, 50}, std::pair{44, 40}}) {
        WaveBattle b(1, {"Grunt"}, scene);
        b.m->fightTimer = 41;
        b.m->StartRoutine(b.m->Complete(false, false));
        b.w.Scaled(1.1);
        EXPECT_EQ(b.w.pm->records[slot], 41) << "scene " << scene;
    }
}

TEST(BattleCompletion, SequenceShowsTheResultAndHandsOverAfterEightSeconds) {
    // Checkpoints, counted from the start of the completion: 1.05 s result line, normal speed and
    // revolving camera; 1.55 s fanfare on, HUD still there; 3.05 s HUD hidden; 4.05 s banner no
    // longer playing; 7.85 s banner still active and no gold paid; 8.05 s banner gone and the gold
    // in the wallet. Each wait may overshoot by up to one frame, so the margins must not be made
    // tighter than that.
    WaveBattle b(1, {"Grunt"});
    GameObject* fanfare = b.w->CreateObject("Fanfare");
    fanfare->SetActive(false);
    b.m->fanfareMusicObject = fanfare;
    GameObject* hud = b.w->CreateObject("Hud");
    b.m->stuffToHideAtTheEnd = {hud};
    GameObject* cameraObject = b.w->CreateObject("Main Camera");
    auto* director = cameraObject->AddComponent<MainCamera>();
    b.m->BeginBattle();
    b.w.Scaled(5.1);
    b.w.gc->goldThisBattle = 40;
    // Any speed other than 1 would do. It makes the completion's return to normal speed visible.
    b.w->timeScale = 2;
    b.m->StartRoutine(b.m->Complete(false, false));
    b.w.Scaled(1.05);
    EXPECT_FLOAT_EQ(b.w->timeScale, 1.0f);
    EXPECT_EQ(director->cameraMode, CameraModes::Revolve);
    EXPECT_FALSE(ChildActive(b.m->flyInTextLeft, 0));
    EXPECT_FALSE(ChildActive(b.m->flyInTextLeft, 1));
    EXPECT_TRUE(ChildActive(b.m->flyInTextLeft, 2));
    EXPECT_TRUE(b.m->flyInTextLeft->GetComponent<Animator>()->GetBool("Playing"));
    b.w.Scaled(0.5);
    EXPECT_TRUE(fanfare->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    b.w.Scaled(1.5);
    EXPECT_FALSE(hud->activeSelf());
    b.w.Scaled(1.0);
    EXPECT_FALSE(b.m->flyInTextLeft->GetComponent<Animator>()->GetBool("Playing"));
    b.w.Scaled(3.8);
    EXPECT_TRUE(b.m->flyInTextLeft->activeSelf());
    EXPECT_EQ(b.w.wallet->currentGold, 0);
    b.w.Scaled(0.2);
    EXPECT_FALSE(b.m->flyInTextLeft->activeSelf());
    EXPECT_EQ(b.w.wallet->currentGold, 40);
    EXPECT_TRUE(GameController::frozen);
    EXPECT_TRUE(b.w.gc->ulting) << "the next battle start clears it";
}

TEST(BattleCompletion, VersusBannerReadsTheResult) {
    for (auto [win, lose, text] : {std::tuple{true, false, "WIN!"}, std::tuple{false, true, "LOSE"},
                                   std::tuple{false, false, "Victory"}}) {
        WaveBattle b(1, {"Grunt"});
        // With neither win nor lose set, the completion must leave the label's own text alone, so
        // the test puts a known word there first.
        b.m->flyInTextLeft->GetChild(2)->GetComponent<Text>()->text = "Victory";
        b.m->StartRoutine(b.m->Complete(win, lose));
        b.w.Scaled(1.1);
        EXPECT_EQ(b.m->flyInTextLeft->GetChild(2)->GetComponent<Text>()->text, text);
    }
}

TEST(BattleCompletion, TenHeroBattleRestoresTheGlobalCooldown) {
    WaveBattle b(1, {"Grunt"}, 56);
    // Set by hand, because scene 56 is empty here and its manager comes from WaveBattle. The
    // shortened 0.5 is also put in directly, and it must be back at 1 once the eight-second
    // sequence has ended.
    b.m->tenManBoss = true;
    b.w.gc->globalCooldownLengthSeconds = 0.5f;
    b.m->StartRoutine(b.m->Complete(false, false));
    b.w.Scaled(8.1);
    EXPECT_FLOAT_EQ(b.w.gc->globalCooldownLengthSeconds, 1.0f);
}

TEST(BattleCompletion, OlderExperienceFormulaNeverDividesByZero) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    struct Case {
        int32_t waves, perWave;
        int32_t expected;
    } cases[] = {{3, 2, 17}, {0, 2, 0}, {3, 0, 0}, {0, 0, 0}, {1, 1, 100}};
    for (const Case& c : cases) {
        m->waves = c.waves;
        m->enemiesPerWave = c.perWave;
        // The experience is shared among waves times enemies per wave: 100 over 6 is 16.67 and
        // comes out as 17, not cut to 16. When either factor is 0 the answer is 0, where a plain
        // division would have a zero divisor.
        EXPECT_EQ(m->ExperiencePerEnemy(100.0f), c.expected) << c.waves << "x" << c.perWave;
    }
}

// ---------------------------------------------------------------- the fight clock

// Whole seconds floored, so the last part of a minute reads 59 and never "00:60".
TEST(BattleClock, ShowsWholeMinutesAndSecondsOfOneFlooredCountDeparture) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{0, "Time: 00:00"},     {65, "Time: 01:05"},    {59.6f, "Time: 00:59"},
                 {59.99f, "Time: 00:59"}, {60, "Time: 01:00"},    {119.5f, "Time: 01:59"},
                 {600.4f, "Time: 10:00"}, {5999, "Time: 99:59"}, {-1, "Time: 00:00"}};
    // 119.5 is floored to 119 s first and then split into 1 minute and 59 seconds. 5999 is 99 * 60
    // + 59, the last value with two-digit minutes, and a negative time reads as zero.
    for (const Case& c : cases) EXPECT_EQ(BattleManager::FightClockText(c.seconds), c.text) << c.seconds;
}

TEST(BattleClock, RunsOnlyWhileInCombat) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    auto* label = w->CreateObject("Clock")->AddComponent<Text>();
    m->enemyText = label;
    // Combat is switched by hand without a battle. 90 frames at 1/60 s are 1.5 s, which the label
    // floors to one second. After the switch back, 90 more frames must leave the timer where it
    // was.
    w.gc->inCombat = true;
    w.Frames(90);
    EXPECT_NEAR(m->fightTimer, 1.5f, 1e-3f);
    EXPECT_EQ(label->text, "Time: 00:01");
    w.gc->inCombat = false;
    w.Frames(90);
    EXPECT_NEAR(m->fightTimer, 1.5f, 1e-3f);
}

// ---------------------------------------------------------------- targeting

TEST(BattleTargeting, NextRowOpensBehindTheFallen) {
    // Two rules are combined here. While the front entry still exists, entries 1 and 2 open; in
    // addition slot 2 opens entry 3 and slot 3 opens entry 4. So slot 3 with the front standing
    // opens 1, 2 and 4, and with the front gone only 4. Slot 1 opens nothing of its own.
    struct Case {
        bool frontStands;
        int32_t slot;
        std::vector<bool> targetable;  // entries 0..4 after the call
    } cases[] = {
        {true, 0, {false, true, true, false, false}},  {true, 3, {false, true, true, false, true}},
        {false, 3, {false, false, false, false, true}}, {false, 2, {false, false, false, true, false}},
        {false, 1, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        BattleWorld w;
        BattleManager* m = w.Manager();
        for (int i = 0; i < 5; ++i) m->targets.push_back(w.Enemy(Numbered("E", i), false));
        if (!c.frontStands) {
            w->Destroy(m->targets[0].get());
            // The frame lets the destruction take effect, after which entry 0 no longer refers to
            // an object. The check loop starts at entry 1 for the same reason.
            w.Frames(1);
        }
        m->NextRowTargetable(c.slot);
        for (size_t i = 1; i < 5; ++i)
            EXPECT_EQ(m->targets[i]->GetComponent<EnemyController>()->targetable, c.targetable[i])
                << "front " << c.frontStands << " slot " << c.slot << " entry " << i;
    }
}

TEST(BattleTargeting, NextRowSkipsEntriesBeyondAShortList) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    // With two entries, slot 3 would open entry 4 and slot 2 entry 3, and neither exists. Entry 1
    // still opens because entry 0 stands. The final call on an empty list has no check of its own:
    // it only has to return.
    m->targets = {w.Enemy("A", false), w.Enemy("B", false)};
    m->NextRowTargetable(3);
    m->NextRowTargetable(2);
    EXPECT_TRUE(m->targets[1]->GetComponent<EnemyController>()->targetable);
    m->targets.clear();
    m->NextRowTargetable(3);
}

TEST(BattleTargeting, TenHeroArenaOpensItsGroupsInTurn) {
    // The ten-hero slots count from 1, so slot 1 clears entry 0. The groups are entries 0 to 1, 2
    // to 5 and 6 to 9. One fallen hero of the front does not open the next group, but both do, and
    // after slots 3 to 6 the back opens.
    BattleWorld w(56);
    BattleManager* m = w.Manager();
    m->tenManBoss = true;
    for (int i = 0; i < 10; ++i) m->targets.push_back(w.Enemy(Numbered("H", i), i < 2));
    // Entries are cleared as heroes fall, so an empty one counts as not targetable instead of
    // being dereferenced.
    auto targetable = [&](size_t i) {
        GameObject* g = m->targets[i].get();
        return g && g->GetComponent<EnemyController>()->targetable;
    };
    m->NextRowTargetable(1);
    EXPECT_FALSE(m->targets[0]) << "the fallen hero's entry is cleared";
    EXPECT_FALSE(targetable(2));
    m->NextRowTargetable(2);
    for (size_t i = 2; i <= 5; ++i) EXPECT_TRUE(targetable(i)) << i;
    for (size_t i = 6; i <= 9; ++i) EXPECT_FALSE(targetable(i)) << i;
    for (int slot = 3; slot <= 6; ++slot) m->NextRowTargetable(slot);
    for (size_t i = 6; i <= 9; ++i) EXPECT_TRUE(targetable(i)) << i;
}

TEST(BattleTargeting, TenHeroArenaOpensTheBackWhateverRemainsInFront) {
    // Slots 3 to 6 are reported while the two front heroes are alive. The back group opens all the
    // same, and entry 0 must still be in the list.
    BattleWorld w(56);
    BattleManager* m = w.Manager();
    m->tenManBoss = true;
    for (int i = 0; i < 10; ++i) m->targets.push_back(w.Enemy(Numbered("H", i), false));
    for (int slot = 3; slot <= 6; ++slot) m->NextRowTargetable(slot);
    EXPECT_TRUE(m->targets[0]);
    for (size_t i = 6; i <= 9; ++i) EXPECT_TRUE(m->targets[i]->GetComponent<EnemyController>()->targetable) << i;
}

TEST(BattleTargeting, IndicatorShowsWhileFewerThanTwoCanBeChosen) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    m->cannotTargetIndicator = w->CreateObject("Indicator");
    GameObject* a = w.Enemy("A");
    GameObject* b = w.Enemy("B");
    GameObject* c = w.Enemy("C", false);
    // An entry counts as choosable when it is targetable and has health left: A and B make two, so
    // the indicator is off. With B at 0 health only A remains and it shows, and opening C brings
    // the number back to two. The null entry must simply be passed over.
    m->targets = {a, b, c, nullptr};
    m->CheckForTargetable();
    EXPECT_FALSE(m->cannotTargetIndicator->activeSelf());
    b->GetComponent<EnemyHealth>()->currentHealth = 0;
    m->CheckForTargetable();
    EXPECT_TRUE(m->cannotTargetIndicator->activeSelf());
    c->GetComponent<EnemyController>()->targetable = true;
    m->CheckForTargetable();
    EXPECT_FALSE(m->cannotTargetIndicator->activeSelf());
}

// The swap searches on from the current target and wraps, A -> B -> C -> A: a search from the
// head of the list would swap A -> B -> A and never reach C.
TEST(BattleTargeting, SwapCyclesOnFromTheCurrentTargetDeparture) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    GameObject* a = w.Enemy("A");
    GameObject* b = w.Enemy("B");
    GameObject* c = w.Enemy("C");
    // The leading null shows that positions in this list are not the ones that get logged.
    m->targets = {nullptr, a, b, c};
    m->SwapTargetButton();
    EXPECT_FALSE(m->target) << "without a target nothing happens";
    m->target = a;
    m->SwapTargetButton();
    EXPECT_EQ(m->target.get(), b);
    m->SwapTargetButton();
    EXPECT_EQ(m->target.get(), c) << "the third target is reachable";
    // The index and the count refer to the choosable enemies only: B is entry 2 of targets but
    // index 1 of 3.
    EXPECT_TRUE(w.Logged("target is at index: 1Count: 3"));
    m->SwapTargetButton();
    EXPECT_EQ(m->target.get(), a) << "the cycle wraps around";
    EXPECT_TRUE(w.Logged("target is at index: 2Count: 3"));
    // With A alone left to choose, the search wraps back to it, so a swap keeps the target instead
    // of clearing it.
    b->GetComponent<EnemyController>()->targetable = false;
    c->GetComponent<EnemyController>()->targetable = false;
    m->SwapTargetButton();
    EXPECT_EQ(m->target.get(), a);
}

TEST(BattleTargeting, FallbackTakesTheNextEntryAndStopsAtTheEnd) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    // Held as a Ref, not a raw pointer, because the object is destroyed before it goes into the
    // target list and the entry then has to read as empty.
    Ref<GameObject> gone = w.Enemy("Gone");
    w->Destroy(gone.get());
    w.Frames(1);
    GameObject* b = w.Enemy("B");
    m->targets = {gone, b};
    // The fallback moves one step per frame. The first frame finds entry 0 empty and only advances
    // current to 1; the second takes B from entry 1. After B is destroyed current goes to 2, the
    // size of the list, and further frames leave it there.
    w.Frames(1);
    EXPECT_FALSE(m->target);
    EXPECT_EQ(m->current, 1);
    w.Frames(1);
    EXPECT_EQ(m->target.get(), b);
    w->Destroy(b);
    w.Frames(3);
    EXPECT_FALSE(m->target);
    EXPECT_EQ(m->current, 2) << "never past the end of the list";
}

TEST(BattleTargeting, TapChoosesOnlyEnemiesThatMayBeChosen) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    GameObject* open = w.Enemy("Open");
    GameObject* closed = w.Enemy("Closed", false);
    GameObject* hero = w->CreateObject("Hero");
    hero->tag = "Player";
    GameObject* rock = w->CreateObject("Rock");
    m->TargetTapped(closed);
    EXPECT_FALSE(m->target);
    m->TargetTapped(open);
    EXPECT_EQ(m->target.get(), open);
    // A closed enemy, a hero, an untagged object and a null pointer are all ignored. They must
    // keep the earlier choice, not clear it.
    for (GameObject* other : {closed, hero, rock, static_cast<GameObject*>(nullptr)}) {
        m->TargetTapped(other);
        EXPECT_EQ(m->target.get(), open);
    }
}

TEST(BattleTargeting, TouchOnTheFieldCastsARayFromTheCamera) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    GameObject* cam = w->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform.localPosition = {0, 1, -10};
    GameObject* left = w.Enemy("Left");
    left->AddComponent<Collider>();
    left->transform.localPosition = {-3, 0, 0};
    GameObject* right = w.Enemy("Right");
    right->AddComponent<Collider>();
    right->transform.localPosition = {3, 0, 0};
    Vector2 screen;
    // The tap point is projected through the same camera that the manager casts its ray from, so
    // the test does not depend on a screen size. It stops here if the projection fails, since
    // there would be no usable point to tap.
    ASSERT_TRUE(cam->GetComponent<Camera>()->WorldToScreenPoint(right->transform.position() + Vector3{0, 1, 0}, screen));
    // The queued function captures screen by reference, so the frame that runs it has to be
    // stepped while this test's locals still exist.
    w->QueueInput([&] { w->input().PointerDown(screen); });
    w.Frames(1);
    EXPECT_EQ(m->target.get(), right);
    // A held touch is no new tap.
    m->target = left;
    w.Frames(1);
    EXPECT_EQ(m->target.get(), left);
}

TEST(BattleTargeting, CursorFollowsTheTargetAndGoesWithIt) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    w.gc->inCombat = true;
    GameObject* small = w.Enemy("Small");
    small->transform.localPosition = {1, 0, 4};
    GameObject* tall = w.Enemy("Tall");
    tall->GetComponent<EnemyHealth>()->tallEnemy = true;
    m->target = small;
    w.Frames(1);
    ASSERT_TRUE(m->targetCursor);
    EXPECT_EQ(m->targetCursor->name, "Cursor(Clone)");
    // The cursor stands 2.08 above the target and 0.1 nearer along z: (1, 0, 4) gives (1, 2.08,
    // 3.9). For a tall enemy the height is 3.68, and Tall stands at the origin.
    ExpectNear(m->targetCursor->transform.position(), Vector3{1, 2.08f, 3.9f});
    m->target = tall;
    w.Frames(1);
    ExpectNear(m->targetCursor->transform.position(), Vector3{0, 3.68f, -0.1f});
    w.gc->inCombat = false;
    // Two frames leave time for the manager to drop the cursor and for the object's destruction to
    // be carried out.
    w.Frames(2);
    EXPECT_FALSE(m->targetCursor);
    w.gc->inCombat = true;
    w.tm->tutorialMode = true;
    w.Frames(2);
    EXPECT_FALSE(m->targetCursor) << "no cursor during a tutorial pop-up";
}

TEST(BattleTargeting, HealthLabelShowsTheTargetOnScreen) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    w.gc->inCombat = true;
    GameObject* cam = w->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform.localPosition = {0, 2, -10};
    GameObject* canvas = w->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* labelObject = w->CreateObject("HpText", canvas);
    labelObject->AddComponent<RectTransform>();
    auto* label = labelObject->AddComponent<Text>();
    m->hpText = label;
    GameObject* enemy = w.Enemy("Enemy", true, 40);
    w.Frames(1);  // the enemy's health starts full
    // The label shows current over starting health. It is emptied both when there is no target and
    // when the target cannot be projected: at z -20 the enemy is behind the camera, which stands
    // at -10 looking along positive z.
    enemy->GetComponent<EnemyHealth>()->currentHealth = 25;
    m->target = enemy;
    w.Frames(1);
    EXPECT_EQ(label->text, "25/40");
    enemy->transform.localPosition = {0, 0, -20};  // behind the camera
    w.Frames(1);
    EXPECT_EQ(label->text, "");
    m->target = {};
    w.Frames(1);
    EXPECT_EQ(label->text, "");
}

TEST(BattleTargeting, SummonedUnitsBecomeTheTargetsByName) {
    BattleWorld w;
    BattleManager* m = w.Manager();
    // The old list is replaced, not extended: "Old" still stands but is dropped. The new order
    // goes by name, both Creepers before the SandWyrm, although it was created between them.
    // current has to return to 0, because the old 3 would lie just past the end of the new
    // three-entry list.
    m->targets = {w.Enemy("Old")};
    m->current = 3;
    GameObject* c1 = w.Enemy("Creeper(Clone)");
    GameObject* s1 = w.Enemy("SandWyrm(Clone)");
    GameObject* c2 = w.Enemy("Creeper(Clone)");
    m->NewTargetsSpawned();
    ASSERT_EQ(m->targets.size(), 3u);
    EXPECT_EQ(m->targets[0].get(), c1);
    EXPECT_EQ(m->targets[1].get(), c2);
    EXPECT_EQ(m->targets[2].get(), s1);
    EXPECT_EQ(m->current, 0);
}

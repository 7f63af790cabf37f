// The creepers: the spawner's batches and levels, the chase over the walkable ground, and the
// bite that never takes the battle's lock.
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

#include "core/BattleLock.hpp"
#include "platform/engine/Content.hpp"
#include "enemies/Creeper.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Navigation.hpp"
#include "tests/enemies/EnemyFixture.hpp"

using namespace enemy_test;

namespace {
CreeperSpawner* Spawner(UnitWorld& u, int32_t count, int32_t lvl = 1) {
    GameObject* g = u.w.Instantiate("CreeperSpawner");
    auto* s = g->GetComponent<CreeperSpawner>();
    s->level = lvl;
    s->creepersPerWave = count;
    return s;
}

int Creepers(UnitWorld& u) { return CountNamed(u.w, "Creeper(Clone)"); }

// The batches the spawner releases, in order, over enough frames to release them all.
std::vector<int> Batches(UnitWorld& u, CreeperSpawner* s, int frames = 60 * 20) {
    std::vector<int> out;
    int seen = 0;
    for (int i = 0; i < frames; ++i) {
        u.Frames(1);
        const int now = s->spawnedThisWave;
        if (now != seen) out.push_back(now - seen);
        seen = now;
    }
    return out;
}
}  // namespace

TEST(CreeperSpawner, ReleasesWholeBatchesOfTenThenSingles) {
    struct Case {
        int32_t count;
        std::vector<int> batches;
    };
    const Case cases[] = {
        {20, {10, 10}},
        {23, {10, 10, 1, 1, 1}},
        {25, {10, 10, 10}},  // the count is tested only before a batch: 30 come
        {7, {10}},           // 7 - 3 = 4 are more than none released
        {3, {1, 1, 1}},
        {44, {10, 10, 10, 10, 10}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        UnitWorld u;
        u.Hero(0, 100000);
        CreeperSpawner* s = Spawner(u, c.count);
        const std::vector<int> batches = Batches(u, s);
        EXPECT_EQ(batches, c.batches);
        const int released = std::accumulate(c.batches.begin(), c.batches.end(), 0);
        EXPECT_EQ(s->spawnedThisWave, released);
        EXPECT_EQ(Creepers(u), released);
    }
}

TEST(CreeperSpawner, AWaveOfTwentyFiveOrMoreCreepersIsContentTheLoaderTakes) {
    // The batches above are written for waves beyond twenty: the battle's and the spawner's
    // counts both take them.
    for (int32_t count : {25, 44, 1000}) {
        SCOPED_TRACE(count);
        const nlohmann::json scene = {
            {"name", "Swarm"},
            {"buildIndex", 0},
            {"objects",
             {{{"name", "Battle"},
               {"components",
                {{{"type", "BattleManager"}, {"fields", {{"creepersPerWave", count}}}},
                 {{"type", "CreeperSpawner"}, {"fields", {{"creepersPerWave", count}}}}}}}}}};
        EXPECT_NO_THROW(Content::Builder().Scene("scenes/Swarm.json", scene).Build());
    }
    const nlohmann::json tooMany = {
        {"name", "Swarm"},
        {"buildIndex", 0},
        {"objects", {{{"name", "Battle"}, {"components", {{{"type", "CreeperSpawner"}, {"fields", {{"creepersPerWave", 1001}}}}}}}}}};
    EXPECT_THROW(Content::Builder().Scene("scenes/Swarm.json", tooMany).Build(), ContentError);
}

TEST(CreeperSpawner, TheFirstBatchLeavesAtOnceAndTheNextAfterOneAndAQuarterSeconds) {
    UnitWorld u;
    u.Hero(0, 100000);
    CreeperSpawner* s = Spawner(u, 23);
    u.Frames(2);
    EXPECT_EQ(s->spawnedThisWave, 10);
    u.Seconds(1.2f);
    EXPECT_EQ(s->spawnedThisWave, 10);
    u.Seconds(0.1f);
    EXPECT_EQ(s->spawnedThisWave, 20);
    // The battle's targets list the new creepers.
    EXPECT_EQ(u.bm->targets.size(), 20u);
}

TEST(CreeperSpawner, WaitsWhileTheBattleIsFrozen) {
    UnitWorld u;
    CreeperSpawner* s = Spawner(u, 20);
    BattleLock::Freeze();
    u.Seconds(3);
    EXPECT_EQ(s->spawnedThisWave, 0);
    BattleLock::Unfreeze();
    u.Frames(1);
    EXPECT_EQ(s->spawnedThisWave, 10);
}

TEST(CreeperSpawner, CreepersComeOnTheSpawnLineAtLevelsAroundTheBattles) {
    UnitWorld u;
    CreeperSpawner* s = Spawner(u, 100, 10);
    u.Frames(1);
    // Released on the spawner's line (five behind the battle field's first enemy place), at whole
    // x from -4 to 3.
    EXPECT_EQ(s->spawnLineZ, 14.0f);
    for (auto& o : u.w.objects()) {
        if (o->name != "Creeper(Clone)") continue;
        const Vector3 p = o->transform.position();
        EXPECT_EQ(p.z, s->spawnLineZ);
        EXPECT_EQ(p.x, static_cast<float>(static_cast<int>(p.x)));
        EXPECT_GE(p.x, -4.0f);
        EXPECT_LE(p.x, 3.0f);
    }
    u.Seconds(20);
    std::set<int32_t> levels;
    for (auto& o : u.w.objects()) {
        if (o->name != "Creeper(Clone)") continue;
        auto* c = o->GetComponent<Creeper>();
        levels.insert(c->level);
    }
    EXPECT_EQ(levels, (std::set<int32_t>{8, 9, 10, 11}));
    EXPECT_EQ(s->spawnedThisWave, 100);
}

TEST(CreeperSpawner, TakesTheBattlesCountWhenTheWaveGaveItNone) {
    UnitWorld u;
    u.bm->creepersPerWave = 12;
    CreeperSpawner* s = Spawner(u, 0);
    u.Frames(1);
    EXPECT_EQ(s->creepersPerWave, 12);
}

namespace {
// A creeper placed by hand at a spot, with its first frame run.
Creeper* CreeperAt(UnitWorld& u, Vector3 at, int32_t lvl = 1) {
    GameObject* g = u.Enemy("Creeper", lvl, at);
    u.Frames(1);
    return g->GetComponent<Creeper>();
}
}  // namespace

TEST(CreeperBite, ARunningCreeperBitesAsSoonAsItReachesItsHeroAndNeverLocks) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 10000, 0, 0, 1, {0, 0, -3});
    Creeper* c = CreeperAt(u, {0, 0, 5});
    c->swingTime = 1.5f;  // its timer starts at 2: a bite on arrival
    c->damage = 7;
    EXPECT_EQ(c->swingTimer, 2.0f);
    ASSERT_TRUE(u.FramesUntil([&] { return c->GetComponent<Animator>()->TriggerCount("Attack") == 1; }, 600));
    EXPECT_FALSE(GameController::frozen);
    EXPECT_LT(Vector3::Distance(c->gameObject()->transform.position(), hero->transform.position()), Creeper::kBiteReach);
    u.Seconds(0.71f);
    EXPECT_EQ(HealthOf(hero), 10000 - 7);  // flat, no level adjustment (armour 0)
    // Then every 1.5 battle seconds (3 s) while within reach.
    u.Seconds(3.0f);
    EXPECT_EQ(c->GetComponent<Animator>()->TriggerCount("Attack"), 2);
}

TEST(CreeperBite, ManyCreepersBiteTogetherAndABiteUnderWayLandsUnderTheLock) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 10000, 0, 0, 1, {0, 0, 0});
    std::vector<Creeper*> swarm;
    for (int i = 0; i < 4; ++i) {
        Creeper* c = CreeperAt(u, {static_cast<float>(i) * 0.3f - 0.45f, 0, 1.0f});
        c->damage = 5;
        c->swingTime = 1.0f;
        swarm.push_back(c);
    }
    u.Frames(1);  // all four start a bite in this frame
    for (Creeper* c : swarm) EXPECT_EQ(c->GetComponent<Animator>()->TriggerCount("Attack"), 1);
    BattleLock::Freeze();
    u.Seconds(0.75f);
    EXPECT_EQ(HealthOf(hero), 10000 - 20);
    // While the lock is held no new bite starts and the timers stand still.
    const float timer = swarm[0]->swingTimer;
    u.Seconds(3);
    EXPECT_EQ(swarm[0]->swingTimer, timer);
    EXPECT_EQ(swarm[0]->GetComponent<Animator>()->TriggerCount("Attack"), 1);
    EXPECT_TRUE(swarm[0]->GetComponent<NavMeshAgent>()->isStopped);
    BattleLock::Unfreeze();
}

TEST(CreeperBite, OutOfReachTheTimerKeepsItsValue) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 10000, 0, 0, 1, {0, 0, -3});
    Creeper* c = CreeperAt(u, {0, 0, -2});
    c->swingTime = 3.0f;
    c->swingTimer = 0.5f;
    u.Frames(30);
    const float partly = c->swingTimer;
    EXPECT_GT(partly, 0.5f);
    // Pushed far away and kept from walking: the timer stands.
    c->GetComponent<NavMeshAgent>()->speed = 0;
    c->gameObject()->transform.SetPosition({0, 0, 6});
    u.Frames(30);
    EXPECT_EQ(c->swingTimer, partly);
    EXPECT_EQ(HealthOf(hero), 10000);
}

TEST(CreeperBite, AStunnedCreeperStandsTimerAndAll) {
    UnitWorld u;
    u.Hero(0, 10000, 0, 0, 1, {0, 0, 0});
    Creeper* c = CreeperAt(u, {0, 0, 1});
    c->swingTime = 100;
    c->swingTimer = 0;
    u.Frames(1);
    c->stunned = true;
    const float timer = c->swingTimer;
    u.Frames(20);
    EXPECT_EQ(c->swingTimer, timer);
}

TEST(CreeperChase, AFallenTargetIsReplacedInTheNextFrameAndNobodyLeftMeansStandingStill) {
    UnitWorld u;
    GameObject* a = u.Hero(0, 100, 0, 0, 1, {0, 0, -3});
    GameObject* b = u.Hero(1, 100, 0, 0, 1, {3, 0, -3});
    Creeper* c = CreeperAt(u, {0, 0, 6});
    EXPECT_EQ(c->target.get(), a);
    UnitWorld::Fall(a);
    u.Frames(1);
    EXPECT_EQ(c->target.get(), b);
    UnitWorld::Fall(b);
    u.Frames(1);
    EXPECT_EQ(c->target.get(), nullptr);
}

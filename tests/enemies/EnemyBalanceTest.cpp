// Balance of the wave enemies of this group, from seeded whole battles on the real content:
// five heroes at the battle's level clear three waves of two of one kind in roughly 30 to
// 90 s at speed 1 (the heavy rock golem up to 100 s), and none of them falls.
#include <gtest/gtest.h>

#include <string>

#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {
stage_run::Result WavesOf(const std::string& enemy, int32_t level, uint64_t seed) {
    GameWorld w(seed);
    auto step = [&] { w.Frames(1); };
    stage_run::EnterTitle(*w, step);
    stage_run::SetRoster({{"Knight", level}, {"Priest", level}, {"Berserker", level}, {"Mage", level}, {"Archer", level}});
    return stage_run::RunStage(*w, 1, step, 60 * 60 * 10, [&](BattleManager& bm) {
        bm.staticEnemies = false;
        bm.enemies = {Prefab(w->content().FindTemplate(enemy))};
        bm.finalWave.clear();
        bm.waves = 3;
        bm.enemiesPerWave = 2;
        bm.enemyLevel = level;
    });
}
}  // namespace

TEST(EnemyBalance, AFivePartyClearsThreeWavesOfEachKindInTime) {
    struct Case {
        const char* enemy;
        float longest;
    };
    const Case cases[] = {{"RockGolem", 100.0f}, {"Scorpion", 90.0f}, {"Slime", 90.0f}, {"EnemyKnight", 90.0f},
                          {"EnemyArcher", 90.0f}};
    for (const Case& c : cases)
        for (int32_t level : {1, 10}) {
            const std::string what = std::string(c.enemy) + " at level " + std::to_string(level);
            SCOPED_TRACE(what);
            stage_run::Result r = WavesOf(c.enemy, level, 11);
            EXPECT_TRUE(r.won);
            EXPECT_GE(r.fightTime, 30.0f);
            EXPECT_LE(r.fightTime, c.longest);
            EXPECT_EQ(r.standing, 5);
        }
}

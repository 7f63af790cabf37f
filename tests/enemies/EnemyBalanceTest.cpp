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

// One battle per case, so that each stays short under a loaded machine.
struct WaveCase {
    const char* enemy;
    int32_t level;
    float longest;
};
class EnemyBalance : public ::testing::TestWithParam<WaveCase> {};

TEST_P(EnemyBalance, AFivePartyClearsThreeWavesOfEachKindInTime) {
    const WaveCase& c = GetParam();
    stage_run::Result r = WavesOf(c.enemy, c.level, 11);
    EXPECT_TRUE(r.won);
    EXPECT_GE(r.fightTime, 30.0f);
    EXPECT_LE(r.fightTime, c.longest);
    EXPECT_EQ(r.standing, 5);
}

INSTANTIATE_TEST_SUITE_P(Waves, EnemyBalance,
                         ::testing::Values(WaveCase{"RockGolem", 1, 100.0f}, WaveCase{"RockGolem", 10, 100.0f},
                                           WaveCase{"Scorpion", 1, 90.0f}, WaveCase{"Scorpion", 10, 90.0f},
                                           WaveCase{"Slime", 1, 90.0f}, WaveCase{"Slime", 10, 90.0f},
                                           WaveCase{"EnemyKnight", 1, 90.0f}, WaveCase{"EnemyKnight", 10, 90.0f},
                                           WaveCase{"EnemyArcher", 1, 90.0f}, WaveCase{"EnemyArcher", 10, 90.0f}),
                         [](const ::testing::TestParamInfo<WaveCase>& param) {
                             return std::string(param.param.enemy) + "Level" + std::to_string(param.param.level);
                         });

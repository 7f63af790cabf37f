// Balance goals of the first stages, from seeded whole battles on the real content: the free
// Knight alone clears stage 1 at level 1, a party of five level-1 heroes clears stage 4, and a
// stage's fight lasts roughly 30 to 90 s at speed 1.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

const std::vector<stage_run::Hero> kFreeKnight = {{"Knight", 1}};
const std::vector<stage_run::Hero> kFiveHeroes = {
    {"Knight", 1}, {"Priest", 1}, {"Berserker", 1}, {"Mage", 1}, {"Archer", 1}};
constexpr uint64_t kSeeds[] = {11, 12, 13};

stage_run::Result Fight(int stage, const std::vector<stage_run::Hero>& heroes, uint64_t seed) {
    GameWorld w(seed);
    auto step = [&] { w.Frames(1); };
    stage_run::EnterTitle(*w, step);
    stage_run::SetRoster(heroes);
    return stage_run::RunStage(*w, stage, step);
}

void ExpectWonInTime(const stage_run::Result& r, const std::string& what) {
    EXPECT_TRUE(r.won) << what;
    EXPECT_GE(r.fightTime, 30.0f) << what;
    EXPECT_LE(r.fightTime, 90.0f) << what;
}

}  // namespace

TEST(Balance, FreeKnightAloneClearsStageOneAtLevelOne) {
    for (uint64_t seed : kSeeds) {
        stage_run::Result r = Fight(1, kFreeKnight, seed);
        ExpectWonInTime(r, "stage 1, seed " + std::to_string(seed));
        EXPECT_EQ(r.standing, 1);
    }
}

// One battle per stage and seed, so that each stays short under a loaded machine.
class FiveLevelOneHeroes : public ::testing::TestWithParam<std::tuple<int, uint64_t>> {};

TEST_P(FiveLevelOneHeroes, ClearTheFirstFourStagesInTime) {
    const auto [stage, seed] = GetParam();
    stage_run::Result r = Fight(stage, kFiveHeroes, seed);
    ExpectWonInTime(r, "stage " + std::to_string(stage) + ", seed " + std::to_string(seed));
}

INSTANTIATE_TEST_SUITE_P(Balance, FiveLevelOneHeroes,
                         ::testing::Combine(::testing::Values(2, 3, 4), ::testing::ValuesIn(kSeeds)),
                         [](const ::testing::TestParamInfo<std::tuple<int, uint64_t>>& param) {
                             return "Stage" + std::to_string(std::get<0>(param.param)) + "Seed" +
                                    std::to_string(std::get<1>(param.param));
                         });

TEST(Balance, StageFourIsTooMuchForTheKnightAlone) {
    // The stages ask for a party: the Knight that clears stage 1 falls in stage 4.
    stage_run::Result r = Fight(4, kFreeKnight, kSeeds[0]);
    EXPECT_TRUE(r.lost);
}

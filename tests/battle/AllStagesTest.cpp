// Every campaign stage, 1 to 40, fought headless to its end by a party at the stage's level
// (auto attacks only), held to the balance band its scene carries: the result, the fight
// clock's range and the heroes still standing. A change to the heroes, the enemies or a stage
// that moves a stage out of its band fails here. Each stage's line is printed so the balance
// can be read at a glance.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "core/Content.hpp"
#include "core/SceneIndex.hpp"
#include "battle/EnemyHealth.hpp"
#include "enemies/Wolf.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

constexpr int kStages = stage_run::kCampaignStages;
// Ten minutes of fight clock at most; a stage that takes longer has no result.
constexpr int kMaxFrames = 60 * 60 * 10;

struct StageOutcome {
    int stage = 0;
    int32_t level = 0;
    stage_run::Result result;
    std::optional<StageBalance> band;
};

StageOutcome Fight(int stage, uint64_t seed) {
    GameWorld w(seed);
    auto step = [&] { w.Frames(1); };
    StageOutcome out;
    out.stage = stage;
    out.level = stage_run::StageLevel(*w, stage);
    if (const SceneSpec* scene = w->content().FindScene(scenes::Stage(stage))) out.band = StageBalance::Of(*scene);
    stage_run::EnterTitle(*w, step);
    stage_run::SetRoster(stage_run::CampaignParty(out.level));
    out.result = stage_run::RunStage(*w, stage, step, kMaxFrames);
    return out;
}

}  // namespace

// One test per stage, so that the stages run side by side under ctest; each prints its line of
// the balance table ("stage level result fight(s) standing").
class AllStages : public ::testing::TestWithParam<int> {};

TEST_P(AllStages, StaysInItsBalanceBandForAPartyAtItsLevel) {
    const int stage = GetParam();
    StageOutcome o = Fight(stage, 100 + static_cast<uint64_t>(stage));
    std::printf("stage %2d level %2d %-4s fight %6.1f s standing %d\n", o.stage, o.level,
                o.result.won ? "won" : o.result.lost ? "lost" : "none", o.result.fightTime, o.result.standing);
    ASSERT_TRUE(o.result.won || o.result.lost) << "stage " << stage << " had no result";
    ASSERT_TRUE(o.band.has_value()) << "stage " << stage << " carries no balance band";
    EXPECT_EQ(o.band->Misses(o.result.won, o.result.fightTime, o.result.standing), "") << "stage " << stage;
}

INSTANTIATE_TEST_SUITE_P(Campaign, AllStages, ::testing::Range(1, kStages + 1),
                         [](const ::testing::TestParamInfo<int>& stageInfo) {
                             return "Stage" + std::string(stageInfo.param < 10 ? "0" : "") + std::to_string(stageInfo.param);
                         });

TEST(CampaignStages, LevelsRiseWithTheStageUpToForty) {
    GameWorld w(1);
    int32_t previous = 1;
    for (int stage = 5; stage <= kStages; ++stage) {
        const int32_t lvl = stage_run::StageLevel(*w, stage);
        EXPECT_GE(lvl, previous) << "stage " << stage;
        previous = lvl;
        const SceneSpec* scene = w->content().FindScene(scenes::Stage(stage));
        ASSERT_NE(scene, nullptr) << stage;
        EXPECT_EQ(scene->name, "Stage" + std::to_string(stage));
    }
    EXPECT_EQ(previous, 40);
}

// Story scene 2 speaks of a beast grown too large in the forest: stage 5, where the scene plays,
// is fought against a pack leader of the wolves, standing alone, at the level of a boss wolf.
TEST(CampaignStages, StageFiveIsFoughtAgainstTheForestBeastOfTheStory) {
    GameWorld w(5);
    auto step = [&] { w.Frames(1); };
    stage_run::EnterTitle(*w, step);
    stage_run::SetRoster(stage_run::CampaignParty(stage_run::StageLevel(*w, 5)));
    w->LoadSceneNow(scenes::Stage(5));
    BattleManager* bm = nullptr;
    ASSERT_TRUE(w.FramesUntil(
        [&] {
            bm = BattleManager::bm.get();
            return bm && !bm->targets.empty();
        },
        60 * 20));
    w.Frames(2);  // the beast's first frame scales it to its level
    ASSERT_EQ(bm->targets.size(), 1u);
    GameObject* beast = bm->targets[0].get();
    ASSERT_NE(beast, nullptr);
    EXPECT_EQ(beast->name, "ForestBeast(Clone)");
    const Wolf* wolf = beast->GetComponent<Wolf>();
    ASSERT_NE(wolf, nullptr);
    EXPECT_TRUE(wolf->boss);
    // A boss wolf spawned at level 2 fights at level 5: 1 + 100 x 5 health.
    EXPECT_EQ(wolf->level, 5);
    const EnemyHealth* health = beast->GetComponent<EnemyHealth>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->startingHealth, 501);
    EXPECT_GT(beast->transform.localScale.y, 1.0f) << "larger than the wolves of the earlier stages";
}

// Every campaign stage, 1 to 40, fought headless to its end by a party at the stage's level;
// each stage's fight time is printed so the balance can be read at a glance.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

constexpr int kStages = 40;
// Ten minutes of fight clock at most; a stage that takes longer has no result.
constexpr int kMaxFrames = 60 * 60 * 10;

std::vector<stage_run::Hero> PartyAt(int32_t level) {
    return {{"Knight", level}, {"Priest", level}, {"Berserker", level}, {"Mage", level}, {"Archer", level}};
}

struct StageOutcome {
    int stage = 0;
    int32_t level = 0;
    stage_run::Result result;
};

// The enemyLevel the object tree gives its battle manager (the last setting wins), or 0.
int32_t LevelIn(const ObjectSpec& o) {
    int32_t found = 0;
    for (const ComponentSpec& c : o.components)
        if (c.type == "BattleManager")
            for (const auto& set : c.fieldSets)
                if (set.fields.contains("enemyLevel")) found = set.fields["enemyLevel"].get<int32_t>();
    for (const ObjectSpec& child : o.children)
        if (int32_t l = LevelIn(child)) found = l;
    return found;
}

// The level the stage's battle fights at, read from its scene.
int32_t StageLevel(World& w, int stage) {
    const SceneSpec* scene = w.content().FindScene(stage + 4);
    int32_t found = 0;
    if (scene)
        for (const ObjectSpec& o : scene->objects)
            if (int32_t l = LevelIn(o)) found = l;
    return found > 0 ? found : 1;
}

StageOutcome Fight(int stage, uint64_t seed) {
    GameWorld w(seed);
    auto step = [&] { w.Frames(1); };
    StageOutcome out;
    out.stage = stage;
    out.level = StageLevel(*w, stage);
    stage_run::EnterTitle(*w, step);
    stage_run::SetRoster(PartyAt(out.level));
    out.result = stage_run::RunStage(*w, stage, step, kMaxFrames);
    return out;
}

}  // namespace

// The stages run in four groups, so the test runner can spread them over its workers.
struct StageRange {
    int first, last;
};

class AllStages : public testing::TestWithParam<StageRange> {};

TEST_P(AllStages, EveryCampaignStageEndsWithAResultForAPartyAtItsLevel) {
    std::vector<StageOutcome> outcomes;
    for (int stage = GetParam().first; stage <= GetParam().last; ++stage) {
        StageOutcome o = Fight(stage, 100 + static_cast<uint64_t>(stage));
        EXPECT_TRUE(o.result.won || o.result.lost) << "stage " << stage << " had no result";
        outcomes.push_back(o);
    }
    std::printf("stage level result  fight(s) standing\n");
    for (const StageOutcome& o : outcomes)
        std::printf("%5d %5d %-6s %8.1f %8d\n", o.stage, o.level, o.result.won ? "won" : o.result.lost ? "lost" : "none",
                    o.result.fightTime, o.result.standing);
}

INSTANTIATE_TEST_SUITE_P(Campaign, AllStages,
                         testing::Values(StageRange{1, 10}, StageRange{11, 20}, StageRange{21, 30},
                                         StageRange{31, kStages}),
                         [](const testing::TestParamInfo<StageRange>& range) {
                             return "Stages" + std::to_string(range.param.first) + "To" +
                                    std::to_string(range.param.last);
                         });

TEST(CampaignStages, LevelsRiseWithTheStageUpToForty) {
    GameWorld w(1);
    int32_t previous = 1;
    for (int stage = 5; stage <= kStages; ++stage) {
        const int32_t lvl = StageLevel(*w, stage);
        EXPECT_GE(lvl, previous) << "stage " << stage;
        previous = lvl;
        const SceneSpec* scene = w->content().FindScene(stage + 4);
        ASSERT_NE(scene, nullptr) << stage;
        EXPECT_EQ(scene->name, "Stage" + std::to_string(stage));
    }
    EXPECT_EQ(previous, 40);
}

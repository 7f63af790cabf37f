// A whole stage-1 battle run headless on the real content from a fixed seed: the title screen,
// the free Knight, the stage, fixed frames until the result. Its outcome is pinned: any change
// of the battle's rules or numbers shows here first.
#include <gtest/gtest.h>

#include "core/PlayerRecordChecks.hpp"
#include "platform/engine/Math.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

struct Outcome {
    stage_run::Result result;
    int32_t bestTime = 0;
    int32_t knightLevel = 0;
};

Outcome FreeKnightFightsStageOne(uint64_t seed) {
    GameWorld w(seed);
    auto step = [&] { w.Frames(1); };
    stage_run::EnterTitle(*w, step);
    PartyManager::pm->GiveFreeKnight();
    Outcome o;
    o.result = stage_run::RunStage(*w, 1, step);
    o.bestTime = PartyManager::pm->records[1];
    if (GameController* gc = GameController::gameController.get())
        if (Character1Stats* stats = gc->stats1.get()) o.knightLevel = stats->currentLevel;
    return o;
}

}  // namespace

TEST(WholeBattle, FreeKnightClearsStageOneTheSameWayEveryTime) {
    Outcome first = FreeKnightFightsStageOne(1);
    Outcome second = FreeKnightFightsStageOne(1);
    ASSERT_TRUE(first.result.won);
    EXPECT_EQ(first.result.frames, second.result.frames);
    EXPECT_EQ(first.result.fightTime, second.result.fightTime);
    EXPECT_EQ(first.result.experience, second.result.experience);
    EXPECT_EQ(first.result.gold, second.result.gold);
    EXPECT_EQ(first.bestTime, second.bestTime);
}

TEST(WholeBattle, PinnedOutcomeOfStageOneFromSeedOne) {
    Outcome o = FreeKnightFightsStageOne(1);
    // When a deliberate change of the rules or of the content moves these numbers, re-pin them
    // from this test's output.
    std::printf("stage 1, seed 1: won %d, %d frames, fight time %.9g s, best time %d, experience %d, gold %d\n",
                o.result.won, o.result.frames, o.result.fightTime, o.bestTime,
                o.result.experience.empty() ? -1 : o.result.experience[0], o.result.gold);
    EXPECT_TRUE(o.result.won);
    EXPECT_EQ(o.result.standing, 1);
    EXPECT_EQ(o.result.frames, 5235);
    EXPECT_FLOAT_EQ(o.result.fightTime, 75.6517258f);
    EXPECT_EQ(o.bestTime, 75) << "the whole seconds the clock showed";
    ASSERT_FALSE(o.result.experience.empty());
    EXPECT_EQ(o.result.experience[0], 12);
    EXPECT_EQ(o.result.gold, 30) << "three wolves at 10 gold each";
    EXPECT_EQ(o.knightLevel, 1);
}

// The edge of the player record: a hero one short of the experience bound and a wallet one
// short of the top win a battle; what they reach is saved at the bound, and the next start
// loads it all (a value past the bound used to be saved and then refused with the roster).
TEST(WholeBattle, AHeroAtTheExperienceBoundWinsSavesAndTheNextStartLoadsIt) {
    const std::filesystem::path dir = FreshTestDir();
    {
        GameWorld w(dir);
        auto step = [&] { w.Frames(1); };
        stage_run::EnterTitle(*w, step);
        PartyManager* pm = PartyManager::pm.get();
        pm->GiveFreeKnight();
        pm->char1Level = Character1Stats::kMaxLevel;
        pm->char1Exp = record_range::kMaxExperience - 1;
        MoneyManager::mm->currentGold = INT32_MAX - 1;
        const stage_run::Result result = stage_run::RunStage(*w, 1, step);
        ASSERT_TRUE(result.won);
        EXPECT_EQ(PartyManager::pm->char1Exp, record_range::kMaxExperience);
        EXPECT_EQ(MoneyManager::mm->currentGold, INT32_MAX);
    }
    {
        GameWorld w(dir);
        auto step = [&] { w.Frames(1); };
        stage_run::EnterTitle(*w, step);
        for (const std::string& line : w->services().logLines)
            EXPECT_EQ(line.find("is not applied"), std::string::npos) << line;
        PartyManager* pm = PartyManager::pm.get();
        EXPECT_EQ(pm->char1Level, Character1Stats::kMaxLevel);
        EXPECT_EQ(pm->char1Exp, record_range::kMaxExperience);
        EXPECT_EQ(MoneyManager::mm->currentGold, INT32_MAX);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

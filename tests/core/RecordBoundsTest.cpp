// Every value the game can reach is one its own record checks accept: the counters that feed
// the player record stop at the record's bounds, so a save is never refused at the next start.
#include <gtest/gtest.h>

#include <limits>

#include "core/PlayerRecordChecks.hpp"
#include "heroes/Character1.hpp"
#include "tests/core/RosterFixture.hpp"

namespace {

using roster_test::RosterWorld;

// What the last save wrote passes the checks the next load applies.
void ExpectSavedRecordLoads(RosterWorld& w) {
    w.pm->Save();
    const std::vector<std::string> problems = CheckPlayerRecord(w.ReadSave());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(RecordBounds, ExperienceStopsAtTheRecordsBoundAndNeverGoesBelowZero) {
    RosterWorld w;
    w.Frames(1);
    GameObject* hero = w.MakeHero<Character1>("Knight", 1, Character1Stats::kMaxLevel);
    auto* stats = hero->GetComponent<Character1Stats>();
    stats->currentExp = record_range::kMaxExperience - 1;
    stats->GainExperience(12);
    EXPECT_EQ(stats->currentExp, record_range::kMaxExperience);
    stats->GainExperience(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(stats->currentExp, record_range::kMaxExperience);
    EXPECT_EQ(stats->currentLevel, Character1Stats::kMaxLevel);
    stats->currentExp = 3;
    stats->GainExperience(-10);
    EXPECT_EQ(stats->currentExp, 0);
}

TEST(RecordBounds, ABattlesGoldAndExperienceStopAtTheTopAndANegativeDropPaysNothing) {
    RosterWorld w;
    w.Frames(1);
    w.gc->goldThisBattle = std::numeric_limits<int32_t>::max() - 1;
    w.gc->expThisBattle = std::numeric_limits<int32_t>::max() - 1;
    w.gc->EnemyDowned(10, 10);
    EXPECT_EQ(w.gc->goldThisBattle, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(w.gc->expThisBattle, std::numeric_limits<int32_t>::max());
    w.gc->goldThisBattle = 20;
    w.gc->expThisBattle = 30;
    w.gc->EnemyDowned(-1000000, -5);
    EXPECT_EQ(w.gc->goldThisBattle, 20);
    EXPECT_EQ(w.gc->expThisBattle, 30);
}

TEST(RecordBounds, TheTutorialsStopAtTheirLastStepsAndNoClearPastTheCampaignIsRecorded) {
    RosterWorld w;
    w.Frames(1);
    w.tm->tutorialStage = TutorialManager::kFinished;
    w.tm->TutorialButtonClicked();
    EXPECT_EQ(w.tm->tutorialStage, record_range::kMaxTutorialStage);
    w.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
    w.tm->UpgradeTutorialButtonClicked();
    EXPECT_EQ(w.tm->upgradeTutorialStage, record_range::kMaxUpgradeTutorialStage);
    w.pm->LevelCleared(40);
    EXPECT_EQ(w.pm->levelsCleared, 40);
    w.pm->LevelCleared(46);  // a challenge stage's build index minus four
    EXPECT_EQ(w.pm->levelsCleared, 40);
    w.gc->hardMode = true;
    w.pm->LevelCleared(41);
    EXPECT_EQ(w.pm->hardLevelsCleared, 0);
    ExpectSavedRecordLoads(w);
}

TEST(RecordBounds, TheTimePlayedStopsAtItsBound) {
    RosterWorld w;
    w.Frames(1);
    w.pm->timePlayed = 999999936.0f;  // the float below the bound, 64 s short
    w.Frames(70 * 60);
    EXPECT_EQ(w.pm->timePlayed, record_range::kMaxTimePlayed);
    ExpectSavedRecordLoads(w);
}

}  // namespace

// The explore mode walked by script as a player walks it (tests/scripts/MenuToDungeon.txt): from
// the main menu's Explore button into the dungeon, a foe met and its battle won, and back in the
// dungeon with that foe gone.
#include <gtest/gtest.h>

#include "core/SceneIndex.hpp"
#include "modes/explore/ExploreActors.hpp"
#include "modes/explore/OverworldManager.hpp"
#include "platform/ui/ScriptRunner.hpp"
#include "tests/arena/ArenaRun.hpp"
#include "tests/explore/DungeonFixture.hpp"
#include "tests/support/WalkScript.hpp"

namespace {

using namespace explore_test;

// The seed the walk was written for: the dungeon it walks is this seed's.
constexpr uint64_t kWalkSeed = 2;

TEST(ExploreWalk, FromTheMainMenuThroughAWonFightAndBackWithThatFoeGone) {
    GameWorld w(kWalkSeed);
    arena_run::AtTheMainMenu(w, false, 20, 0);
    const std::string text = walk_script::Read("MenuToDungeon.txt");
    ASSERT_FALSE(text.empty());
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(text, steps, error)) << error;
    std::vector<std::string> shots;
    ScriptRunner runner(*w, [&w] { w.Frames(1); }, [&shots](const std::string& file) {
        shots.push_back(file);
        return true;
    });
    EXPECT_EQ(runner.Run(steps), "");
    EXPECT_EQ(w->activeSceneIndex(), scenes::kExploreMode);
    GameObject* root = OverworldManager::owm->dungeonParent.get();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(GameController::gameController->useExploreMode);
    // The fight was won, and the foe fought is gone for good.
    EXPECT_TRUE(OverworldManager::owm->encounterWon);
    EXPECT_FALSE(OverworldManager::owm->contact);
    EXPECT_FALSE(OverworldManager::owm->pendingReturn);
    EXPECT_EQ(shots.size(), 2u);
}

}  // namespace

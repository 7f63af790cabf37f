// The layout file of a run (--layout) after the player has left a scene with models for one
// drawn without a world camera: it lists what the last frame drew, nothing of the scene before.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameWorld.hpp"
#include "tests/support/WindowRun.hpp"

TEST(WindowLayoutFile, AfterTheMainMenusHeroesTheWorldMapListsNoModels) {
    PB_SKIP_WITHOUT_WINDOW();
    const auto dir = LoopbackDataDir();
    PlayerData d = window_test::KnightAndMageRecord();
    d.formation1unit1ID = 1;
    d.formation1unit2ID = 2;
    window_test::WriteRecord(dir, d);
    const std::string script = (dir / "walk.txt").string();
    std::ofstream(script) << "wait 1\n"
                             "tap Canvas/Buttons/WorldMapButton\n"
                             "wait-scene WorldMap 5\n"
                             "wait 0.5\n";
    std::string why;
    nlohmann::json drawn;
    // The main menu draws its line-up of heroes; the map is a screen canvas with no world camera.
    ASSERT_TRUE(window_test::RunForLayout("--scene 1 --seed 5 --data-dir " + dir.string() + " --script " + script,
                                          (dir / "map.json").string(), drawn, why))
        << why;
    EXPECT_TRUE(drawn["models"].empty()) << drawn["models"].dump().substr(0, 400);
    EXPECT_FALSE(drawn["screen"].empty()) << "the map itself is listed";
}

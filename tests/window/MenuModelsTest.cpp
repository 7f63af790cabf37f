// The window under a virtual display: the character menu's heroes are drawn on the menu, each
// formation slot's hero inside its slot and the selected hero in the model viewer, not out in
// the world behind the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/PlayerData.hpp"
#include "tests/support/GameWorld.hpp"

namespace {
bool StartsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

struct Box {
    float x, y, w, h;
};
Box RectOf(const nlohmann::json& e) {
    const auto& r = e["rect"];
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}
bool Inside(const Box& in, const Box& out) {
    const float slack = 1;
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
           in.y + in.h <= out.y + out.h + slack;
}

// A returning player with a Knight and a Mage, both in the formation.
void WriteRecord(const std::filesystem::path& dir) {
    PlayerData d;
    d.char1class = "Knight";
    d.char1Name = "Arn";
    d.char1ID = 1;
    d.char1Level = 1;
    d.char2class = "Mage";
    d.char2Name = "Cyd";
    d.char2ID = 2;
    d.char2Level = 1;
    d.unitIDCount = 3;
    d.formation1unit1ID = 1;
    d.formation1unit2ID = 2;
    d.levelsCleared = 5;
    d.storyScene = 2;
    d.tutorialStage = 42;
    d.upgradeTutorialStage = 7;
    const std::vector<uint8_t> bytes = PlayerDataToBytes(d);
    std::ofstream f(dir.string() + std::string(kPlayerRecordFileName), std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

TEST(WindowMenuModels, TheFormationSlotsAndTheViewerShowTheirHeroesOnTheMenu) {
    if (!std::getenv("PB_GAME_BIN")) GTEST_SKIP() << "PB_GAME_BIN is not set (run through ctest)";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = FreshTestDir();
    WriteRecord(dir);
    const std::string script = (dir / "walk.txt").string();
    {
        std::ofstream s(script);
        // Opening the menu sorts the roster and saves; with no internet the player is asked to
        // save offline.
        s << "wait 1\n"
             "tap Canvas/Buttons/CharacterMenuButton\n"
             "wait-until CharacterMenu/ConfirmBox(Clone)/Buttons/SecondButton 15\n"
             "tap CharacterMenu/ConfirmBox(Clone)/Buttons/SecondButton\n"
             "wait 0.5\n"
             "tap CharacterMenu/Body/Tabs/FormationTab\n"
             "wait 0.5\n"
             "screenshot "
          << (dir / "formation.png").string() << "\n";
    }
    const std::string layout = (dir / "formation.json").string();
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " +
                            std::string(std::getenv("PB_GAME_BIN")) + " --scene 1 --seed 5 --data-dir " + dir.string() +
                            " --script " + script + " --layout " + layout + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream f(layout);
    ASSERT_TRUE(f) << "no layout written";
    const nlohmann::json drawn = nlohmann::json::parse(f);

    const std::string slots = "CharacterMenu/Body/Pages/FormationPage/FiveMan/";
    std::vector<std::pair<std::string, Box>> screen;
    for (const auto& e : drawn["screen"]) screen.push_back({e["path"].get<std::string>(), RectOf(e)});
    auto rectOf = [&](const std::string& path) -> const Box* {
        for (const auto& [p, b] : screen)
            if (p == path) return &b;
        return nullptr;
    };
    int onSlots = 0, inViewer = 0;
    for (const auto& m : drawn["models"]) {
        const std::string path = m["path"];
        if (!StartsWith(path, "CharacterMenu/")) continue;
        const Box b = RectOf(m);
        EXPECT_GT(b.w, 5.0f) << path;
        EXPECT_GT(b.h, 5.0f) << path;
        if (StartsWith(path, slots)) {
            const std::string slot = path.substr(0, path.find('/', slots.size()));
            const Box* r = rectOf(slot);
            ASSERT_NE(r, nullptr) << slot;
            EXPECT_TRUE(Inside(b, *r)) << path << " is drawn outside its slot";
            EXPECT_TRUE(slot == slots + "Slot0" || slot == slots + "Slot1") << "only the two placed heroes: " << path;
            ++onSlots;
        } else if (StartsWith(path, "CharacterMenu/Body/ModelViewer/CharSpawn/")) {
            ++inViewer;
        }
    }
    EXPECT_EQ(onSlots, 2) << "the Knight and the Mage stand on the first two slots";
    EXPECT_EQ(inViewer, 1) << "the selected hero in the model viewer";
}

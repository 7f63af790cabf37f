// The window under a virtual display: the character menu's heroes are drawn on the menu, each
// formation slot's hero inside its slot and the selected hero in the model viewer, not out in
// the world behind the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/GameWorld.hpp"
#include "tests/support/WindowRun.hpp"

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
    PlayerData d = window_test::KnightAndMageRecord();
    d.formation1unit1ID = 1;
    d.formation1unit2ID = 2;
    d.levelsCleared = 5;
    window_test::WriteRecord(dir, d);
}
}  // namespace

TEST(WindowMenuModels, TheFormationSlotsAndTheViewerShowTheirHeroesOnTheMenu) {
    PB_SKIP_WITHOUT_WINDOW();
    const auto dir = LoopbackDataDir();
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
    std::string why;
    nlohmann::json drawn;
    ASSERT_TRUE(window_test::RunForLayout("--scene 1 --seed 5 --data-dir " + dir.string() + " --script " + script,
                                          (dir / "formation.json").string(), drawn, why))
        << why;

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

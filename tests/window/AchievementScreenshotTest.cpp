// The achievements screen drawn under a virtual display: a returning player with two earned
// achievements (one reward collected) opens it from the main menu; the rows, the tint of the
// earned ones and the checkmark are drawn where the layout puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "core/PlayerData.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Drawn {
    nlohmann::json layout;
    // The drawn entries whose path ends with tail, in drawing order.
    std::vector<nlohmann::json> All(const std::string& tail) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : layout["screen"])
            if (EndsWith(e["path"].get<std::string>(), tail)) out.push_back(e);
        return out;
    }
};

class AchievementScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* game = std::getenv("PB_GAME_BIN");
        if (!game || std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return;
        const auto dir = FreshTestDir();
        PlayerData d;
        d.storyScene = 2;  // the opening story is behind this player
        d.tutorialStage = 42;
        d.upgradeTutorialStage = 7;
        d.char1class = "Knight";
        d.char1Name = "Ser Anna";
        d.char1ID = 1;
        d.char1Level = 12;
        d.unitIDCount = 2;
        d.masterVolume = 0.5f;
        d.achievementsEarned = 0b11;  // "Level 10" and "Level 20"
        d.achievementsCollected = 0b01;
        const std::vector<uint8_t> bytes = PlayerDataToBytes(d);
        std::ofstream(dir / "playerInfo.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir / "open.txt") << "wait 1\ntap Canvas/AchievementsButton\nwait 1\n";
        png_ = (dir / "achievements.png").string();
        const std::string layout = (dir / "achievements.json").string();
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(game) +
                                " --scene 1 --seed 5 --data-dir " + dir.string() + " --script " +
                                (dir / "open.txt").string() + " --screenshot " + png_ + " --layout " + layout +
                                " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return;
        std::ifstream f(layout);
        if (!f) return;
        drawn_ = new Drawn{nlohmann::json::parse(f)};
    }
    static void TearDownTestSuite() {
        delete drawn_;
        drawn_ = nullptr;
    }
    void SetUp() override {
        if (!std::getenv("PB_GAME_BIN")) GTEST_SKIP() << "PB_GAME_BIN is not set (run through ctest)";
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(drawn_) << "the game did not draw the screen (" << png_ << ")";
    }
    static inline Drawn* drawn_ = nullptr;
    static inline std::string png_;
};

}  // namespace

TEST_F(AchievementScreenshot, TheGeneralListShowsItsRowsInsideTheViewAndNothingElse) {
    const auto rows = drawn_->All("AchievementsCanvas/View/General/AchievementRow(Clone)");
    ASSERT_GE(rows.size(), 5u) << "rows drawn";
    EXPECT_TRUE(drawn_->All("AchievementsCanvas/View/Challenges/AchievementRow(Clone)").empty());
    // Rows run down from the top of the view, one under the other.
    const auto view = drawn_->All("AchievementsCanvas/View");
    ASSERT_FALSE(view.empty());
    const float viewTop = view[0]["rect"][1].get<float>() + view[0]["rect"][3].get<float>();
    float lastTop = viewTop + 1;
    for (const auto& r : rows) {
        const float top = r["rect"][1].get<float>() + r["rect"][3].get<float>();
        EXPECT_LE(top, viewTop + 0.5f);
        EXPECT_LT(top, lastTop);
        lastTop = top;
    }
    // The main menu's buttons are not drawn over it.
    EXPECT_TRUE(drawn_->All("Canvas/Buttons/WorldMapButton").empty());
}

TEST_F(AchievementScreenshot, EarnedRowsAreTintedAndTheCollectedOneShowsItsCheckmark) {
    const auto rows = drawn_->All("AchievementsCanvas/View/General/AchievementRow(Clone)");
    ASSERT_GE(rows.size(), 3u);
    const auto tint = [](const nlohmann::json& e) { return e["color"][1].get<float>(); };
    EXPECT_NEAR(tint(rows[0]), 232.0f / 255.0f, 0.01f);  // "Level 10"
    EXPECT_NEAR(tint(rows[1]), 232.0f / 255.0f, 0.01f);  // "Level 20"
    EXPECT_LT(tint(rows[2]), 0.87f);  // "Level 30", not earned: the row keeps its own colour
    const auto pictures = drawn_->All("AchievementRow(Clone)/RewardImage");
    ASSERT_GE(pictures.size(), 2u);
    // The checkmark stands where the collected row's reward text was.
    EXPECT_GT(pictures[0]["rect"][0].get<float>(), pictures[1]["rect"][0].get<float>() + 100);
}

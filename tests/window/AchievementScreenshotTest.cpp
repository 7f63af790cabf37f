// The achievements screen drawn under a virtual display: a returning player with two earned
// achievements (one reward collected) opens it from the main menu; the rows, the tint of the
// earned ones and the checkmark are drawn where the layout puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameWorld.hpp"
#include "tests/support/WindowRun.hpp"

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
        if (!window_test::WhyNoWindow().empty()) return;
        const auto dir = LoopbackDataDir();
        PlayerData d = window_test::ReturningRecord();
        d.char1class = "Knight";
        d.char1Name = "Ser Anna";
        d.char1ID = 1;
        d.char1Level = 12;
        d.unitIDCount = 2;
        d.masterVolume = 0.5f;
        d.achievementsEarned = 0b11;  // "Level 10" and "Level 20"
        d.achievementsCollected = 0b01;
        window_test::WriteRecord(dir, d);
        std::ofstream(dir / "open.txt") << "wait 1\ntap Canvas/AchievementsButton\nwait 1\n";
        png_ = (dir / "achievements.png").string();
        const std::string layout = (dir / "achievements.json").string();
        std::string why;
        if (!window_test::RunInWindow("--scene 1 --seed 5 --data-dir " + dir.string() + " --script " +
                                          (dir / "open.txt").string() + " --screenshot " + png_ + " --layout " + layout,
                                      why))
            return;
        nlohmann::json drawn;
        if (!window_test::ReadLayout(layout, drawn, why)) return;
        drawn_ = new Drawn{std::move(drawn)};
    }
    static void TearDownTestSuite() {
        delete drawn_;
        drawn_ = nullptr;
    }
    void SetUp() override {
        PB_SKIP_WITHOUT_WINDOW();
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

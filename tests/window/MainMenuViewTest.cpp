// The window under a virtual display: the main menu's camera comes to rest in front of the hero
// it shows, facing it, not among or behind the line-up, which reads left to right in roster
// order, and the hero's statistics readout that a swipe opens stays on the screen, clear of the
// title, the menu's controls and the next hero, on a 16:9 screen and on a 19.5:9 phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameWorld.hpp"
#include "tests/support/WindowRun.hpp"

namespace {
struct Box {
    float l, t, r, b;
    float cx() const { return (l + r) / 2; }
};
Box PixelsOf(const nlohmann::json& e) { return {e["pixels"][0], e["pixels"][1], e["pixels"][2], e["pixels"][3]}; }
Box Union(const Box& a, const Box& b) {
    return {std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
}
bool Overlaps(const Box& a, const Box& b) { return a.l < b.r - 1 && b.l < a.r - 1 && a.t < b.b - 1 && b.t < a.b - 1; }

struct Aspect {
    const char* name;
    int width, height;
};
}  // namespace

TEST(WindowMainMenuView, TheCameraFacesTheShownHeroAndItsReadoutKeepsClearOfTheMenu) {
    PB_SKIP_WITHOUT_WINDOW();
    for (const Aspect& a : {Aspect{"16:9", 1280, 720}, Aspect{"19.5:9", 1560, 720}}) {
        SCOPED_TRACE(a.name);
        const auto dir = LoopbackDataDir();
        window_test::WriteRecord(dir, window_test::KnightAndMageRecord());
        // Two swipes to the left: on to the Mage and round to the Knight again, whose readout
        // then shows. The camera is at rest two seconds after the last swipe (what is drawn then
        // is the same to the last bit as after eight); three leave it a second to spare, and
        // each frame more is drawn by the processor for nothing.
        const std::string steps = "wait 1\n"
                                  "drag 1400 500 900 500\n"
                                  "wait 2\n"
                                  "drag 1400 500 900 500\n"
                                  "wait 3\n"
                                  "screenshot " +
                                  (dir / "menu.png").string() + "\n";
        nlohmann::json drawn;
        std::string why;
        ASSERT_TRUE(window_test::WalkMainMenu(dir, steps, drawn, why, a.width, a.height)) << why;

        std::map<std::string, Box> parts, mage;
        for (const auto& m : drawn["models"]) {
            const std::string path = m["path"];
            if (path.rfind("Knight(Clone)/", 0) == 0) parts[path.substr(path.rfind('/') + 1)] = PixelsOf(m);
            if (path.rfind("Mage(Clone)/", 0) == 0) mage[path.substr(path.rfind('/') + 1)] = PixelsOf(m);
        }
        // The line-up reads left to right in roster order, as the swipes walk it: the next hero
        // (roster entry 2, the Mage) stands on the Knight's right.
        ASSERT_TRUE(mage.count("Body")) << "the Mage beside the Knight is drawn";
        ASSERT_TRUE(parts.count("Body") && parts.count("Sword")) << "the Knight is drawn";
        Box knight = parts["Body"];
        for (const auto& [name, b] : parts) knight = Union(knight, b);
        // Seen from the front, the sword in the Knight's right hand is on the screen's left.
        EXPECT_LT(parts["Sword"].cx(), parts["Body"].cx()) << "the camera looks at the Knight's back";
        EXPECT_GE(knight.l, 0);
        EXPECT_GE(knight.t, 0);
        EXPECT_LE(knight.r, a.width);
        EXPECT_LE(knight.b, a.height);
        EXPECT_NEAR(parts["Body"].cx(), a.width / 2.0f, a.width / 6.0f) << "the shown hero stands in the middle";
        EXPECT_GT(mage["Body"].cx(), parts["Body"].cx()) << "roster entry 2 stands left of entry 1";

        const nlohmann::json* readout = nullptr;
        for (const auto& e : drawn["world"])
            if (e["path"] == "Knight(Clone)/HealthFrame/SimpleStatsReadout(Clone)") readout = &e;
        ASSERT_NE(readout, nullptr) << "the swipe shows the Knight's readout";
        const Box r = PixelsOf(*readout);
        EXPECT_GE(r.l, 0);
        EXPECT_GE(r.t, 0);
        EXPECT_LE(r.r, a.width);
        EXPECT_LE(r.b, a.height);
        // Beside the Knight stands the Mage: the readout keeps clear of every part of him.
        for (const auto& [name, b] : mage) EXPECT_FALSE(Overlaps(r, b)) << "the readout covers the Mage's " << name;
        for (const auto& e : drawn["screen"]) {
            const std::string path = e["path"];
            if (path.rfind("Canvas/", 0) != 0) continue;
            EXPECT_FALSE(Overlaps(r, PixelsOf(e))) << "the readout covers " << path;
        }
    }
}

#pragma once
// The game binary run in its window under a virtual display, for the tests that look at what it
// draws: whether such a run is possible here, the record of a returning player written where the
// game will find it, and the run itself with its screenshot and layout read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/PlayerData.hpp"

namespace window_test {

// Why a window run cannot happen here, or empty when it can.
inline std::string WhyNoWindow() {
    if (!std::getenv("PB_GAME_BIN")) return "PB_GAME_BIN is not set (run through ctest)";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return "xvfb-run is not installed";
    return "";
}

// Skips the test (from a test body or a fixture's SetUp) when there is no window to run in.
#define PB_SKIP_WITHOUT_WINDOW()                                                   \
    do {                                                                           \
        if (const std::string why = ::window_test::WhyNoWindow(); !why.empty()) \
            GTEST_SKIP() << why;                                                   \
    } while (false)

// A player past the opening story and the tutorials, with nothing else: tests add their roster.
inline PlayerData ReturningRecord() {
    PlayerData d;
    d.storyScene = 2;  // the opening story is behind this player
    d.tutorialStage = 42;
    d.upgradeTutorialStage = 7;
    return d;
}

// A returning player with a Knight "Arn" in roster entry 1 and a Mage "Cyd" in entry 2, both at
// level 1 and in no formation.
inline PlayerData KnightAndMageRecord() {
    PlayerData d = ReturningRecord();
    d.char1class = "Knight";
    d.char1Name = "Arn";
    d.char1ID = 1;
    d.char1Level = 1;
    d.char2class = "Mage";
    d.char2Name = "Cyd";
    d.char2ID = 2;
    d.char2Level = 1;
    d.unitIDCount = 3;
    return d;
}

// The record as the game's save file in the data folder dir.
inline void WriteRecord(const std::filesystem::path& dir, const PlayerData& d) {
    const std::vector<uint8_t> bytes = PlayerDataToBytes(d);
    std::ofstream f(dir.string() + std::string(kPlayerRecordFileName), std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One run of the game in a window of width x height; `args` are the game's own options (scene,
// frames, seed, data folder, script, screenshot, layout). True when the game ended well; `why`
// then stays empty, else it holds the command line.
inline bool RunInWindow(const std::string& args, std::string& why, int width = 1280, int height = 720) {
    // The display libraries keep a few allocations for the process's life; that is not ours.
    // The virtual display has no graphics card: OpenGL there is drawn by the processor through a
    // compiler of shaders and waits for a vertical sync, ten times the cost of drawing the same
    // calls with the renderer's own software path, which draws the same layout.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_RENDER_DRIVER=software xvfb-run -a -s '-screen 0 " +
                            std::to_string(width) + "x" +
                            std::to_string(height) + "x24' " + std::string(std::getenv("PB_GAME_BIN")) + " " + args +
                            " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) return true;
    why = "the game did not run: " + cmd;
    return false;
}

// The layout file a run wrote; false (and why) when there is none.
inline bool ReadLayout(const std::string& path, nlohmann::json& layout, std::string& why) {
    std::ifstream f(path);
    if (!f) return why = "no layout written", false;
    layout = nlohmann::json::parse(f);
    return true;
}

// The main menu of the record in dir, walked by the script's steps in a window of width x
// height; the layout of what the script's screenshot step drew is read into drawn. True when
// the game ended well and wrote it, else why.
inline bool WalkMainMenu(const std::filesystem::path& dir, const std::string& steps, nlohmann::json& drawn,
                         std::string& why, int width = 1280, int height = 720) {
    const std::string script = (dir / "walk.txt").string();
    std::ofstream(script) << steps;
    const std::string layout = (dir / "layout.json").string();
    return RunInWindow("--scene 1 --seed 5 --data-dir " + dir.string() + " --script " + script + " --layout " + layout +
                           " --window-width " + std::to_string(width) + " --window-height " + std::to_string(height),
                       why, width, height) &&
           ReadLayout(layout, drawn, why);
}

// One run in a window with its layout written to layoutFile and read back into layout; false
// (and why) when the run or the file failed.
inline bool RunForLayout(const std::string& args, const std::string& layoutFile, nlohmann::json& layout, std::string& why) {
    return RunInWindow(args + " --layout " + layoutFile, why) && ReadLayout(layoutFile, layout, why);
}

}  // namespace window_test

// The game program itself, run as a player's command line would run it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

#include "tests/support/GameWorld.hpp"
#include "tests/support/WindowRun.hpp"

namespace {
// The outcome of one finished command. The default status of -1 lies outside the 0 to 255 a
// process can exit with, so a run that never started cannot pass for one that ended well or with
// an expected error code.
struct RunResult {
    int status = -1;
    std::string out;
};

// Runs the command through the shell and waits for it to end. The pipe carries standard output
// only, so a caller that wants the error text as well adds 2>&1 to the command.
RunResult RunCommand(const std::string& cmd) {
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // The loop above has read to the end of the output, so the command is not cut off while
    // writing. pclose then waits for it and hands back a wait status, which has to be unpacked
    // before it is an exit code.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Throws standard error away, which leaves just the printed state in the output for the tests that
// parse it as JSON. Without PB_GAME_BIN the result is the default one, status -1.
RunResult RunGame(const std::string& args) {
    const char* bin = std::getenv("PB_GAME_BIN");
    if (!bin) return {};
    return RunCommand(std::string(bin) + " " + args + " 2>/dev/null");
}

// A file that cannot be opened reads as an empty string, so callers check that they found what
// they needed.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value after `option` in a command line ("" when it has none).
std::string OptionValue(const std::string& command, const std::string& option) {
    // Splits on white space and compares whole words: in "game --seed 7 --data-dir /tmp/x", the
    // option --data-dir gives "/tmp/x", while "--data-dir=/tmp/x" would not match. An option that
    // ends the line has no word after it and gives "".
    std::istringstream words(command);
    for (std::string w; words >> w;)
        if (w == option && words >> w) return w;
    return "";
}
}  // namespace

TEST(GameApp, HeadlessRunPrintsTheTitleScreen) {
    if (!std::getenv("PB_GAME_BIN")) GTEST_SKIP() << "PB_GAME_BIN is not set (run through ctest)";
    auto dir = LoopbackDataDir();
    RunResult r = RunGame("--headless --frames 120 --seed 7 --scene 0 --print-state --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.out;
    // The parser accepts nothing but one JSON document, so a stray line on standard output fails
    // the test here.
    auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["scene"]["name"], "TitleScreen");
    EXPECT_EQ(state["frame"], 120);
    std::vector<std::string> paths;
    for (auto& o : state["objects"]) paths.push_back(o["path"]);
    for (const char* expected : {"GameController", "Canvas/Title", "Canvas/VersionText", "Canvas/LoginPanel"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), expected), paths.end()) << expected;
    for (auto& o : state["objects"]) {
        if (o["path"] == "Canvas/VersionText") {
            EXPECT_EQ(o["text"], PB_GAME_VERSION);
        }
    }
}

TEST(GameApp, ALaunchOpensWithTheIntroCrawl) {
    if (!std::getenv("PB_GAME_BIN")) GTEST_SKIP() << "PB_GAME_BIN is not set (run through ctest)";
    auto dir = LoopbackDataDir();
    // No --scene here, unlike the title screen's test: this is the path an ordinary launch takes.
    RunResult r = RunGame("--headless --frames 60 --seed 7 --print-state --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(nlohmann::json::parse(r.out)["scene"]["name"], "Intro");
}

TEST(GameApp, SceneShortcutAndBadArguments) {
    if (!std::getenv("PB_GAME_BIN")) GTEST_SKIP() << "PB_GAME_BIN is not set (run through ctest)";
    auto dir = LoopbackDataDir();
    RunResult stage = RunGame("--headless --frames 3 --scene 5 --print-state --data-dir " + dir.string());
    ASSERT_EQ(stage.status, 0);
    auto state = nlohmann::json::parse(stage.out);
    EXPECT_EQ(state["scene"]["buildIndex"], 5);
    // The shortcut still brings the persistent controller from the title screen.
    bool hasController = false;
    for (auto& o : state["objects"]) hasController |= o["path"] == "GameController";
    EXPECT_TRUE(hasController);
    EXPECT_NE(RunGame("--headless --frames 3 --scene 3000 --data-dir " + dir.string()).status, 0);
    EXPECT_NE(RunGame("--headless --frames -4").status, 0);
}

// A start parses every content file but builds only the scenes it opens; --check-content builds
// them all. A fault that only building finds stops the run when its scene is built, naming it.
TEST(GameApp, CheckContentBuildsEverySceneWhileAStartBuildsWhatItOpens) {
    const char* bin = std::getenv("PB_GAME_BIN");
    if (!bin) GTEST_SKIP() << "PB_GAME_BIN is not set (run through ctest)";
    const std::string game = bin;
    EXPECT_EQ(RunCommand(game + " --check-content 2>&1").status, 0);

    // A copy of the content whose first stage holds a number field written as a text.
    auto dir = LoopbackDataDir();
    const auto content = dir / "content";
    std::filesystem::copy(BuiltInContentDir(), content, std::filesystem::copy_options::recursive);
    const auto stage = content / "scenes" / "Stage1.json";
    nlohmann::json doc = nlohmann::json::parse(ReadFile(stage));
    // Depth first, turns the first number found directly in a "fields" object into a text.
    // Returning true ends the whole search, so exactly one value changes: {"fields": {"a": "x",
    // "b": 3}} keeps a and spoils b.
    std::function<bool(nlohmann::json&)> spoil = [&](nlohmann::json& node) {
        if (node.is_object() && node.contains("fields") && node["fields"].is_object())
            for (auto& [key, value] : node["fields"].items())
                if (value.is_number()) {
                    value = "not a number";
                    return true;
                }
        if (node.is_structured())
            for (auto& child : node)
                if (spoil(child)) return true;
        return false;
    };
    // Without a number to spoil, the copy would stay valid and the failures expected below would
    // prove nothing.
    ASSERT_TRUE(spoil(doc));
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the game reads it.
    std::ofstream(stage) << doc.dump(1);

    const std::string common = " --content-dir " + content.string() + " --data-dir " + dir.string();
    // Two frames from the launch never open the spoiled stage, so the same content still runs to a
    // clean end.
    EXPECT_EQ(RunCommand(game + " --headless --frames 2" + common + " 2>&1").status, 0);
    RunResult check = RunCommand(game + " --check-content" + common + " 2>&1");
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.out.find("scenes/Stage1.json"), std::string::npos) << check.out;
    RunResult opened = RunCommand(game + " --headless --frames 3 --scene 5" + common + " 2>&1");
    EXPECT_EQ(opened.status, 2);
    EXPECT_NE(opened.out.find("scenes/Stage1.json"), std::string::npos) << opened.out;
}

TEST(GameApp, ScreenshotUnderAVirtualDisplay) {
    PB_SKIP_WITHOUT_WINDOW();
    auto dir = LoopbackDataDir();
    auto png = dir / "title.png";
    std::string why;
    ASSERT_TRUE(window_test::RunInWindow("--frames 30 --seed 3 --data-dir " + dir.string() + " --screenshot " + png.string(),
                                         why))
        << why;
    std::ifstream f(png, std::ios::binary);
    ASSERT_TRUE(f) << "no screenshot written";
    // A PNG starts with an 8-byte signature, then the header chunk's length and name at 4 bytes
    // each, so the width lies at byte 16 and the height at byte 20.
    std::string head(24, '\0');
    f.read(head.data(), 24);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    // Reads four bytes, highest first. The cast to uint8_t comes first because char may be signed:
    // 720 is stored as 00 00 02 D0, and D0 would otherwise widen to a negative number.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
               (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
    };
    EXPECT_EQ(be32(16), 1280u);
    EXPECT_EQ(be32(20), 720u);
}

TEST(GameApp, WithoutADisplayTheWindowSaysSoInOneLineAndStops) {
    if (!std::getenv("PB_GAME_BIN")) GTEST_SKIP() << "PB_GAME_BIN is not set (run through ctest)";
    auto dir = LoopbackDataDir();
    // No display of any kind, no frame limit: the run must end by itself, with an error.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 timeout 20 " +
                      std::string(std::getenv("PB_GAME_BIN")) + " --seed 1 --data-dir " + dir.string() + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    ASSERT_TRUE(WIFEXITED(st));
    const int code = WEXITSTATUS(st);
    EXPECT_NE(code, 0) << r.out;
    EXPECT_NE(code, 124) << "still running after 20 s: " << r.out;
    // Both output streams are merged, so one newline means the message is all the game wrote.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

// The README's scripted walk, run from the source folder exactly as its command line reads, on a
// fresh data folder whose settings point every address at a closed loopback port: the launch
// opens with the intro crawl, and the title screen has to find out by itself that there is no
// internet. The steps the README shows are the script's own.
TEST(GameApp, TheReadmesWalkRunsFromTheCommandLine) {
    const char* bin = std::getenv("PB_GAME_BIN");
    if (!bin) GTEST_SKIP() << "PB_GAME_BIN is not set (run through ctest)";
    const std::filesystem::path source = std::filesystem::path(BuiltInContentDir()).parent_path();
    const std::string readme = ReadFile(source / "README.md");
    const std::string prefix = "`build/dev/game ";
    std::string command, shownSteps;
    std::istringstream lines(readme);
    bool inBlock = false;
    std::string block;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("```")) {
            // Each closing fence replaces the last block kept, so when the command line turns up,
            // shownSteps holds the nearest block above it.
            if (inBlock) shownSteps = block;
            block.clear();
            inBlock = !inBlock;
        } else if (inBlock) {
            block += line + "\n";
        } else if (line.starts_with(prefix) && line.ends_with("`") && line.find("--script ") != std::string::npos) {
            // Drops the backtick at either end.
            command = line.substr(1, line.size() - 2);
            break;
        }
    }
    ASSERT_FALSE(command.empty()) << "the README shows no `build/dev/game ... --script FILE` line";
    const std::string scriptFile = OptionValue(command, "--script");
    const std::string readmeDataDir = OptionValue(command, "--data-dir");
    ASSERT_FALSE(scriptFile.empty());
    ASSERT_FALSE(readmeDataDir.empty());

    std::string steps;
    std::istringstream script(ReadFile(source / scriptFile));
    for (std::string line; std::getline(script, line);)
        if (!line.empty() && line[0] != '#') steps += line + "\n";
    ASSERT_FALSE(steps.empty()) << scriptFile;
    EXPECT_EQ(shownSteps, steps) << "the README's block above the command is not " << scriptFile;

    const auto dir = LoopbackDataDir();
    std::string run = command;
    run.replace(0, std::string("build/dev/game").size(), bin);
    // Only the data folder and the program's path are swapped; every other argument runs as the
    // README gives it.
    run.replace(run.find(readmeDataDir), readmeDataDir.size(), dir.string());
    // The script's path in the command is relative to the source folder, hence the cd.
    const RunResult r = RunCommand("cd '" + source.string() + "' && " + run + " 2>&1");
    EXPECT_EQ(r.status, 0) << run << "\n" << r.out;
}

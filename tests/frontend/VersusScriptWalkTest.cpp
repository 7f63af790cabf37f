// The online versus battle between two game programs, as two players on two machines play it:
// one roomd on loopback, two games each driven by a walk of tests/scripts/ from the launch, each
// on a data folder of its own with a record past the fifth stage and a settings.json naming that
// roomd. The second game starts once the first one's room is open, as a player who comes later.
// The start and end screenshots of both sides are kept in versus-walk/ beside the tests.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/engine/BuildInfo.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/LoopbackHttpServer.hpp"
#include "tests/support/RoomdLoopback.hpp"
#include "tests/support/WindowRun.hpp"

namespace {

constexpr int32_t kGoldBefore = 120;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One game program walking a script on its own data folder, in a virtual display of its own
// (the walks take screenshots), on a thread of the test.
struct GameRun {
    std::filesystem::path dir;
    std::thread thread;
    std::atomic<int> status{-1};

    GameRun(int roomPort, const std::string& versionUrl, uint64_t seed) : dir(LoopbackDataDir()), seed_(seed) {
        nlohmann::json settings = nlohmann::json::parse(ReadText(dir / "settings.json"));
        settings["roomUrl"] = "tcp://127.0.0.1:" + std::to_string(roomPort);
        // Online play opens only to a game that has read its own version in the version file.
        settings["versionUrl"] = versionUrl;
        std::ofstream(dir / "settings.json") << settings.dump();
        PlayerData record = window_test::ReturningRecord();
        record.levelsCleared = 5;
        record.gold = kGoldBefore;
        window_test::WriteRecord(dir, record);
    }
    ~GameRun() {
        if (thread.joinable()) thread.join();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Start(const std::string& script) {
        const std::string file =
            (std::filesystem::path(BuiltInContentDir()).parent_path() / "tests" / "scripts" / script).string();
        const std::string cmd = "cd '" + dir.string() +
                                "' && ASAN_OPTIONS=detect_leaks=0 SDL_RENDER_DRIVER=software xvfb-run -a -s "
                                "'-screen 0 1280x720x24' " +
                                std::string(std::getenv("PB_GAME_BIN")) + " --headless --seed " +
                                std::to_string(seed_) + " --data-dir '" + dir.string() + "' --script '" + file +
                                "' --print-state > state.json 2> errors.txt";
        thread = std::thread([this, cmd] {
            const int st = std::system(cmd.c_str());
            status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        });
    }
    bool Running() const { return status == -1 && thread.joinable(); }
    int Wait() {
        if (thread.joinable()) thread.join();
        return status;
    }
    std::string Errors() const { return ReadText(dir / "errors.txt"); }
    nlohmann::json State() const { return nlohmann::json::parse(ReadText(dir / "state.json"), nullptr, false); }
    std::string Log() const { return ReadText(dir / "debug.log"); }
    // The text shown at a path when the program ended ("" when nothing there shows one).
    std::string TextAt(const std::string& path) const {
        const nlohmann::json state = State();
        if (!state.is_object()) return "";
        for (const auto& o : state["objects"])
            if (o["path"] == path && o.contains("text") && o["text"].is_string()) return o["text"];
        return "";
    }
    // The versus battle's end as this game logged it: whether it won, and every hero's health.
    bool VersusEnd(bool& won, std::string& heroes) const {
        std::smatch m;
        const std::string log = Log();
        static const std::regex end("The versus battle is over: actor [0-9]+ (won|lost);([^\n]*)");
        if (!std::regex_search(log, m, end)) return false;
        won = m[1] == "won";
        heroes = m[2];
        return true;
    }
    // The screenshots of the walk, kept beside the tests for a person to look at.
    void KeepScreenshots() const {
        const auto kept = std::filesystem::current_path() / "versus-walk";
        std::filesystem::create_directories(kept);
        for (const auto& f : std::filesystem::directory_iterator(dir))
            if (f.path().extension() == ".png")
                std::filesystem::copy_file(f.path(), kept / f.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }

private:
    uint64_t seed_;
};

struct VersusScriptWalk : ::testing::Test {
    // Each game settles every frame with a round trip to the service, and a walk runs its frames
    // as fast as it can: far more messages a second than a player at 60 frames sends.
    RoomdProcess roomd{{"--max-messages-per-second", "1000000"}};
    LoopbackHttpServer web;
    std::string versionUrl = web.url("/version.txt");

    void SetUp() override {
        PB_SKIP_WITHOUT_WINDOW();
        ASSERT_GT(roomd.Port(), 0) << "roomd did not start";
        web.serve("/version.txt", PB_GAME_VERSION);
    }
    // The first game's walk, then the second's once the first player's room is open.
    void Play(GameRun& first, const std::string& firstScript, GameRun& second, const std::string& secondScript) {
        first.Start(firstScript);
        bool open = false;
        for (int i = 0; i < 600 && !open && first.Running(); ++i) open = roomd.Logged("opened room-1 as actor 1", 0.5);
        ASSERT_TRUE(open || roomd.Logged("opened room-1 as actor 1", 0)) << first.Errors();
        second.Start(secondScript);
        EXPECT_EQ(first.Wait(), 0) << first.Errors();
        EXPECT_EQ(second.Wait(), 0) << second.Errors();
    }
};

}  // namespace

TEST_F(VersusScriptWalk, TwoProgramsFightTheBattleToOneResultAndTheWinnerGetsTheGold) {
    GameRun ann(roomd.Port(), versionUrl, 1), bob(roomd.Port(), versionUrl, 2);
    Play(ann, "VersusFirstPlayer.txt", bob, "VersusSecondPlayer.txt");
    ann.KeepScreenshots();
    bob.KeepScreenshots();
    EXPECT_TRUE(roomd.Logged("joined room-1 as actor 2"));
    bool annWon = false, bobWon = false;
    std::string annHeroes, bobHeroes;
    ASSERT_TRUE(ann.VersusEnd(annWon, annHeroes)) << ann.Log();
    ASSERT_TRUE(bob.VersusEnd(bobWon, bobHeroes)) << bob.Log();
    EXPECT_NE(annWon, bobWon) << "one side won";
    EXPECT_EQ(annHeroes, bobHeroes) << "both peers saw every hero end with the same health";
    EXPECT_NE(annHeroes.find("view "), std::string::npos);
    // Back at the main menu, off the service; the winner's purse holds the prize.
    for (GameRun* p : {&ann, &bob}) {
        const nlohmann::json state = p->State();
        ASSERT_TRUE(state.is_object()) << p->Errors();
        EXPECT_EQ(state["scene"]["name"], "MainMenu");
    }
    EXPECT_EQ(ann.TextAt("Canvas/Gold/Value"), std::to_string(kGoldBefore + (annWon ? 500 : 0)));
    EXPECT_EQ(bob.TextAt("Canvas/Gold/Value"), std::to_string(kGoldBefore + (bobWon ? 500 : 0)));
}

TEST_F(VersusScriptWalk, AMatchTheCreatorLetsRunOutIsCancelledForTheJoiner) {
    GameRun ann(roomd.Port(), versionUrl, 3), bob(roomd.Port(), versionUrl, 4);
    // Bob's walk waits for "Opponent cancelled the match." and fails without it.
    Play(ann, "VersusFirstPlayerLetsTheMatchGo.txt", bob, "VersusSecondPlayerIsCancelled.txt");
    for (GameRun* p : {&ann, &bob}) EXPECT_EQ(p->State()["scene"]["name"], "MainMenu");
    EXPECT_EQ(ann.Log().find("The versus battle"), std::string::npos) << "nobody fought";
}

TEST_F(VersusScriptWalk, TheSideThatStaysWinsWhenTheOtherClosesMidBattle) {
    GameRun ann(roomd.Port(), versionUrl, 5), bob(roomd.Port(), versionUrl, 6);
    // Ann's walk waits for the result and goes Back: a freeze would fail it.
    Play(ann, "VersusFirstPlayer.txt", bob, "VersusSecondPlayerLeaves.txt");
    bool won = false;
    std::string heroes;
    ASSERT_TRUE(ann.VersusEnd(won, heroes)) << ann.Log();
    EXPECT_TRUE(won);
    EXPECT_NE(ann.Log().find("The opponent left the battle"), std::string::npos);
    EXPECT_EQ(ann.State()["scene"]["name"], "MainMenu");
}

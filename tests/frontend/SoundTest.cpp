// What a player hears: every clip the content names is in the sound bank, and the mixer's
// output, captured headless frame by frame as the window's audio device would take it, carries
// music in the intro, the title and the main menu, and hits and the win over a battle's music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "core/SceneIndex.hpp"
#include "platform/engine/AudioMixer.hpp"
#include "platform/engine/BuildInfo.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ReturningPlayer.hpp"

namespace {

// The component fields that hold clip names.
const std::map<std::string, std::vector<std::string>> kClipFields = {
    {"AudioSource", {"clip"}},
    {"AudioHandler",
     {"voiceSound1", "voiceSound2", "voiceSound3", "attackSound1", "attackSound2", "attackSound3", "hitSound",
      "deathSound"}},
    {"EnemyArrowController", {"launchingSound"}},
    {"ArrowParticleController", {"sound", "launchingSound"}},
    {"ChangeMusicByProgress", {"tracks"}},
};

struct ClipUse {
    std::string name, where;
};

// Every clip name a content file writes, and every field that looks like one but is not in the
// table above (so a new sound field cannot slip past the check).
void Visit(const nlohmann::json& j, const std::string& file, std::vector<ClipUse>& uses,
           std::set<std::string>& unlisted) {
    if (j.is_object()) {
        if (j.contains("type") && j["type"].is_string() && j.contains("fields") && j["fields"].is_object()) {
            const std::string type = j["type"].get<std::string>();
            auto listed = kClipFields.find(type);
            // Compiled once and matched anywhere in the field name in either case, so both
            // voiceSound1 and bossMusic look like sounds.
            static const std::regex kLooksLikeSound("sound|clip|track|music", std::regex::icase);
            // Fields named like sounds that hold something else.
            static const std::set<std::string> kNotClips = {"BattleManager.fanfareMusicObject", "Falker.bossMusic"};
            for (auto& [key, value] : j["fields"].items()) {
                if (kNotClips.count(type + "." + key)) continue;
                // The end test must come first, because listed->second may not be read for a type
                // the table lacks.
                const bool isClip = listed != kClipFields.end() &&
                                    std::count(listed->second.begin(), listed->second.end(), key) > 0;
                if (isClip) {
                    // A single value is wrapped in an array so that one loop serves both shapes.
                    // Empty strings name no clip and are passed over.
                    for (const auto& v : value.is_array() ? value : nlohmann::json::array({value}))
                        if (v.is_string() && !v.get<std::string>().empty())
                            uses.push_back({v.get<std::string>(), file + ": " + type + "." + key});
                } else if (type != "SoundBank" && std::regex_search(key, kLooksLikeSound) && value.is_string()) {
                    unlisted.insert(type + "." + key);
                }
            }
        }
        // The walk goes into every member, fields included, so components nested inside another
        // component's data are found too.
        for (const auto& [k, v] : j.items()) Visit(v, file, uses, unlisted);
    } else if (j.is_array()) {
        for (const auto& v : j) Visit(v, file, uses, unlisted);
    }
}

constexpr int kRate = 22050;
// Integer division gives 367 samples a frame, not 367.5, so sixty frames make 22020 samples, a
// little under one second.
constexpr int kSamplesPerFrame = kRate / 60;

// The mixer's output, frame by frame, with the level of each tenth of a second.
struct Capture {
    AudioMixer mixer{*RealContent(), kRate};
    // Only grows, so a test can note its size before a stretch of play and later read the levels
    // from that index on.
    std::vector<float> levels;  // RMS of each 0.1 s
    double sum = 0;
    int samples = 0;
    void Frame(World& w) {
        mixer.Update(w);
        float buffer[kSamplesPerFrame];
        mixer.Mix(buffer, kSamplesPerFrame);
        for (float s : buffer) {
            sum += static_cast<double>(s) * s;
            // A level closes at 2205 samples, just over six frames of 367, so the running sum and
            // count carry over from one frame to the next.
            if (++samples == kRate / 10) {
                levels.push_back(static_cast<float>(std::sqrt(sum / samples)));
                sum = 0;
                samples = 0;
            }
        }
    }
    bool Started(const std::string& clip) const {
        return std::count(mixer.started().begin(), mixer.started().end(), clip) > 0;
    }
    // Counts starts, not different clips, and the pattern may match anywhere in the name unless
    // the caller anchors it with ^.
    int StartedMatching(const std::string& pattern) const {
        const std::regex re(pattern);
        return static_cast<int>(
            std::count_if(mixer.started().begin(), mixer.started().end(), [&](const std::string& c) { return std::regex_search(c, re); }));
    }
    // Takes a copy, since sorting the levels in place would lose their order in time. With an even
    // count it picks the upper middle value: of four, the third.
    float Median(std::vector<float> v) const {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    // A start at or past the end gives 0, which keeps the end iterator from being read and makes a
    // loudness check fail plainly.
    float Max(size_t from = 0) const {
        return from >= levels.size() ? 0 : *std::max_element(levels.begin() + static_cast<long>(from), levels.end());
    }
};

}  // namespace

TEST(SoundBank, EveryClipNameInTheContentIsInTheBank) {
    std::vector<ClipUse> uses;
    std::set<std::string> unlisted;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BuiltInContentDir())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        Visit(nlohmann::json::parse(in), entry.path().filename().string(), uses, unlisted);
    }
    // gtest evaluates the streamed message only when the check fails, so begin() is read only when
    // the set has an entry.
    EXPECT_TRUE(unlisted.empty()) << "fields that look like clip names, not checked: " << *unlisted.begin();
    // Keeps the test from passing on nothing if the walk finds few or no clip names.
    ASSERT_GT(uses.size(), 90u);
    AudioMixer bank(*RealContent(), kRate);
    ASSERT_EQ(bank.error(), "");
    std::set<std::string> missing;
    for (const ClipUse& u : uses)
        if (!bank.HasClip(u.name)) missing.insert(u.name + " (" + u.where + ")");
    EXPECT_TRUE(missing.empty()) << missing.size() << " clips the bank lacks, e.g. " << *missing.begin();
    // The walk leaves out BattleManager.fanfareMusicObject, so this name is checked on its own.
    EXPECT_TRUE(bank.HasClip("Fanfare"));
}

TEST(SoundCapture, TheIntroTheTitleAndTheMainMenuPlayMusic) {
    GameWorld w;
    World::Scope scope(*w);
    Capture capture;
    auto run = [&](int frames) {
        const size_t from = capture.levels.size();
        for (int i = 0; i < frames; ++i) {
            w.Frames(1);
            capture.Frame(*w);
        }
        return from;
    };
    w->LoadSceneNow(scenes::kIntro);
    const size_t intro = run(120);
    EXPECT_TRUE(capture.Started("IntroTheme"));
    // The intro needs one window above the threshold, while the title and the menu use the median,
    // which asks for sound through at least half of theirs.
    EXPECT_GT(capture.Max(intro), 0.02f) << "the intro crawl is silent";
    w->LoadSceneNow("TitleScreen");
    const size_t title = run(360);
    EXPECT_TRUE(capture.Started("MenuTheme"));
    EXPECT_GT(capture.Median({capture.levels.begin() + static_cast<long>(title), capture.levels.end()}), 0.02f)
        << "the title screen is silent";
    AsReturningPlayer();
    w->LoadSceneNow(scenes::kMainMenu);
    const size_t menu = run(180);
    EXPECT_GT(capture.Median({capture.levels.begin() + static_cast<long>(menu), capture.levels.end()}), 0.02f)
        << "the main menu is silent";
    // started() is counted over the whole capture, so a menu that began the track again would make
    // this two.
    EXPECT_EQ(std::count(capture.mixer.started().begin(), capture.mixer.started().end(), "MenuTheme"), 1)
        << "the menu music plays on from the title into the menu";
}

TEST(SoundCapture, AStageOneBattleCarriesHitsAndTheWinOverItsMusic) {
    GameWorld game(7);
    World& w = *game.world;
    World::Scope scope(w);
    Capture capture;
    // Passed to the stage helpers as their step, so sound is captured during the title and the
    // battle as well as in the loop below.
    auto step = [&] {
        w.Step(stage_run::kFrame);
        capture.Frame(w);
    };
    stage_run::EnterTitle(w, step);
    stage_run::SetRoster(stage_run::CampaignParty(1));
    AsReturningPlayer();
    // Marked after the title, so its music does not enter the battle's median.
    const size_t start = capture.levels.size();
    const stage_run::Result r = stage_run::RunScene(w, scenes::Stage(1), step);
    ASSERT_TRUE(r.won);
    for (int i = 0; i < 120; ++i) step();
    std::string heard;
    for (const std::string& c : capture.mixer.started()) heard += c + " ";
    EXPECT_TRUE(capture.Started("ForestBattle"));
    EXPECT_GT(capture.StartedMatching("^(knight|priest|berserker|mage|archer)(Attack|Voice)"), 5) << "heroes unheard: " << heard;
    EXPECT_GE(capture.StartedMatching("^wolf"), 1) << "wolves unheard: " << heard;
    EXPECT_TRUE(capture.Started("Fanfare"));
    const std::vector<float> battle(capture.levels.begin() + static_cast<long>(start), capture.levels.end());
    // Hits are short, so the median of the windows stands for the level of the music alone.
    const float music = capture.Median(battle);
    EXPECT_GT(music, 0.01f) << "no music under the battle";
    // More than one level: hits and spells stand out over the music, often.
    const auto loud = std::count_if(battle.begin(), battle.end(), [&](float l) { return l > 1.5f * music; });
    // With music at 0.04, at least eleven windows must pass 0.06, and one must pass 0.08.
    EXPECT_GT(loud, 10) << "a flat level of music: " << music;
    EXPECT_GT(capture.Max(start), 2.0f * music);
}

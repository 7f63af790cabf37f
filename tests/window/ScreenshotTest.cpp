// The window under a virtual display: stage 1 is drawn, not blank, with the health bars and the
// battle controls where the layout puts them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/support/GameWorld.hpp"
#include "tests/support/WindowRun.hpp"

namespace {
// Runs the game in a window and checks the PNG it saves against the layout JSON written by the
// same run. ShootStageOne starts the game, then ReadPng decodes the picture and
// window_test::ReadLayout loads the layout. The tests find an element by its path, compare its
// rectangle with expected numbers and read the pixels at that place. The WindowScreenshot tests
// share one run held in static members, while WindowPlayerView makes its own run for each window
// shape and moment.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Each byte goes through uint8_t before it is widened, because a signed char of 0x80 or more would
// otherwise fill the upper bits with ones. The bytes 00 00 05 00 give 1280. The caller makes sure
// that four bytes exist at this offset.
uint32_t Be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) | (uint32_t(uint8_t(s[at + 2])) << 8) |
           uint32_t(uint8_t(s[at + 3]));
}

// Reads the game's own screenshots: 8-bit RGBA, rows without filtering.
bool ReadPng(const std::string& path, Picture& out) {
    std::ifstream f(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the data empty and is refused here too. The letters
    // PNG start at byte 1 of the signature.
    if (data.size() < 8 || data.compare(1, 3, "PNG") != 0) return false;
    std::string packed;
    // The chunks begin after the 8-byte signature. Each holds a 4-byte length, a 4-byte type, the
    // data and a 4-byte checksum, so the data sits at offset 8 and the next chunk 12 + len further
    // on. Other chunk types are stepped over, and the checksums are not compared.
    for (size_t at = 8; at + 8 <= data.size();) {
        uint32_t len = Be32(data, at);
        std::string type = data.substr(at + 4, 4);
        if (type == "IHDR") {
            out.width = static_cast<int>(Be32(data, at + 8));
            out.height = static_cast<int>(Be32(data, at + 12));
        } else if (type == "IDAT") {
            // The image may be split over several IDAT chunks that form a single zlib stream, so
            // the pieces are joined in file order before unpacking.
            packed += data.substr(at + 8, len);
        }
        at += 12 + len;
    }
    // Each row is one filter byte followed by four bytes per pixel: a width of 1280 gives 5121
    // bytes, and 720 such rows unpack to 3687120.
    const size_t stride = static_cast<size_t>(out.width) * 4 + 1;
    std::vector<uint8_t> raw(stride * static_cast<size_t>(out.height));
    // On entry this is the room in the buffer, and uncompress overwrites it with the bytes
    // produced. Comparing it afterwards catches a stream that is shorter than the header's
    // dimensions call for.
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        size != raw.size())
        return false;
    out.rgba.clear();
    for (int y = 0; y < out.height; ++y) {
        // Filter type 0 means that the row holds plain samples. Any other type would need the
        // neighbouring pixels to decode, so the picture is refused. The copy below leaves the
        // filter byte out, which keeps rgba at exactly width * height * 4 bytes, as Picture::at
        // expects.
        if (raw[y * stride] != 0) return false;
        out.rgba.insert(out.rgba.end(), raw.begin() + static_cast<long>(y * stride + 1),
                        raw.begin() + static_cast<long>((y + 1) * stride));
    }
    return true;
}

// Layout colours run from 0 to 1 and are rounded to bytes: 0.5 becomes 128, so with the default
// tolerance 116 to 140 pass. Each of red, green and blue must match; alpha is ignored.
bool Near(const uint8_t* px, const nlohmann::json& color, int tolerance = 12) {
    for (int c = 0; c < 3; ++c) {
        int want = static_cast<int>(color[c].get<float>() * 255.0f + 0.5f);
        if (std::abs(int(px[c]) - want) > tolerance) return false;
    }
    return true;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length is tested first because the unsigned subtraction would wrap for a tail longer
    // than the string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Shot {
    Picture picture;
    nlohmann::json layout;
};

// Stage 1 through the developer shortcut, drawn after the given frames in a window of the given
// size (`size` adds the window options; without it the game opens its own default window).
bool ShootStageOne(int frames, Shot& shot, std::string& why, int width = 1280, int height = 720, bool size = false) {
    auto dir = LoopbackDataDir();
    auto png = (dir / "shot.png").string();
    auto layout = (dir / "shot.json").string();
    std::string args = "--scene 5 --frames " + std::to_string(frames) + " --seed 5";
    if (size) args += " --window-width " + std::to_string(width) + " --window-height " + std::to_string(height);
    args += " --data-dir " + dir.string() + " --screenshot " + png + " --layout " + layout;
    if (!window_test::RunInWindow(args, why, width, height)) return false;
    // The comma expression sets the reason and then returns false.
    if (!ReadPng(png, shot.picture)) return why = "unreadable screenshot", false;
    return window_test::ReadLayout(layout, shot.layout, why);
}

class WindowScreenshot : public ::testing::Test {
protected:
    // googletest calls this once before the suite's first test, so all of them read the same
    // picture, taken after 480 frames. They must leave it unchanged.
    static void SetUpTestSuite() {
        // Without a window nothing is launched and shot_ stays null; SetUp then skips each test.
        if (!window_test::WhyNoWindow().empty()) return;
        shot_ = new Shot;
        if (!ShootStageOne(8 * 60, *shot_, why_)) {
            // A null shot_ marks the failed run, and SetUp reports why_ in each test instead of
            // reading a half-filled Shot.
            delete shot_;
            shot_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete shot_;
        shot_ = nullptr;
    }
    void SetUp() override {
        // The skip has to come before the assertion, otherwise a machine without a display would
        // fail on the null shot_ rather than skip.
        PB_SKIP_WITHOUT_WINDOW();
        ASSERT_TRUE(shot_) << why_;
    }
    // Returns the first screen element whose path ends in `tail`, or null when the layout lists
    // none. The pointer refers into shot_->layout, so it is good until the suite is torn down.
    static const nlohmann::json* Screen(const std::string& tail) {
        for (const auto& e : shot_->layout["screen"])
            if (EndsWith(e["path"].get<std::string>(), tail)) return &e;
        return nullptr;
    }
    // Static because googletest builds a new fixture object for each test, while the run has to
    // outlive them.
    static inline Shot* shot_ = nullptr;
    static inline std::string why_;
};
}  // namespace

TEST_F(WindowScreenshot, ThePictureIsNotBlank) {
    const Picture& p = shot_->picture;
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    std::set<uint32_t> colours;
    std::map<uint32_t, size_t> counts;
    // Every second pixel in both directions is enough: 640 by 360 gives 230400 samples. Red, green
    // and blue are packed into one integer as the key, without alpha.
    for (int y = 0; y < p.height; y += 2)
        for (int x = 0; x < p.width; x += 2) {
            const uint8_t* px = p.at(x, y);
            uint32_t c = (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
            colours.insert(c);
            ++counts[c];
        }
    EXPECT_GT(colours.size(), 20u);
    size_t most = 0;
    for (auto& [c, n] : counts) most = std::max(most, n);
    // Of the 230400 samples the commonest colour must hold fewer than 218880, so a few stray
    // colours on an otherwise flat picture do not pass.
    EXPECT_LT(most, static_cast<size_t>(p.width / 2 * p.height / 2) * 95 / 100) << "one colour fills the picture";
}

TEST_F(WindowScreenshot, TheBattleControlsSitWhereTheirLayoutSays) {
    const Picture& p = shot_->picture;
    struct Case {
        const char* path;
        float x, y, w, h;  // reference units, origin bottom-left
    };
    // The y values turn a distance from the top of the 1080-unit screen into a bottom-left one:
    // 120 units down with a height of 70 gives 890. The targeting button's x does the same from
    // the right edge: 1920 - 30 - 240 = 1650.
    for (const Case& k : {Case{"BattleControls/PauseButton", 20, 1080 - 120 - 70, 220, 70},
                          Case{"BattleControls/BattleSpeedButton", 20, 1080 - 200 - 70, 220, 70},
                          Case{"BattleControls/TargetingButton", 1920 - 30 - 240, 360, 240, 80}}) {
        SCOPED_TRACE(k.path);
        const nlohmann::json* e = Screen(k.path);
        ASSERT_TRUE(e) << "not drawn";
        auto r = (*e)["rect"];
        EXPECT_NEAR(r[0].get<float>(), k.x, 0.5f);
        EXPECT_NEAR(r[1].get<float>(), k.y, 0.5f);
        EXPECT_NEAR(r[2].get<float>(), k.w, 0.5f);
        EXPECT_NEAR(r[3].get<float>(), k.h, 0.5f);
        // A point inside the button, clear of its label.
        auto px = (*e)["pixels"];
        // `pixels` holds left, top, right and bottom in picture coordinates, unlike `rect`, which
        // is x, y, width and height in reference units. The sample is 4 pixels in from the left
        // edge at half height.
        int x = static_cast<int>(px[0].get<float>() + 4);
        int y = static_cast<int>((px[1].get<float>() + px[3].get<float>()) / 2);
        EXPECT_TRUE(Near(p.at(x, y), (*e)["color"])) << "pixel " << x << "," << y;
    }
    EXPECT_EQ(Screen("BattleControls/PauseMenu/Panel"), nullptr) << "the pause menu starts hidden";
}

TEST_F(WindowScreenshot, TheHealthBarsShowTheirFillWhereTheLayoutPutsThem) {
    const Picture& p = shot_->picture;
    // A bar behind an interface image cannot show its colour, so these boxes rule such bars out
    // below. Images with an alpha of 0.1 or less hide too little to count.
    std::vector<std::array<float, 4>> covers;  // screen images drawn over the world
    for (const auto& e : shot_->layout["screen"])
        if (e.contains("color") && e["color"][3].get<float>() > 0.1f)
            covers.push_back({e["pixels"][0], e["pixels"][1], e["pixels"][2], e["pixels"][3]});
    int candidates = 0, drawn = 0;
    std::set<std::string> units;
    for (const auto& e : shot_->layout["world"]) {
        const std::string path = e["path"];
        if (!EndsWith(path, "HealthBar/Fill")) continue;
        float l = e["pixels"][0], t = e["pixels"][1], r = e["pixels"][2], b = e["pixels"][3];
        int x = static_cast<int>((l + r) / 2), y = static_cast<int>((t + b) / 2);
        // Bars under 3 pixels wide are too thin to sample reliably, and a centre outside the
        // picture has no pixel to read.
        if (r - l < 3 || x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
        bool covered = false;
        for (auto& c : covers) covered |= x >= c[0] && x <= c[2] && y >= c[1] && y <= c[3];
        if (covered) continue;
        ++candidates;
        if (Near(p.at(x, y), e["color"])) {
            ++drawn;
            // The part of the path before the first slash names the unit's root object, so several
            // bars under one root name count once.
            units.insert(path.substr(0, path.find('/')));
        }
    }
    // At this frame the camera flies in toward the wolves: their bars are in view.
    EXPECT_GE(candidates, 1) << "health bars on screen";
    // At least half must match, which leaves room for bars hidden by something else in the world:
    // of 5 candidates, 3 are needed.
    EXPECT_GE(drawn * 2, candidates) << "most bars show their fill colour where the layout puts them";
    EXPECT_GE(units.size(), 1u);
}

TEST_F(WindowScreenshot, TheSpellBarSitsAtTheBottomAsItsLayoutSays) {
    struct Case {
        const char* path;
        float x, y, w, h;  // reference units, origin bottom-left (content/templates/spellbar/LAYOUT.md)
        float raisedY;     // the height while the spell waits, or -1
    };
    for (const Case& k : {Case{"SpellBar/GlobalCooldownSpiral", 40, 50, 110, 110, -1},
                          Case{"SpellBar/TankButtons(Clone)", 170, 20, 300, 170, -1},
                          Case{"SpellBar/TankButtons(Clone)/Spell1", 180, 30, 130, 130, 60},
                          Case{"SpellBar/TankButtons(Clone)/Spell2", 330, 30, 130, 130, 60}}) {
        SCOPED_TRACE(k.path);
        const nlohmann::json* e = Screen(k.path);
        ASSERT_TRUE(e) << "not drawn";
        auto r = (*e)["rect"];
        EXPECT_NEAR(r[0].get<float>(), k.x, 0.5f);
        const float y = r[1].get<float>();
        // A spell button may rest at y or stand at raisedY, but nowhere between: Spell1 passes
        // near 30 or near 60 and fails at 45. A raisedY of -1 turns the second choice off.
        EXPECT_TRUE(std::abs(y - k.y) < 0.5f || (k.raisedY >= 0 && std::abs(y - k.raisedY) < 0.5f)) << y;
        EXPECT_NEAR(r[2].get<float>(), k.w, 0.5f);
        EXPECT_NEAR(r[3].get<float>(), k.h, 0.5f);
    }
    // Something is drawn there: the pixel is not the picture's background (its commonest colour).
    const Picture& pic = shot_->picture;
    std::map<uint32_t, size_t> counts;
    for (int yy = 0; yy < pic.height; yy += 4)
        for (int xx = 0; xx < pic.width; xx += 4) {
            const uint8_t* q = pic.at(xx, yy);
            ++counts[(uint32_t(q[0]) << 16) | (uint32_t(q[1]) << 8) | q[2]];
        }
    uint32_t background = 0;
    size_t most = 0;
    // The strict comparison keeps the first of equally common colours, which is the lowest key as
    // the map is ordered.
    for (auto& [c, n] : counts)
        if (n > most) most = n, background = c;
    const nlohmann::json* icon = Screen("SpellBar/TankButtons(Clone)/Spell1/Icon");
    ASSERT_TRUE(icon);
    auto px = (*icon)["pixels"];
    int x = static_cast<int>((px[0].get<float>() + px[2].get<float>()) / 2);
    int y = static_cast<int>((px[1].get<float>() + px[3].get<float>()) / 2);
    const uint8_t* p = pic.at(x, y);
    int diff = std::abs(int(p[0]) - int(background >> 16)) + std::abs(int(p[1]) - int((background >> 8) & 255)) +
               std::abs(int(p[2]) - int(background & 255));
    // The differences of the three channels are added up, so 10 in each makes 30 and is not yet
    // enough.
    EXPECT_GT(diff, 30) << "pixel " << x << "," << y;
}

// ---------------------------------------------------------------- what a player sees

namespace {
struct Box {
    float l, t, r, b;
};

Box PixelsOf(const nlohmann::json& e) { return {e["pixels"][0], e["pixels"][1], e["pixels"][2], e["pixels"][3]}; }

// Boxes must overlap by more than one pixel on both axes. A right edge at 100 against a left edge
// at 99 does not count, so texts that merely touch after rounding pass.
bool Overlaps(const Box& a, const Box& b) { return a.l < b.r - 1 && b.l < a.r - 1 && a.t < b.b - 1 && b.t < a.b - 1; }

struct Aspect {
    const char* name;
    int width, height;
};
const Aspect kAspects[] = {{"16:9", 1280, 720}, {"19.5:9", 1560, 720}};
}  // namespace

TEST(WindowPlayerView, TheUnitsAreInsideTheScreenTextsApartAndSpellIconsDrawn) {
    PB_SKIP_WITHOUT_WINDOW();
    for (const Aspect& a : kAspects)
        for (int seconds : {5, 20, 40}) {
            SCOPED_TRACE(std::string(a.name) + " at " + std::to_string(seconds) + " s");
            Shot f;
            std::string why;
            ASSERT_TRUE(ShootStageOne(seconds * 60, f, why, a.width, a.height, true)) << why;
            // Each unit: the union of the models drawn under its root object.
            std::map<std::string, Box> units;
            for (const auto& m : f.layout["models"]) {
                std::string path = m["path"];
                std::string root = path.substr(0, path.find('/'));
                // The hero must be named exactly Knight or carry a suffix in brackets, so another
                // name that merely begins with Knight is not taken for it. For enemies any root
                // beginning with Wolf will do.
                bool hero = root == "Knight" || root.rfind("Knight(", 0) == 0;
                bool enemy = root.rfind("Wolf", 0) == 0;
                if (!hero && !enemy) continue;
                Box b = PixelsOf(m);
                // emplace leaves an existing entry alone, and the box is then widened to take in
                // the new model. Units with the same root name share one box, which lies inside
                // the screen only if all of them do.
                auto [it, fresh] = units.emplace(root, b);
                if (!fresh) it->second = {std::min(it->second.l, b.l), std::min(it->second.t, b.t),
                                          std::max(it->second.r, b.r), std::max(it->second.b, b.b)};
            }
            // At 40 s a wolf's attack has the camera in its close-up of the attacker, framed so
            // that the party stays in the picture; the battle view holds the whole field at 5 s
            // and 20 s.
            bool sawHero = false, sawEnemy = false;
            for (auto& [root, b] : units) {
                sawHero |= root.rfind("Knight", 0) == 0;
                sawEnemy |= root.rfind("Wolf", 0) == 0;
                EXPECT_GE(b.l, 0) << root;
                EXPECT_GE(b.t, 0) << root;
                EXPECT_LE(b.r, a.width) << root;
                EXPECT_LE(b.b, a.height) << root;
            }
            EXPECT_TRUE(sawHero) << "the Knight is drawn";
            EXPECT_TRUE(sawEnemy) << "a wolf is drawn";
            // No two texts drawn over each other.
            std::vector<std::pair<std::string, Box>> texts;
            for (const auto& e : f.layout["screen"])
                if (e.contains("text") && !e["text"].get<std::string>().empty()) texts.push_back({e["path"], PixelsOf(e)});
            // Starting j after i compares each pair once and never a text with itself.
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(Overlaps(texts[i].second, texts[j].second)) << texts[i].first << " and " << texts[j].first;
            // The spell buttons show their icons: the pixels inside are no flat fill.
            for (const auto& e : f.layout["screen"]) {
                std::string path = e["path"];
                if (!EndsWith(path, "Spell1/Icon") && !EndsWith(path, "Spell2/Icon")) continue;
                Box b = PixelsOf(e);
                std::set<uint32_t> colours;
                // The 2-pixel inset keeps the icon's edges and whatever borders them out of the
                // count, so the colours come from inside the icon.
                for (int y = static_cast<int>(b.t) + 2; y < static_cast<int>(b.b) - 2; y += 2)
                    for (int x = static_cast<int>(b.l) + 2; x < static_cast<int>(b.r) - 2; x += 2) {
                        const uint8_t* px = f.picture.at(x, y);
                        colours.insert((uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2]);
                    }
                EXPECT_GT(colours.size(), 3u) << path << " is a flat fill";
            }
        }
}

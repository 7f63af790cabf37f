// A unit whose content gives it no figure of its own (a kind added without one, or a bare slab)
// is drawn as the stand-in figure, under a virtual display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/battle/UnitFixture.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/WindowRun.hpp"

namespace {
namespace fs = std::filesystem;

// The real content with the wolf's figure cut down by `strip`, in a folder of the test's own.
fs::path ContentWithWolf(const fs::path& dir, const std::function<void(nlohmann::json&)>& strip) {
    const fs::path content = dir / "content";
    fs::copy(BuiltInContentDir(), content, fs::copy_options::recursive);
    const fs::path wolf = content / "templates" / "enemies" / "Wolf.json";
    nlohmann::json j;
    {
        std::ifstream in(wolf);
        j = nlohmann::json::parse(in);
    }
    strip(j);
    std::ofstream(wolf) << j.dump(2);
    return content;
}

// Stage 1 after the given frames (5 s of battle unless told): the layout the window wrote.
bool StageOneLayout(const fs::path& dir, const fs::path& content, nlohmann::json& layout, std::string& why, int frames = 300) {
    const std::string png = (dir / "shot.png").string(), out = (dir / "shot.json").string();
    if (!window_test::RunInWindow("--scene 5 --frames " + std::to_string(frames) + " --seed 5 --content-dir " + content.string() + " --data-dir " +
                                      (dir / "data").string() + " --screenshot " + png + " --layout " + out,
                                  why))
        return false;
    return window_test::ReadLayout(out, layout, why);
}

// Every unit a scene's battle sends in: the names of its waves and of its final wave.
void CollectWaveUnits(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if ((key == "enemies" || key == "finalWave") && value.is_array())
                for (const auto& name : value)
                    if (name.is_string()) out.insert(name.get<std::string>());
            CollectWaveUnits(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) CollectWaveUnits(v, out);
    }
}

nlohmann::json* Child(nlohmann::json& j, const std::string& name) {
    for (auto& c : j["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}
}  // namespace

TEST(WindowStandInFigure, AUnitWithoutAFigureIsDrawnAsTheStandIn) {
    PB_SKIP_WITHOUT_WINDOW();
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> strip;
    };
    const Case cases[] = {
        // One bare box: the body without its head, legs, ears and tail.
        {"a bare slab",
         [](nlohmann::json& j) {
             if (nlohmann::json* body = Child(j, "Body")) body->erase("children");
         }},
        // No model at all: a kind whose content has only its health frame.
        {"no model", [](nlohmann::json& j) {
             auto& children = j["children"];
             for (auto it = children.begin(); it != children.end();)
                 it = it->value("name", "") == "Body" ? children.erase(it) : it + 1;
         }}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const fs::path dir = LoopbackDataDir();
        nlohmann::json layout;
        std::string why;
        ASSERT_TRUE(StageOneLayout(dir, ContentWithWolf(dir, k.strip), layout, why)) << why;
        std::set<std::string> parts;
        int bare = 0;
        for (const auto& m : layout["models"]) {
            const std::string path = m["path"];
            if (path.rfind("Wolf(Clone)", 0) != 0) continue;
            if (m.contains("part")) parts.insert(m["part"].get<std::string>());
            else ++bare;
        }
        EXPECT_EQ(bare, 0) << "the wolf's own shape is not drawn as it is";
        for (const char* part : {"Head", "Body", "LegLeft", "LegRight", "ArmLeft", "ArmRight", "EyeLeft", "EyeRight"})
            EXPECT_TRUE(parts.count(part)) << part;
    }
}

// The wave's enemies keep their figures switched off for their first moments on the field: the
// window then shows nothing of them, not the stand-in figure in their place.
TEST(WindowStandInFigure, AnArrivingEnemyWhoseFigureIsSwitchedOffShowsNoStandIn) {
    PB_SKIP_WITHOUT_WINDOW();
    const fs::path dir = LoopbackDataDir();
    nlohmann::json layout;
    std::string why;
    ASSERT_TRUE(StageOneLayout(dir, BuiltInContentDir(), layout, why, 70)) << why;
    for (const auto& m : layout["models"])
        EXPECT_FALSE(m.contains("part")) << m["path"].get<std::string>() << " is drawn as the stand-in's " << m["part"].get<std::string>();
}

// The window draws a unit of one model or none as the stand-in: every enemy and boss the shipped
// scenes send into battle has a figure of its own, so none shows as a red humanoid in its place.
TEST(WindowStandInFigure, EveryUnitTheScenesSendIntoBattleHasAFigureOfItsOwn) {
    std::set<std::string> units;
    for (const auto& entry : fs::directory_iterator(fs::path(BuiltInContentDir()) / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        CollectWaveUnits(nlohmann::json::parse(in), units);
    }
    ASSERT_GE(units.size(), 20u);
    ASSERT_TRUE(units.count("Scorpion") && units.count("BlindSwordsman"));
    units_test::UnitWorld u;
    for (const std::string& name : units) {
        SCOPED_TRACE(name);
        GameObject* unit = u.w.Instantiate(name);
        ASSERT_TRUE(unit);
        EXPECT_TRUE(unit->tag == "Enemy" || unit->tag == "Player") << unit->tag;
        EXPECT_GE(unit->GetComponentsInChildren<Model>(true).size(), 2u) << "drawn as the stand-in figure";
    }
}

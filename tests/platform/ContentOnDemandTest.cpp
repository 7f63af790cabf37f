// A start reads every content file's name and build index but parses a file only when its
// scene or template is first asked for; a fault found then names its file and JSON path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Registry.hpp"
#include "platform/engine/Snapshot.hpp"
#include "platform/engine/World.hpp"
#include "tests/support/GameWorld.hpp"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class OnDemandCrate : public Component {
public:
    int hp = 0;
};
REGISTER_COMPONENT(OnDemandCrate) { t.Field("hp", &OnDemandCrate::hp); }

json Crate() {
    return {{"name", "Crate"}, {"components", {{{"type", "OnDemandCrate"}, {"fields", {{"hp", 10}}}}}}};
}

bool AnyLineHasAll(const std::vector<std::string>& lines, const std::vector<std::string>& words) {
    for (const std::string& line : lines) {
        bool all = true;
        for (const std::string& w : words) all = all && line.find(w) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// The errors a lookup throws; empty when it throws none.
template <class F>
std::vector<std::string> Thrown(F lookup) {
    try {
        lookup();
    } catch (const ContentError& e) {
        return e.errors();
    }
    return {};
}

class ContentOnDemand : public ::testing::Test {
protected:
    fs::path dir = FreshTestDir();
    void SetUp() override {
        fs::create_directories(dir / "templates");
        fs::create_directories(dir / "scenes");
        Write("templates/Crate.json", Crate().dump());
        Write("scenes/Yard.json", json{{"name", "Yard"}, {"buildIndex", 0}, {"objects", {{{"template", "Crate"}}}}}.dump());
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }
};

TEST_F(ContentOnDemand, AStartParsesOnlyWhatItIsAskedForAndALateFaultNamesItsFileAndPath) {
    // Both broken past their names: a start learns the names and goes on.
    Write("scenes/Later.json", R"({"name": "Later", "buildIndex": 1, "objects": [ {"name": "A",, } ]})");
    Write("scenes/Odd.json",
          json{{"name", "Odd"}, {"buildIndex", 2}, {"objects", {{{"name", "B"}, {"components", {{{"type", "NoSuchThing"}}}}}}}}
              .dump());
    Write("templates/Lid.json", R"({"name": "Lid", "children": [ )");

    auto content = Content::LoadDirectory(dir.string(), false);
    EXPECT_EQ(content->BuildIndices(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(content->TemplateNames(), (std::vector<std::string>{"Crate", "Lid"}));
    EXPECT_TRUE(content->HasScene(1));
    EXPECT_FALSE(content->HasScene(3));

    WorldOptions o;
    o.content = content;
    World world(o);
    world.LoadSceneNow("Yard");
    ASSERT_NE(world.Find("Crate"), nullptr);
    EXPECT_EQ(world.Find("Crate")->GetComponent<OnDemandCrate>()->hp, 10);

    const auto odd = Thrown([&] { content->FindScene(2); });
    EXPECT_TRUE(AnyLineHasAll(odd, {"scenes/Odd.json", "objects[0].components[0]", "NoSuchThing"})) << Joined(odd);
    // Once broken, every later ask is refused with the same fault, so nothing goes on half-read.
    EXPECT_EQ(Thrown([&] { content->FindTemplate("Crate"); }), odd);

    // The same folder whole: every fault at once, the start's and the late ones alike.
    const auto all = Thrown([&] { Content::LoadDirectory(dir.string()); });
    EXPECT_TRUE(AnyLineHasAll(all, {"scenes/Later.json", "JSON"})) << Joined(all);
    EXPECT_TRUE(AnyLineHasAll(all, {"templates/Lid.json", "JSON"})) << Joined(all);
    EXPECT_TRUE(AnyLineHasAll(all, {"scenes/Odd.json", "NoSuchThing"})) << Joined(all);
}

TEST_F(ContentOnDemand, ABadJsonSceneOrTemplateIsNamedWhenFirstAskedFor) {
    Write("scenes/Later.json", R"({"name": "Later", "buildIndex": 1, "objects": [ {"name": "A",, } ]})");
    Write("templates/Lid.json", R"({"name": "Lid", "children": [ )");
    auto scene = Content::LoadDirectory(dir.string(), false);
    const auto later = Thrown([&] { scene->FindScene("Later"); });
    EXPECT_TRUE(AnyLineHasAll(later, {"scenes/Later.json", "(root)", "bad JSON"})) << Joined(later);
    auto templ = Content::LoadDirectory(dir.string(), false);
    const auto lid = Thrown([&] { templ->FindTemplate("Lid"); });
    EXPECT_TRUE(AnyLineHasAll(lid, {"templates/Lid.json", "(root)", "bad JSON"})) << Joined(lid);
}

TEST_F(ContentOnDemand, NamesAndBuildIndicesAreStillCheckedAtTheStart) {
    Write("scenes/Twin.json", json{{"name", "Twin"}, {"buildIndex", 0}}.dump());
    Write("scenes/Nameless.json", json{{"buildIndex", 4}}.dump());
    Write("scenes/Cut.json", R"({"name": "Cut", "buil)");
    Write("templates/Crate2.json", Crate().dump());
    const auto errors = Thrown([&] { Content::LoadDirectory(dir.string(), false); });
    EXPECT_TRUE(AnyLineHasAll(errors, {"scenes/Twin.json", "scenes/Yard.json", "build index 0 is also used by"}))
        << Joined(errors);
    EXPECT_TRUE(AnyLineHasAll(errors, {"scenes/Nameless.json", "needs a \"name\""})) << Joined(errors);
    EXPECT_TRUE(AnyLineHasAll(errors, {"scenes/Cut.json", "bad JSON"})) << Joined(errors);
    EXPECT_TRUE(AnyLineHasAll(errors, {"templates/Crate2.json", "also defined in templates/Crate.json"}))
        << Joined(errors);
}

// The game's own content parsed on demand plays the same as parsed whole: the same title screen
// and the same first stage, frame for frame.
TEST(ContentOnDemandGame, TheFirstStagePlaysTheSameFromContentParsedOnDemand) {
    auto run = [](std::shared_ptr<const Content> content) {
        GameWorld game(3, std::move(content));
        game->LoadSceneNow("TitleScreen");
        for (int i = 0; i < 30; ++i) game->Step(1.0f / 60.0f);
        game->LoadSceneNow(5);
        for (int i = 0; i < 600; ++i) game->Step(1.0f / 60.0f);
        return WorldSnapshot(*game).dump();
    };
    const std::string whole = run(RealContent());
    const std::string onDemand = run(Content::LoadDirectory(BuiltInContentDir(), false));
    EXPECT_GT(whole.size(), 1000u);
    EXPECT_EQ(whole, onDemand);
}

}  // namespace

// Templates and scenes as data: what a broken file reports, and how instances, overrides and
// references come out of a good one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Builds content from JSON, in memory through Content::Builder or from a scratch folder through
// LoadDirectory, and checks both ways it can end. Broken content has to throw a ContentError whose
// lines name the file, the place in the JSON and the culprit, with the problems of several files
// gathered in one throw. Good content goes into a World, where the tests look at the objects made
// from scenes and templates. TestStats carries one field of each kind the loader is tried with:
// numbers, text, references to an object and to a component, a template to copy, and a list.
class TestStats : public Component {
public:
    int hp = 0;
    float speed = 0;
    std::string label;
    Ref<GameObject> target;
    Ref<TestStats> partner;
    Prefab drop;
    std::vector<int> levels;
};
REGISTER_COMPONENT(TestStats) {
    t.Field("hp", &TestStats::hp)
        .Field("speed", &TestStats::speed)
        .Field("label", &TestStats::label)
        .Field("target", &TestStats::target)
        .Field("partner", &TestStats::partner)
        .Field("drop", &TestStats::drop)
        .Field("levels", &TestStats::levels);
}

// The world shares ownership of the content through its options, so a test may hand over a
// temporary such as FortContent() and drop its own pointer.
WorldOptions WithContent(std::shared_ptr<const Content> content) {
    WorldOptions o;
    o.content = std::move(content);
    return o;
}

// In these braces a list made up of pairs that start with a string becomes a JSON object, and
// other lists become arrays. So {{"hp", 1}} is an object, {1, "two"} an array, and one Stats(...)
// in braces an array of one component.
json Stats(json fields) { return {{"type", "TestStats"}, {"fields", std::move(fields)}}; }
json Scene(const std::string& name, int index, json objects) {
    return {{"name", name}, {"buildIndex", index}, {"objects", std::move(objects)}};
}

// A crate with a lid, used by most cases below.
json CrateTemplate() {
    // The root has hp 10 and Lid has hp 1, so a test can tell which of the two an override
    // reached. Body has no components at all.
    return {{"name", "TestCrate"},
            {"components", {Stats({{"hp", 10}, {"label", "crate"}, {"speed", 1.5}})}},
            {"children", {{{"name", "Lid"}, {"components", {Stats({{"hp", 1}})}}}, {{"name", "Body"}}}}};
}

// The problems a build reports; empty when it succeeds.
std::vector<std::string> ErrorsOf(const Content::Builder& builder) {
    try {
        // The built content is dropped, as the callers want the problems alone. An exception of
        // another type is not caught here and fails the test that called.
        builder.Build();
    } catch (const ContentError& e) {
        // The same lines must also stand in what(), since a caller that prints just the
        // exception's message would otherwise lose some of them.
        for (auto& line : e.errors())
            EXPECT_NE(std::string(e.what()).find(line), std::string::npos) << "what() leaves out: " << line;
        return e.errors();
    }
    return {};
}

// Whether one reported line mentions every one of the parts.
bool OneLineHasAll(const std::vector<std::string>& errors, const std::vector<std::string>& parts) {
    // The parts may stand in any order but must share a line: a file named in one line and its
    // culprit in another do not count. With no errors the answer is false, so a build that
    // succeeds cannot pass for one that reported the problem.
    for (auto& line : errors) {
        bool all = true;
        for (auto& p : parts) all = all && line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& errors) {
    std::string s;
    for (auto& e : errors) s += "\n  " + e;
    // An empty list gets words of its own, so a failure message tells a build without errors from
    // one with the wrong errors.
    return s.empty() ? "\n  (no errors)" : s;
}

// ---------------------------------------------------------------- broken content

struct BrokenCase {
    // Becomes the end of the test's name, where GoogleTest takes letters, digits and underscores
    // and wants no name twice.
    const char* name;
    // Pairs of a file path and its document. Nothing is read from disk for these cases; the path
    // is there for the errors to name.
    std::vector<std::pair<std::string, json>> templates;
    std::vector<std::pair<std::string, json>> scenes;
    std::vector<std::string> mustMention;  // all in one reported line: the file, the JSON path, the culprit
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the same one as
// BrokenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class ContentLoaderBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(ContentLoaderBroken, NamesTheFileAndTheJsonPath) {
    const BrokenCase& c = GetParam();
    Content::Builder b;
    // Fills the builder's lists directly, where other tests chain Template() and Scene(). The
    // order of the files is kept, which the case with two equal build indexes depends on.
    b.templates = c.templates;
    b.scenes = c.scenes;
    auto errors = ErrorsOf(b);
    ASSERT_FALSE(errors.empty()) << "the broken content was accepted";
    EXPECT_TRUE(OneLineHasAll(errors, c.mustMention)) << "no line names all of the problem:" << Joined(errors);
}

// The smallest object used here: a name and nothing more. In the reference cases it is the object
// that exists but lacks what is asked of it, a child called Nowhere or a TestStats component.
const json kPlain = {{"name", "Plain"}};

// Places in a path count from 0, and several cases put a good neighbour in front of the culprit so
// that a wrong count shows: a valid component stands before components[1], and child B before
// children[1]. An hp of 2.5 is refused as well as "three", so a fraction is not rounded to fit an
// integer. With two scenes at build index 2, the later file is the one reported, and its line
// names the earlier one.
INSTANTIATE_TEST_SUITE_P(
    Files, ContentLoaderBroken,
    testing::Values(
        BrokenCase{"UnknownComponent",
                   {},
                   {{"scenes/Broken.json",
                     Scene("Broken", 0,
                           {{{"name", "A"}, {"components", {Stats(json::object()), {{"type", "TestNoSuchThing"}}}}}})}},
                   {"scenes/Broken.json", "objects[0].components[1]", "TestNoSuchThing"}},
        BrokenCase{"UnknownField",
                   {},
                   {{"scenes/Broken.json",
                     Scene("Broken", 0,
                           {{{"name", "A"},
                             {"children", {{{"name", "B"}, {"components", {Stats({{"hitpoints", 3}})}}}}}}})}},
                   {"scenes/Broken.json", "objects[0].children[0].components[0].fields.hitpoints"}},
        BrokenCase{"WronglyTypedField",
                   {},
                   {{"scenes/Broken.json",
                     Scene("Broken", 0,
                           {{{"name", "A"},
                             {"children",
                              {{{"name", "B"}}, {{"name", "C"}, {"components", {Stats({{"hp", "three"}})}}}}}}})}},
                   {"scenes/Broken.json", "objects[0].children[1]", "hp", "integer"}},
        BrokenCase{"WronglyTypedListItem",
                   {},
                   {{"scenes/Broken.json",
                     Scene("Broken", 0, {{{"name", "A"}, {"components", {Stats({{"levels", {1, "two"}}})}}}})}},
                   {"scenes/Broken.json", "objects[0]", "levels", "[1]"}},
        BrokenCase{"WronglyTypedFieldInATemplate",
                   {{"templates/Crate.json", {{"name", "TestCrate"}, {"components", {Stats({{"hp", 2.5}})}}}}},
                   {},
                   {"templates/Crate.json", "hp", "integer"}},
        BrokenCase{"WronglyTypedFieldInAnOverride",
                   {{"templates/Crate.json", CrateTemplate()}},
                   {{"scenes/Broken.json",
                     Scene("Broken", 0,
                           {{{"template", "TestCrate"},
                             {"overrides", {{{"path", "Lid"}, {"type", "TestStats"}, {"fields", {{"hp", "x"}}}}}}}})}},
                   {"scenes/Broken.json", "objects[0].overrides[0]", "hp", "integer"}},
        BrokenCase{"MissingTemplate",
                   {},
                   {{"scenes/Broken.json", Scene("Broken", 0, {kPlain, {{"template", "TestNoCrate"}}})}},
                   {"scenes/Broken.json", "objects[1].template", "TestNoCrate"}},
        BrokenCase{"MissingTemplateInAPrefabField",
                   {},
                   {{"scenes/Broken.json",
                     Scene("Broken", 0, {{{"name", "A"}, {"components", {Stats({{"drop", "TestNoCrate"}})}}}})}},
                   {"scenes/Broken.json", "objects[0]", "drop", "TestNoCrate"}},
        BrokenCase{"MissingOverrideChild",
                   {{"templates/Crate.json", CrateTemplate()}},
                   {{"scenes/Broken.json",
                     Scene("Broken", 0,
                           {{{"template", "TestCrate"},
                             {"overrides", {{{"path", "Hinge"}, {"type", "TestStats"}, {"fields", {{"hp", 2}}}}}}}})}},
                   {"scenes/Broken.json", "objects[0].overrides[0].path", "Hinge"}},
        BrokenCase{"UnresolvedReferencePath",
                   {},
                   {{"scenes/Broken.json",
                     Scene("Broken", 0,
                           {kPlain, {{"name", "A"}, {"components", {Stats({{"target", "Plain/Nowhere"}})}}}})}},
                   {"scenes/Broken.json", "objects[1]", "target", "Plain/Nowhere"}},
        BrokenCase{"ReferenceToAnObjectWithoutTheComponent",
                   {},
                   {{"scenes/Broken.json",
                     Scene("Broken", 0, {kPlain, {{"name", "A"}, {"components", {Stats({{"partner", "Plain"}})}}}})}},
                   {"scenes/Broken.json", "objects[1]", "partner", "Plain"}},
        BrokenCase{"UnresolvedReferenceInATemplate",
                   {{"templates/Crate.json", {{"name", "TestCrate"}, {"components", {Stats({{"target", "Lid"}})}}}}},
                   {},
                   {"templates/Crate.json", "target", "Lid"}},
        BrokenCase{"DuplicateBuildIndex",
                   {},
                   {{"scenes/First.json", Scene("First", 2, {kPlain})},
                    {"scenes/Second.json", Scene("Second", 2, {kPlain})}},
                   {"scenes/Second.json", "buildIndex", "scenes/First.json"}}),
    [](const testing::TestParamInfo<BrokenCase>& i) { return i.param.name; });

TEST(ContentLoaderErrors, EveryBrokenFileIsReportedAtOnce) {
    // Four files with one problem apiece: a component type nobody registered, a misspelt field, a
    // build index already taken and an unknown key on an object. Stopping at the first would fail
    // the checks for the rest.
    auto errors = ErrorsOf(
        Content::Builder()
            .Template("templates/A.json", {{"name", "TestA"}, {"components", {{{"type", "TestNoSuchThing"}}}}})
            .Scene("scenes/B.json", Scene("B", 0, {{{"name", "X"}, {"components", {Stats({{"hpp", 1}})}}}}))
            .Scene("scenes/C.json", Scene("C", 0, {kPlain}))
            .Scene("scenes/D.json", Scene("D", 1, {{{"name", "Y"}, {"rotate", 90}}})));
    EXPECT_TRUE(OneLineHasAll(errors, {"templates/A.json", "TestNoSuchThing"})) << Joined(errors);
    EXPECT_TRUE(OneLineHasAll(errors, {"scenes/B.json", "hpp"})) << Joined(errors);
    // C itself is well formed and clashes with B over index 0. B's index therefore has to count
    // even though B has an error of its own.
    EXPECT_TRUE(OneLineHasAll(errors, {"scenes/C.json", "buildIndex"})) << Joined(errors);
    EXPECT_TRUE(OneLineHasAll(errors, {"scenes/D.json", "objects[0].rotate"})) << Joined(errors);
}

TEST(ContentLoaderErrors, EveryUnresolvedReferenceIsReportedAtOnce) {
    // The component in B has three faults at once: a target that is not there, text for a number
    // and a template that does not exist. The wrong hp must not keep the two names from being
    // looked up, and A's lost reference must not end the search before B.
    auto errors = ErrorsOf(
        Content::Builder()
            .Scene("scenes/A.json", Scene("A", 0, {{{"name", "X"}, {"components", {Stats({{"target", "Gone"}})}}}}))
            .Scene("scenes/B.json",
                   Scene("B", 1,
                         {{{"name", "Y"},
                           {"components", {Stats({{"target", "Lost"}, {"hp", "many"}, {"drop", "Nope"}})}}}})));
    EXPECT_TRUE(OneLineHasAll(errors, {"scenes/A.json", "Gone"})) << Joined(errors);
    EXPECT_TRUE(OneLineHasAll(errors, {"scenes/B.json", "Lost"})) << Joined(errors);
    EXPECT_TRUE(OneLineHasAll(errors, {"scenes/B.json", "hp"})) << Joined(errors);
    EXPECT_TRUE(OneLineHasAll(errors, {"scenes/B.json", "Nope"})) << Joined(errors);
}

// A content folder written to a scratch directory for the test.
class ContentLoaderFolder : public testing::Test {
protected:
    // The test's name and the process id keep tests and parallel runs out of each other's folders.
    // The test info is there to ask, because GoogleTest makes the fixture while its test is the
    // current one.
    fs::path dir = fs::path(testing::TempDir()) /
                   ("content_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                    std::to_string(getpid()));
    void SetUp() override {
        // Process ids come round again, so a run that was cut short may have left a folder of this
        // name. Its old files would be loaded along with the new ones.
        fs::remove_all(dir);
        fs::create_directories(dir / "templates");
        fs::create_directories(dir / "scenes");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& relative, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before LoadDirectory reads it. The folder must exist already, as a stream does not
        // create one.
        std::ofstream(dir / relative) << text;
    }
};

TEST_F(ContentLoaderFolder, LoadsAGoodFolder) {
    Write("templates/Crate.json", CrateTemplate().dump());
    Write("scenes/Yard.json", Scene("Yard", 0, {{{"template", "TestCrate"}}}).dump());
    auto content = Content::LoadDirectory(dir.string());
    ASSERT_NE(content->FindScene("Yard"), nullptr);
    // Both lookups have to lead to the same scene object, not to two equal copies.
    EXPECT_EQ(content->FindScene("Yard"), content->FindScene(0));
    // The name comes from the document and not from the file, which is called Crate.json.
    EXPECT_EQ(content->TemplateNames(), (std::vector<std::string>{"TestCrate"}));
}

TEST_F(ContentLoaderFolder, BadJsonNamesTheFileAndOtherFilesStillReport) {
    Write("templates/Crate.json", CrateTemplate().dump());
    // The doubled comma makes this text impossible to parse, so it is written out by hand; dump()
    // would give valid JSON.
    Write("scenes/Bad.json", R"({"name": "Bad", "buildIndex": 0, "objects": [ {"name": "A",, } ]})");
    Write("scenes/Worse.json", Scene("Worse", 1, {{{"name", "B"}, {"components", {{{"type", "TestNope"}}}}}}).dump());
    try {
        Content::LoadDirectory(dir.string());
        FAIL() << "a folder with bad JSON was accepted";
    } catch (const ContentError& e) {
        EXPECT_TRUE(OneLineHasAll(e.errors(), {"scenes/Bad.json", "JSON"})) << Joined(e.errors());
        // Worse.json parses but names an unknown component. Finding that takes a check of its
        // contents, which must still happen after Bad.json has failed to parse.
        EXPECT_TRUE(OneLineHasAll(e.errors(), {"scenes/Worse.json", "objects[0].components[0]", "TestNope"}))
            << Joined(e.errors());
    }
}

TEST_F(ContentLoaderFolder, AContentFileThatIsNoFileIsNamed) {
    Write("templates/Crate.json", CrateTemplate().dump());
    // A symbolic link can be made without its target. The folder then lists a scene that cannot be
    // opened, and this has to be an error rather than a scene silently left out.
    fs::create_symlink(dir / "scenes" / "Missing.json", dir / "scenes" / "Dangling.json");
    try {
        Content::LoadDirectory(dir.string());
        FAIL() << "a dangling scene file was skipped";
    } catch (const ContentError& e) {
        EXPECT_TRUE(OneLineHasAll(e.errors(), {"scenes/Dangling.json", "cannot be read"})) << Joined(e.errors());
    }
}

TEST_F(ContentLoaderFolder, ASceneFileThatIsAFolderAndABuildIndexBelowZeroAreNamedWithTheirFiles) {
    Write("templates/Crate.json", CrateTemplate().dump());
    // The folder's name ends in .json like a scene's, so a search by ending alone would take it
    // for one.
    fs::create_directories(dir / "scenes" / "Stage1.json");
    // A valid scene one level down. If the loader went into the folder, Inner would turn up in the
    // content or in an error line.
    Write("scenes/Stage1.json/Inner.json", Scene("Inner", 7, {}).dump());
    Write("scenes/Below.json", Scene("Below", -3, {}).dump());
    try {
        Content::LoadDirectory(dir.string());
        FAIL() << "a scene folder and a negative build index were accepted";
    } catch (const ContentError& e) {
        EXPECT_TRUE(OneLineHasAll(e.errors(), {"scenes/Stage1.json", "is a folder"})) << Joined(e.errors());
        EXPECT_TRUE(OneLineHasAll(e.errors(), {"scenes/Below.json", "buildIndex", "-3"})) << Joined(e.errors());
        // What stands inside the folder is no content of the game's.
        for (const std::string& line : e.errors()) EXPECT_EQ(line.find("Inner"), std::string::npos) << line;
    }
}

// ---------------------------------------------------------------- declared ranges

class RangedStats : public Component {
public:
    int32_t waves = 1;
    int32_t count = 0;
    float swing = 1;
    std::vector<int32_t> stacks;
    int16_t small = 0;
};
REGISTER_COMPONENT(RangedStats) {
    // Both ends of a range are allowed, so waves takes 1 and 100. For a list the range holds for
    // its items, not for its length. Fields without a range, count and small, are bound by their
    // type alone.
    t.Field("waves", &RangedStats::waves, {1, 100})
        .Field("count", &RangedStats::count)
        .Field("swing", &RangedStats::swing, {0.1, 1000})
        .Field("stacks", &RangedStats::stacks, {0, 10})
        .Field("small", &RangedStats::small);
}

TEST(ContentLoaderRanges, AValueOutsideItsFieldsRangeOrItsTypeIsRefusedWithFileAndPath) {
    struct Case {
        const char* field;
        json value;
        const char* says;
    };
    // The large values sit just past a type's end: 2147483648 is one above the largest 32-bit
    // integer and -2147483649 one below the smallest. 40000 is over the 16-bit limit of 32767, and
    // 1e300 is far above the largest float, about 3.4e38. For waves, 2147483648 is also outside
    // 1..100, yet the message has to speak of the type. In stacks the 1 is fine and the 11 at
    // place [1] is named.
    const Case cases[] = {
        {"waves", 0, "outside the allowed range 1..100"},
        {"waves", -5, "outside the allowed range 1..100"},
        {"waves", 101, "outside"},
        {"waves", 2147483648LL, "does not fit a 32-bit integer"},
        {"count", 2147483648LL, "does not fit a 32-bit integer"},
        {"count", -2147483649LL, "does not fit a 32-bit integer"},
        {"small", 40000, "does not fit a 16-bit integer"},
        {"swing", 0, "outside the allowed range 0.1..1000"},
        {"swing", 1e300, "does not fit a 32-bit float"},
        {"stacks", json::array({1, 11}), "[1]: 11 is outside"},
    };
    for (const Case& c : cases) {
        // The same checks run for each row, so the trace is what tells which field and value
        // failed.
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        const auto errors = ErrorsOf(Content::Builder().Scene(
            "scenes/Field.json",
            Scene("Field", 0, {{{"name", "Unit"}, {"components", {{{"type", "RangedStats"}, {"fields", {{c.field, c.value}}}}}}}})));
        EXPECT_TRUE(OneLineHasAll(errors, {"scenes/Field.json", "objects[0]", std::string("RangedStats.") + c.field, c.says}))
            << Joined(errors);
    }
    // The ends of a range are allowed, and so is the largest value of a type.
    EXPECT_TRUE(ErrorsOf(Content::Builder().Scene(
                             "scenes/Ok.json",
                             Scene("Ok", 0, {{{"name", "Unit"},
                                              {"components", {{{"type", "RangedStats"},
                                                               {"fields", {{"waves", 100}, {"count", 2147483647},
                                                                           {"swing", 0.1}, {"stacks", {0, 10}}}}}}}}})))
                    .empty());
}

TEST(ContentLoaderRanges, TheGamesOwnTemplatesRefuseTheValuesThatBrokeBattles) {
    struct Case {
        const char* component;
        const char* field;
        json value;
    };
    // These names belong to the game's own components, so the rows fail if a component or field is
    // renamed or its range widened. The edges are close: 101 points where 100 may pass, 41 levels
    // against 40, or an empty list where someone has to be in the wave.
    const Case cases[] = {
        {"BattleManager", "waves", 2147483648LL}, {"BattleManager", "waves", 0},
        {"BattleManager", "waves", -5},           {"BattleManager", "enemiesPerWave", -1},
        {"BattleManager", "enemyLevel", -100},    {"BattleManager", "enemyLevel", 2000000000},
        {"EnemyHealth", "startingHealth", -1},    {"EnemyHealth", "lootChance", 1000},
        {"Wolf", "swingTime", 0},                 {"CharacterEquipment", "stacks", json::array({2147483647})},
        // Values that reach the player record, and waves of nobody.
        {"EnemyHealth", "goldToDrop", -1000000},  {"EnemyHealth", "experiencePoints", -1},
        {"PlayerCharHealth", "goldToDrop", -1},   {"SpellBarManager", "maxUltPoints", 101},
        {"Character1Stats", "currentExp", -1},    {"PartyManager", "levelsCleared", 41},
        {"BattleManager", "enemies", json::array()}, {"BattleManager", "finalWave", json::array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.field + " = " + c.value.dump());
        const auto errors = ErrorsOf(Content::Builder().Scene(
            "scenes/Stage.json",
            Scene("Stage", 0, {{{"name", "Unit"}, {"components", {{{"type", c.component}, {"fields", {{c.field, c.value}}}}}}}})));
        // The rows mix single numbers, a list item and empty lists, so the check asks for the file
        // and Component.field and leaves the wording of the refusal open.
        EXPECT_TRUE(OneLineHasAll(errors, {"scenes/Stage.json", std::string(c.component) + "." + c.field})) << Joined(errors);
    }
}

// ---------------------------------------------------------------- instances and references

TEST(ContentLoaderInstances, SceneOverridesChangeTheirInstanceOnly) {
    // Two ways to change an instance: "components" on the instance itself alters its root, and
    // "overrides" reaches a child by its path. A second crate without changes stands beside it as
    // the measure.
    auto content =
        Content::Builder()
            .Template("templates/Crate.json", CrateTemplate())
            .Scene("scenes/Yard.json",
                   Scene("Yard", 0,
                         {{{"template", "TestCrate"},
                           {"name", "BigCrate"},
                           {"position", {1, 2, 3}},
                           {"components", {Stats({{"hp", 50}})}},
                           {"overrides",
                            {{{"path", "Lid"}, {"type", "TestStats"}, {"enabled", false}, {"fields", {{"hp", 5}}}}}}},
                          {{"template", "TestCrate"}}}))
            .Build();
    World w(WithContent(content));
    w.LoadSceneNow("Yard");

    GameObject* big = w.Find("BigCrate");
    ASSERT_NE(big, nullptr);
    auto* bigStats = big->GetComponent<TestStats>();
    // The entry is matched to the template's component by type. If it were added as a second
    // TestStats, GetComponent might still return the one with hp 10.
    EXPECT_EQ(big->components().size(), 1u) << "a component override changes the template's component";
    EXPECT_EQ(bigStats->hp, 50);
    EXPECT_EQ(bigStats->label, "crate") << "fields not overridden keep the template's values";
    EXPECT_EQ(bigStats->speed, 1.5f);
    EXPECT_EQ(big->transform.position(), (Vector3{1, 2, 3}));
    auto* lid = big->Find("Lid")->GetComponent<TestStats>();
    EXPECT_EQ(lid->hp, 5);
    // "enabled" stands beside "fields" in the override, not inside it, and acts on the component
    // rather than on the Lid object.
    EXPECT_FALSE(lid->enabled());

    GameObject* plain = w.Find("TestCrate");
    ASSERT_NE(plain, nullptr) << "a scene instance keeps the template's name";
    EXPECT_EQ(plain->GetComponent<TestStats>()->hp, 10);
    EXPECT_EQ(plain->Find("Lid")->GetComponent<TestStats>()->hp, 1);
    EXPECT_TRUE(plain->Find("Lid")->GetComponent<TestStats>()->enabled());

    // Copied after the scene was loaded, so an override written into the shared template instead
    // of the instance would show up here as hp 50 or 5.
    GameObject* copy = w.Instantiate("TestCrate");
    EXPECT_EQ(copy->GetComponent<TestStats>()->hp, 10) << "the template itself is untouched by the scene";
    EXPECT_EQ(copy->Find("Lid")->GetComponent<TestStats>()->hp, 1);
}

// A turret refers to its own parts; the scene has decoys with the same names at its roots.
json TurretTemplate() {
    // The Barrel's own references tell the two possible starting points apart: Base is a child of
    // the turret and not of the Barrel, and "." is the turret's root. Read from the Barrel, the
    // first would find nothing and the second would be the Barrel itself.
    return {{"name", "TestTurret"},
            {"components", {Stats({{"target", "Barrel/Tip"}, {"partner", "Barrel"}})}},
            {"children",
             {{{"name", "Barrel"},
               {"components", {Stats({{"target", "Base"}, {"partner", "."}})}},
               {"children", {{{"name", "Tip"}}}}},
              {{"name", "Base"}}}}};
}

json TowerTemplate() {
    // The tower holds a turret under the new name Gun, and its reference goes through that name
    // into the inner template. Such a path can be followed only once the inner template's children
    // are in place.
    return {{"name", "TestTower"},
            {"components", {Stats({{"target", "Deck/Gun/Barrel"}})}},
            {"children", {{{"name", "Deck"}, {"children", {{{"template", "TestTurret"}, {"name", "Gun"}}}}}}}};
}

std::shared_ptr<const Content> FortContent() {
    // Base and Barrel/Tip at the scene's roots are the decoys: a turret path wrongly started there
    // would find an object and raise no error. The tower is not placed in the scene, so tests make
    // it with Instantiate.
    return Content::Builder()
        .Template("templates/Turret.json", TurretTemplate())
        .Template("templates/Tower.json", TowerTemplate())
        .Scene("scenes/Fort.json",
               Scene("Fort", 0,
                     {{{"name", "Base"}},
                      {{"name", "Barrel"}, {"children", {{{"name", "Tip"}}}}},
                      {{"name", "Wall"}, {"children", {{{"template", "TestTurret"}, {"name", "Turret"}}}}},
                      {{"name", "Spotter"},
                       {"components", {Stats({{"target", "Wall/Turret/Barrel/Tip"}, {"partner", "Wall/Turret"}})}}}}))
        .Build();
}

// Checks a turret's references all point into that very turret.
void ExpectTurretWiredToItself(GameObject* turret) {
    // An ASSERT leaves just this helper, not the test that called it. It keeps the lines below
    // from using a null turret.
    ASSERT_NE(turret, nullptr);
    auto* rootStats = turret->GetComponent<TestStats>();
    GameObject* barrel = turret->Find("Barrel");
    auto* barrelStats = barrel->GetComponent<TestStats>();
    EXPECT_EQ(rootStats->target.get(), turret->Find("Barrel/Tip"));
    EXPECT_EQ(rootStats->partner.get(), barrelStats);
    EXPECT_EQ(barrelStats->target.get(), turret->Find("Base")) << "paths start at the template root, not the object";
    EXPECT_EQ(barrelStats->partner.get(), rootStats) << "\".\" is the template root";
}

TEST(ContentLoaderInstances, ReferencesInATemplateResolveFromItsRootUnderASceneObject) {
    World w(WithContent(FortContent()));
    w.LoadSceneNow("Fort");
    GameObject* turret = w.Find("Wall/Turret");
    ExpectTurretWiredToItself(turret);
    // Makes sure the decoy is a different object, as otherwise the checks on the turret's
    // references would prove nothing.
    EXPECT_NE(turret->Find("Base"), w.Find("Base"));

    auto* spotter = w.Find("Spotter")->GetComponent<TestStats>();
    EXPECT_EQ(spotter->target.get(), w.Find("Wall/Turret/Barrel/Tip")) << "scene paths start at the scene roots";
    EXPECT_EQ(spotter->partner.get(), turret->GetComponent<TestStats>());
}

TEST(ContentLoaderInstances, ACopyMadeAtRunTimeRefersToItsOwnParts) {
    World w(WithContent(FortContent()));
    w.LoadSceneNow("Fort");
    // The copy goes under the same Wall that already holds the scene's turret. References taken
    // over from that turret would still point at valid objects with the right names, so comparing
    // pointers is what finds them out.
    GameObject* copy = w.Instantiate("TestTurret", w.Find("Wall"));
    EXPECT_EQ(copy->name, "TestTurret(Clone)");
    ExpectTurretWiredToItself(copy);
    // The first turret is looked at again, because making a copy must not turn its references
    // towards the new parts.
    ExpectTurretWiredToItself(w.Find("Wall/Turret"));
}

TEST(ContentLoaderInstances, ATemplateInsideATemplateKeepsItsOwnRoot) {
    World w(WithContent(FortContent()));
    // No scene is loaded: Instantiate needs the world's templates alone, so there are no decoys or
    // other objects about.
    GameObject* tower = w.Instantiate("TestTower");
    GameObject* gun = tower->Find("Deck/Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(tower->GetComponent<TestStats>()->target.get(), tower->Find("Deck/Gun/Barrel"));
    // Inside the tower, "." and Base still have to mean Gun and Gun's Base. Started at the
    // outermost root, "." would be the tower, which has a TestStats too, so the mistake would give
    // a wrong partner and not a missing one.
    ExpectTurretWiredToItself(gun);
}

TEST(ContentLoaderInstances, PrefabFieldsNameTemplatesToCopy) {
    auto content = Content::Builder()
                       .Template("templates/Crate.json", CrateTemplate())
                       .Scene("scenes/Yard.json",
                              Scene("Yard", 0,
                                    {{{"name", "Spawner"}, {"components", {Stats({{"drop", "TestCrate"}})}}},
                                     {{"name", "Idle"}, {"components", {Stats({{"drop", nullptr}})}}}}))
                       .Build();
    World w(WithContent(content));
    w.LoadSceneNow(0);
    // This is a reference into the Spawner's component, not a copy, so the Spawner has to live as
    // long as drop is used.
    const Prefab& drop = w.Find("Spawner")->GetComponent<TestStats>()->drop;
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop.name(), "TestCrate");
    // Two prefabs are equal when they name the same template, however they were come by.
    EXPECT_EQ(drop, Prefab(content->FindTemplate("TestCrate")));
    // A null in the JSON is accepted and leaves the field empty, which tests as false; a name that
    // matches no template is an error at build time.
    EXPECT_FALSE(w.Find("Idle")->GetComponent<TestStats>()->drop);

    GameObject* copy = w.Instantiate(drop);
    // A copy made at run time has (Clone) added to its name, while an instance placed by a scene
    // keeps the plain one. Code that finds objects by name has to allow for both.
    EXPECT_EQ(copy->name, "TestCrate(Clone)");
    EXPECT_EQ(copy->GetComponent<TestStats>()->hp, 10);
    EXPECT_EQ(copy->Find("Lid")->GetComponent<TestStats>()->hp, 1);
    // An empty prefab throws instead of returning null, so code with an optional drop has to test
    // the field before it asks for a copy.
    EXPECT_THROW(w.Instantiate(Prefab()), std::invalid_argument);
}

}  // namespace

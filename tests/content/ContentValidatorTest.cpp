// Every file under content/ loads, every template a scene names exists, and the child places
// that game code counts on are where it expects them.
#include <gtest/gtest.h>

#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"

TEST(ContentValidator, EveryFileLoadsAndResolves) {
    std::shared_ptr<const Content> content;
    try {
        // LoadDirectory reports bad content by throwing. Catching it turns the message into the
        // test's failure, and FAIL leaves the test, so the code below does not run without
        // content.
        content = Content::LoadDirectory(BuiltInContentDir());
    } catch (const ContentError& e) {
        FAIL() << e.what();
    }
    EXPECT_TRUE(content->Validate().empty());
}

TEST(ContentValidator, EveryFixedBuildIndexHasAScene) {
    auto content = RealContent();
    std::vector<int> fixed = {1, 2, 45, 46, 47, 56, 57, 58, 59, 61};
    // Stages 1 to 40 have build indices 5 to 44, right below the fixed block that starts at 45.
    // Each missing index is reported, not just the first.
    for (int stage = 1; stage <= 40; ++stage) fixed.push_back(stage + 4);
    for (int index : fixed) EXPECT_NE(content->FindScene(index), nullptr) << "build index " << index;
    ASSERT_NE(content->FindScene("TitleScreen"), nullptr);
}

TEST(ContentValidator, ConfirmBoxKeepsItsChildPlaces) {
    // Child 1 is the message; child 2 holds two buttons, each labelled by its child 0.
    GameWorld w;
    w->LoadSceneNow("TitleScreen");
    GameObject* box = w->Instantiate("ConfirmBox");
    ASSERT_NE(box->GetChild(1), nullptr);
    EXPECT_NE(box->GetChild(1)->GetComponent<Text>(), nullptr);
    GameObject* buttons = box->GetChild(2);
    ASSERT_NE(buttons, nullptr);
    // The pointers are asserted before they are followed, so a moved child fails the test with a
    // message instead of crashing the run.
    for (size_t i = 0; i < 2; ++i) {
        GameObject* b = buttons->GetChild(i);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->GetComponent<Button>(), nullptr);
        ASSERT_NE(b->GetChild(0), nullptr);
        EXPECT_NE(b->GetChild(0)->GetComponent<Text>(), nullptr);
    }
    // The first label found is the message, the first button the confirming one.
    EXPECT_EQ(box->GetComponentInChildren<Text>(true), box->GetChild(1)->GetComponent<Text>());
    // Order matters here as well as presence: with the two buttons swapped the checks above would
    // still hold, but a search for the first button would find the other one.
    EXPECT_EQ(box->GetComponentInChildren<Button>(true), buttons->GetChild(0)->GetComponent<Button>());
}

TEST(ContentValidator, EverySceneBuildsWithItsHooks) {
    // Loading each scene for real catches what only running hooks can: a scene that throws.
    auto content = RealContent();
    for (int index : content->BuildIndices()) {
        // A new world for each scene keeps what one scene leaves behind out of the next. The title
        // screen runs first for two frames, and the frames after the load are inside the guarded
        // block too, so a throw from a later hook is also caught.
        GameWorld w;
        w->LoadSceneNow("TitleScreen");
        w.Frames(2);
        EXPECT_NO_THROW({
            w->LoadSceneNow(index);
            w.Frames(3);
        }) << "build index "
           << index;
    }
}

TEST(ContentValidator, EveryTemplateAndSceneKeepsTheChildPlacesItsCodeDeclares) {
    auto content = RealContent();
    // Without this, a build in which no contract was registered would pass, since there would be
    // nothing to check.
    ASSERT_FALSE(ChildContracts().empty());
    std::string all;
    // The fixtures' own contracts are told apart by the file name in each message, which is why
    // renaming this file means changing the string here and in Declared. The rest is joined so
    // that one run shows all problems.
    for (const std::string& p : CheckChildContracts(*content))
        // The contracts this file declares for its fixtures are not the game's.
        if (p.find("ContentValidatorTest.cpp:") == std::string::npos) all += "\n  " + p;
    EXPECT_TRUE(all.empty()) << all;
}

namespace {
ComponentSpec Of(const char* type) {
    ComponentSpec c;
    c.type = type;
    return c;
}
}  // namespace

// Each repair lets the checker get one step further: child 2 exists but has no child 0, then child
// 0 is there without a BuffManager, then the contract is met. The source file is matched without
// its line, so the contract may move within it.
TEST(ContentValidator, AChildContractNamesTheObjectTheMissingStepAndTheCode) {
    ObjectSpec unit;
    unit.name = "Unit";
    unit.components.push_back(Of("PlayerCharHealth"));
    unit.children.resize(3);
    unit.children[2].name = "HealthFrame";
    std::vector<std::string> problems = CheckChildContracts(unit, "templates/Unit.json");
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("templates/Unit.json: Unit carries PlayerCharHealth"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("no child '0'"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("PlayerCharHealth.cpp:"), std::string::npos) << problems[0];
    unit.children[2].children.resize(1);
    problems = CheckChildContracts(unit, "templates/Unit.json");
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("expects a BuffManager"), std::string::npos) << problems[0];
    unit.children[2].children[0].components.push_back(Of("BuffManager"));
    EXPECT_TRUE(CheckChildContracts(unit, "templates/Unit.json").empty());
}

// Probe types for the contracts declared here; the derived one is registered, as content
// names it.
class ContractProbe : public Component {};
class ContractProbeBase : public Component {};
// The specs below name this type and not its base, so a contract on the base can be met here only
// through the inheritance.
class ContractProbeDerived : public ContractProbeBase {};
REGISTER_COMPONENT(ContractProbeDerived) {}

namespace {
// A contract declared here, so the fixtures below see one of each kind at a known line.
const int kBaseLine = __LINE__ + 1;
CHILD_CONTRACT(ContractProbeBase, "Frame", "");
// Each constant takes the line after its own, so the contract must follow directly, and a blank
// line or comment between them breaks the match. This contract goes through a field: child 1 of
// whatever box names must carry a Text.
const int kFieldLine = __LINE__ + 1;
FIELD_CHILD_CONTRACT(ContractProbe, "box", "1", "Text");
// Bound to a template's name instead of a component. The path is walked step by step: child 2,
// then its child 0, which must carry a Button.
const int kTemplateLine = __LINE__ + 1;
TEMPLATE_CHILD_CONTRACT("ContractProbeBox", "2/0", "Button");
const int kTagLine = __LINE__ + 1;
TAG_CHILD_CONTRACT("ContractProbeTag", "../0", "");

std::string Declared(int line) { return "ContentValidatorTest.cpp:" + std::to_string(line); }

// The checker reports on other contracts as well, such as those no object meets, so each test
// narrows the list to the line it is about before counting.
std::vector<std::string> Matching(const std::vector<std::string>& all, const std::string& what) {
    std::vector<std::string> out;
    for (const std::string& p : all)
        if (p.find(what) != std::string::npos) out.push_back(p);
    return out;
}

nlohmann::json Node(const char* name, nlohmann::json children = nlohmann::json::array()) {
    return {{"name", name}, {"children", std::move(children)}};
}
}  // namespace

TEST(ContentValidator, AFieldContractFollowsTheTemplateOrObjectTheFieldNames) {
    // The checker reads the content as written, so the fixture's specs are made by hand.
    ObjectSpec box;
    box.name = "Box";
    box.children.resize(2);
    box.children[1].name = "Message";
    ObjectSpec holder;
    holder.name = "Holder";
    ComponentSpec probe = Of("ContractProbe");
    probe.fieldSets.push_back({{{"box", "Box"}}, 0, "scenes/Probe.json: objects[0]"});
    holder.components.push_back(probe);
    holder.children.push_back(box);

    // The field names a child of the holder: its child 1 carries no Text.
    std::vector<std::string> problems = Matching(CheckChildContracts(holder, "scenes/Probe.json"), Declared(kFieldLine));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("scenes/Probe.json: Holder carries ContractProbe whose field 'box' names 'Box'"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[0].find("expects a Text on or below child '1'"), std::string::npos) << problems[0];
    holder.children[0].children[1].components.push_back(Of("Text"));
    EXPECT_TRUE(Matching(CheckChildContracts(holder, "scenes/Probe.json"), Declared(kFieldLine)).empty());

    // The same field naming a template: the template is checked.
    auto content = Content::Builder()
                       .Template("templates/ProbeBox.json", Node("ProbeBox", {Node("Background")}))
                       .Build(false);
    // The child named Box has its Text by now, so what is reported next comes from the template:
    // ProbeBox has one child, number 0, and the contract asks for number 1. The content is passed
    // along so that the name can be looked up.
    holder.components[0].fieldSets[0].Set("box", "ProbeBox");
    problems = Matching(CheckChildContracts(holder, "scenes/Probe.json", content.get()), Declared(kFieldLine));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("names 'ProbeBox'"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("there is no child '1'"), std::string::npos) << problems[0];

    // A field the content leaves unset is filled in by the code: nothing to check.
    holder.components[0].fieldSets[0].Set("box", nullptr);
    EXPECT_TRUE(Matching(CheckChildContracts(holder, "scenes/Probe.json", content.get()), Declared(kFieldLine)).empty());
}

TEST(ContentValidator, ATemplateContractNeedsTheTemplateAndItsChildren) {
    const std::string declared = Declared(kTemplateLine);
    // A contract on a template name also demands the template itself, so empty content is a
    // problem and not a pass.
    auto none = Content::Builder().Build(false);
    std::vector<std::string> problems = Matching(CheckChildContracts(*none), declared);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("template ContractProbeBox"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("there is no such template"), std::string::npos) << problems[0];

    // Three children satisfy the first step, 2, and the walk stops at the second, because Buttons
    // has no child 0.
    auto thin = Content::Builder()
                    .Template("templates/ContractProbeBox.json",
                              Node("ContractProbeBox", {Node("Background"), Node("Message"), Node("Buttons")}))
                    .Build(false);
    problems = Matching(CheckChildContracts(*thin), declared);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("templates/ContractProbeBox.json: template ContractProbeBox"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[0].find("reaches child '2/0': there is no child '0'"), std::string::npos) << problems[0];
}

TEST(ContentValidator, ATagContractChecksEveryTaggedObjectOfAScene) {
    // "../0": the tagged object's parent's first child.
    nlohmann::json tagged = Node("Tagged");
    tagged["tag"] = "ContractProbeTag";
    auto content = Content::Builder()
                       .Scene("scenes/Probe.json", {{"name", "Probe"}, {"buildIndex", 900}, {"objects", {tagged}}})
                       .Build(false);
    // A tagged object at the root of the scene has no parent, so the path fails at its first step.
    std::vector<std::string> problems = Matching(CheckChildContracts(*content), Declared(kTagLine));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("scenes/Probe.json: Tagged is tagged ContractProbeTag"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[0].find("there is no child '..'"), std::string::npos) << problems[0];

    // Under a parent the path goes up and then down to First; the tagged object itself is child 1.
    nlohmann::json parent = Node("Parent", {Node("First"), tagged});
    content = Content::Builder()
                  .Scene("scenes/Probe.json", {{"name", "Probe"}, {"buildIndex", 900}, {"objects", {parent}}})
                  .Build(false);
    EXPECT_TRUE(Matching(CheckChildContracts(*content), Declared(kTagLine)).empty());
}

TEST(ContentValidator, AContractOnAComponentTypeHoldsForTheTypesDerivedFromIt) {
    ObjectSpec unit;
    unit.name = "Unit";
    unit.components.push_back(Of("ContractProbeDerived"));
    std::vector<std::string> problems = Matching(CheckChildContracts(unit, "templates/Unit.json"), Declared(kBaseLine));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Unit carries ContractProbeDerived (a ContractProbeBase)"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[0].find("there is no child 'Frame'"), std::string::npos) << problems[0];
    unit.children.resize(1);
    unit.children[0].name = "Frame";
    EXPECT_TRUE(Matching(CheckChildContracts(unit, "templates/Unit.json"), Declared(kBaseLine)).empty());
}

TEST(ContentValidator, AContractThatNoObjectMeetsIsReported) {
    // Content without a ContractProbeBase: the contract checks nothing, as a misspelt one would.
    auto content = Content::Builder().Template("templates/Plain.json", Node("Plain")).Build(false);
    // This is reported when whole content is checked. The check of a single object stays silent
    // about contracts it does not touch, as the empty result for Unit above shows.
    std::vector<std::string> problems = Matching(CheckChildContracts(*content), Declared(kBaseLine));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no template or scene object meets the contract on ContractProbeBase"),
              std::string::npos)
        << problems[0];
}

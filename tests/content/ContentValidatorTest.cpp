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
        content = Content::LoadDirectory(BuiltInContentDir());
    } catch (const ContentError& e) {
        FAIL() << e.what();
    }
    EXPECT_TRUE(content->Validate().empty());
}

TEST(ContentValidator, EveryFixedBuildIndexHasAScene) {
    auto content = RealContent();
    std::vector<int> fixed = {1, 2, 45, 46, 47, 56, 57, 58, 59, 61};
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
    for (size_t i = 0; i < 2; ++i) {
        GameObject* b = buttons->GetChild(i);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->GetComponent<Button>(), nullptr);
        ASSERT_NE(b->GetChild(0), nullptr);
        EXPECT_NE(b->GetChild(0)->GetComponent<Text>(), nullptr);
    }
    // The first label found is the message, the first button the confirming one.
    EXPECT_EQ(box->GetComponentInChildren<Text>(true), box->GetChild(1)->GetComponent<Text>());
    EXPECT_EQ(box->GetComponentInChildren<Button>(true), buttons->GetChild(0)->GetComponent<Button>());
}

TEST(ContentValidator, EverySceneBuildsWithItsHooks) {
    // Loading each scene for real catches what only running hooks can: a scene that throws.
    auto content = RealContent();
    for (int index : content->BuildIndices()) {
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
    ASSERT_FALSE(ChildContracts().empty());
    std::vector<std::string> problems;
    for (const std::string& name : content->TemplateNames()) {
        const ObjectSpec* spec = content->FindTemplate(name);
        for (std::string& p : CheckChildContracts(*spec, spec->file)) problems.push_back(std::move(p));
    }
    for (int index : content->BuildIndices()) {
        const SceneSpec* scene = content->FindScene(index);
        for (const ObjectSpec& root : scene->objects)
            for (std::string& p : CheckChildContracts(root, scene->file)) problems.push_back(std::move(p));
    }
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << all;
}

namespace {
ComponentSpec Of(const char* type) {
    ComponentSpec c;
    c.type = type;
    return c;
}
}  // namespace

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

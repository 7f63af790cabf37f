// Every file under content/ loads, every template a scene names exists, and the child places
// that game code counts on are where it expects them.
#include <gtest/gtest.h>

#include "platform/engine/BuildInfo.hpp"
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

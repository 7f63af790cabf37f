/*
 * Drives scene changes from the world map and checks what can hold one back or go along with it.
 * Each test starts on the map, sets up formations, the bag or the time scale, then clicks a button
 * path or calls LoadScene on a loader component directly. A frame is run before the active scene
 * is read after such a request. A refusal shows as a message box while the map stays active; a
 * full bag instead leaves the load pending until its box is answered.
 */
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "flow/SceneLoading.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "items/Inventory.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/TitleWorld.hpp"

namespace {
// The world map: stage buttons under a confirm-box holder, a bag, and a box anchor.
struct WorldMap : ::testing::Test, test_support::TitleWorld {
    void SetUp() override {
        // Must lie beyond the early tutorial: at stage 15 the five-hero check is skipped, and the
        // refusal tests here would then load the stage.
        tm->tutorialStage = 42;
        w->LoadSceneNow(scenes::kWorldMap);
    }
    LoadBattleScene* Stage1() {
        return w->Find("Canvas/Panel/Stages/Stage1Button")->GetComponent<LoadBattleScene>();
    }
    // Picks the boxes by clone name among untagged objects. Comparing the result with a
    // one-element vector therefore also proves that the message appeared just once.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (GameObject* g : w->FindGameObjectsWithTag("Untagged"))
            if (g->name == "SimpleMessage(Clone)") out.push_back(g->GetComponentInChildren<Text>()->text);
        return out;
    }
    // Appends straight to the item list of the bag in the current scene, so call it after the map
    // is loaded. The 18 entries are bare objects, enough for the loader to call the bag full.
    void FillBag() {
        auto* bag = w->FindWithTag("Inventory")->GetComponent<Inventory>();
        for (int i = 0; i < 18; ++i) bag->items.push_back(w->CreateObject("Item" + std::to_string(i)));
    }
};
}  // namespace

TEST_F(WorldMap, EmptyFormationIsRefused) {
    // A list of zeros counts as no formation, just like an empty list; a single non-zero entry in
    // any one place, here the 7, is enough to pass.
    struct Row {
        std::vector<int32_t> formation;
        bool refused;
    } rows[] = {{{}, true}, {{0, 0, 0, 0, 0}, true}, {{0, 0, 7, 0, 0}, false}};
    for (auto& r : rows) {
        w->LoadSceneNow(scenes::kWorldMap);
        // Message boxes on the map go to the tutorial's layer, which outlives the scene: each
        // row counts its own.
        for (GameObject* g : w->FindGameObjectsWithTag("Untagged"))
            if (g->name == "SimpleMessage(Clone)") w->Destroy(g);
        gc->formation5Man = r.formation;
        ASSERT_TRUE(ui::ClickPath(*w, "Canvas/MapView/Map/World1"));  // the stage panel opens with a world
        ASSERT_TRUE(ui::ClickPath(*w, "Canvas/Panel/Stages/Stage1Button"));
        w.Frames(1);
        if (r.refused) {
            EXPECT_EQ(w->activeSceneIndex(), scenes::kWorldMap);
            EXPECT_EQ(Messages(), std::vector<std::string>{"No party formation set. Please set it in the menu."});
        } else {
            EXPECT_EQ(w->activeSceneIndex(), scenes::Stage(1));
        }
    }
}

TEST_F(WorldMap, TenHeroCheckWinsEvenWithAFiveHeroFormation) {
    gc->formation5Man = {1, 2, 3, 4, 5};
    gc->formation10Man = {};
    LoadBattleScene* loader = Stage1();
    // The five-hero formation is valid here, so only the ten-hero check can refuse, and the
    // message text shows which check spoke.
    loader->checkFormation10 = true;
    loader->LoadScene(scenes::Stage(1));
    w.Frames(1);
    EXPECT_EQ(w->activeSceneIndex(), scenes::kWorldMap);
    EXPECT_EQ(Messages(), std::vector<std::string>{"No 10 man formation set. Please set it in the menu."});
}

TEST_F(WorldMap, EarlyTutorialSkipsTheFiveHeroCheck) {
    gc->formation5Man = {};
    TutorialManager::tm->tutorialStage = 15;
    Stage1()->LoadScene(scenes::Stage(1));
    w.Frames(1);
    EXPECT_EQ(w->activeSceneIndex(), scenes::Stage(1));
}

TEST_F(WorldMap, FullBagAsksAndConfirmingLoads) {
    // One hero satisfies the formation check, leaving the bag question as the only thing between
    // the click and the load.
    gc->formation5Man = {1, 0, 0, 0, 0};
    FillBag();
    LoadBattleScene* loader = Stage1();
    // Any value other than 1 would do; it lets the last line show that the confirmed load put the
    // scale back.
    w->timeScale = 3;
    loader->LoadScene(scenes::Stage(3));
    w.Frames(1);
    EXPECT_EQ(w->activeSceneIndex(), scenes::kWorldMap);
    // The requested scene index waits here while the box is open. The loader sits on the Stage 1
    // button but was asked for Stage(3), so confirming must follow the request and not the button.
    EXPECT_EQ(loader->selectedLevel, 7);
    GameObject* box = loader->box.get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent(), w->FindWithTag("BattleManager")->GetChild(0));
    EXPECT_EQ(box->GetComponentInChildren<Text>(true)->text, "Inventory is full. Continue?");
    EXPECT_FLOAT_EQ(box->transform.localPosition.z, -0.1f);
    ASSERT_TRUE(loader->confirmButton->Press());
    w.Frames(1);
    EXPECT_EQ(w->activeSceneIndex(), scenes::Stage(3));
    EXPECT_FLOAT_EQ(w->timeScale, 1.0f);
}

TEST_F(WorldMap, DecliningTheFullBagStaysAndClosesTheBox) {
    gc->formation5Man = {1, 0, 0, 0, 0};
    FillBag();
    LoadBattleScene* loader = Stage1();
    loader->LoadScene(scenes::Stage(1));
    // Held as a Ref because it turns false once the box is destroyed, which a raw pointer could
    // not show.
    Ref<GameObject> box = loader->box;
    ASSERT_TRUE(box);
    // The decline button is reached by position, the second child of the box's third child, so
    // reordering the box's children breaks this line.
    box->GetChild(2)->GetChild(1)->GetComponent<Button>()->Press();
    w.Frames(2);
    EXPECT_FALSE(box);
    EXPECT_EQ(w->activeSceneIndex(), scenes::kWorldMap);
}

TEST_F(WorldMap, EveryLoadResetsTheTimeScale) {
    gc->formation5Man = {1, 0, 0, 0, 0};
    // With time stopped the load must still go through and restore the scale to 1.
    w->timeScale = 0;
    ASSERT_TRUE(ui::ClickPath(*w, "Canvas/BackButton"));
    w.Frames(1);
    EXPECT_EQ(w->activeSceneIndex(), scenes::kMainMenu);
    EXPECT_FLOAT_EQ(w->timeScale, 1.0f);
}

TEST_F(WorldMap, LeavingAnOnlineBattleDisconnectsFirst) {
    for (bool online : {false, true}) {
        w->LoadSceneNow(scenes::Stage(1));
        GameObject* bmObject = w->FindWithTag("BattleManager");
        // The test supplies the tagged object and its component when the stage scene has none, so
        // pvpBattle can be set either way.
        if (!bmObject) {
            bmObject = w->CreateObject("BattleManager");
            bmObject->tag = "BattleManager";
        }
        BattleManager* battle = bmObject->GetComponent<BattleManager>();
        if (!battle) battle = bmObject->AddComponent<BattleManager>();
        battle->pvpBattle = online;
        // Both passes share one world and its counter keeps growing, so the difference is
        // compared.
        int before = w->services().room().disconnects;
        w->Find("Canvas")->GetComponent<LoadSceneOnClick>()->LoadScene(scenes::kWorldMap);
        // Read before a frame runs: the disconnect has to happen inside the LoadScene call, while
        // the battle scene is still there.
        EXPECT_EQ(w->services().room().disconnects - before, online ? 1 : 0);
        w.Frames(1);
        EXPECT_EQ(w->activeSceneIndex(), scenes::kWorldMap);
    }
}

TEST_F(WorldMap, ResetBoolsClearsTheTenHeroFlagOnEntry) {
    // The controller keeps this flag across scene changes, so entering the main menu has to clear
    // it.
    gc->tenManBossFight = true;
    w->LoadSceneNow(scenes::kMainMenu);
    w.Frames(1);
    EXPECT_FALSE(gc->tenManBossFight);
}
